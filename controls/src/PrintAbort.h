// The abort dialog and abort procedure of one print job. While the pages
// are made the host program's "PRINTING" dialog shows (a host without one
// prints without it), the window it belongs to takes no input, and the
// printer calls the abort procedure after every page and between the bands
// of a page: it lets the dialog and the program's windows answer, and stops
// the job once the dialog's Cancel was pressed.
// The printer's callback carries nothing of the job, so one job runs at a
// time: the job in progress is module-wide.
#pragma once

#include "WinPrint.h"

class CPrintAbort
{
public:
    // Shows the dialog owned by hOwner and installs the abort procedure on
    // the printer DC.
    CPrintAbort(HDC hdc, HWND hOwner);
    // Closes the dialog and gives the window its input back.
    ~CPrintAbort();
    CPrintAbort(const CPrintAbort&) = delete;
    CPrintAbort& operator=(const CPrintAbort&) = delete;

    // Whether the printer took the abort procedure.
    bool IsInstalled() const { return m_bInstalled; }
    // The log line of a job that did not end with its document printed.
    void LogFailure(const char* pszFunction) const;

private:
    HWND m_hDisabled = nullptr;
    bool m_bInstalled = false;
};
