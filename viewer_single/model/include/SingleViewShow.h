// SingleViewShow: the displayed image of the single-view build. It keeps the
// image model of ImageShow (decoding, lookup tables, orientation, labels,
// annotations) and renders through a chain of its own:
// - the map stages map straight through the current table, and chShow
//   inverts the display map when exactly one of the user's invert and the
//   image's own inverse is on;
// - the field of view is cut at the image's resolution, and scaled to the
//   zoom only by the scale switch (or, on the map, by chScale);
// - the load stage stays in the chain until the file loads, so every run
//   tries a file that failed again, and its failure is an event;
// - the releases free the handle's pixel data unless the state word keeps
//   it (bit 0x2000), and rebuild the chain.
// It also reads the circular display shutter of its data set.
#pragma once

#include "ImageShow.h"

#include <cstdint>

namespace pelivo
{

class SingleViewShow : public ImageShow
{
    DECLARE_DYNAMIC(SingleViewShow)

public:
    // Bit of the state word: the handle keeps its pixel data when the
    // image's data is released.
    static constexpr std::uint32_t enKeepHolderPixels = 0x2000;

    SingleViewShow();
    // The same image, settings and display state; the copy loads as a new
    // image (its first load sets its tables and side labels up).
    SingleViewShow(const SingleViewShow& other);
    SingleViewShow& operator=(const SingleViewShow&) = delete;
    ~SingleViewShow() override;

    ImageShow* Clone() const override;

    // Chains. Each builder empties the chain and adds the load stages
    // first; none runs the chain but BuildFullViewDIB, which leaves the
    // default chain built after its run.
    void BuildChain() override;
    void BuildChainOnMap() override;
    void BuildFullViewDIB() override;
    // The load stages: the reload, the orientation of the matrix and, until
    // the first load succeeded, the orientation of the labels and
    // annotations; none while the frame is decoded.
    void AddLoadStages() override;
    // The field of view mapped straight, inverted by the user's invert: the
    // picture a DICOM image of what is shown is made of.
    void BuildChainForCurrentImage();
    // The field of view cut, for the window/level view.
    void BuildChainForFOV();

    // The window/level view's image: the field of view cut at the image's
    // resolution (BuildChainForFOV), reduced to fit MaxFieldCopySide on
    // each side, at the zoom that shows it as large as the pane shows the
    // field. Null without a field of view.
    ImageShow* SetupFOV() override;
    static constexpr int MaxFieldCopySide = 1024;

    // Releases; nothing while the state word keeps the image's data.
    void ReleaseImageData() override;

    bool IsDIBOfFieldOfView() const override { return m_DIBKind.bFieldOfView; }
    bool IsDIBScaled() const override { return m_DIBKind.bScaled; }

    // Scale the field of view to the zoom (outside the field-of-view mode).
    bool IsScaleFieldOfView() const { return m_bScaleFieldOfView; }
    void SetScaleFieldOfView(bool on) { m_bScaleFieldOfView = on; }
    // On until the first load succeeded.
    bool IsFirstLoad() const { return m_bFirstLoad; }
    // The last load succeeded.
    bool IsLoaded() const { return m_bLoaded; }
    // Fired, with the image as sender, when the reload stage fails.
    Delegate& GetLoadFailedEvent() { return m_EventLoadFailed; }

    // The circular display shutter in image pixels: its centre (x the
    // column, y the row) and radius; a radius of 0 without one.
    POINT GetShutterCentre() const { return m_ShutterCentre; }
    int GetShutterRadius() const { return m_nShutterRadius; }

    // The presentation table of the process, applied to the pixels by
    // chApplyPValueLUT; null (the default) switches it off. The table given
    // is owned from then on.
    static void SetPresentationLUT(DicomLookupTable* table);
    static DicomLookupTable* GetPresentationLUT();

    // Stages. Each removes itself as it runs but chHVRForLabelOverlay,
    // chReloadDicom (only once loaded), chInvert (only with a map) and
    // chApplyPValueLUT (after its work).
    void chReloadDicom(const void* sender, DelegateArgs* args);
    void chHVRForLabelOverlay(const void* sender, DelegateArgs* args);
    void chGetFieldOfView(const void* sender, DelegateArgs* args);
    void chScaleFieldOfView(const void* sender, DelegateArgs* args);
    void chMap(const void* sender, DelegateArgs* args);
    void chMapFOV(const void* sender, DelegateArgs* args);
    void chScale(const void* sender, DelegateArgs* args);
    void chApplyPValueLUT(const void* sender, DelegateArgs* args);
    void chInvert(const void* sender, DelegateArgs* args);
    void chShow(const void* sender, DelegateArgs* args);

protected:
    // Only a Shutter Shape of exactly "CIRCULAR" is read.
    void ReadDisplayShutter(const DICOMVRSet& set) override;
    // Unless the state word keeps them (bit 0x2000).
    void ReleaseHolderWithPixels() override;
    // A DICOM image of what is shown: the field of view (the whole image
    // while none is set) at the image's resolution, through the current
    // table and the presentation table, inverted as the pane shows it
    // (BuildChainForCurrentImage, and the image's own inverse). The image's
    // picture and chain stay as they were.
    bool WithShownPicture(const std::function<bool(const DIBHolder&)>& use) override;

private:
    // What a display map, and the DIB made of it, shows.
    struct PictureKind
    {
        bool bFieldOfView = false;
        bool bScaled = false;
    };

    // The field-of-view stages up to its map: the cut unless the field is
    // made, the scale with it when asked.
    void AddFieldOfViewStages(bool scale);
    // After the first load: the table the view set, else the VOI LUT, the
    // sigmoid function or a linear window, is made current.
    void SelectFirstLoadTable();
    // What the decoded frame no longer needs of the handle: its pixel data
    // and its tables, histogram and icon.
    void DropHeldData();
    // Frees the handle's pixel data when its file can give them again.
    void ReleaseHolderPixels();
    // Grey levels and colours of the map turned into 255 - v; palette
    // indices stay (their palette is inverted when the DIB is made).
    void InvertMap();

    bool m_bScaleFieldOfView = false;
    bool m_bFirstLoad = true;
    bool m_bLoaded = false;
    // The side labels and annotations were brought to the orientation.
    bool m_bLabelsOriented = false;
    // The field of view was scaled since it was cut; the presentation table
    // was applied to the field of view, to the decoded frame.
    bool m_bFOVScaled = false;
    bool m_bFOVPresented = false;
    bool m_bFramePresented = false;
    PictureKind m_MapKind;
    PictureKind m_DIBKind;
    POINT m_ShutterCentre = {0, 0};
    int m_nShutterRadius = 0;
    Delegate m_EventLoadFailed;
};

} // namespace pelivo
