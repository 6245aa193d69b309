// CineImage: the pane cine plays in, laid over a view's hot pane. A busy
// flag keeps a paint that arrives while a frame is being built from showing
// half of it, and a frame asked for while painting from starting; such a
// request is dropped, not queued.
//
// Each frame is the pane's cine frame (MedImageBase::TakeCineFrame): a copy
// of the series image, of the image's own kind so that it runs the chain of
// the library's build, of which only the picture and the labels stay; the
// corner labels are built again for every frame, so they speak of the frame
// shown.
#pragma once

#include "MedImage.h"
#include "ViewerFlavour.h"
#include "WinTypes.h"

VIEWER_NAMESPACE_BEGIN

class VIEWER_API CineImage : public MedImage
{
    DECLARE_DYNCREATE(CineImage)

public:
    CineImage();
    ~CineImage() override;

    // Shows one frame; nothing for a null image or while busy.
    void DoCineShow(ImageShow* image);
    // Takes the frame again for a new size, zoom or pan, and leaves its
    // painting to the next paint: the panes under the cine pane repaint
    // first after a resize, and a frame painted at once would be painted
    // over. Not counted as a frame shown; nothing for a null image or while
    // busy.
    void RefitFrame(ImageShow* image);
    bool IsBusy() const { return m_nBusy != 0; }
    // How many frames were shown.
    int GetFrameCount() const { return m_nFrames; }
    // The prompt of the pane played over, which stays in sight during cine
    // as the first of the frame's labels; empty for none.
    void SetPromptText(const Lettra& prompt) { m_strPrompt = prompt; }
    Lettra GetPromptText() const override { return m_strPrompt; }

    void BuildImageLabels(ImageShow* show) override;

    // Only validates the window while busy.
    void Draw(CDC* pDC) override;

private:
    bool TakeBusy();
    void FreeBusy();
    // The frame of the image, painted at once and counted, or left to the
    // next paint.
    void TakeFrame(ImageShow* image, bool bPaintNow);

    volatile LONG m_nBusy = 0;
    int m_nFrames = 0;
    Lettra m_strPrompt;
};

VIEWER_NAMESPACE_END
