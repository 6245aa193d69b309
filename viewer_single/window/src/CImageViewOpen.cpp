// CImageView: opening files into the view, the frames of a multi-frame
// file, and decoding large images off the page ahead of time.
#include "CImageView.h"

#include "DICOMImage.h"
#include "ImageShow.h"
#include "PelivoLog.h"
#include "SingleViewShow.h"

#include <algorithm>
#include <cstdint>

namespace pelivo
{

namespace
{

unsigned Address(const void* object)
{
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

bool HoldsAnImage(const ImageShow& show)
{
    const SIZE size = show.GetShownImageSize();
    return size.cx > 0 && size.cy > 0;
}

} // namespace

void CImageView::AddDicomFile(const char* path)
{
    _debug("Enter CImageView::AddDicomFile, this : 0x%0x, %s", Address(this),
           static_cast<const char*>(m_strName));
    Corvane holder;
    const bool read = holder.LoadDicomFile(path);
    OpenHolder(&holder, 0, read);
}

ImageShow* CImageView::CreateImageShow(const Corvane& holder)
{
    auto* show = new SingleViewShow;
    show->AttachCorvane(holder, 0);
    return show;
}

void CImageView::OpenCorvaneAtLayout(Corvane* holder, int index)
{
    OpenHolder(holder, index, true);
}

void CImageView::OpenHolder(Corvane* holder, int index, bool read)
{
    _debug("Enter CImageView::OpenCorvaneAtLayout, this : 0x%0x, %s, Index : %d, Scope : %d",
           Address(this), static_cast<const char*>(m_strName), index, m_nScope);
    if (holder == nullptr)
    {
        return;
    }
    ImageShow* show = CreateImageShow(*holder);
    // The host's hanging protocol.
    if (holder->IsFlipVertical())
    {
        _debug("Show.FlipVertical will be invoked due to Hanging Protocol");
        show->FlipVertical();
    }
    if (holder->IsFlipHorizontal())
    {
        _debug("Show.FlipHorizontal will be invoked due to Hanging Protocol");
        show->FlipHorizontal();
    }
    if (holder->IsInvert())
    {
        _debug("Show.Invert will be invoked due to Hanging Protocol");
        show->Invert();
    }
    // A grouped image that joins the series on screen looks like the
    // series' image at the index.
    const SeriesShow* current = m_Layout.GetCurrentSeries();
    const ImageShow* model = current != nullptr ? current->GetImageAt(index) : nullptr;
    if (holder->GetGroup() >= 1 && model != nullptr &&
        model->GetDicomValue(0x0020, 0x000E) == show->GetDicomValue(0x0020, 0x000E))
    {
        model->CopyDisplayStateTo(*show);
    }
    OpenShowAtLayout(show, read);
    UpdateScrollRange(m_Layout.GetNbOfImage(), true);
    const int hot = m_Layout.IndexOfImage(GetHotImage());
    if (hot >= 0)
    {
        SetScrollPosition(hot / std::max(m_Layout.GetPageSize(), 1));
    }
    if (holder->GetScope() != m_nScope)
    {
        SetScope(holder->GetScope());
    }
}

bool CImageView::OpenShowAtLayout(ImageShow* show, bool read)
{
    Matrix_ImageShow& matrix = m_Layout.GetSeries();
    int index = m_Layout.FindSeriesBySeriesUID(show->GetDicomValue(0x0020, 0x000E));
    _debug("ImageLayout::OpenShowAtLayout.0, %d", index);
    const bool isNew = index < 0;
    const bool emptyView = m_Layout.GetNbOfShown() == 0;
    SeriesShow* series = isNew ? matrix.AddSeries() : matrix.GetSeriesAt(index);
    index = isNew ? matrix.GetNbOfSeries() - 1 : index;
    series->AddImage(show);
    // The frames follow the image in its own series, wherever the view is.
    const int frames = series->LoadMultiFrameImage(show);
    if (isNew)
    {
        series->UpdateInfo();
    }
    if (!read || !HoldsAnImage(*show))
    {
        // Nothing to show: the view stays on what it showed.
        return false;
    }
    if (isNew || emptyView)
    {
        m_Layout.EnsureVisible(show);
        _debug("Will FireSelChanged, show : 0x%x", Address(show));
        m_Layout.FireSelChanged(show);
        return true;
    }
    const int first = series->IndexOf(show);
    if (index != m_Layout.IndexOfHotSeries() || m_Layout.GetNbOfShown() >= m_Layout.GetPageSize())
    {
        Preload(show);
        return false;
    }
    m_Layout.ScrollTo(m_Layout.GetPageStart());
    for (int added = first; added <= first + frames; ++added)
    {
        ImageShow* image = series->GetImageAt(added);
        if (m_Layout.GetShownImages().Contains(image))
        {
            m_Layout.FireImageUpdated(image);
        }
    }
    return true;
}

void CImageView::Preload(ImageShow* show)
{
    DICOMImage* image = show->GetDicomImage();
    const char* name = show->GetHolder().GetFileName();
    if (m_nPreloaded >= PreloadLimit || image == nullptr)
    {
        return;
    }
    if (image->IsEmpty() != 0 && name != nullptr)
    {
        const Lettra path = name;
        image->ReadFileNoImage(path);
    }
    if (image->GetUINT16(0x0028, 0x0010) + image->GetUINT16(0x0028, 0x0011) <= LargeImageSize)
    {
        return;
    }
    _debug("Leave ImageLayout::OpenShowAtLayout, preloading <%d> <%s>", m_nPreloaded,
           name != nullptr ? name : "");
    // The decoded pixels stay, ready for the page; only what was made for
    // display goes.
    show->EnsureLoaded();
    show->ReleaseMapAndDIB();
    show->BuildChain();
    ++m_nPreloaded;
}

} // namespace pelivo
