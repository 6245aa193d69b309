// The end of an example program's run: its frame shown and painted, then
// the message loop until the frame is closed; each time the queue runs
// empty the frame has its idle update (its title brought up to date), as
// in a program's own loop. Without a display the frame is painted off
// screen, the program says what it shows, and the frame closes at once.
#pragma once

#include "AfxFrame.h"
#include "WinMessageQueue.h"

#include <functional>

// The program's exit code: the quit message's.
inline int RunExampleFrame(CFrameWnd& frame, bool interactive,
                           const std::function<void()>& sayWhatIsShown)
{
    // The frame deletes itself when it goes: only its handle is asked later.
    const HWND hFrame = frame.GetSafeHwnd();
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    if (!interactive)
    {
        sayWhatIsShown();
        frame.DestroyWindow();
    }
    MSG msg;
    for (;;)
    {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && IsWindow(hFrame))
        {
            SendMessageA(hFrame, WM_IDLEUPDATECMDUI, TRUE, 0);
        }
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0)
        {
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
