// CImageViewBase: operations on the hot pane and its image, the view's
// label switches, and DICOM queries on the hot image.
#include "CImageViewBase.h"

#include "DICOMFile.h"
#include "DICOMImage.h"
#include "ImageShow.h"
#include "MedImage.h"

VIEWER_NAMESPACE_BEGIN

namespace
{

// The private group the DICOM library keeps its working elements in.
constexpr unsigned short WorkingGroup = 0x0007;

} // namespace

Lettra CImageViewBase::ValueOf(const DICOMVRSet& set, unsigned short group, unsigned short element,
                               bool* found)
{
    *found = set.GetVR(group, element) != nullptr;
    return *found ? set.GetLettra(group, element) : Lettra();
}

// The pane's window-level end tells the render-state handlers, so that
// the scope's other images follow.
void CImageViewBase::SetWindowLevel(int width, int center)
{
    viewer_log::_debug("Enter CImageView::SetWindowLevel, <%d, %d>", width, center);
    MedImage* pane = GetHotPaneWindow();
    ImageShow* hot = GetHotImage();
    if (hot == nullptr)
    {
        return;
    }
    hot->EnsureLoaded();
    pane->SetWindowLevel(width, center);
    pane->OnWindowLevelEnd();
}

void CImageViewBase::SetZoomFactor(double zoom)
{
    viewer_log::_debug("Enter CImageView::SetZoomFactor, <%f>", zoom);
    MedImage* pane = GetHotPaneWindow();
    if (pane == nullptr || pane->GetShow() == nullptr || !(zoom > 0.0))
    {
        return;
    }
    pane->SetZoom(zoom);
    pane->CommitZoom();
}

double CImageViewBase::GetZoomFactor() const
{
    const MedImage* pane = GetHotPaneWindow();
    return pane != nullptr ? pane->GetZoom() : -1.0;
}

void CImageViewBase::AutoWindowLevel()
{
    if (MedImage* pane = GetHotPaneWindow())
    {
        pane->AutoWindowLevel();
    }
}

void CImageViewBase::GetWindowLevel(int* width, int* center) const
{
    *width = -1;
    *center = -1;
    const ImageShow* hot = GetHotImage();
    const MetaImage* meta = hot != nullptr ? hot->GetMetaImage() : nullptr;
    if (meta != nullptr && meta->GetCurrentLUT() != nullptr)
    {
        *width = meta->GetWindowWidth();
        *center = meta->GetWindowCenter();
    }
}

void CImageViewBase::HideLabels()
{
    m_bLabels = false;
    m_bOverlays = false;
    ForEachPane([](MedImage* pane) { pane->HideLabels(); });
}

void CImageViewBase::ShowLabels()
{
    m_bLabels = true;
    m_bOverlays = true;
    ForEachPane([](MedImage* pane) { pane->ShowLabels(); });
}

void CImageViewBase::ShowOverlays(bool show)
{
    m_bOverlays = show;
    ForEachPane([show](MedImage* pane) { pane->ShowOverlays(show); });
}

void CImageViewBase::ShowRuler(bool show)
{
    ForEachPane(
        [show](MedImage* pane)
        {
            pane->ShowRuler(show);
            pane->Invalidate(FALSE);
        });
}

Lettra CImageViewBase::GetAllLUTDescription() const
{
    const MedImage* pane = GetHotPaneWindow();
    return pane != nullptr ? pane->GetAllLUTDescription() : Lettra();
}

Lettra CImageViewBase::GetOriginalLUTDescription() const
{
    const MedImage* pane = GetHotPaneWindow();
    return pane != nullptr ? pane->GetOriginalLUTDescription() : Lettra();
}

bool CImageViewBase::SelectLUT(int index)
{
    MedImage* pane = GetHotPaneWindow();
    return pane != nullptr && pane->SelectLUT(index);
}

void CImageViewBase::CopyHotImage()
{
    ImageShow* hot = GetHotImage();
    if (hot == nullptr)
    {
        return;
    }
    // The copy is of the hot image's own kind.
    ImageShow* copy = hot->Clone();
    hot->CopyMetaImageTo(*copy);
    hot->CopyDisplayStateTo(*copy);
    if (!m_Layout.InsertImageAfter(hot, copy))
    {
        delete copy;
        return;
    }
    UpdateScrollRange(m_Layout.GetNbOfImage(), true);
    const int hotPane = m_nHotPane;
    if (hotPane == m_Layout.GetPageSize() - 1)
    {
        PageToImage(hotPane, copy);
    }
    else
    {
        PageToImage(hotPane, hot);
    }
    SetHighLight(PaneOf(copy));
    FireHotImageSelChanged(copy, hot);
}

void CImageViewBase::ImageUp()
{
    ImageShow* old = GetHotImage();
    StepPage(-1, true);
    if (GetHotImage() != old)
    {
        FireHotImageSelChanged(GetHotImage(), old);
    }
}

void CImageViewBase::ImageDown()
{
    ImageShow* old = GetHotImage();
    StepPage(1, true);
    if (GetHotImage() != old)
    {
        FireHotImageSelChanged(GetHotImage(), old);
    }
}

void CImageViewBase::RestorePane(MedImage*) {}

void CImageViewBase::RestoreImageAsLoaded(ImageShow* image)
{
    image->DeleteMask();
    image->ClearAnnotations();
    image->ResetOrientation();
    image->Reset();
    image->ResetViewState();
    image->BuildChain();
}

void CImageViewBase::RestoreAllImage()
{
    viewer_log::_debug("Enter CImageView::RestoreAllImage");
    if (m_nScope > 0)
    {
        DetachRenderStateEvent();
    }
    ForEachPane([this](MedImage* pane) { RestorePane(pane); });
    const SeriesShow* series = m_Layout.GetCurrentSeries();
    for (int index = 0; series != nullptr && index < series->GetNbOfImage(); ++index)
    {
        RestoreImageAsLoaded(series->GetImageAt(index));
    }
    // The panes take their images again, fitted as loaded.
    DetachPanes(true);
    Refresh();
    if (m_nScope > 0)
    {
        AttachRenderStateEvent();
    }
}

Lettra CImageViewBase::GetHotImageFileName() const
{
    const ImageShow* hot = GetHotImage();
    const char* name = hot != nullptr ? hot->GetHolder().GetFileName() : nullptr;
    return name != nullptr ? Lettra(name) : Lettra();
}

Lettra CImageViewBase::GetHotImageDicomFileInfoXML()
{
    ImageShow* hot = GetHotImage();
    DICOMImage* image = hot != nullptr ? hot->GetDicomImage() : nullptr;
    if (image == nullptr)
    {
        return Lettra();
    }
    image->DeleteGroup(WorkingGroup);
    const char* name = image->GetFileName();
    if (name == nullptr || *name == '\0')
    {
        return image->XmlSerialize();
    }
    DICOMFile again;
    if (again.ReadFileNoImage(name) == 0)
    {
        return Lettra();
    }
    again.DeleteGroup(WorkingGroup);
    return again.XmlSerialize();
}

Lettra CImageViewBase::GetHotImageDicomValue(unsigned short group, unsigned short element)
{
    ImageShow* hot = GetHotImage();
    if (hot == nullptr)
    {
        viewer_log::_debug("Enter CImageView::GetHotImageDicomValue, m_HotImage = NULL");
        return Lettra();
    }
    DICOMImage* image = hot->GetDicomImage();
    bool found = false;
    if (image != nullptr && image->IsEmpty() == 0)
    {
        // A data set read from its file holds all that the file holds before
        // its pixels: reading the file again could not find what it lacks,
        // and would cost what the first read did (a second for a header of
        // many measurements) each time the program's title asks.
        return ValueOf(*image, group, element, &found);
    }
    const char* name = hot->GetHolder().GetFileName();
    DICOMFile again;
    if (name == nullptr || *name == '\0' || again.ReadFileNoImage(name) == 0)
    {
        return Lettra();
    }
    return ValueOf(again, group, element, &found);
}

VIEWER_NAMESPACE_END
