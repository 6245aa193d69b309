// The layer's own loops while the left button is down after a press on a
// top-level window's frame: on its caption or an edge the window moves or
// sizes (Escape puts it back); on a caption button nothing happens until
// the button goes up, and the button's command follows only when it goes up
// over the same caption button.
#pragma once

#include "WinUserDefs.h"

bool IsMoveSizeHit(int nHitTest);
void TrackMoveSize(HWND hWnd, int nHitTest, POINT ptStart);
// True when the left button went up over the caption button it went down on.
bool TrackCaptionButton(HWND hWnd, int nHitTest);
// SC_CLOSE, SC_MINIMIZE or SC_MAXIMIZE; SC_RESTORE for the button of the
// state the window is in.
WPARAM CaptionButtonCommand(HWND hWnd, int nHitTest);
