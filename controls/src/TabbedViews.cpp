#include "TabbedViews.h"

#include "WholeChars.h"

#include <algorithm>

namespace
{
constexpr std::size_t kTabTextBytes = 32;
} // namespace

CString CutTabText(LPCSTR lpszText)
{
    if (lpszText == nullptr)
        return CString();
    return CString(lpszText, static_cast<int>(WholeCharBytes(lpszText, kTabTextBytes)));
}

CWnd* CreateTabbedView(CWnd* pContainer, CRuntimeClass* pViewClass, CCreateContext* pContext,
                       DWORD dwStyle, UINT nID)
{
    CObject* pObject = pViewClass->CreateObject();
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pObject);
    if (pWnd == nullptr)
    {
        delete pObject;
        return nullptr;
    }
    if (!pWnd->Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pContainer, nID, pContext))
        return nullptr;
    return pWnd;
}

TabbedView* CTabbedViews::GetAt(int nIndex)
{
    return IsIndex(nIndex) ? &m_views[static_cast<size_t>(nIndex)] : nullptr;
}

const TabbedView* CTabbedViews::GetAt(int nIndex) const
{
    return IsIndex(nIndex) ? &m_views[static_cast<size_t>(nIndex)] : nullptr;
}

CWnd* CTabbedViews::GetView(int nIndex) const
{
    const TabbedView* pView = GetAt(nIndex);
    return pView != nullptr ? pView->pWnd : nullptr;
}

int CTabbedViews::Find(const CRuntimeClass* pClass) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_views[static_cast<size_t>(i)].pWnd->GetRuntimeClass() == pClass)
            return i;
    }
    return -1;
}

void CTabbedViews::Insert(int nIndex, const TabbedView& view, int nImage)
{
    nIndex = std::clamp(nIndex, 0, GetCount());
    m_views.insert(m_views.begin() + nIndex, view);
    if (nIndex <= m_nActive && m_pActive != nullptr)
        ++m_nActive;
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(view.strTitle));
    item.iImage = nImage;
    ::SendMessageA(m_hTabs, TCM_INSERTITEMA, static_cast<WPARAM>(nIndex),
                   reinterpret_cast<LPARAM>(&item));
    ::SendMessageA(m_hTabs, TCM_SETCURSEL, static_cast<WPARAM>(m_nActive), 0);
}

void CTabbedViews::Activate(int nIndex)
{
    if (!IsIndex(nIndex) || (nIndex == m_nActive && m_pActive != nullptr))
        return;
    if (m_pActive != nullptr)
    {
        m_pActive->EnableWindow(FALSE);
        m_pActive->ShowWindow(SW_HIDE);
    }
    m_nActive = nIndex;
    m_pActive = m_views[static_cast<size_t>(nIndex)].pWnd;
    m_pActive->EnableWindow(TRUE);
    m_pActive->ShowWindow(SW_SHOW);
    m_pActive->SetFocus();
    ::SendMessageA(m_hTabs, TCM_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
}

CWnd* CTabbedViews::TakeOut(int nIndex)
{
    if (!IsIndex(nIndex))
        return nullptr;
    CWnd* pWnd = m_views[static_cast<size_t>(nIndex)].pWnd;
    m_views.erase(m_views.begin() + nIndex);
    ::SendMessageA(m_hTabs, TCM_DELETEITEM, static_cast<WPARAM>(nIndex), 0);
    if (pWnd == m_pActive)
    {
        m_pActive = nullptr;
        m_nActive = -1;
        pWnd->ShowWindow(SW_HIDE);
        Activate(0);
        return pWnd;
    }
    if (nIndex < m_nActive)
        --m_nActive;
    ::SendMessageA(m_hTabs, TCM_SETCURSEL, static_cast<WPARAM>(m_nActive), 0);
    return pWnd;
}

void CTabbedViews::Place(const CRect& rect) const
{
    for (const TabbedView& view : m_views)
        view.pWnd->MoveWindow(rect.left, rect.top, std::max(0, rect.Width()),
                              std::max(0, rect.Height()));
}

void CTabbedViews::LeaveActiveViewOf(CFrameWnd* pFrame) const
{
    if (pFrame == nullptr)
        return;
    for (const TabbedView& view : m_views)
    {
        if (pFrame->GetActiveView() == view.pWnd)
            pFrame->SetActiveView(nullptr);
    }
}
