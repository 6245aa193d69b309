#include "OtherClipboardClient.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <poll.h>

std::vector<unsigned char> FetchAsOtherClient(const std::string& displayName, const char* pszTarget)
{
    Display* pDisplay = XOpenDisplay(displayName.c_str());
    if (pDisplay == nullptr)
        return {};
    const Window window =
        XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(pDisplay, "CLIPBOARD", False);
    const Atom target = XInternAtom(pDisplay, pszTarget, False);
    const Atom property = XInternAtom(pDisplay, "FETCHED", False);
    XConvertSelection(pDisplay, clipboard, target, property, window, CurrentTime);
    XFlush(pDisplay);
    std::vector<unsigned char> bytes;
    XEvent event{};
    for (int nWaited = 0; nWaited < 5000; nWaited += 20)
    {
        if (XCheckTypedWindowEvent(pDisplay, window, SelectionNotify, &event))
        {
            Atom type = None;
            int nFormat = 0;
            unsigned long nItems = 0;
            unsigned long nAfter = 0;
            unsigned char* pData = nullptr;
            if (event.xselection.property != None &&
                XGetWindowProperty(pDisplay, window, property, 0, 1 << 20, True, AnyPropertyType,
                                   &type, &nFormat, &nItems, &nAfter, &pData) == Success &&
                pData != nullptr)
            {
                bytes.assign(pData, pData + nItems);
                XFree(pData);
            }
            break;
        }
        pollfd fd{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    XDestroyWindow(pDisplay, window);
    XCloseDisplay(pDisplay);
    return bytes;
}

CIncrementReader::CIncrementReader(const std::string& displayName, const char* pszTarget)
    : m_thread([this, displayName, target = std::string(pszTarget)] { Run(displayName, target); })
{
}

CIncrementReader::~CIncrementReader()
{
    Quit();
}

void CIncrementReader::Quit()
{
    m_bQuit = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<unsigned char> CIncrementReader::GetWhole() const
{
    return m_bWhole ? m_whole : std::vector<unsigned char>{};
}

void CIncrementReader::Run(const std::string& displayName, const std::string& target)
{
    Display* pDisplay = XOpenDisplay(displayName.c_str());
    if (pDisplay == nullptr)
        return;
    const Window window =
        XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(pDisplay, window, PropertyChangeMask);
    const Atom clipboard = XInternAtom(pDisplay, "CLIPBOARD", False);
    const Atom property = XInternAtom(pDisplay, "READ_IN_INCREMENTS", False);
    const auto request = [&]
    {
        XConvertSelection(pDisplay, clipboard, XInternAtom(pDisplay, target.c_str(), False),
                          property, window, CurrentTime);
        XFlush(pDisplay);
    };
    // Takes the property's value, which asks the owner for the next chunk.
    const auto take = [&](std::vector<unsigned char>& bytes)
    {
        Atom type = None;
        int nFormat = 0;
        unsigned long nItems = 0;
        unsigned long nAfter = 0;
        unsigned char* pData = nullptr;
        XGetWindowProperty(pDisplay, window, property, 0, 1 << 24, True, AnyPropertyType, &type,
                           &nFormat, &nItems, &nAfter, &pData);
        if (pData != nullptr)
            bytes.insert(bytes.end(), pData, pData + nItems);
        XFree(pData);
        XFlush(pDisplay);
        return nItems;
    };
    request();
    // Chunks come as new values of the property once the announcement,
    // which comes before the answer, has been taken.
    bool bAnswered = false;
    bool bReadingWhole = false;
    std::size_t nReady = 0;
    std::vector<unsigned char> chunks;
    while (!m_bQuit)
    {
        if (m_bAgain.exchange(false))
        {
            request();
            bAnswered = false;
            bReadingWhole = true;
            nReady = 0;
            chunks.clear();
        }
        while (XPending(pDisplay) > 0)
        {
            XEvent event{};
            XNextEvent(pDisplay, &event);
            if (event.type == SelectionNotify && event.xselection.property == property)
            {
                std::vector<unsigned char> announcement;
                take(announcement);
                bAnswered = true;
            }
            else if (bAnswered && event.type == PropertyNotify &&
                     event.xproperty.atom == property && event.xproperty.state == PropertyNewValue)
            {
                ++nReady;
            }
        }
        if (nReady > 0 && bReadingWhole)
        {
            --nReady;
            if (take(chunks) == 0)
            {
                m_whole = chunks;
                m_bWhole = true;
                bReadingWhole = false;
            }
        }
        else if (nReady > 0 && m_nTaken < m_nWanted)
        {
            --nReady;
            take(chunks);
            ++m_nTaken;
        }
        pollfd fd{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&fd, 1, 10);
    }
    XCloseDisplay(pDisplay);
}

std::vector<unsigned char> BytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

void CForeignOwner::Run(const std::string& displayName, std::promise<bool>& owning)
{
    Display* pDisplay = XOpenDisplay(displayName.c_str());
    if (pDisplay == nullptr)
    {
        owning.set_value(false);
        return;
    }
    const Window window =
        XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(pDisplay, "CLIPBOARD", False);
    XSetSelectionOwner(pDisplay, clipboard, window, CurrentTime);
    owning.set_value(XGetSelectionOwner(pDisplay, clipboard) == window);
    while (!m_bStop)
    {
        // In the order they came: a deletion of the property from before a
        // request (the requestor reading an earlier answer) asks for no
        // chunk of that request's increments.
        while (XPending(pDisplay) > 0)
        {
            XEvent event{};
            XNextEvent(pDisplay, &event);
            if (event.type == SelectionRequest && event.xselectionrequest.owner == window)
            {
                if (m_manner == enOwnerManner::Silent)
                    m_bKeepingWaiting = true;
                else
                    Serve(pDisplay, event.xselectionrequest);
            }
            else if (event.type == PropertyNotify)
            {
                Continue(pDisplay, event.xproperty);
            }
        }
        if (m_bKeepingWaiting && m_pClock != nullptr)
            m_pClock->Advance(250);
        pollfd fd{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    XDestroyWindow(pDisplay, window);
    XCloseDisplay(pDisplay);
}

void CForeignOwner::Serve(Display* pDisplay, const XSelectionRequestEvent& request)
{
    const Atom targets = XInternAtom(pDisplay, "TARGETS", False);
    bool bServed = false;
    if (request.target == targets)
    {
        std::vector<Atom> offered{targets};
        for (const auto& offer : m_offers)
            offered.push_back(XInternAtom(pDisplay, offer.first.c_str(), False));
        XChangeProperty(pDisplay, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()),
                        static_cast<int>(offered.size()));
        bServed = true;
    }
    for (const auto& offer : m_offers)
    {
        if (request.target != XInternAtom(pDisplay, offer.first.c_str(), False))
            continue;
        Put(pDisplay, request, offer.second);
        bServed = true;
    }
    AnswerSelectionRequest(pDisplay, request, bServed);
}

void CForeignOwner::Put(Display* pDisplay, const XSelectionRequestEvent& request,
                        const std::vector<unsigned char>& data)
{
    if (m_nChunk == 0 || data.size() <= m_nChunk)
    {
        XChangeProperty(pDisplay, request.requestor, request.property, request.target, 8,
                        PropModeReplace, data.data(), static_cast<int>(data.size()));
        return;
    }
    XSelectInput(pDisplay, request.requestor, PropertyChangeMask);
    const long nSize = static_cast<long>(data.size());
    XChangeProperty(pDisplay, request.requestor, request.property,
                    XInternAtom(pDisplay, "INCR", False), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&nSize), 1);
    m_increments.push_back(
        Increments{request.requestor, request.property, request.target, &data, 0});
}

void CForeignOwner::Continue(Display* pDisplay, const XPropertyEvent& event)
{
    if (event.state != PropertyDelete)
        return;
    for (auto it = m_increments.begin(); it != m_increments.end(); ++it)
    {
        if (it->requestor != event.window || it->property != event.atom)
            continue;
        if (m_manner == enOwnerManner::StopsMidway && it->nSent > 0)
        {
            m_bKeepingWaiting = true;
            return;
        }
        if (m_manner == enOwnerManner::Trickles && m_pClock != nullptr)
            m_pClock->Advance(1000);
        const std::size_t nCount = std::min(m_nChunk, it->pData->size() - it->nSent);
        XChangeProperty(pDisplay, it->requestor, it->property, it->type, 8, PropModeReplace,
                        it->pData->data() + it->nSent, static_cast<int>(nCount));
        it->nSent += nCount;
        XFlush(pDisplay);
        // The chunk of nothing that ends the data has gone.
        if (nCount == 0)
            m_increments.erase(it);
        return;
    }
}

void AnswerSelectionRequest(Display* pDisplay, const XSelectionRequestEvent& request, bool bServed)
{
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = bServed ? request.property : None;
    notify.xselection.time = request.time;
    XSendEvent(pDisplay, request.requestor, False, NoEventMask, &notify);
    XFlush(pDisplay);
}
