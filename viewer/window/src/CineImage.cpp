#include "CineImage.h"

#include "WinInterlocked.h"

VIEWER_NAMESPACE_BEGIN

IMPLEMENT_DYNCREATE(CineImage, MedImage)

CineImage::CineImage() = default;

CineImage::~CineImage() = default;

bool CineImage::TakeBusy()
{
    return InterlockedCompareExchange(&m_nBusy, 1, 0) == 0;
}

void CineImage::FreeBusy()
{
    InterlockedCompareExchange(&m_nBusy, 0, 1);
}

void CineImage::Draw(CDC* pDC)
{
    if (!TakeBusy())
    {
        ValidateRect(nullptr);
        return;
    }
    MedImage::Draw(pDC);
    FreeBusy();
}

void CineImage::BuildImageLabels(ImageShow* show)
{
    MedImage::BuildImageLabels(show);
    AddPromptLabel(*this, m_strPrompt);
}

void CineImage::DoCineShow(ImageShow* image)
{
    TakeFrame(image, true);
}

void CineImage::RefitFrame(ImageShow* image)
{
    TakeFrame(image, false);
}

void CineImage::TakeFrame(ImageShow* image, bool bPaintNow)
{
    if (image == nullptr || !TakeBusy())
    {
        return;
    }
    try
    {
        TakeCineFrame(image);
        if (m_hWnd != nullptr && bPaintNow)
        {
            // Painted past the busy flag, which this frame holds.
            CClientDC dc(this);
            MedImage::Draw(&dc);
            ValidateRect(nullptr);
        }
        else if (m_hWnd != nullptr)
        {
            Invalidate(FALSE);
        }
        m_nFrames += bPaintNow ? 1 : 0;
    }
    catch (...)
    {
        viewer_log::_error(bPaintNow ? "Exception catched at CineImage::DoCineShow"
                                     : "Exception catched at CineImage::RefitFrame");
    }
    FreeBusy();
}

VIEWER_NAMESPACE_END
