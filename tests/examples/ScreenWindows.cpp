#include "ScreenWindows.h"

#include "IgnoredXErrors.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

bool WaitFor(const std::function<bool()>& done, int nTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

pid_t StartWindowManager(Display* pDisplay, const std::string& display)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        // It goes with the test program that started it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("DISPLAY", display.c_str(), 1);
        const int nNull = open("/dev/null", O_RDWR);
        if (nNull >= 0)
        {
            dup2(nNull, STDOUT_FILENO);
            dup2(nNull, STDERR_FILENO);
        }
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    const Atom check = XInternAtom(pDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    const auto announced = [&]
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* pData = nullptr;
        XGetWindowProperty(pDisplay, DefaultRootWindow(pDisplay), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &pData);
        if (pData != nullptr)
            XFree(pData);
        return items == 1;
    };
    if (pid > 0 && WaitFor(announced, 20000))
        return pid;
    if (pid > 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return -1;
}

pid_t StartScreenProgram(const std::string& display, const std::string& program,
                         const std::vector<std::string>& arguments)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("PELIVO_DISPLAY");
    const std::string path = std::string(SUITE_OUTPUT_DIR) + "/" + program;
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
}

int WaitForProgramExit(pid_t& pid, int nTimeoutMs)
{
    int status = 0;
    const bool bEnded = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, nTimeoutMs);
    if (!bEnded)
        return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace
{
// The first mapped window under parent that answers the question, a window
// manager's frames searched through; 0 if none.
Window FindTopWindowUnder(Display* pDisplay, Window parent,
                          const std::function<bool(Window)>& matches)
{
    Window rootReturn = 0;
    Window parentReturn = 0;
    Window* pChildren = nullptr;
    unsigned count = 0;
    Window found = 0;
    XQueryTree(pDisplay, parent, &rootReturn, &parentReturn, &pChildren, &count);
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(pDisplay, pChildren[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        found = matches(pChildren[i]) ? pChildren[i]
                                      : FindTopWindowUnder(pDisplay, pChildren[i], matches);
    }
    if (pChildren != nullptr)
        XFree(pChildren);
    return found;
}

// The first mapped top-level window that answers the question; 0 if none.
Window FindTopWindow(Display* pDisplay, const std::function<bool(Window)>& matches)
{
    const CIgnoredXErrors ignored(pDisplay);
    return FindTopWindowUnder(pDisplay, DefaultRootWindow(pDisplay), matches);
}
} // namespace

Window FindWindowOf(Display* pDisplay, pid_t pid)
{
    const Atom pidAtom = XInternAtom(pDisplay, "_NET_WM_PID", False);
    return FindTopWindow(pDisplay,
                         [&](Window window)
                         {
                             Atom type = 0;
                             int format = 0;
                             unsigned long items = 0;
                             unsigned long after = 0;
                             unsigned char* pData = nullptr;
                             const bool bOurs =
                                 XGetWindowProperty(pDisplay, window, pidAtom, 0, 1, False,
                                                    XA_CARDINAL, &type, &format, &items, &after,
                                                    &pData) == Success &&
                                 pData != nullptr && items == 1 &&
                                 *reinterpret_cast<long*>(pData) == pid;
                             if (pData != nullptr)
                                 XFree(pData);
                             return bOurs;
                         });
}

Window FindWindowTitled(Display* pDisplay, const char* pszTitle)
{
    return FindTopWindow(pDisplay,
                         [&](Window window)
                         {
                             char* pszName = nullptr;
                             const bool bTitled = XFetchName(pDisplay, window, &pszName) &&
                                                  pszName != nullptr &&
                                                  std::strcmp(pszName, pszTitle) == 0;
                             if (pszName != nullptr)
                                 XFree(pszName);
                             return bTitled;
                         });
}

WindowPicture ReadWindow(Display* pDisplay, Window window, int nWidth, int nHeight)
{
    WindowPicture picture;
    XImage* pImage = XGetImage(pDisplay, window, 0, 0, static_cast<unsigned>(nWidth),
                               static_cast<unsigned>(nHeight), AllPlanes, ZPixmap);
    if (pImage == nullptr)
        return picture;
    picture.nWidth = nWidth;
    picture.nHeight = nHeight;
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
            picture.pixels.push_back(
                static_cast<std::uint32_t>(XGetPixel(pImage, x, y) & 0xFFFFFF));
    }
    XDestroyImage(pImage);
    return picture;
}

bool WaitForPicture(Display* pDisplay, Window window, int nWidth, int nHeight,
                    const std::function<bool(const WindowPicture&)>& shown, WindowPicture& shot,
                    int nTimeoutMs)
{
    return WaitFor(
        [&]
        {
            shot = ReadWindow(pDisplay, window, nWidth, nHeight);
            return shown(shot);
        },
        nTimeoutMs);
}

void RequestClose(Display* pDisplay, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
    XSendEvent(pDisplay, window, False, NoEventMask, &event);
    XSync(pDisplay, False);
}

void ClickAt(Display* pDisplay, int x, int y, unsigned nButton)
{
    XTestFakeMotionEvent(pDisplay, DefaultScreen(pDisplay), x, y, CurrentTime);
    XTestFakeButtonEvent(pDisplay, nButton, True, CurrentTime);
    XTestFakeButtonEvent(pDisplay, nButton, False, CurrentTime);
    XSync(pDisplay, False);
}

void PressKey(Display* pDisplay, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(pDisplay, keysym);
    XTestFakeKeyEvent(pDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(pDisplay, code, False, CurrentTime);
    XSync(pDisplay, False);
}

POINT ScreenOriginOf(Display* pDisplay, Window window)
{
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(pDisplay, window, DefaultRootWindow(pDisplay), 0, 0, &x, &y, &child);
    return POINT{x, y};
}

Window ChooseFromGalleryFileMenu(Display* pDisplay, Window gallery, KeySym key,
                                 const char* pszTitle)
{
    const POINT origin = ScreenOriginOf(pDisplay, gallery);
    ClickAt(pDisplay, origin.x + 14, origin.y + 9);
    Window opened = 0;
    for (int nTry = 0; nTry < 5 && opened == 0; ++nTry)
    {
        WaitFor([] { return false; }, 300);
        PressKey(pDisplay, key);
        WaitFor([&] { return (opened = FindWindowTitled(pDisplay, pszTitle)) != 0; }, 2000);
    }
    return opened;
}
