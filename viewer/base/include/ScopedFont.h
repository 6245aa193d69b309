// A font made from a LOGFONT and selected into a device context for one
// scope: when the scope ends the font selected before comes back and the
// made one is deleted. Without a LOGFONT (or when the font cannot be made)
// the context keeps the font it has.
#pragma once

#include "AfxDC.h"
#include "AfxGdi.h"
#include "ViewerFlavour.h"

VIEWER_NAMESPACE_BEGIN

class ScopedFont
{
public:
    ScopedFont(CDC* pDC, const LOGFONTA* font) : m_hDC(pDC->GetSafeHdc())
    {
        if (font != nullptr && m_font.CreateFontIndirect(font))
        {
            m_hOld = ::SelectObject(m_hDC, m_font.GetSafeHandle());
        }
    }
    ~ScopedFont()
    {
        if (m_hOld != nullptr)
        {
            ::SelectObject(m_hDC, m_hOld);
        }
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    CFont m_font;
    HDC m_hDC;
    HGDIOBJ m_hOld = nullptr;
};

VIEWER_NAMESPACE_END
