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
    if (image == nullptr || !TakeBusy())
    {
        return;
    }
    try
    {
        TakeCineFrame(image);
        if (m_hWnd != nullptr)
        {
            // Painted past the busy flag, which this frame holds.
            CClientDC dc(this);
            MedImage::Draw(&dc);
            ValidateRect(nullptr);
        }
        ++m_nFrames;
    }
    catch (...)
    {
        viewer_log::_error("Exception catched at CineImage::DoCineShow");
    }
    FreeBusy();
}

void CineImage::RefitFrame(ImageShow* image)
{
    if (image == nullptr || !TakeBusy())
    {
        return;
    }
    try
    {
        TakeCineFrame(image);
        if (m_hWnd != nullptr)
        {
            Invalidate(FALSE);
        }
    }
    catch (...)
    {
        viewer_log::_error("Exception catched at CineImage::RefitFrame");
    }
    FreeBusy();
}

VIEWER_NAMESPACE_END
