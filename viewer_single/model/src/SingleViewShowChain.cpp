// The chains of the single-view build and the stages it adds to those of
// ImageShow.
#include "SingleViewShow.h"

#include "MetaMatrix16.h"

namespace pelivo
{

namespace
{

bool IsEmptyRect(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

} // namespace

void SingleViewShow::AddLoadStages()
{
    if (m_MetaImage->HasPixels())
    {
        return;
    }
    AddStage(this, &SingleViewShow::chReloadDicom, "ImageShow::chReloadDicom");
    BuildHVRMatrix();
    if (m_bFirstLoad)
    {
        AddStage(this, &SingleViewShow::chHVRForLabelOverlay, "ImageShow::chHVRForLabelOverlay");
    }
}

void SingleViewShow::AddFieldOfViewStages(bool scale)
{
    if (m_FOVImage == nullptr)
    {
        AddStage(this, &SingleViewShow::chGetFieldOfView, "ImageShow::chGetFieldOfView");
        if (scale)
        {
            AddStage(this, &SingleViewShow::chScaleFieldOfView, "ImageShow::chScaleFieldOfView");
        }
    }
    AddStage(this, &SingleViewShow::chMapFOV, "ImageShow::chMapFOV");
}

void SingleViewShow::BuildChain()
{
    m_Chain.Clear();
    AddLoadStages();
    if (IsFOVMode() && !IsEmptyRect(m_ViewRect))
    {
        AddFieldOfViewStages(false);
    }
    else if (m_bScaleFieldOfView)
    {
        AddFieldOfViewStages(true);
    }
    else
    {
        AddStage(this, &SingleViewShow::chMap, "ImageShow::chMap");
    }
    AddStage(this, &SingleViewShow::chShow, "ImageShow::chShow");
}

void SingleViewShow::BuildChainOnMap()
{
    m_Chain.Clear();
    AddLoadStages();
    AddStage(this, &SingleViewShow::chApplyPValueLUT, "ImageShow::chApplyPValueLUT");
    if (IsEmptyRect(m_ViewRect))
    {
        AddStage(this, &SingleViewShow::chMap, "ImageShow::chMap");
    }
    else
    {
        AddFieldOfViewStages(false);
    }
    AddStage(this, &SingleViewShow::chScale, "ImageShow::chScale");
    AddStage(this, &SingleViewShow::chShow, "ImageShow::chShow");
}

void SingleViewShow::BuildChainForCurrentImage()
{
    m_Chain.Clear();
    AddLoadStages();
    AddStage(this, &SingleViewShow::chGetFieldOfView, "ImageShow::chGetFieldOfView");
    AddStage(this, &SingleViewShow::chApplyPValueLUT, "ImageShow::chApplyPValueLUT");
    AddStage(this, &SingleViewShow::chMapFOV, "ImageShow::chMapFOV");
    if (IsInvert())
    {
        AddStage(this, &SingleViewShow::chInvert, "ImageShow::chInvert");
    }
}

void SingleViewShow::BuildChainForFOV()
{
    m_Chain.Clear();
    AddLoadStages();
    AddStage(this, &SingleViewShow::chGetFieldOfView, "ImageShow::chGetFieldOfView");
}

void SingleViewShow::BuildFullViewDIB()
{
    m_Chain.Clear();
    AddLoadStages();
    AddStage(this, &SingleViewShow::chMap, "ImageShow::chMap");
    AddStage(this, &SingleViewShow::chShow, "ImageShow::chShow");
    InvokeChain();
    BuildChain();
}

void SingleViewShow::chHVRForLabelOverlay(const void*, DelegateArgs*)
{
    // It stays in the chain, and turns the labels and annotations of the
    // first decode once.
    if (m_bLabelsOriented || !m_bAnnotationsLoaded)
    {
        return;
    }
    for (const char* letter = GetHVR(); *letter != 0; ++letter)
    {
        TurnLabelsAndOverlays(*letter);
    }
    m_bLabelsOriented = true;
}

void SingleViewShow::chGetFieldOfView(const void*, DelegateArgs*)
{
    RemoveStage(this, &SingleViewShow::chGetFieldOfView);
    const MetaMatrix* before = m_FOVImage != nullptr ? m_FOVImage->GetMatrix() : nullptr;
    CutFieldOfView();
    if (m_FOVImage != nullptr && m_FOVImage->GetMatrix() != before)
    {
        m_bFOVScaled = false;
        m_bFOVPresented = false;
    }
}

void SingleViewShow::chScaleFieldOfView(const void*, DelegateArgs*)
{
    RemoveStage(this, &SingleViewShow::chScaleFieldOfView);
    const bool scalable = m_FOVImage != nullptr && m_FOVImage->HasPixels() && m_Zoom > 0.0;
    ScaleFOV(true);
    m_bFOVScaled = m_bFOVScaled || (scalable && m_FOVImage != nullptr);
}

void SingleViewShow::chMap(const void*, DelegateArgs*)
{
    RemoveStage(this, &SingleViewShow::chMap);
    if (!m_MetaImage->HasPixels())
    {
        return;
    }
    MapInto(m_MetaImage.get(), false);
    m_MapKind = PictureKind{false, false};
}

void SingleViewShow::chMapFOV(const void*, DelegateArgs*)
{
    RemoveStage(this, &SingleViewShow::chMapFOV);
    MapInto(m_FOVImage.get(), false);
    m_MapKind = PictureKind{true, m_bFOVScaled};
}

void SingleViewShow::chScale(const void*, DelegateArgs*)
{
    RemoveStage(this, &SingleViewShow::chScale);
    if (ScaleMap())
    {
        m_MapKind.bScaled = true;
    }
}

void SingleViewShow::chApplyPValueLUT(const void*, DelegateArgs*)
{
    DicomLookupTable* table = GetPresentationLUT();
    MetaImage* image = m_FOVImage != nullptr ? m_FOVImage.get() : m_MetaImage.get();
    bool& presented = m_FOVImage != nullptr ? m_bFOVPresented : m_bFramePresented;
    // The table maps stored values: a matrix takes it once.
    if (table != nullptr && !presented && image->HasPixels() &&
        image->GetMatrix()->GetMatrixType() == MetaMatrix::enMatrix16)
    {
        table->Apply(static_cast<MetaMatrix16*>(image->GetMatrix()));
        presented = true;
    }
    RemoveStage(this, &SingleViewShow::chApplyPValueLUT);
}

void SingleViewShow::chInvert(const void*, DelegateArgs*)
{
    if (m_Map == nullptr)
    {
        return;
    }
    RemoveStage(this, &SingleViewShow::chInvert);
    InvertMap();
}

void SingleViewShow::chShow(const void*, DelegateArgs*)
{
    RemoveStage(this, &SingleViewShow::chShow);
    if (m_Map != nullptr && IsInvert() != IsInverse())
    {
        InvertMap();
    }
    m_DIBKind = m_Map != nullptr ? m_MapKind : PictureKind{};
    ShowMap();
}

void SingleViewShow::InvertMap()
{
    if (m_Map == nullptr ||
        (HasPaletteIndices() && m_Map->GetMatrixType() == MetaMatrix::enMatrix8))
    {
        return;
    }
    MetaMatrix* inverted = MetaImage::InvertedCopy(*m_Map);
    delete m_Map;
    m_Map = inverted;
}

} // namespace pelivo
