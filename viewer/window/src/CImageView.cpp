#include "CImageView.h"

#include "ImageShow.h"
#include "MedImage.h"
#include "QuillonLog.h"

#include "AfxModuleState.h"

#include <cstdint>

using quillon::_debug;

namespace
{

unsigned Address(const void* object)
{
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

} // namespace

IMPLEMENT_DYNCREATE(CImageView, CImageViewBase)

BEGIN_MESSAGE_MAP(CImageView, CImageViewBase)
ON_WM_KEYDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

CImageView::CImageView()
    : SetLeftButtonEvent("CImageView::SetLeftButton"),
      SetRightButtonEvent("CImageView::SetRightButton"), ImageAdding("CImageView::ImageAdding"),
      ImageAdded("CImageView::ImageAdded"), LoadCompleted("CImageView::LoadCompleted"),
      PopupMenu("CImageView::PopupMenu"), SeriesNavigation("CImageView::SeriesNavigation"),
      Activated("CImageView::Activated"), InitialUpdateDone("CImageView::InitialUpdateDone")
{
}

CImageView::~CImageView()
{
    delete m_pClipboard;
}

void CImageView::OnInitialUpdate()
{
    PaneLayout::OnInitialUpdate();
    SubscribeOwnEvents();
    InitialUpdateDone.Invoke(this, nullptr);
    RebuildPanes();
}

void CImageView::SubscribeOwnEvents()
{
    CImageViewBase::SubscribeOwnEvents();
    SetLeftButtonEvent.Add(
        MakeHandler(this, &CImageView::OnEventSetLeftButton, "CImageView::OnEventSetLeftButton"));
    SetRightButtonEvent.Add(
        MakeHandler(this, &CImageView::OnEventSetRightButton, "CImageView::OnEventSetRightButton"));
    LoadCompleted.Add(
        MakeHandler(this, &CImageView::OnEventLoadCompleted, "CImageView::OnEventLoadCompleted"));
    PopupMenu.Add(MakeHandler(this, &CImageView::OnEventPopupMenu, "CImageView::OnEventPopupMenu"));
}

void CImageView::UnsubscribeOwnEvents()
{
    CImageViewBase::UnsubscribeOwnEvents();
    SetLeftButtonEvent.Remove(MakeHandler(this, &CImageView::OnEventSetLeftButton, ""));
    SetRightButtonEvent.Remove(MakeHandler(this, &CImageView::OnEventSetRightButton, ""));
    LoadCompleted.Remove(MakeHandler(this, &CImageView::OnEventLoadCompleted, ""));
    PopupMenu.Remove(MakeHandler(this, &CImageView::OnEventPopupMenu, ""));
}

void CImageView::ReleaseView()
{
    if (m_nTimer != 0 && m_hWnd != nullptr)
    {
        KillTimer(m_nTimer);
    }
    m_nTimer = 0;
    delete m_pClipboard;
    m_pClipboard = nullptr;
    CImageViewBase::ReleaseView();
}

void CImageView::ReleaseAll()
{
    _debug("Enter CImageView::ReleaseAll <0x%0x, %s>", Address(m_hWnd),
           static_cast<const char*>(m_strName));
    ReleaseView();
    m_Layout.Reset();
    EndBlowUp();
}

void CImageView::ShowHighLight(bool show, bool notify)
{
    if (show == IsShowHighLight())
    {
        return;
    }
    if (show && notify)
    {
        Activated.Invoke(this, nullptr);
    }
    CImageViewBase::ShowHighLight(show, notify);
    if (show && notify)
    {
        FireHotImageSelChanged(GetHotImage(), nullptr);
    }
}

int CImageView::MiddleToolFor(int leftTool)
{
    switch (leftTool)
    {
    case 4:
    case 3:
    case 60:
        return 5;
    case 5:
        return 4;
    case 10:
        return 28;
    default:
        return 10;
    }
}

void CImageView::OnEventSetLeftButton(const void*, DelegateArgs* args)
{
    SetLeftButton(static_cast<ValueArgs*>(args)->m_nValue);
}

void CImageView::OnEventSetRightButton(const void*, DelegateArgs* args)
{
    SetRightButton(static_cast<ValueArgs*>(args)->m_nValue);
}

bool CImageView::RunCommand(WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const UINT id = LOWORD(wParam);
    if (id >= CmdFirstLeftTool && id <= CmdLastLeftTool)
    {
        SetLeftButton(static_cast<int>(id - CmdFirstLeftTool));
        if (CWnd* owner = GetOwner(); owner != nullptr && owner->m_hWnd != nullptr)
        {
            owner->SendMessage(WM_COMMAND, id - LeftToolEchoOffset, 0);
        }
        return true;
    }
    if (id >= CmdFirstRightTool && id <= CmdLastRightTool)
    {
        SetRightButton(static_cast<int>(id - CmdFirstRightTool));
        return true;
    }
    if (id >= CmdFirstSeries && id <= CmdLastSeries)
    {
        if (GotoLayoutAt(static_cast<int>(id - CmdFirstSeries)))
        {
            RefreshCurrentLayout();
        }
        return true;
    }
    if (id >= CmdFirstPopup && id <= CmdLastPopup)
    {
        ValueArgs args(static_cast<int>(id));
        PopupMenu.Invoke(this, &args);
        return true;
    }
    switch (id)
    {
    case CmdSortByImageNo:
    case CmdSortByAcquisitionNo:
    case CmdSortBySliceLocation:
    case CmdReverseOrder:
        Sort(id);
        return true;
    case CmdSortNothing:
        return true;
    default:
        return CImageViewBase::OnCommand(wParam, lParam) != FALSE;
    }
}

BOOL CImageView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (RunCommand(wParam, lParam))
    {
        return TRUE;
    }
    if (CWnd* owner = GetOwner(); owner != nullptr && owner->m_hWnd != nullptr)
    {
        owner->SendMessage(WM_COMMAND, wParam, lParam);
    }
    return TRUE;
}

void CImageView::AppendSeriesCopy(const SeriesShow& source, const ImageShow* only)
{
    Matrix_ImageShow& series = m_Layout.GetSeries();
    SeriesShow* copy = series.AddSeries();
    for (int index = 0; index < source.GetNbOfImage(); ++index)
    {
        const ImageShow* image = source.GetImageAt(index);
        if (only == nullptr || image == only)
        {
            copy->AddImage(new ImageShow(*image));
        }
    }
    copy->SetLayout(source.GetLayout());
    copy->SetScope(source.GetScope());
    copy->UpdateInfo();
    if (m_Layout.IndexOfHotSeries() < 0)
    {
        m_Layout.GotoSeriesAt(0);
    }
}

void CImageView::FinishCopy(const CImageView& source, int scope)
{
    ResetScrollBar(0, m_Layout.GetNbOfImage(), false);
    SetScope(scope);
    m_bLabels = source.m_bLabels;
    m_bOverlays = source.m_bOverlays;
    SetLeftButton(source.m_nLeftTool);
    SetRightButton(source.m_nRightTool);
}

void CImageView::CopySeriesTo(CImageView* target)
{
    if (target == nullptr || target == this)
    {
        return;
    }
    target->ReleaseView();
    for (int index = 0; index < m_Layout.GetNbOfSeries(); ++index)
    {
        target->AppendSeriesCopy(*m_Layout.GetSeries().GetSeriesAt(index), nullptr);
    }
    target->FinishCopy(*this, Corvane::enScopeImage);
}

void CImageView::CopySeriesAtTo(int index, CImageView* target)
{
    const SeriesShow* series = m_Layout.GetSeries().GetSeriesAt(index);
    if (target == nullptr || target == this || series == nullptr)
    {
        return;
    }
    target->ReleaseView();
    target->AppendSeriesCopy(*series, nullptr);
    target->FinishCopy(*this, m_nScope);
}

void CImageView::CopyHotImageTo(CImageView* target)
{
    ImageShow* hot = GetHotImage();
    if (target == nullptr || target == this || hot == nullptr)
    {
        return;
    }
    target->ReleaseView();
    target->AppendSeriesCopy(*m_Layout.GetCurrentSeries(), hot);
    target->FinishCopy(*this, m_nScope);
}
