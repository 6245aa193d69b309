// CImageViewBase: series steps, paging, the scroll bar, and deleting.
#include "CImageViewBase.h"

#include "ImageShow.h"
#include "MedImage.h"

#include <algorithm>

VIEWER_NAMESPACE_BEGIN

namespace
{

// True when a pane shows the image (the series' first or last one).
bool IsOnPage(const ImageLayout& layout, const ImageShow* show)
{
    return show != nullptr && layout.GetShownImages().Contains(const_cast<ImageShow*>(show));
}

} // namespace

void CImageViewBase::StoreCurrentSeriesState()
{
    const CString format = GetFormat();
    m_Layout.GetSeries().SetCurrentSeriesLayout(format);
    if (SeriesShow* series = m_Layout.GetCurrentSeries())
    {
        series->SetScope(m_nScope);
    }
}

void CImageViewBase::NextLayout()
{
    viewer_log::_debug("");
    viewer_log::_debug("Enter CImageView::NextLayout");
    const CString left = GetFormat();
    StoreCurrentSeriesState();
    m_Layout.NextSeries();
    AdoptFormat("Enter CImageView::NextLayout, NextLayout's format is empty, set to %s", left);
}

void CImageViewBase::PrevLayout()
{
    viewer_log::_debug("");
    viewer_log::_debug("Enter CImageView::PrevLayout");
    const CString left = GetFormat();
    StoreCurrentSeriesState();
    m_Layout.PrevSeries();
    AdoptFormat("Enter CImageView::PrevLayout, PrevLayout's format is empty, set to %s", left);
}

bool CImageViewBase::GotoLayoutAt(int index)
{
    viewer_log::_debug("");
    viewer_log::_debug("Enter CImageView::GotoLayoutAt %d", index);
    if (index == m_Layout.IndexOfHotSeries())
    {
        return true;
    }
    const CString left = GetFormat();
    StoreCurrentSeriesState();
    m_Layout.GotoSeriesAt(index);
    AdoptFormat("Enter CImageView::GotoLayoutAt, Layout's format is empty, set to %s", left);
    viewer_log::_debug("Leave CImageView::GotoLayoutAt %d", index);
    viewer_log::_debug("");
    return true;
}

void CImageViewBase::ShowNextSeries()
{
    viewer_log::_debug("Enter CImageView::ShowNextSeries");
    NextLayout();
    RefreshCurrentLayout();
    OnSeriesShown(2);
}

void CImageViewBase::ShowPrevSeries()
{
    viewer_log::_debug("Enter CImageView::ShowPrevSeries");
    PrevLayout();
    RefreshCurrentLayout();
    OnSeriesShown(-2);
}

void CImageViewBase::RefreshCurrentLayout()
{
    viewer_log::_debug("");
    viewer_log::_debug(
        "Enter CImageView::RefreshCurrentLayout, IndexOfSeries : %d, NbOfImage : %d, "
        "NbOfSeries : %d",
        m_Layout.IndexOfHotSeries(), m_Layout.GetNbOfImage(), m_Layout.GetNbOfSeries());
    SeriesShow* series = m_Layout.GetCurrentSeries();
    ImageShow* remembered = series != nullptr ? series->GetRememberedImage() : nullptr;
    m_nHotPane = -1;
    Lettra format = series != nullptr ? series->GetLayout().Trim() : Lettra();
    if (format.IsEmpty())
    {
        format = static_cast<const char*>(GetFormat());
    }
    const int scope = series != nullptr ? series->GetScope() : 0;
    viewer_log::_debug("Enter CImageView::RefreshCurrentLayout, scope : %d", scope);
    ApplyLayout(format);
    ResetScrollBar(0, m_Layout.GetNbOfImage(), true);
    SetScope(scope);
    RedrawBorders();
    if (remembered != nullptr && m_Layout.IndexOfImage(remembered) >= 0)
    {
        SelectImage(remembered);
        Refresh();
    }
    else
    {
        m_Layout.FirstPage();
        Refresh();
        SetHotPane(GetPaneImage(0) != nullptr ? 0 : -1);
    }
    FireHotImageSelChanged(GetHotImage(), nullptr);
}

void CImageViewBase::ShowPageOf(ImageShow* hot)
{
    if (hot != nullptr && m_Layout.IndexOfImage(hot) >= 0)
    {
        m_Layout.ScrollBy(0);
        SelectImage(hot);
        if (m_Layout.GetNbOfShown() == m_Layout.GetPageSize())
        {
            Refresh();
        }
        else
        {
            m_Layout.LastPage();
        }
    }
    else
    {
        m_Layout.FirstPage();
        Refresh();
    }
}

void CImageViewBase::OnLayoutSwap(bool) {}

void CImageViewBase::SwapLayout()
{
    ImageShow* hot = GetHotImage();
    if (hot == nullptr || !IsSwapAllowed())
    {
        return;
    }
    const bool selected = hot->IsSelected();
    const CString format = GetFormat();
    if (format != SingleLayout)
    {
        OnLayoutSwap(true);
        m_strSavedFormat = format;
        m_Layout.SaveShownImages();
        SetLayout(SingleLayout);
    }
    else if (m_strSavedFormat.IsEmpty())
    {
        m_strSavedFormat = format;
        return;
    }
    else
    {
        OnLayoutSwap(false);
        m_Layout.RestoreShownImages();
        const CString saved = m_strSavedFormat;
        m_strSavedFormat.Empty();
        SetLayout(saved);
    }
    hot->SetSelected(selected);
    Invalidate(TRUE);
    viewer_log::_debug("Leave CImageView::SwapLayout");
}

void CImageViewBase::EndBlowUp()
{
    if (m_strSavedFormat.IsEmpty())
    {
        return;
    }
    OnLayoutSwap(false);
    m_strViewLayout = static_cast<const char*>(m_strSavedFormat);
    m_strSavedFormat.Empty();
}

void CImageViewBase::FirstPage()
{
    m_Layout.FirstPage();
}

void CImageViewBase::LastPage()
{
    m_Layout.LastPage();
}

void CImageViewBase::PageUp()
{
    m_Layout.PageUp();
}

void CImageViewBase::PageDown()
{
    const SeriesShow* series = m_Layout.GetCurrentSeries();
    if (m_Layout.GetNbOfImage() > 0 && !IsOnPage(m_Layout, series->GetLastImage()))
    {
        m_Layout.PageDown();
    }
}

void CImageViewBase::LineUp()
{
    m_Layout.LineUp();
    Refresh();
}

void CImageViewBase::LineDown()
{
    const SeriesShow* series = m_Layout.GetCurrentSeries();
    if (series != nullptr && !IsOnPage(m_Layout, series->GetLastImage()))
    {
        m_Layout.LineDown();
    }
}

void CImageViewBase::StepPage(int step, bool refresh)
{
    const SeriesShow* series = m_Layout.GetCurrentSeries();
    if (step == 0 || m_Layout.GetNbOfImage() == 0)
    {
        return;
    }
    if ((step < 0 && IsOnPage(m_Layout, series->GetFirstImage())) ||
        (step > 0 && IsOnPage(m_Layout, series->GetLastImage())))
    {
        return;
    }
    WaitCursor wait(*this);
    m_Layout.ScrollBy(step);
    if (refresh)
    {
        Refresh();
    }
}

// The page is rebuilt around the image: it goes to the pane's position,
// with the images before and after it around it. A page that would run
// off either end of the series becomes the first or the last page.
void CImageViewBase::PageToImage(int pane, ImageShow* show)
{
    const int index = m_Layout.IndexOfImage(show);
    if (m_Layout.GetNbOfShown() == 0 || index < 0)
    {
        return;
    }
    const int position = std::clamp(pane, 0, m_Layout.GetPageSize() - 1);
    const int start = index - position;
    if (start < 0)
    {
        m_Layout.FirstPage();
    }
    else if (start + m_Layout.GetPageSize() > m_Layout.GetNbOfImage())
    {
        if (start == 0)
        {
            m_Layout.FirstPage();
        }
        else
        {
            m_Layout.LastPage();
        }
    }
    else
    {
        m_Layout.ScrollTo(start);
        m_Layout.FirePageUpdated();
    }
}

void CImageViewBase::ShowImagesFrom(int position, bool refresh)
{
    if (m_Layout.GetNbOfImage() == 0)
    {
        return;
    }
    m_Layout.ScrollTo(position);
    if (refresh)
    {
        Refresh();
    }
}

int CImageViewBase::GetFirstShownIndex() const
{
    if (GetPaneCount() == 0 || m_Layout.GetCurrentSeries() == nullptr)
    {
        return -1;
    }
    return m_Layout.IndexOfImage(m_Layout.GetShownImages().GetAt(0));
}

// The range in pages. A page size below one (no panes yet) counts as one,
// so that no division by zero can happen and the range stays finite.
void CImageViewBase::SetScrollRange(int count, bool resetPosition, bool relayout)
{
    if (!m_bScrollBar || m_hWnd == nullptr)
    {
        return;
    }
    const int pageSize = std::max(m_Layout.GetPageSize(), 1);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    if (count > pageSize)
    {
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = (count + pageSize - 1) / pageSize - 1;
        info.nPage = 1;
    }
    else
    {
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = FullRangeMax;
        info.nPage = FullRangePage;
    }
    if (resetPosition)
    {
        info.fMask |= SIF_POS;
        info.nPos = 0;
    }
    PaneLayout::SetScrollInfo(SB_VERT, &info, TRUE);
    if (relayout)
    {
        RelayoutPanes();
    }
}

void CImageViewBase::UpdateScrollRange(int count, bool relayout)
{
    SetScrollRange(count, false, relayout);
}

void CImageViewBase::ResetScrollBar(int first, int count, bool relayout)
{
    // The first position only tells whether the series outgrows the page.
    SetScrollRange(first < count ? count : 0, true, relayout);
}

// The scroll bar takes client width: the panes follow the new client area
// (moved by the size change), their frames at the next paint, once for a
// run of images added one by one.
void CImageViewBase::RelayoutPanes()
{
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0)
    {
        InvalidateBorders();
    }
}

void CImageViewBase::SetScrollPosition(int position)
{
    if (m_bScrollBar && m_hWnd != nullptr)
    {
        PaneLayout::SetScrollPos(SB_VERT, position, TRUE);
    }
}

void CImageViewBase::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    PaneLayout::GetScrollInfo(SB_VERT, &info, SIF_ALL);
    int position = info.nPos;
    switch (nSBCode)
    {
    case SB_LINEUP:
    case SB_PAGEUP:
        position = std::max(position - 1, info.nMin);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        position = std::min(position + 1, info.nMax);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = static_cast<int>(nPos);
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        break;
    }
    ValueArgs args(position, static_cast<int>(nSBCode));
    VertScroll.Invoke(this, &args);
}

void CImageViewBase::OnEventVertScroll(const void*, DelegateArgs* args)
{
    const auto* scroll = static_cast<ValueArgs*>(args);
    if (scroll->m_nExtra == SB_ENDSCROLL)
    {
        return;
    }
    SetScrollPosition(scroll->m_nValue);
    if (m_Layout.GetNbOfImage() > 0)
    {
        m_Layout.ScrollTo(PageStartOfScroll(scroll->m_nValue));
        Refresh();
    }
    FireHotImageSelChanged(GetHotImage(), nullptr);
    PageChanged.Invoke(this, nullptr);
}

int CImageViewBase::PageStartOfScroll(int position) const
{
    return position * m_Layout.GetPageSize();
}

void CImageViewBase::OnEventHotImageSelChanged_ScrollBar(const void*, DelegateArgs* args)
{
    ImageShow* hot = args != nullptr ? static_cast<HotImageArgs*>(args)->m_pNew : nullptr;
    const int index = m_Layout.IndexOfImage(hot);
    if (index >= 0)
    {
        SetScrollPosition(index / std::max(m_Layout.GetPageSize(), 1));
    }
}

void CImageViewBase::DeleteItem(ImageShow* show)
{
    viewer_log::_debug("Enter ImageView::DeleteItem, NbOfImage : %d, NbOfSeries : %d",
                       m_Layout.GetNbOfImage(), m_Layout.GetNbOfSeries());
    ImageShow* old = GetHotImage();
    // No pane may hold the image as it goes.
    for (int pane = PaneOf(show); pane >= 0 && GetPaneImage(pane) == show; pane = PaneOf(show))
    {
        DetachPane(GetPane(pane), false);
    }
    m_Layout.DeleteImage(show);
    SetHighLight(0);
    RedrawBorders();
    Refresh();
    UpdateScrollRange(m_Layout.GetNbOfImage(), true);
    viewer_log::_debug("Leave ImageView::DeleteItem, NbOfImage : %d, NbOfSeries : %d",
                       m_Layout.GetNbOfImage(), m_Layout.GetNbOfSeries());
    SeriesClosed.Invoke(this, nullptr);
    ImageShow* hot = GetHotImage();
    FireHotImageReplaced(hot, old == show ? nullptr : old);
    FireHotImageSelChanged(hot, old == show ? nullptr : old);
}

void CImageViewBase::CloseHotImage()
{
    if (ImageShow* hot = GetHotImage())
    {
        DeleteItem(hot);
    }
}

LRESULT CImageViewBase::OnPageToImageMessage(WPARAM wParam, LPARAM lParam)
{
    auto* wanted = reinterpret_cast<ImageShow*>(lParam);
    const SeriesShow* series = m_Layout.GetCurrentSeries();
    if (wanted == nullptr || series == nullptr)
    {
        return 0;
    }
    ImageShow* found = m_Layout.IndexOfImage(wanted) >= 0 ? wanted : nullptr;
    for (int index = 0; found == nullptr && index < series->GetNbOfImage(); ++index)
    {
        if (series->GetImageAt(index)->IsSameImage(*wanted))
        {
            found = series->GetImageAt(index);
        }
    }
    if (found == nullptr)
    {
        return 0;
    }
    ImageShow* old = GetHotImage();
    PageToImage(static_cast<int>(wParam), found);
    FireHotImageSelChanged(found, old);
    return 1;
}

VIEWER_NAMESPACE_END
