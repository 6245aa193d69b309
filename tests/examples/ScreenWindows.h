// The example programs run on a private X server: started with the server
// as their display, their top-level window found by process id and read
// back, closed as a window manager closes it, and waited for; a real window
// manager for the tests that need one.
#pragma once

#include "UiHarness.h"

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Polls done() until it answers true; false after the timeout.
bool WaitFor(const std::function<bool()>& done, int nTimeoutMs);
// A window manager (openbox) started on the display, once it announces
// itself on the root window; -1 when it does not start within 20 s.
pid_t StartWindowManager(Display* pDisplay, const std::string& display);
// The program of the build's output folder, started on the display.
pid_t StartScreenProgram(const std::string& display, const std::string& program,
                         const std::vector<std::string>& arguments);
// The program's exit status once it ended (pid then -1), else -1.
int WaitForProgramExit(pid_t& pid, int nTimeoutMs);
// The mapped top-level window whose _NET_WM_PID is the program's; 0 if none.
Window FindWindowOf(Display* pDisplay, pid_t pid);
// The mapped top-level window of that title (WM_NAME); 0 if none.
Window FindWindowTitled(Display* pDisplay, const char* pszTitle);
// The window's pixels as 0xRRGGBB, top row first.
WindowPicture ReadWindow(Display* pDisplay, Window window, int nWidth, int nHeight);
// The window's nWidth x nHeight pixels read back until shown(shot) holds;
// false after the timeout, shot then the last picture read.
bool WaitForPicture(Display* pDisplay, Window window, int nWidth, int nHeight,
                    const std::function<bool(const WindowPicture&)>& shown, WindowPicture& shot,
                    int nTimeoutMs);
// The window manager's close request (WM_DELETE_WINDOW).
void RequestClose(Display* pDisplay, Window window);
// Input as a user gives it, through XTest: a click of the button at a
// screen point, a key pressed and released.
void ClickAt(Display* pDisplay, int x, int y, unsigned nButton = 1);
void PressKey(Display* pDisplay, KeySym keysym);
// Where the window's top left corner lies on the screen.
POINT ScreenOriginOf(Display* pDisplay, Window window);
// The gallery, once drawn: its File menu pressed at the menu bar's start
// and the item chosen by its key (again while the menu is slow to come)
// until a window of that title shows; that window, else 0.
Window ChooseFromGalleryFileMenu(Display* pDisplay, Window gallery, KeySym key,
                                 const char* pszTitle);
