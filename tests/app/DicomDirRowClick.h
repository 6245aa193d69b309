// A row of a DICOMDIR browser's list chosen as a click chooses it, by the
// list's own click notice to the browser, without the input path: for the
// tests of the browser and of the program, and the program's benchmark.
#pragma once

#include "DICOMDIRView.h"

inline void NotifyRowClick(CDICOMDIRView& browser, CDICOMDIRView::enLevel level, int row)
{
    CColumnSortList& list = browser.GetList(level);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(row);
    NMITEMACTIVATE notify{};
    notify.hdr = {list.m_hWnd, static_cast<UINT_PTR>(list.GetDlgCtrlID()), NM_CLICK};
    notify.iItem = row;
    browser.SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}
