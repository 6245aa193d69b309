/*
 * Connects the window layer's top-level windows to an X server, where each top-level HWND carries
 * its own X window ID and the windows map keeps, for each one, what was asked of the X server and
 * what it and the window manager reported back. Layer changes (show, move, frame style, title,
 * cursor, capture, activation) arrive through the On... methods and become X requests. X events
 * are read in ReadEvents and dispatched by HandleEvent, which calls back into the layer through
 * ShowWindow, SetActiveWindow, UserMoveShownRect and the queued-input functions. The
 * nApplyingDisplay counter marks changes that began at the display, so the layer notifications
 * they cause are not sent back to X. Painting is deferred: surface changes collect as damage
 * rectangles per window and go out in Flush, which Wait, Sync and ReadScreen call first. Wait
 * sleeps on the X connection and on a pipe that Wake writes to.
 */
#include "X11Backend.h"

#include "TextRecode.h"
#include "UserRawInput.h"
#include "WinCodePage.h"
#include "WinCursor.h"
#include "WinInput.h"
#include "WinMessageQueue.h"
#include "WinSync.h"
#include "WinSysMetrics.h"
#include "WinWindow.h"

#include "IconImage.h"
#include "X11Clipboard.h"
#include "X11Cursors.h"
#include "X11DragSource.h"
#include "X11DropTarget.h"
#include "X11ErrorTrap.h"
#include "X11ForeignWindows.h"
#include "X11ImagePusher.h"
#include "X11InputMethod.h"
#include "X11Keyboard.h"
#include "X11ScreenReader.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Events each top-level selects: exposure and structure for painting and geometry, keys and
// buttons, motion and entry for pointer moves, focus, keymap state (KeymapNotify follows FocusIn
// and EnterNotify) and property changes for _NET_WM_STATE.
constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                               ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               EnterWindowMask | FocusChangeMask | KeymapStateMask |
                               PropertyChangeMask;
// Pointer events reported while our capture grab is held. Unlike kWindowEvents this includes
// LeaveWindowMask. The same mask is passed again when the cursor changes during a grab.
constexpr unsigned kGrabEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
// One wheel notch in the layer's units: Button4 queues +120 and Button5 queues -120, on press
// only.
constexpr int kWheelDelta = 120;
// Most separate damage rectangles one window keeps. A rectangle that would be the ninth disjoint
// one collapses the whole list into a single bounding rectangle.
constexpr std::size_t kMaxDamageRects = 8;

// Indexes into Impl::atoms. XInternAtoms fills atoms[i] for kAtomNames[i], so this enum and
// kAtomNames must list the same names in the same order; kAtomCount sizes both.
enum enAtom
{
    kWmProtocols,
    kWmDeleteWindow,
    kWmState,
    kNetWmPing,
    kNetWmName,
    kNetWmIconName,
    kUtf8String,
    kNetWmState,
    kNetWmStateMaximizedVert,
    kNetWmStateMaximizedHorz,
    kNetWmStateHidden,
    kNetActiveWindow,
    kNetSupported,
    kNetWmWindowType,
    kNetWmWindowTypeNormal,
    kNetWmWindowTypeDialog,
    kNetWmWindowTypePopupMenu,
    kNetWmPid,
    kNetWmIcon,
    kMotifWmHints,
    kNetWmMoveResize,
    kAtomCount
};

const char* const kAtomNames[kAtomCount] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_STATE",
    "_NET_WM_PING",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "UTF8_STRING",
    "_NET_WM_STATE",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_HIDDEN",
    "_NET_ACTIVE_WINDOW",
    "_NET_SUPPORTED",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_PID",
    "_NET_WM_ICON",
    "_MOTIF_WM_HINTS",
    "_NET_WM_MOVERESIZE",
};

// A top-level HWND is the X window ID held in the pointer's bits; ToHandle does the reverse, and
// Find and every event handler depend on the two round-tripping.
Window ToXid(HWND hWnd)
{
    return static_cast<Window>(reinterpret_cast<std::uintptr_t>(hWnd));
}

HWND ToHandle(Window xid)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(xid));
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT UnionOf(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Edges count as inclusive, so rectangles that only touch also overlap: {0,0,10,10} and
// {10,0,20,10} pass this test and AddDamage merges them into {0,0,20,10}.
bool Overlap(const RECT& a, const RECT& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLongPtrA(hWnd, GWL_STYLE));
}

// The display as the session of named objects: the name without its
// screen number, so that every screen of one display is one session.
std::string GetDisplaySession(Display* pDisplay)
{
    // Example: "box.lan:0.1" has its last colon at index 7; the dot search starts there, finds
    // index 9 and cuts to "box.lan:0". Dots in the host part lie before the colon and are kept.
    // ":0" has no dot after the colon and stays as it is.
    std::string name = DisplayString(pDisplay);
    const std::size_t colon = name.rfind(':');
    const std::size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Per-window state for each X window this backend created, keyed by X window ID in Impl::windows.
struct TopLevel
{
    // Set when the style lacks a full caption. Such windows are override-redirect, so the window
    // manager neither frames nor iconifies them.
    bool bPopup = false;
    bool bSelfDrawn = false; // undecorated: caption and border are ours
    bool bMapped = false;    // we asked for it to show
    bool bIconic = false;    // the window manager iconified it
    bool bMaximized = false; // as last told to the window manager
    // Unmaps this backend caused by hiding the window. OnTopLevelShown(false) adds one and each
    // UnmapNotify consumes one, so OnUnmap can tell them apart from iconification by the window
    // manager.
    int nUnmapsExpected = 0;
    RECT rcShown{};           // as the X server has it, root coordinates
    // Filled by AddDamage, clipped to rcShown's size, and emptied by PushDamage or when the size
    // changes.
    std::vector<RECT> damage; // window coordinates

    // Whether the window manager frames it (and our caption and border are
    // left out of what the X window shows).
    bool IsFramed() const { return !bPopup && !bSelfDrawn; }
};

// The _NET_WM_MOVERESIZE direction of a hit code; -1 for none.
long MoveResizeDirection(int nHitTest)
{
    // Values are the EWMH _NET_WM_MOVERESIZE directions: 0 to 7 size from an edge or corner,
    // clockwise from the top-left, and 8 moves the window.
    switch (nHitTest)
    {
    case HTTOPLEFT:
        return 0;
    case HTTOP:
        return 1;
    case HTTOPRIGHT:
        return 2;
    case HTRIGHT:
        return 3;
    case HTBOTTOMRIGHT:
        return 4;
    case HTBOTTOM:
        return 5;
    case HTBOTTOMLEFT:
        return 6;
    case HTLEFT:
        return 7;
    case HTCAPTION:
        return 8;
    default:
        return -1;
    }
}
} // namespace

struct CX11Backend::Impl
{
    // Null until Open succeeds and again after Close; IsOpen tests only this pointer.
    Display* pDisplay = nullptr;
    // Set only by a failed Open; GetOpenError hands out its c_str.
    std::string openError;
    Window root = 0;
    Visual* pVisual = nullptr;
    int nDepth = 0;
    Colormap colormap = 0;
    // Created on the first PushDamage and then shared by all windows, which all use the one visual
    // and depth; freed in Close.
    GC gc = nullptr;
    std::array<Atom, kAtomCount> atoms{};
    // The helpers below are made in Open and reset in Close while the display is still open, since
    // each was given the Display pointer.
    std::unique_ptr<CX11ImagePusher> pPusher;
    std::unique_ptr<CX11Cursors> pCursors;
    // Made by the constructor only after Open succeeds, because it takes the backend itself; it
    // stays null when the display failed to open.
    std::unique_ptr<CX11ForeignWindows> pForeign;
    std::unique_ptr<CX11Clipboard> pClipboard;
    std::unique_ptr<CX11InputMethod> pInputMethod;
    // A key press the input method took as part of a sequence: it goes out
    // with the text the sequence ends in, or with none.
    std::optional<XKeyEvent> pendingKey;
    std::unique_ptr<CX11DropTarget> pDropTarget;
    std::unique_ptr<CX11DragSource> pDragSource;
    // Only windows from CreateTopLevelHandle. HandleEvent drops events for any other window once
    // the clipboard and drag source have seen them.
    std::map<Window, TopLevel> windows;
    // The window holding our pointer grab, or 0 when none is held.
    Window grabbed = 0;
    // The X cursor chosen last by OnCursorChanged. It is given to windows as they are created and
    // to pointer grabs; 0 is None.
    Cursor cursor = 0;
    // Whether the window manager lists _NET_ACTIVE_WINDOW. It chooses between asking the manager
    // to activate a window and raising and focusing it directly.
    bool bActiveWindowSupported = false;
    // Changes the display made itself, applied to the layer: not sent back.
    int nApplyingDisplay = 0;
    // The window that got a FocusOut in the current batch of events. A later FocusIn clears it, so
    // focus moving between two of our windows in one batch does not deactivate anything.
    Window focusLost = 0;
    // [0] is the read end that Wait polls and [1] the end Wake writes. Both are -1 when pipe2
    // failed, and then Wait watches the X connection alone.
    int wakePipe[2] = {-1, -1};
    // The virtual key of each key code without modifiers and with NumLock
    // on: a keypad key is a digit only with NumLock.
    std::array<UINT, 256> keycodeVirtKeys{};
    std::array<UINT, 256> keycodeNumLockVirtKeys{};
    // From Options: when set, every non-popup window is undecorated and draws its own caption and
    // border.
    bool bSelfDrawnFrames = false;

    bool Open(LPCSTR lpszDisplay, const Options& options);
    void Close();
    TopLevel* Find(HWND hWnd);
    void ReadSupported();
    void MapKeycodes();
    void SetWindowType(Window xid, Atom type);
    void SetSizeHints(HWND hWnd, Window xid, const TopLevel& top);
    void SetTitle(Window xid, LPCSTR lpszText);
    void SetIcon(HWND hWnd);
    void SetMaximizedProperty(Window xid, bool bMaximized);
    // Asks the window manager for no decorations (or its own again).
    void SetUndecorated(Window xid, bool bUndecorated);
    void SendNetState(Window xid, bool bAdd, Atom first, Atom second);
    void ApplyGeometry(HWND hWnd, TopLevel& top);
    void AddDamage(TopLevel& top, RECT rect);
    void OnShownResized(Window xid, TopLevel& top);
    void PushDamage(HWND hWnd, TopLevel& top);
    int ReadEvents();
    void HandleEvent(XEvent& event);
    void OnConfigure(Window xid, TopLevel& top);
    void OnClientMessage(const XClientMessageEvent& event);
    void OnFocus(const XFocusChangeEvent& event);
    void OnStateProperty(Window xid, TopLevel& top);
    void OnUnmap(Window xid, TopLevel& top);
    void OnKey(XKeyEvent& event);
    // The virtual keys (sided modifiers) down in an X keymap bit vector.
    std::array<bool, 256> VirtKeysDown(const char (&keys)[32]) const;
    void QueueKey(XKeyEvent& event, const std::string& typed);
    void QueueCommittedText(const std::string& typed);
    void FlushPendingKey();
    void OnButton(const XButtonEvent& event);
    void FinishFocusChange();
    void DrainWakePipe();
    bool QueryPointer(POINT& pt, unsigned& mask);
    // Whether a window manager runs: it alone redirects the root's children.
    bool IsManaged();
};

bool CX11Backend::Impl::Open(LPCSTR lpszDisplay, const Options& options)
{
    // Error handler goes in right after the connection opens, before any request that could fail.
    bSelfDrawnFrames = options.bSelfDrawnFrames;
    pDisplay = XOpenDisplay(lpszDisplay);
    if (pDisplay == nullptr)
    {
        openError = std::string("cannot open the X display ") +
                    (lpszDisplay != nullptr ? lpszDisplay : XDisplayName(nullptr));
        return false;
    }
    InstallX11ErrorHandler();
    const int nScreen = DefaultScreen(pDisplay);
    root = RootWindow(pDisplay, nScreen);
    XVisualInfo info{};
    // Only a 24-bit TrueColor visual with masks 0xFF0000, 0xFF00 and 0xFF is accepted. Any other
    // layout fails Open, and the display is closed again.
    if (!XMatchVisualInfo(pDisplay, nScreen, 24, TrueColor, &info) || info.red_mask != 0xFF0000 ||
        info.green_mask != 0xFF00 || info.blue_mask != 0xFF)
    {
        openError = "the X display has no 24-bit true-colour visual";
        Close();
        return false;
    }
    pVisual = info.visual;
    nDepth = info.depth;
    // Windows on a visual other than the default need a colormap of that visual; all top-levels
    // use this one.
    colormap = XCreateColormap(pDisplay, root, pVisual, AllocNone);
    // Interns every name in one round trip; False makes the server create atoms that do not exist
    // yet.
    XInternAtoms(pDisplay, const_cast<char**>(kAtomNames), kAtomCount, False, atoms.data());
    pPusher =
        std::make_unique<CX11ImagePusher>(pDisplay, pVisual, nDepth, options.bUseSharedMemory);
    pCursors = std::make_unique<CX11Cursors>(pDisplay);
    pClipboard = std::make_unique<CX11Clipboard>(pDisplay);
    pInputMethod = std::make_unique<CX11InputMethod>(pDisplay);
    pDropTarget = std::make_unique<CX11DropTarget>(pDisplay);
    pDragSource = std::make_unique<CX11DragSource>(pDisplay);
    // With detectable auto-repeat a held key repeats as KeyPress events without interleaved
    // releases; whether the server granted it is not checked.
    Bool bDetectable = False;
    XkbSetDetectableAutoRepeat(pDisplay, True, &bDetectable);
    MapKeycodes();
    ReadSupported();
    // On the root only property changes are wanted, so that a new or replaced window manager
    // changing _NET_SUPPORTED reaches HandleEvent.
    XSelectInput(pDisplay, root, PropertyChangeMask);
    // On failure both ends are -1: Wake then writes nothing and Wait polls only the X connection.
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    SetNamedObjectSession(GetDisplaySession(pDisplay).c_str());
    // A window manager that starts after this sees us listening already.
    XSync(pDisplay, False);
    return true;
}

void CX11Backend::Impl::Close()
{
    // A second call, or one after a failed Open, returns here.
    if (pDisplay == nullptr)
        return;
    // Our windows are destroyed while the connection still exists; the helpers go next and the
    // display is closed last.
    for (const auto& [xid, top] : windows)
        XDestroyWindow(pDisplay, xid);
    windows.clear();
    pForeign.reset();
    pInputMethod.reset();
    pDragSource.reset();
    pDropTarget.reset();
    pClipboard.reset();
    pCursors.reset();
    pPusher.reset();
    if (gc != nullptr)
        XFreeGC(pDisplay, gc);
    if (colormap != 0)
        XFreeColormap(pDisplay, colormap);
    XCloseDisplay(pDisplay);
    pDisplay = nullptr;
    // Names made after this belong to no display, as without one.
    SetNamedObjectSession(nullptr);
    for (int& fd : wakePipe)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

TopLevel* CX11Backend::Impl::Find(HWND hWnd)
{
    const auto it = windows.find(ToXid(hWnd));
    return it != windows.end() ? &it->second : nullptr;
}

void CX11Backend::Impl::ReadSupported()
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* pData = nullptr;
    bActiveWindowSupported = false;
    // Reads up to 4096 atoms of _NET_SUPPORTED. Xlib returns format-32 data as an array of long,
    // the size of Atom, so the buffer can be scanned as atoms.
    if (XGetWindowProperty(pDisplay, root, atoms[kNetSupported], 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &after, &pData) == Success &&
        pData != nullptr && format == 32)
    {
        const auto* pAtoms = reinterpret_cast<const Atom*>(pData);
        bActiveWindowSupported =
            std::find(pAtoms, pAtoms + count, atoms[kNetActiveWindow]) != pAtoms + count;
    }
    // Xlib may hand back a buffer even when the type or format did not match, so it is freed on
    // every path.
    if (pData != nullptr)
        XFree(pData);
}

namespace
{
// The modifier bit the NumLock key sets; 0 when no modifier holds it.
unsigned NumLockMask(Display* pDisplay)
{
    // Each of the 8 modifier rows holds max_keypermod key codes. The scan stops at the first row
    // that holds the NumLock key code: found in row 4 it gives 1 << 4, Mod2Mask. With no key code
    // for NumLock the loop does not run and the result is 0.
    XModifierKeymap* pMap = XGetModifierMapping(pDisplay);
    if (pMap == nullptr)
        return 0;
    const KeyCode numLock = XKeysymToKeycode(pDisplay, XK_Num_Lock);
    unsigned mask = 0;
    for (int nModifier = 0; numLock != 0 && nModifier < 8 && mask == 0; ++nModifier)
        for (int k = 0; k < pMap->max_keypermod; ++k)
            if (pMap->modifiermap[nModifier * pMap->max_keypermod + k] == numLock)
                mask = 1u << nModifier;
    XFreeModifiermap(pMap);
    return mask;
}
} // namespace

void CX11Backend::Impl::MapKeycodes()
{
    // Both tables are rebuilt from zero at Open and on each MappingNotify; key codes outside the
    // server's range stay 0.
    keycodeVirtKeys.fill(0);
    keycodeNumLockVirtKeys.fill(0);
    const unsigned numLock = NumLockMask(pDisplay);
    int nMin = 0;
    int nMax = 0;
    XDisplayKeycodes(pDisplay, &nMin, &nMax);
    // The server's key code range is clamped to 0..255 to fit the tables.
    for (int code = std::max(nMin, 0); code <= std::min(nMax, 255); ++code)
    {
        // A synthetic KeyPress per key code, translated once with no modifiers and once with the
        // NumLock bit. When NumLockMask is 0 both tables end up the same.
        XKeyEvent probe{};
        probe.type = KeyPress;
        probe.display = pDisplay;
        probe.keycode = static_cast<unsigned>(code);
        keycodeVirtKeys[std::size_t(code)] = GetX11VirtualKey(pDisplay, probe);
        probe.state = numLock;
        keycodeNumLockVirtKeys[std::size_t(code)] = GetX11VirtualKey(pDisplay, probe);
    }
}

void CX11Backend::Impl::SetWindowType(Window xid, Atom type)
{
    XChangeProperty(pDisplay, xid, atoms[kNetWmWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
}

void CX11Backend::Impl::SetSizeHints(HWND hWnd, Window xid, const TopLevel& top)
{
    // Sets position and minimum size for the window manager, converting the layer's minimum outer
    // size into the X window's size.
    XSizeHints* pHints = XAllocSizeHints();
    if (pHints == nullptr)
        return;
    // Static gravity: the position we give is where our part of the window
    // goes, whatever frame the window manager puts around it.
    pHints->flags = PPosition | USPosition | PWinGravity | PMinSize;
    pHints->x = top.rcShown.left;
    pHints->y = top.rcShown.top;
    pHints->win_gravity = StaticGravity;
    MINMAXINFO info{};
    // The system minimum track size is the default that WM_GETMINMAXINFO lets the window change.
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    SendMessageA(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    RECT rcWindow{};
    RECT rcShown{};
    GetWindowRect(hWnd, &rcWindow);
    UserGetShownRect(hWnd, top.IsFramed(), &rcShown);
    // The frame is the part of the layer's window rectangle that the X window does not show.
    // Example: window 300x200 and shown 292x177 give a frame of 8x23, so a minimum track size of
    // 112x27 becomes 104x4. A result below 1 is clamped to 1.
    const int frameX = (rcWindow.right - rcWindow.left) - (rcShown.right - rcShown.left);
    const int frameY = (rcWindow.bottom - rcWindow.top) - (rcShown.bottom - rcShown.top);
    pHints->min_width = std::max(1, static_cast<int>(info.ptMinTrackSize.x) - frameX);
    pHints->min_height = std::max(1, static_cast<int>(info.ptMinTrackSize.y) - frameY);
    XSetWMNormalHints(pDisplay, xid, pHints);
    XFree(pHints);
}

void CX11Backend::Impl::SetTitle(Window xid, LPCSTR lpszText)
{
    // The title goes from the ANSI code page to UTF-8 and is written both as the UTF8_STRING
    // _NET_WM_NAME and _NET_WM_ICON_NAME and as the older WM_NAME and WM_ICON_NAME properties.
    const std::string title = Recode(lpszText != nullptr ? lpszText : "", GetACP(), CP_UTF8);
    for (const enAtom name : {kNetWmName, kNetWmIconName})
        XChangeProperty(pDisplay, xid, atoms[name], atoms[kUtf8String], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.c_str()),
                        static_cast<int>(title.size()));
    // Xlib's parameter is char**; the list is only read.
    char* pTitle = const_cast<char*>(title.c_str());
    XTextProperty property{};
    // A positive return counts characters that could not be converted, and the property is set
    // anyway; only negative error codes skip it.
    if (Xutf8TextListToTextProperty(pDisplay, &pTitle, 1, XStdICCTextStyle, &property) >= Success)
    {
        XSetWMName(pDisplay, xid, &property);
        XSetWMIconName(pDisplay, xid, &property);
        XFree(property.value);
    }
}

void CX11Backend::Impl::SetIcon(HWND hWnd)
{
    // The class icon is used; without one, or if no image comes from it, no _NET_WM_ICON is set.
    const auto hIcon = reinterpret_cast<HICON>(GetClassLongPtrA(hWnd, GCLP_HICON));
    IconImage image;
    if (hIcon == nullptr || !GetIconImage(hIcon, image))
        return;
    // Width, height and the ARGB pixels, each a CARDINAL, which Xlib keeps
    // in a long.
    std::vector<long> data{image.nWidth, image.nHeight};
    for (std::size_t i = 0; i < image.colors.size(); ++i)
        data.push_back(image.transparent[i] ? 0L
                                            : static_cast<long>(0xFF000000u | image.colors[i]));
    XChangeProperty(pDisplay, ToXid(hWnd), atoms[kNetWmIcon], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

void CX11Backend::Impl::SetMaximizedProperty(Window xid, bool bMaximized)
{
    const Atom states[] = {atoms[kNetWmStateMaximizedVert], atoms[kNetWmStateMaximizedHorz]};
    // Written straight to the property, which a window manager reads when the window is mapped; a
    // count of 0 replaces the list with an empty one. Mapped windows go through SendNetState
    // instead.
    XChangeProperty(pDisplay, xid, atoms[kNetWmState], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), bMaximized ? 2 : 0);
}

void CX11Backend::Impl::SetUndecorated(Window xid, bool bUndecorated)
{
    // Removing the property lets the window manager use its own decorations again.
    if (!bUndecorated)
    {
        XDeleteProperty(pDisplay, xid, atoms[kMotifWmHints]);
        return;
    }
    // flags (decorations given), functions, decorations (none), input
    // mode, status.
    const long hints[5] = {2, 0, 0, 0, 0};
    XChangeProperty(pDisplay, xid, atoms[kMotifWmHints], atoms[kMotifWmHints], 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

// EWMH _NET_WM_STATE request: l[0] is 1 to add and 0 to remove, l[1] and l[2] are the two states,
// and l[3] = 1 marks a normal application as the source. Sent to the root with the substructure
// masks so the window manager receives it.
void CX11Backend::Impl::SendNetState(Window xid, bool bAdd, Atom first, Atom second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = atoms[kNetWmState];
    event.xclient.format = 32;
    event.xclient.data.l[0] = bAdd ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(first);
    event.xclient.data.l[2] = static_cast<long>(second);
    event.xclient.data.l[3] = 1;
    XSendEvent(pDisplay, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void CX11Backend::Impl::ApplyGeometry(HWND hWnd, TopLevel& top)
{
    // What the display did itself is not sent back: it has it already.
    if (nApplyingDisplay > 0)
        return;
    const DWORD dwStyle = StyleOf(hWnd);
    // With no window manager to iconify it, a frame that shows its own
    // caption shows the minimised caption the layer draws.
    if ((dwStyle & WS_MINIMIZE) && (!top.bSelfDrawn || IsManaged()))
    {
        if (top.bMapped && !top.bIconic)
            XIconifyWindow(pDisplay, ToXid(hWnd), DefaultScreen(pDisplay));
        return;
    }
    // The layer no longer has it minimised but X still has it iconic; mapping an iconic window
    // again is the way to deiconify it.
    if (top.bIconic && top.bMapped)
    {
        top.bIconic = false;
        XMapWindow(pDisplay, ToXid(hWnd));
    }
    const bool bMaximized = (dwStyle & WS_MAXIMIZE) != 0;
    // Popups have no window-manager state. An unmapped window gets the property, which is read at
    // map time; a mapped one gets the client message.
    if (!top.bPopup && bMaximized != top.bMaximized)
    {
        top.bMaximized = bMaximized;
        if (top.bMapped)
            SendNetState(ToXid(hWnd), bMaximized, atoms[kNetWmStateMaximizedVert],
                         atoms[kNetWmStateMaximizedHorz]);
        else
            SetMaximizedProperty(ToXid(hWnd), bMaximized);
    }
    RECT rcShown{};
    // A failed query or an unchanged rectangle sends no request. Only a change of size, not a
    // move, resets the damage.
    if (!UserGetShownRect(hWnd, top.IsFramed(), &rcShown) || SameRect(rcShown, top.rcShown))
        return;
    const bool bSized = rcShown.right - rcShown.left != top.rcShown.right - top.rcShown.left ||
                        rcShown.bottom - rcShown.top != top.rcShown.bottom - top.rcShown.top;
    top.rcShown = rcShown;
    if (bSized)
        OnShownResized(ToXid(hWnd), top);
    // X sizes cannot be 0, so an empty side becomes 1: rcShown {10,10,10,40} gives a 1x30 window.
    XMoveResizeWindow(pDisplay, ToXid(hWnd), rcShown.left, rcShown.top,
                      static_cast<unsigned>(std::max(1L, long(rcShown.right - rcShown.left))),
                      static_cast<unsigned>(std::max(1L, long(rcShown.bottom - rcShown.top))));
}

void CX11Backend::Impl::OnShownResized(Window xid, TopLevel& top)
{
    // Damage kept for the old size may pass the new one, and a part never
    // shown before (our own frame, once undecorated) may show now: all of
    // it goes again.
    pPusher->Forget(xid);
    top.damage.clear();
    AddDamage(top, RECT{0, 0, top.rcShown.right - top.rcShown.left,
                        top.rcShown.bottom - top.rcShown.top});
}

void CX11Backend::Impl::AddDamage(TopLevel& top, RECT rect)
{
    // Damage is clipped to the window's own size first. Example: for a 100x50 window,
    // {-5,40,30,70} becomes {0,40,30,50}. A rectangle left empty by clipping is dropped.
    const RECT bounds{0, 0, top.rcShown.right - top.rcShown.left,
                      top.rcShown.bottom - top.rcShown.top};
    rect = RECT{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    // A rectangle merges into the first one it overlaps. The grown rectangle is not compared with
    // the others again, so the list can hold rectangles that overlap each other.
    for (RECT& existing : top.damage)
    {
        if (Overlap(existing, rect))
        {
            existing = UnionOf(existing, rect);
            return;
        }
    }
    // Nine disjoint rectangles would pass the cap; instead all eight and the new one collapse into
    // their bounding rectangle.
    if (top.damage.size() == kMaxDamageRects)
    {
        RECT merged = rect;
        for (const RECT& existing : top.damage)
            merged = UnionOf(merged, existing);
        top.damage.assign(1, merged);
        return;
    }
    top.damage.push_back(rect);
}

void CX11Backend::Impl::PushDamage(HWND hWnd, TopLevel& top)
{
    // While unmapped the damage is kept. Showing the window adds full damage anyway.
    if (top.damage.empty() || !top.bMapped)
        return;
    const GdiSurfaceInfo surface = UserGetTopLevelSurface(hWnd);
    RECT rcWindow{};
    GetWindowRect(hWnd, &rcWindow);
    // Where the X window's pixels begin inside the layer's surface. Example: window rect left 100
    // and shown left 104 give origin.x 4, which skips a 4-pixel border the window manager replaces
    // with its own.
    const POINT origin{top.rcShown.left - rcWindow.left, top.rcShown.top - rcWindow.top};
    const SIZE size{top.rcShown.right - top.rcShown.left, top.rcShown.bottom - top.rcShown.top};
    if (gc == nullptr)
        gc = XCreateGC(pDisplay, ToXid(hWnd), 0, nullptr);
    for (const RECT& rect : top.damage)
        pPusher->Push(ToXid(hWnd), gc, surface, origin, size, rect);
    top.damage.clear();
}

int CX11Backend::Impl::ReadEvents()
{
    int nCount = 0;
    // Handles every event already queued or readable without blocking. The return counts filtered
    // events too, and Poll treats any nonzero count as activity.
    while (XPending(pDisplay) > 0)
    {
        XEvent event;
        XNextEvent(pDisplay, &event);
        ++nCount;
        if (pInputMethod->Filter(event))
        {
            // A key press the input method swallowed is held. An earlier held press goes out
            // first, typing nothing, so keys keep their order. Key code 0 marks the input method's
            // own commit events, which are not held.
            if (event.type == KeyPress && event.xkey.keycode != 0)
            {
                FlushPendingKey();
                pendingKey = event.xkey;
            }
            continue;
        }
        HandleEvent(event);
    }
    // Focus loss and the clipboard's stalled transfers are settled once per batch, after every
    // event in it was seen.
    FinishFocusChange();
    pClipboard->ReleaseStalledTransfers();
    return nCount;
}

void CX11Backend::Impl::HandleEvent(XEvent& event)
{
    // The clipboard and the drag source see each event first, including events on windows this
    // backend does not own.
    if (pClipboard->HandleEvent(event) || pDragSource->HandleEvent(event))
        return;
    if (event.type == MappingNotify)
    {
        // Xlib's cached mapping is refreshed before the tables are rebuilt, because the tables are
        // computed through it.
        XRefreshKeyboardMapping(&event.xmapping);
        MapKeycodes();
        return;
    }
    // Follows each FocusIn and EnterNotify: keys released while another
    // client held the keyboard never sent their release here.
    if (event.type == KeymapNotify)
    {
        UserForgetKeysReleasedElsewhere(VirtKeysDown(event.xkeymap.key_vector));
        return;
    }
    // The root is not in the windows map, so its property changes are settled here; only
    // _NET_SUPPORTED matters.
    if (event.type == PropertyNotify && event.xproperty.window == root)
    {
        if (event.xproperty.atom == atoms[kNetSupported])
            ReadSupported();
        return;
    }
    const auto it = windows.find(event.xany.window);
    if (it == windows.end())
        return;
    const Window xid = it->first;
    TopLevel& top = it->second;
    switch (event.type)
    {
    case Expose:
        AddDamage(top, RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                            event.xexpose.y + event.xexpose.height});
        break;
    case ConfigureNotify:
        // Popups are override-redirect and placed by ApplyGeometry alone, so their configure
        // events are ignored.
        if (!top.bPopup)
            OnConfigure(xid, top);
        break;
    case ClientMessage:
        OnClientMessage(event.xclient);
        break;
    case FocusIn:
    case FocusOut:
        OnFocus(event.xfocus);
        break;
    case MapNotify:
        // MapNotify while marked iconic means the window manager restored the window. The layer is
        // told inside nApplyingDisplay so ApplyGeometry does not send the change back.
        if (top.bIconic)
        {
            top.bIconic = false;
            ++nApplyingDisplay;
            ShowWindow(ToHandle(xid), SW_RESTORE);
            --nApplyingDisplay;
            // The window manager's size, not the layer's memory, wins.
            OnConfigure(xid, top);
        }
        break;
    case UnmapNotify:
        OnUnmap(xid, top);
        break;
    case PropertyNotify:
        if (event.xproperty.atom == atoms[kNetWmState])
            OnStateProperty(xid, top);
        break;
    case KeyPress:
    case KeyRelease:
        OnKey(event.xkey);
        break;
    case ButtonPress:
    case ButtonRelease:
        OnButton(event.xbutton);
        break;
    case MotionNotify:
        UserQueueMouseMove(POINT{event.xmotion.x_root, event.xmotion.y_root});
        break;
    case EnterNotify:
        if (event.xcrossing.mode == NotifyNormal)
            UserQueueMouseMove(POINT{event.xcrossing.x_root, event.xcrossing.y_root});
        break;
    default:
        break;
    }
}

void CX11Backend::Impl::OnConfigure(Window xid, TopLevel& top)
{
    const HWND hWnd = ToHandle(xid);
    // While iconic or minimised the position reported is ignored, so the layer keeps its own
    // placement for the window.
    if (top.bIconic || (StyleOf(hWnd) & WS_MINIMIZE))
        return;
    // Under a reparenting window manager the event's position is relative to
    // its frame: ask where the window really is.
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XGetWindowAttributes(pDisplay, xid, &attributes) ||
        !XTranslateCoordinates(pDisplay, xid, root, 0, 0, &x, &y, &child))
        return;
    // The root-relative rectangle the X window really covers. The layer's window is moved so its
    // shown part lands there, guarded by nApplyingDisplay so the move is not sent back to X.
    const RECT rcShown{x, y, x + attributes.width, y + attributes.height};
    const bool bSized = rcShown.right - rcShown.left != top.rcShown.right - top.rcShown.left ||
                        rcShown.bottom - rcShown.top != top.rcShown.bottom - top.rcShown.top;
    top.rcShown = rcShown;
    if (bSized)
        OnShownResized(xid, top);
    ++nApplyingDisplay;
    UserMoveShownRect(hWnd, top.IsFramed(), rcShown);
    --nApplyingDisplay;
}

void CX11Backend::Impl::OnClientMessage(const XClientMessageEvent& event)
{
    // Foreign-window requests first, then drag-and-drop messages; whatever remains is checked as
    // WM_PROTOCOLS.
    if (pForeign != nullptr && pForeign->HandleRequest(event))
        return;
    if (pDropTarget->HandleClientMessage(event))
        return;
    if (event.message_type != atoms[kWmProtocols] || event.format != 32)
        return;
    const auto protocol = static_cast<Atom>(event.data.l[0]);
    // EWMH ping: the same message, sent back to the root with the window changed to the root,
    // tells the manager the client is responsive.
    if (protocol == atoms[kNetWmPing])
    {
        XEvent reply{};
        reply.xclient = event;
        reply.xclient.window = root;
        XSendEvent(pDisplay, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &reply);
        return;
    }
    const HWND hWnd = ToHandle(event.window);
    // A window disabled under a modal window ignores its close box.
    if (protocol == atoms[kWmDeleteWindow] && IsWindowEnabled(hWnd))
        PostMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CX11Backend::Impl::OnFocus(const XFocusChangeEvent& event)
{
    // Grab and ungrab focus changes and the pointer and inferior details do not mean the top-level
    // itself gained or lost the keyboard focus.
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyPointer ||
        event.detail == NotifyInferior)
        return;
    pInputMethod->SetFocus(event.window, event.type == FocusIn);
    // A FocusOut is only recorded; FinishFocusChange acts on it after the batch unless a FocusIn
    // clears it first.
    if (event.type == FocusOut)
    {
        focusLost = event.window;
        return;
    }
    focusLost = 0;
    const HWND hWnd = ToHandle(event.window);
    // A disabled window, such as the owner of a modal one, is not activated by the window
    // manager's focus.
    if (GetActiveWindow() == hWnd || !IsWindowEnabled(hWnd))
        return;
    ++nApplyingDisplay;
    SetActiveWindow(hWnd);
    --nApplyingDisplay;
}

void CX11Backend::Impl::FinishFocusChange()
{
    // Focus leaving for a window of another client: nothing of ours is active.
    const Window lost = focusLost;
    focusLost = 0;
    if (lost == 0 || GetActiveWindow() != ToHandle(lost))
        return;
    ++nApplyingDisplay;
    SetActiveWindow(nullptr);
    --nApplyingDisplay;
}

void CX11Backend::Impl::OnUnmap(Window xid, TopLevel& top)
{
    // An unmap this backend caused by hiding the window consumes one expected count and changes
    // nothing else.
    if (top.nUnmapsExpected > 0)
    {
        --top.nUnmapsExpected;
        return;
    }
    // Not asked by us: the window manager iconified the window.
    if (top.bPopup || top.bIconic)
        return;
    top.bIconic = true;
    ++nApplyingDisplay;
    // Minimised without activation, inside nApplyingDisplay so ApplyGeometry does not iconify the
    // window again.
    ShowWindow(ToHandle(xid), SW_SHOWMINNOACTIVE);
    --nApplyingDisplay;
}

void CX11Backend::Impl::OnStateProperty(Window xid, TopLevel& top)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* pData = nullptr;
    int nMaximized = 0;
    // Reads up to 64 state atoms and counts the two maximised states. The window counts as
    // maximised only when the count is 2, meaning both vertical and horizontal are set.
    if (XGetWindowProperty(pDisplay, xid, atoms[kNetWmState], 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &pData) == Success &&
        pData != nullptr && format == 32)
    {
        const auto* pStates = reinterpret_cast<const Atom*>(pData);
        nMaximized =
            static_cast<int>(std::count_if(pStates, pStates + count,
                                           [this](Atom state) {
                                               return state == atoms[kNetWmStateMaximizedVert] ||
                                                      state == atoms[kNetWmStateMaximizedHorz];
                                           }));
    }
    if (pData != nullptr)
        XFree(pData);
    const bool bMaximized = nMaximized == 2;
    const HWND hWnd = ToHandle(xid);
    // No change from the state last known, or a window that is iconic, needs nothing.
    if (bMaximized == top.bMaximized || top.bIconic)
        return;
    top.bMaximized = bMaximized;
    // If the layer already has the window in that state, only the record is updated.
    if (bMaximized == (IsZoomed(hWnd) != FALSE))
        return;
    ++nApplyingDisplay;
    ShowWindow(hWnd, bMaximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
    --nApplyingDisplay;
    // The window manager's size, not the layer's guess, wins.
    OnConfigure(xid, top);
}

void CX11Backend::Impl::OnKey(XKeyEvent& event)
{
    KeySym sym = NoSymbol;
    // Only presses are looked up for text; the lookup also sets sym.
    const std::string typed =
        event.type == KeyPress ? pInputMethod->LookupText(event, sym) : std::string();
    // Key code 0: the text an input method made of the keys before.
    if (event.keycode == 0)
    {
        // A held press goes out carrying the committed text. With no held key the text goes out on
        // its own as packet keys.
        if (pendingKey)
        {
            XKeyEvent key = *pendingKey;
            pendingKey.reset();
            QueueKey(key, typed);
        }
        else
            QueueCommittedText(typed);
        return;
    }
    // A real key: a held press goes out first, typing nothing, so the order of keys is kept.
    FlushPendingKey();
    // Delete types nothing, as on the keyboards the layer stands for.
    QueueKey(event, sym == XK_Delete || sym == XK_KP_Delete ? std::string() : typed);
}

std::array<bool, 256> CX11Backend::Impl::VirtKeysDown(const char (&keys)[32]) const
{
    // A held keypad key counts under both its names: whether it went down
    // as a digit or as a cursor key depends on NumLock when it was pressed.
    std::array<bool, 256> down{};
    for (std::size_t code = 0; code < keycodeVirtKeys.size(); ++code)
    {
        // Key code N is bit N % 8 of byte N / 8: key code 10 is bit 2 of byte 1.
        if ((keys[code / 8] & (1 << (code % 8))) == 0)
            continue;
        for (const UINT nVirtKey : {keycodeVirtKeys[code], keycodeNumLockVirtKeys[code]})
            if (nVirtKey != 0)
                down[nVirtKey & 0xFF] = true;
    }
    return down;
}

void CX11Backend::Impl::QueueKey(XKeyEvent& event, const std::string& typed)
{
    // Translated with the event's own modifier state; a key with no virtual key is dropped.
    const UINT nVirtKey = GetX11VirtualKey(pDisplay, event);
    if (nVirtKey == 0)
        return;
    KeyStroke stroke = GetX11ScanCode(event.keycode);
    // A key code missing from the scan-code table takes the scan code derived from its virtual
    // key.
    if (stroke.nScanCode == 0)
        stroke =
            KeyStroke{static_cast<BYTE>(MapVirtualKeyA(nVirtKey, MAPVK_VK_TO_VSC)), false, nullptr};
    const bool bDown = event.type == KeyPress;
    // AltGr is right Alt with left Ctrl, as Windows reports it, so that the
    // characters it types come as WM_CHAR, not as Alt menu keys.
    const bool bAltGr = IsX11AltGr(pDisplay, event);
    const KeyStroke control = GetX11ScanCode(kLeftControlKeycode);
    // AltGr wraps the key between a left Ctrl press before it and a left Ctrl release after it.
    if (bAltGr && bDown)
        UserQueueKeyStroke(VK_LCONTROL, true, control);
    // stroke.pszText points into text, which lives until this function returns, past both calls
    // that use it. Releases carry no text.
    const std::string text = Recode(typed, CP_UTF8, GetACP());
    if (bDown)
        stroke.pszText = text.c_str();
    UserQueueKeyStroke(nVirtKey, bDown, stroke);
    if (bAltGr && !bDown)
        UserQueueKeyStroke(VK_LCONTROL, false, control);
}

// Text without a key of its own (a word an input-method server committed)
// comes as the packet key, as Windows delivers such text.
void CX11Backend::Impl::QueueCommittedText(const std::string& typed)
{
    // Empty text queues nothing. Otherwise one down stroke carries the text and the matching up
    // stroke carries none.
    if (typed.empty())
        return;
    const std::string text = Recode(typed, CP_UTF8, GetACP());
    UserQueueKeyStroke(kVirtKeyPacket, true, KeyStroke{0, false, text.c_str()});
    UserQueueKeyStroke(kVirtKeyPacket, false, KeyStroke{0, false, nullptr});
}

// A key the input method kept that ended no sequence (a dead key): it
// goes out typing nothing.
void CX11Backend::Impl::FlushPendingKey()
{
    if (!pendingKey)
        return;
    // The held key is cleared before queueing it.
    XKeyEvent key = *pendingKey;
    pendingKey.reset();
    QueueKey(key, std::string());
}

void CX11Backend::Impl::OnButton(const XButtonEvent& event)
{
    // Root coordinates, as the layer's queue expects for every pointer event here.
    const POINT pt{event.x_root, event.y_root};
    const bool bDown = event.type == ButtonPress;
    switch (event.button)
    {
    case Button1:
        UserQueueMouseButton(enMouseButton::Left, bDown, pt);
        break;
    case Button2:
        UserQueueMouseButton(enMouseButton::Middle, bDown, pt);
        break;
    case Button3:
        UserQueueMouseButton(enMouseButton::Right, bDown, pt);
        break;
    case Button4:
    case Button5:
        // X reports each wheel notch as a press and a release; only the press counts. Buttons
        // above 5 are ignored.
        if (bDown)
            UserQueueMouseWheel(event.button == Button4 ? kWheelDelta : -kWheelDelta, pt);
        break;
    default:
        break;
    }
}

void CX11Backend::Impl::DrainWakePipe()
{
    char bytes[64];
    // Reads until the non-blocking pipe is empty, so the next poll blocks again; any number of
    // Wake calls collapses into one wake-up.
    while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof(bytes)) > 0)
    {
    }
}

bool CX11Backend::Impl::IsManaged()
{
    XWindowAttributes attributes{};
    // all_event_masks unites every client's mask on the root, and X lets only one client select
    // SubstructureRedirect there.
    return XGetWindowAttributes(pDisplay, root, &attributes) &&
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

bool CX11Backend::Impl::QueryPointer(POINT& pt, unsigned& mask)
{
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    // Reports the pointer in root coordinates; mask takes the button and modifier state.
    if (!XQueryPointer(pDisplay, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    pt = POINT{rootX, rootY};
    return true;
}

CX11Backend::CX11Backend(LPCSTR lpszDisplay) : CX11Backend(lpszDisplay, Options{}) {}

CX11Backend::CX11Backend(LPCSTR lpszDisplay, const Options& options) : m(std::make_unique<Impl>())
{
    // On failure the backend stays in place unopened: IsOpen is false and GetOpenError tells why.
    if (m->Open(lpszDisplay, options))
        m->pForeign = std::make_unique<CX11ForeignWindows>(m->pDisplay, *this);
}

CX11Backend::~CX11Backend()
{
    // Close returns at once when the display never opened.
    m->Close();
}

bool CX11Backend::IsOpen() const
{
    return m->pDisplay != nullptr;
}

LPCSTR CX11Backend::GetOpenError() const
{
    return m->openError.c_str();
}

bool CX11Backend::IsUsingSharedMemory() const
{
    return m->pPusher != nullptr && m->pPusher->IsUsingShm();
}

void CX11Backend::ReadScreen(const RECT& rcScreen, const GdiSurfaceInfo& screen)
{
    // The display's contents are current only after pending damage is pushed and the server has
    // handled it. Areas no window covers are first filled with the desktop.
    if (!IsOpen())
        return CDisplayBackend::ReadScreen(rcScreen, screen);
    Flush();
    XSync(m->pDisplay, False);
    FillDesktop(rcScreen, screen);
    ReadX11Screen(m->pDisplay, m->root, rcScreen, screen);
}

void CX11Backend::Sync()
{
    // Flush, then a round trip, then the events that round trip brought in.
    if (!IsOpen())
        return;
    Flush();
    XSync(m->pDisplay, False);
    m->ReadEvents();
}

void CX11Backend::OnInstalled()
{
    if (!IsOpen())
        return CDisplayBackend::OnInstalled();
    const Screen* pScreen = DefaultScreenOfDisplay(m->pDisplay);
    // The layer's screen size is the default screen's size.
    UserSetScreenSize(WidthOfScreen(pScreen), HeightOfScreen(pScreen));
}

void CX11Backend::Wake()
{
    if (m->wakePipe[1] >= 0)
    {
        // One byte is enough. A failed write on the full non-blocking pipe leaves bytes already
        // waiting, so Wait still wakes.
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(m->wakePipe[1], &byte, 1);
    }
}

HWND CX11Backend::CreateTopLevelHandle(DWORD dwStyle, DWORD, HWND hOwner)
{
    if (!IsOpen())
        return nullptr;
    Impl& x = *m;
    // WS_CAPTION is two bits; a style with only one of them, or neither, makes a popup.
    const bool bPopup = (dwStyle & WS_CAPTION) != WS_CAPTION;
    XSetWindowAttributes attributes{};
    // Background None keeps the server from clearing exposed areas; the pixels come from the
    // pusher. NorthWest bit gravity keeps existing contents in place when the window is resized.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = x.colormap;
    attributes.event_mask = kWindowEvents;
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = bPopup ? True : False;
    attributes.save_under = bPopup ? True : False;
    // Created at 0,0 and 1x1; OnTopLevelCreated sets the real geometry through ApplyGeometry.
    const Window xid =
        XCreateWindow(x.pDisplay, x.root, 0, 0, 1, 1, 0, x.nDepth, InputOutput, x.pVisual,
                      CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity |
                          CWOverrideRedirect | CWSaveUnder,
                      &attributes);
    if (xid == 0)
        return nullptr;
    TopLevel top;
    top.bPopup = bPopup;
    top.bSelfDrawn = !bPopup && x.bSelfDrawnFrames;
    // Recorded before any helper is told of it, so events for the window find its entry.
    x.windows.emplace(xid, top);
    x.pForeign->MarkOwnWindow(xid);
    x.pInputMethod->Attach(xid);
    if (bPopup)
    {
        x.SetWindowType(xid, x.atoms[kNetWmWindowTypePopupMenu]);
        return ToHandle(xid);
    }
    x.pDropTarget->MarkWindow(xid);
    // WM_DELETE_WINDOW becomes SC_CLOSE and _NET_WM_PING is answered, both in OnClientMessage.
    Atom protocols[] = {x.atoms[kWmDeleteWindow], x.atoms[kNetWmPing]};
    XSetWMProtocols(x.pDisplay, xid, protocols, 2);
    const long pid = getpid();
    XChangeProperty(x.pDisplay, xid, x.atoms[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XWMHints* pHints = XAllocWMHints();
    if (pHints != nullptr)
    {
        // With the input hint True the window manager gives focus with SetInputFocus.
        pHints->flags = InputHint | StateHint;
        pHints->input = True;
        pHints->initial_state = NormalState;
        XSetWMHints(x.pDisplay, xid, pHints);
        XFree(pHints);
    }
    XClassHint classHint{const_cast<char*>("pelivo"), const_cast<char*>("Pelivo")};
    XSetClassHint(x.pDisplay, xid, &classHint);
    // Only an owner that is one of our top-levels makes the window transient, and typed as a
    // dialog rather than a normal window.
    const bool bOwned = hOwner != nullptr && x.Find(hOwner) != nullptr;
    if (bOwned)
        XSetTransientForHint(x.pDisplay, xid, ToXid(hOwner));
    x.SetWindowType(xid, x.atoms[bOwned ? kNetWmWindowTypeDialog : kNetWmWindowTypeNormal]);
    if (top.bSelfDrawn)
        x.SetUndecorated(xid, true);
    return ToHandle(xid);
}

void CX11Backend::OnTopLevelCreated(HWND hWnd)
{
    TopLevel* top = m->Find(hWnd);
    if (top == nullptr)
        return;
    // Geometry first, replacing the 1x1 creation size. The title read is truncated to 1023
    // characters.
    m->ApplyGeometry(hWnd, *top);
    char title[1024] = "";
    GetWindowTextA(hWnd, title, sizeof(title));
    if (!top->bPopup)
    {
        m->SetTitle(ToXid(hWnd), title);
        m->SetIcon(hWnd);
    }
    XDefineCursor(m->pDisplay, ToXid(hWnd), m->cursor);
}

void CX11Backend::OnTopLevelFrameChanged(HWND hWnd)
{
    TopLevel* top = m->Find(hWnd);
    if (top == nullptr || top->bPopup)
        return;
    // Self-drawn when the backend option is set or the layer says so. A change flips the
    // decoration hints, then the geometry, since the shown rectangle gains or loses the frame,
    // then the minimum size, since the frame's size changed.
    const bool bSelfDrawn = m->bSelfDrawnFrames || UserIsSelfDrawnFrame(hWnd);
    if (bSelfDrawn == top->bSelfDrawn)
        return;
    top->bSelfDrawn = bSelfDrawn;
    m->SetUndecorated(ToXid(hWnd), bSelfDrawn);
    m->ApplyGeometry(hWnd, *top);
    m->SetSizeHints(hWnd, ToXid(hWnd), *top);
    XFlush(m->pDisplay);
}

bool CX11Backend::BeginMoveSize(HWND hWnd, int nHitTest, POINT ptScreen)
{
    const TopLevel* top = m->Find(hWnd);
    const long nDirection = MoveResizeDirection(nHitTest);
    // With no window manager the layer's own loop moves and sizes it; so it
    // does when the button is up again already (the loop finds the release
    // queued), since a window manager asked then follows the pointer until
    // the next click.
    POINT pt{};
    unsigned mask = 0;
    // False leaves the move or size to the layer's own loop.
    if (top == nullptr || !top->bSelfDrawn || !top->bMapped || nDirection < 0 || !m->IsManaged() ||
        !m->QueryPointer(pt, mask) || !(mask & Button1Mask))
        return false;
    // The window manager takes the pointer from here: ours lets it go, the
    // grab the press itself made included, else the window manager's grab
    // fails and nothing moves.
    XUngrabPointer(m->pDisplay, CurrentTime);
    m->grabbed = 0;
    ReleaseCapture();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ToXid(hWnd);
    event.xclient.message_type = m->atoms[kNetWmMoveResize];
    event.xclient.format = 32;
    // Root coordinates, direction, the button that started it, and source 1 for a normal
    // application.
    event.xclient.data.l[0] = ptScreen.x;
    event.xclient.data.l[1] = ptScreen.y;
    event.xclient.data.l[2] = nDirection;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1; // asked by an application
    XSendEvent(m->pDisplay, m->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(m->pDisplay);
    return true;
}

void CX11Backend::OnTopLevelDestroyed(HWND hWnd)
{
    const Window xid = ToXid(hWnd);
    if (m->Find(hWnd) == nullptr)
        return;
    // The grab is released before the window goes. The input method lets go of the window before
    // it is destroyed.
    if (m->grabbed == xid)
    {
        XUngrabPointer(m->pDisplay, CurrentTime);
        m->grabbed = 0;
    }
    m->pPusher->Forget(xid);
    m->pInputMethod->Detach(xid);
    XDestroyWindow(m->pDisplay, xid);
    m->windows.erase(xid);
    // Cleared so FinishFocusChange does not act on a window that no longer exists.
    if (m->focusLost == xid)
        m->focusLost = 0;
    XFlush(m->pDisplay);
}

void CX11Backend::OnTopLevelShown(HWND hWnd, bool bShown)
{
    TopLevel* top = m->Find(hWnd);
    if (top == nullptr || top->bMapped == bShown)
        return;
    const Window xid = ToXid(hWnd);
    top->bMapped = bShown;
    if (!bShown)
    {
        // One unmap is expected whichever way the window is hidden. Non-popups are withdrawn so
        // the window manager stops managing them, not merely unmapped.
        ++top->nUnmapsExpected;
        if (top->bPopup)
            XUnmapWindow(m->pDisplay, xid);
        else
            XWithdrawWindow(m->pDisplay, xid, DefaultScreen(m->pDisplay));
        top->bIconic = false;
        XFlush(m->pDisplay);
        return;
    }
    // Geometry and size hints are in place before mapping, so the window manager sees them when it
    // manages the window. Everything is damaged and goes out at the next Flush.
    m->ApplyGeometry(hWnd, *top);
    if (!top->bPopup)
        m->SetSizeHints(hWnd, xid, *top);
    XMapRaised(m->pDisplay, xid);
    m->AddDamage(*top, RECT{0, 0, top->rcShown.right - top->rcShown.left,
                            top->rcShown.bottom - top->rcShown.top});
    XFlush(m->pDisplay);
}

void CX11Backend::OnTopLevelMoved(HWND hWnd, const RECT&)
{
    // The rectangle passed in is not used; ApplyGeometry asks the layer itself.
    if (TopLevel* top = m->Find(hWnd))
        m->ApplyGeometry(hWnd, *top);
}

void CX11Backend::OnTopLevelTextChanged(HWND hWnd, LPCSTR lpszText)
{
    const TopLevel* top = m->Find(hWnd);
    if (top != nullptr && !top->bPopup)
        m->SetTitle(ToXid(hWnd), lpszText);
}

void CX11Backend::OnSurfaceChanged(HWND hWndTop, const RECT& rcChanged)
{
    TopLevel* top = m->Find(hWndTop);
    if (top == nullptr)
        return;
    RECT rcWindow{};
    GetWindowRect(hWndTop, &rcWindow);
    RECT rect = rcChanged;
    // rcChanged is relative to the layer's window rectangle; damage is relative to the X window.
    // Example: window left 100 and shown left 104 turn x 10 into 6. Parts the X window does not
    // show are clipped off by AddDamage.
    OffsetRect(&rect, rcWindow.left - top->rcShown.left, rcWindow.top - top->rcShown.top);
    m->AddDamage(*top, rect);
}

void CX11Backend::Flush()
{
    if (!IsOpen())
        return;
    // Every window's damage goes out, then the pusher finishes the batch, then Xlib's buffer is
    // sent.
    for (auto& [xid, top] : m->windows)
        m->PushDamage(ToHandle(xid), top);
    m->pPusher->Finish();
    XFlush(m->pDisplay);
}

void CX11Backend::TakeReadyInput()
{
    if (IsOpen())
        m->ReadEvents();
}

bool CX11Backend::Poll()
{
    return IsOpen() && m->ReadEvents() > 0;
}

void CX11Backend::Wait(DWORD dwTimeoutMs)
{
    if (!IsOpen())
        return;
    Flush();
    // Events already in Xlib's queue would not make the socket readable, so Wait returns without
    // polling.
    if (XPending(m->pDisplay) > 0)
        return;
    pollfd fds[2] = {{ConnectionNumber(m->pDisplay), POLLIN, 0}, {m->wakePipe[0], POLLIN, 0}};
    // A stalled transfer of the clipboard is let go even while nothing else
    // happens.
    const DWORD dwWait = std::min(dwTimeoutMs, m->pClipboard->GetTimeToNextStall());
    const int nTimeout = dwWait == INFINITE ? -1 : static_cast<int>(dwWait);
    // Without a pipe only the X connection is polled. An interrupted poll starts over with the
    // full timeout.
    while (poll(fds, m->wakePipe[0] >= 0 ? 2 : 1, nTimeout) < 0 && errno == EINTR)
    {
    }
    m->DrainWakePipe();
}

std::size_t CX11Backend::GetClipboardTransferCount() const
{
    return IsOpen() ? m->pClipboard->GetTransferCount() : 0;
}

std::size_t CX11Backend::GetClipboardEncodingCount() const
{
    return IsOpen() ? m->pClipboard->GetEncodingCount() : 0;
}

CForeignDragTarget* CX11Backend::GetForeignDragTarget()
{
    // The drag source is what serves as the foreign drag target.
    return m->pDragSource.get();
}

CForeignWindows* CX11Backend::GetForeignWindows()
{
    return m->pForeign.get();
}

void CX11Backend::OnCursorChanged(HCURSOR hCursor, bool bShown)
{
    if (!IsOpen())
        return;
    // One cursor for all our windows. A held grab carries its own cursor, so it is changed as
    // well.
    m->cursor = m->pCursors->Get(hCursor, bShown);
    for (const auto& [xid, top] : m->windows)
        XDefineCursor(m->pDisplay, xid, m->cursor);
    if (m->grabbed != 0)
        XChangeActivePointerGrab(m->pDisplay, kGrabEvents, m->cursor, CurrentTime);
    XFlush(m->pDisplay);
}

void CX11Backend::OnTopLevelActivated(HWND hWnd)
{
    TopLevel* top = m->Find(hWnd);
    // Not acted on for popups, unmapped windows, or activation caused by the display itself
    // through OnFocus.
    if (top == nullptr || top->bPopup || !top->bMapped || m->nApplyingDisplay > 0)
        return;
    const Window xid = ToXid(hWnd);
    if (m->bActiveWindowSupported)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = xid;
        event.xclient.message_type = m->atoms[kNetActiveWindow];
        event.xclient.format = 32;
        // EWMH: source 1 for a normal application, with CurrentTime as the timestamp.
        event.xclient.data.l[0] = 1; // an application's request
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m->pDisplay, m->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }
    else
    {
        // No window manager: raise and focus ourselves.
        XRaiseWindow(m->pDisplay, xid);
        // If the window goes away, focus reverts to its parent, the root.
        XSetInputFocus(m->pDisplay, xid, RevertToParent, CurrentTime);
    }
    XFlush(m->pDisplay);
}

void CX11Backend::OnCaptureChanged(HWND hCapture)
{
    if (!IsOpen())
        return;
    // The capture's top-level ancestor. No capture, or a top-level that is not ours or not mapped,
    // releases any grab.
    const HWND hTop = hCapture != nullptr ? GetAncestor(hCapture, GA_ROOT) : nullptr;
    const TopLevel* top = m->Find(hTop);
    if (top == nullptr || !top->bMapped)
    {
        if (m->grabbed != 0)
            XUngrabPointer(m->pDisplay, CurrentTime);
        m->grabbed = 0;
        XFlush(m->pDisplay);
        return;
    }
    const Window xid = ToXid(hTop);
    if (m->grabbed == xid)
        return;
    // Events are reported to the grab window. grabbed changes only when the grab succeeds.
    if (XGrabPointer(m->pDisplay, xid, False, kGrabEvents, GrabModeAsync, GrabModeAsync, None,
                     m->cursor, CurrentTime) == GrabSuccess)
        m->grabbed = xid;
}

bool CX11Backend::QueryCursorPos(POINT& pt)
{
    unsigned mask = 0;
    return IsOpen() && m->QueryPointer(pt, mask);
}

bool CX11Backend::QueryKeyDown(UINT nVirtKey, bool& bDown)
{
    if (!IsOpen())
        return false;
    // Mouse buttons come from the pointer state: left is Button1, right Button3, middle Button2.
    if (nVirtKey == VK_LBUTTON || nVirtKey == VK_RBUTTON || nVirtKey == VK_MBUTTON)
    {
        POINT pt{};
        unsigned mask = 0;
        if (!m->QueryPointer(pt, mask))
            return false;
        const unsigned button = nVirtKey == VK_LBUTTON   ? Button1Mask
                                : nVirtKey == VK_RBUTTON ? Button3Mask
                                                         : Button2Mask;
        bDown = (mask & button) != 0;
        return true;
    }
    char keys[32];
    XQueryKeymap(m->pDisplay, keys);
    const std::array<bool, 256> down = m->VirtKeysDown(keys);
    // Keys come from the server's keymap. The generic Shift, Ctrl and Alt keys are down when
    // either side is. False is returned only when closed or when the pointer query fails.
    const UINT nKey = nVirtKey & 0xFF;
    bDown = down[nKey] || (nKey == VK_SHIFT && (down[VK_LSHIFT] || down[VK_RSHIFT])) ||
            (nKey == VK_CONTROL && (down[VK_LCONTROL] || down[VK_RCONTROL])) ||
            (nKey == VK_MENU && (down[VK_LMENU] || down[VK_RMENU]));
    return true;
}
