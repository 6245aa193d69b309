#include "OtherDragSource.h"

#include "OtherClipboardClient.h"

#include <X11/Xatom.h>

#include <poll.h>

DragOutcome DragAsOtherClient(const std::string& displayName, Window target, POINT ptRoot,
                              std::string uriList, bool bManyTypes, enDragSteps steps)
{
    DragOutcome outcome;
    Display* pDisplay = XOpenDisplay(displayName.c_str());
    if (pDisplay == nullptr)
        return outcome;
    const Window source =
        XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    const auto atom = [&](const char* pszName) { return XInternAtom(pDisplay, pszName, False); };
    const Atom selection = atom("XdndSelection");
    const Atom uriType = atom("text/uri-list");
    XSetSelectionOwner(pDisplay, selection, source, CurrentTime);
    const auto send = [&](const char* pszType, long l1, long l2, long l3, long l4)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = atom(pszType);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(source);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(pDisplay, target, False, NoEventMask, &event);
        XFlush(pDisplay);
    };
    // Waits for a message of the type, serving data requests meanwhile.
    const auto await = [&](const char* pszType, XClientMessageEvent& reply)
    {
        for (int nWaited = 0; nWaited < 5000; nWaited += 10)
        {
            XEvent event{};
            while (XPending(pDisplay) > 0)
            {
                XNextEvent(pDisplay, &event);
                if (event.type == SelectionRequest)
                {
                    const XSelectionRequestEvent& request = event.xselectionrequest;
                    const bool bServed = request.target == uriType;
                    if (bServed)
                        XChangeProperty(pDisplay, request.requestor, request.property, uriType, 8,
                                        PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(uriList.data()),
                                        static_cast<int>(uriList.size()));
                    AnswerSelectionRequest(pDisplay, request, bServed);
                }
                if (event.type == ClientMessage && event.xclient.message_type == atom(pszType))
                {
                    reply = event.xclient;
                    return true;
                }
            }
            pollfd fd{ConnectionNumber(pDisplay), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        return false;
    };
    long nTypes = 5L << 24;
    long types[3] = {static_cast<long>(atom("text/x-moz-url")), static_cast<long>(uriType), 0};
    if (bManyTypes)
    {
        const Atom list[] = {atom("text/x-moz-url"), atom("application/x-kde-cutselection"),
                             atom("UTF8_STRING"), uriType};
        XChangeProperty(pDisplay, source, atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list), 4);
        nTypes |= 1;
    }
    if (steps != enDragSteps::DropOnly)
        send("XdndEnter", nTypes, types[0], types[1], types[2]);
    XClientMessageEvent reply{};
    if (steps == enDragSteps::Whole)
    {
        send("XdndPosition", 0, (ptRoot.x << 16) | ptRoot.y, CurrentTime,
             static_cast<long>(atom("XdndActionCopy")));
        outcome.bStatus = await("XdndStatus", reply);
        outcome.bAccepted = outcome.bStatus && (reply.data.l[1] & 1) != 0;
    }
    // A source that skips steps drops all the same.
    if (outcome.bAccepted || steps != enDragSteps::Whole)
    {
        send("XdndDrop", 0, CurrentTime, 0, 0);
        outcome.bFinished = await("XdndFinished", reply);
        outcome.bDropAccepted = (reply.data.l[1] & 1) != 0;
        char* pszAction = reply.data.l[2] != 0
                              ? XGetAtomName(pDisplay, static_cast<Atom>(reply.data.l[2]))
                              : nullptr;
        outcome.action = pszAction != nullptr ? pszAction : "";
        if (pszAction != nullptr)
            XFree(pszAction);
    }
    else
    {
        send("XdndLeave", 0, 0, 0, 0);
    }
    XDestroyWindow(pDisplay, source);
    XCloseDisplay(pDisplay);
    return outcome;
}
