// Drops from another X program: a client of the test plays a file manager
// and drags files over our window through XDND; a window that accepts files
// gets WM_DROPFILES with the paths, spaces and non-ASCII names included,
// and a window that does not is refused.
#include "OleDataStore.h"
#include "WinClipboard.h"
#include "WinDropFiles.h"
#include "WinGlobalMemory.h"
#include "WinOle.h"
#include "WinWindow.h"
#include "X11TestSupport.h"

#include "../LeftButtonDropSource.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <future>
#include <poll.h>
#include <string>
#include <vector>

namespace
{
class X11DropTest : public X11BackendTest
{
protected:
    void SetUp() override
    {
        X11BackendTest::SetUp();
        m_hTop = CreateLoggedWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
        m_hFiles = CreateLoggedWindow(WS_CHILD | WS_VISIBLE, RECT{10, 10, 200, 200}, m_hTop);
        Settle();
    }

    // Takes the drag point in hOver's client coordinates, (20, 30), and turns it into screen
    // coordinates so the other client presses there. m_hTop is always passed as the top-level
    // window, whichever child is hovered.
    DragOutcome Drag(HWND hOver, const std::string& uriList, bool bManyTypes = false,
                     enDragSteps steps = enDragSteps::Whole)
    {
        POINT pt{20, 30};
        ClientToScreen(hOver, &pt);
        return DragFromOtherClient(m_hTop, pt, uriList, bManyTypes, steps);
    }

    // Returns an empty list when no WM_DROPFILES was logged for m_hFiles. Otherwise it reads the
    // paths from the HDROP in wParam and releases it with DragFinish, so call it at most once per
    // drop.
    std::vector<std::string> DroppedPaths()
    {
        const LoggedMessage* pDrop = FindLogged(m_hFiles, WM_DROPFILES);
        if (pDrop == nullptr)
            return {};
        const auto hDrop = reinterpret_cast<HDROP>(pDrop->wParam);
        std::vector<std::string> paths = GetDropFilesPaths(hDrop);
        DragFinish(hDrop);
        return paths;
    }

    HWND m_hTop = nullptr;
    HWND m_hFiles = nullptr;
};

TEST_F(X11DropTest, FilesOfAnotherProgramArriveAsWmDropFiles)
{
    DragAcceptFiles(m_hFiles, TRUE);
    // The list mixes a comment line starting with '#', a "localhost" host and an http URI with
    // file URIs. Only the two file URIs should come out as paths. %20 becomes a space, and each
    // %C3 or %A9 triple becomes one raw byte of the UTF-8 name.
    const DragOutcome outcome =
        Drag(m_hFiles, "# dragged\r\nfile:///tmp/two%20words.dcm\r\nfile://localhost/tmp/"
                       "%C3%A9t%C3%A9/caf%C3%A9.dcm\r\nhttp://example.org/x\r\n");
    EXPECT_TRUE(outcome.bAccepted);
    EXPECT_TRUE(outcome.bFinished);
    EXPECT_TRUE(outcome.bDropAccepted);
    EXPECT_EQ(outcome.action, "XdndActionCopy");
    EXPECT_EQ(DroppedPaths(), (std::vector<std::string>{"/tmp/two words.dcm",
                                                        "/tmp/\xC3\xA9t\xC3\xA9/caf\xC3\xA9.dcm"}));
}

TEST_F(X11DropTest, TypesBeyondThreeAreReadFromTheSourcesList)
{
    DragAcceptFiles(m_hFiles, TRUE);
    // An XdndEnter message has room for only three types (data.l[2..4]), so with more offered the
    // target must find text/uri-list in the source's full list. The uri-list here also ends its
    // line with a bare LF rather than CRLF.
    const DragOutcome outcome = Drag(m_hFiles, "file:///data/a.dcm\n", true);
    EXPECT_TRUE(outcome.bDropAccepted);
    EXPECT_EQ(DroppedPaths(), std::vector<std::string>{"/data/a.dcm"});
}

// A source that drops where the target never saw it (no position after the
// enter message, or no drag at all) still hears the drop's end, refused,
// rather than waiting for it; nothing is dropped at a guessed place.
TEST_F(X11DropTest, ADropNeverTrackedIsAnsweredAsRefused)
{
    DragAcceptFiles(m_hFiles, TRUE);
    // NoPosition sends the enter message but no position; DropOnly sends the drop alone. Both must
    // finish as refused.
    for (const enDragSteps steps : {enDragSteps::NoPosition, enDragSteps::DropOnly})
    {
        SCOPED_TRACE(static_cast<int>(steps));
        // Clearing the log each round means FindLogged sees only this round's messages, not a drop
        // from the round before.
        MessageLog().clear();
        const DragOutcome outcome = Drag(m_hFiles, "file:///tmp/a.dcm\r\n", false, steps);
        EXPECT_TRUE(outcome.bFinished);
        EXPECT_FALSE(outcome.bDropAccepted);
        EXPECT_EQ(FindLogged(m_hFiles, WM_DROPFILES), nullptr);
    }
    // A whole drag after them is taken as ever.
    EXPECT_TRUE(Drag(m_hFiles, "file:///tmp/b.dcm\r\n").bDropAccepted);
    EXPECT_EQ(DroppedPaths(), std::vector<std::string>{"/tmp/b.dcm"});
}

TEST_F(X11DropTest, AWindowThatTakesNoFilesRefusesTheDrag)
{
    // DragAcceptFiles is never called here. The target still answers with a status message
    // (bStatus), but without the accept flag.
    const DragOutcome outcome = Drag(m_hFiles, "file:///tmp/a.dcm\r\n");
    EXPECT_TRUE(outcome.bStatus);
    EXPECT_FALSE(outcome.bAccepted);
    EXPECT_EQ(FindLogged(m_hFiles, WM_DROPFILES), nullptr);
}

// A drop target registered through OLE reads the files itself.
class CFileTarget final : public IDropTarget
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override
    {
        *ppv = this;
        return S_OK;
    }
    // The object lives on the test's stack and outlives its registration, so these return a fixed
    // count and no count is kept.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pData, DWORD, POINTL,
                                        DWORD* pdwEffect) override
    {
        // CF_HDROP in an HGLOBAL for the whole content (lindex -1); the drag is offered as a copy
        // only when the data object can give that format.
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        *pdwEffect = pData->QueryGetData(&format) == S_OK ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* pdwEffect) override
    {
        *pdwEffect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pData, DWORD, POINTL, DWORD* pdwEffect) override
    {
        // Copies the raw CF_HDROP bytes into a new moveable block so GetDropFilesPaths can read it
        // as an HDROP. The block is freed once the paths are taken.
        const std::vector<BYTE> bytes = GetDataObjectBytes(pData, CF_HDROP);
        HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(GlobalLock(hBlock)));
        GlobalUnlock(hBlock);
        paths = GetDropFilesPaths(reinterpret_cast<HDROP>(hBlock));
        GlobalFree(hBlock);
        *pdwEffect = DROPEFFECT_COPY;
        return S_OK;
    }
    std::vector<std::string> paths;
};

TEST_F(X11DropTest, AnOleTargetReadsTheFilesOfTheDrop)
{
    // OLE must be initialised before RegisterDragDrop. The target is revoked before it goes out of
    // scope, and OLE is uninitialised after that.
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    CFileTarget target;
    ASSERT_EQ(RegisterDragDrop(m_hFiles, &target), S_OK);
    const DragOutcome outcome = Drag(m_hFiles, "file:///srv/images/b.dcm\r\n");
    EXPECT_TRUE(outcome.bDropAccepted);
    EXPECT_EQ(target.paths, std::vector<std::string>{"/srv/images/b.dcm"});
    RevokeDragDrop(m_hFiles);
    OleUninitialize();
}
// Another program that takes drops: its window says so, it accepts copies
// and reads the files as a uri-list. It also plays the user, pressing on our
// window, dragging to its own and letting go, on its own connection.
struct TakenDrop
{
    bool bEntered = false;
    // Atom names from the enter message, each followed by ';', in the order of the slots.
    std::string types;
    std::string uriList;
    // Set once XdndFinished has been sent; it also ends the event loop.
    bool bFinishedSent = false;
};

// Runs on its own connection to displayName and returns a default TakenDrop if that connection
// cannot be opened. Gives up after about 8000 ms, whatever was received by then.
TakenDrop TakeDropAsOtherClient(const std::string& displayName, POINT ptPress, RECT rcOwn)
{
    TakenDrop taken;
    Display* pDisplay = XOpenDisplay(displayName.c_str());
    if (pDisplay == nullptr)
        return taken;
    const auto atom = [&](const char* pszName) { return XInternAtom(pDisplay, pszName, False); };
    XSetWindowAttributes attributes{};
    // override_redirect keeps a window manager from moving or decorating the window, so rcOwn
    // stays its real place on screen.
    attributes.override_redirect = True;
    const Window own =
        XCreateWindow(pDisplay, DefaultRootWindow(pDisplay), rcOwn.left, rcOwn.top,
                      rcOwn.right - rcOwn.left, rcOwn.bottom - rcOwn.top, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    const long nVersion = 5;
    // Format 32 properties are passed to Xlib as longs. The one item is the XDND version the
    // window announces.
    XChangeProperty(pDisplay, own, atom("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&nVersion), 1);
    XMapRaised(pDisplay, own);
    // The window must be mapped before the fake pointer moves over it, or the source would find no
    // XDND target there.
    XSync(pDisplay, False);
    // Centre of rcOwn; for RECT{600, 100, 800, 300} this is (700, 200).
    const POINT ptOwn{(rcOwn.left + rcOwn.right) / 2, (rcOwn.top + rcOwn.bottom) / 2};
    // The user's steps, one every 150 ms, while the protocol is served.
    const std::vector<std::function<void()>> steps{
        [&] { XTestFakeMotionEvent(pDisplay, -1, ptPress.x, ptPress.y, 0); },
        [&] { XTestFakeButtonEvent(pDisplay, 1, True, 0); },
        [&] { XTestFakeMotionEvent(pDisplay, -1, ptPress.x + 20, ptPress.y, 0); },
        [&] { XTestFakeMotionEvent(pDisplay, -1, ptOwn.x, ptOwn.y, 0); },
        [&] { XTestFakeMotionEvent(pDisplay, -1, ptOwn.x + 5, ptOwn.y, 0); },
        [&] { XTestFakeButtonEvent(pDisplay, 1, False, 0); },
    };
    std::size_t nStep = 0;
    Window source = 0;
    // Each pass waits up to 10 ms in poll. Step n runs once nWaited reaches (n + 1) * 150, so the
    // six steps fall at 150, 300 and so on up to 900 ms.
    for (int nWaited = 0; nWaited < 8000 && !taken.bFinishedSent; nWaited += 10)
    {
        if (nStep < steps.size() && nWaited >= int(nStep + 1) * 150)
        {
            steps[nStep++]();
            XFlush(pDisplay);
        }
        while (XPending(pDisplay) > 0)
        {
            XEvent event{};
            XNextEvent(pDisplay, &event);
            // A property of None means the source refused the conversion. Then nothing is read and
            // no XdndFinished is sent.
            if (event.type == SelectionNotify && event.xselection.property != None)
            {
                Atom type = None;
                int nFormat = 0;
                unsigned long nItems = 0;
                unsigned long nAfter = 0;
                unsigned char* pData = nullptr;
                // Reads up to 1 << 16 32-bit units and deletes the property (True). With 8-bit
                // data nItems is the byte count, which is why it sizes the string.
                XGetWindowProperty(pDisplay, own, event.xselection.property, 0, 1 << 16, True,
                                   AnyPropertyType, &type, &nFormat, &nItems, &nAfter, &pData);
                if (pData != nullptr)
                {
                    taken.uriList.assign(reinterpret_cast<const char*>(pData), nItems);
                    XFree(pData);
                }
                XEvent finished{};
                finished.xclient.type = ClientMessage;
                finished.xclient.window = source;
                finished.xclient.message_type = atom("XdndFinished");
                finished.xclient.format = 32;
                finished.xclient.data.l[0] = static_cast<long>(own);
                // Bit 0 of l[1] marks the drop as accepted, and l[2] names the action that was
                // done.
                finished.xclient.data.l[1] = 1;
                finished.xclient.data.l[2] = static_cast<long>(atom("XdndActionCopy"));
                XSendEvent(pDisplay, source, False, NoEventMask, &finished);
                XFlush(pDisplay);
                taken.bFinishedSent = true;
            }
            if (event.type != ClientMessage)
                continue;
            const XClientMessageEvent& message = event.xclient;
            // XDND client messages carry the source window in l[0]. The last one seen is where
            // XdndStatus and XdndFinished are sent.
            source = static_cast<Window>(message.data.l[0]);
            if (message.message_type == atom("XdndEnter"))
            {
                taken.bEntered = true;
                for (int i = 2; i < 5; ++i)
                {
                    // An unused type slot holds 0 (None).
                    if (message.data.l[i] == 0)
                        continue;
                    char* pszName = XGetAtomName(pDisplay, static_cast<Atom>(message.data.l[i]));
                    taken.types += std::string(pszName) + ";";
                    XFree(pszName);
                }
            }
            else if (message.message_type == atom("XdndPosition"))
            {
                XEvent status{};
                status.xclient.type = ClientMessage;
                status.xclient.window = source;
                status.xclient.message_type = atom("XdndStatus");
                status.xclient.format = 32;
                status.xclient.data.l[0] = static_cast<long>(own);
                // Bit 0 accepts the drop. Bit 1 asks for position messages even while the pointer
                // stays in one place, since l[2] and l[3] leave the rectangle empty.
                status.xclient.data.l[1] = 1 | 2;
                status.xclient.data.l[4] = static_cast<long>(atom("XdndActionCopy"));
                XSendEvent(pDisplay, source, False, NoEventMask, &status);
                XFlush(pDisplay);
            }
            else if (message.message_type == atom("XdndDrop"))
            {
                // l[2] of XdndDrop is the timestamp to convert with. The uri-list lands in the
                // TAKEN property on own and is announced by the SelectionNotify handled above.
                XConvertSelection(pDisplay, atom("XdndSelection"), atom("text/uri-list"),
                                  atom("TAKEN"), own, static_cast<Time>(message.data.l[2]));
                XFlush(pDisplay);
            }
        }
        // Sleeps until the connection has data or 10 ms pass, which keeps the step timing going
        // when no events arrive.
        pollfd fd{ConnectionNumber(pDisplay), POLLIN, 0};
        poll(&fd, 1, 10);
    }
    XDestroyWindow(pDisplay, own);
    XCloseDisplay(pDisplay);
    return taken;
}

TEST_F(X11DropTest, FilesDraggedFromOurWindowReachAnotherProgramAsAUriList)
{
    HRESULT hr = E_FAIL;
    // Starts at a value DoDragDrop cannot return, so the final check proves the effect was
    // written.
    DWORD dwEffect = 0xFFFF;
    const std::vector<std::string> paths{"/tmp/a b.dcm", "/tmp/\xC3\xA9.dcm"};
    std::vector<LoggedMessage>& log = MessageLog();
    // Only messages logged from this index on count, so an earlier button press cannot stand in
    // for the faked one.
    const std::size_t nFrom = log.size();
    POINT ptPress{30, 30};
    ClientToScreen(m_hFiles, &ptPress);
    // The other client runs on its own thread while this thread pumps messages. It presses at
    // ptPress on the display given by the connection from Outside().
    auto taken =
        std::async(std::launch::async, TakeDropAsOtherClient, std::string(DisplayString(Outside())),
                   ptPress, RECT{600, 100, 800, 300});
    // The drag is started only after the faked press reaches m_hFiles, as DoDragDrop would from a
    // mouse-down handler.
    const bool bPressed = PumpUntil([&] { return FindLogged(m_hFiles, WM_LBUTTONDOWN, nFrom); });
    if (bPressed)
    {
        COleDataStore* pData = COleDataStore::Create();
        pData->SetGlobal(CF_HDROP, reinterpret_cast<HGLOBAL>(CreateDropFiles(paths, POINT{})));
        CLeftButtonDropSource source;
        // Blocks in the drag loop until the faked button release ends it over the other client's
        // window.
        hr = DoDragDrop(pData, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &dwEffect);
        pData->Release();
    }
    // Waits for the other client before any ASSERT can return early, so its result is always
    // collected.
    const TakenDrop drop = taken.get();
    ASSERT_TRUE(bPressed);
    EXPECT_TRUE(drop.bEntered);
    // The offer is expected in this order, which fits the three type slots of the enter message.
    EXPECT_EQ(drop.types, "text/uri-list;UTF8_STRING;text/plain;charset=utf-8;");
    // Each path is percent-encoded, with the space as %20 and the non-ASCII bytes as %XX triples,
    // and each line ends with CRLF.
    EXPECT_EQ(drop.uriList, "file:///tmp/a%20b.dcm\r\nfile:///tmp/%C3%A9.dcm\r\n");
    EXPECT_EQ(hr, DRAGDROP_S_DROP);
    EXPECT_EQ(dwEffect, DWORD(DROPEFFECT_COPY));
}
} // namespace
