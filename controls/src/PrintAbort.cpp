#include "PrintAbort.h"

#include "ControlLog.h"
#include "WinDialog.h"
#include "WinInput.h"
#include "WinMessageQueue.h"
#include "WinPaint.h"
#include "WinWindow.h"

namespace
{
HWND gAbortDialog = nullptr;
bool gUserAbort = false;

INT_PTR AbortDialogProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG)
    {
        SetFocus(GetDlgItem(hDlg, IDCANCEL));
        return FALSE;
    }
    if (msg == WM_COMMAND)
    {
        gUserAbort = true;
        DestroyWindow(hDlg);
        gAbortDialog = nullptr;
        return TRUE;
    }
    return FALSE;
}

// Lets the user reach the abort dialog while the pages are made.
BOOL AbortProc(HDC, int)
{
    MSG msg;
    while (!gUserAbort && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (gAbortDialog != nullptr && IsDialogMessageA(gAbortDialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return !gUserAbort;
}
} // namespace

CPrintAbort::CPrintAbort(HDC hdc, HWND hOwner)
{
    gUserAbort = false;
    gAbortDialog = CreateDialogParamA(nullptr, "PRINTING", hOwner, AbortDialogProc, 0);
    // The pumped messages must not reach the window whose contents are
    // being printed: a command there could change them, or start a second
    // job, between two pages.
    const HWND hRoot = hOwner != nullptr ? GetAncestor(hOwner, GA_ROOT) : nullptr;
    if (hRoot != nullptr && IsWindowEnabled(hRoot))
    {
        EnableWindow(hRoot, FALSE);
        m_hDisabled = hRoot;
    }
    if (gAbortDialog != nullptr)
        UpdateWindow(gAbortDialog);
    m_bInstalled = SetAbortProc(hdc, AbortProc) > 0;
}

CPrintAbort::~CPrintAbort()
{
    // The window gets its input back before the dialog goes, so that it is
    // the one activated then.
    if (m_hDisabled != nullptr && IsWindow(m_hDisabled))
        EnableWindow(m_hDisabled, TRUE);
    if (gAbortDialog != nullptr)
        DestroyWindow(gAbortDialog);
    gAbortDialog = nullptr;
}

void CPrintAbort::LogFailure(const char* pszFunction) const
{
    LogControlFailure(pszFunction, gUserAbort ? "cancelled" : "the printer failed");
}
