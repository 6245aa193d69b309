// GDI objects selected into a device context for one scope: when the scope
// ends what was selected before comes back.
#pragma once

#include "AfxDC.h"
#include "AfxGdi.h"
#include "ViewerFlavour.h"

#include <optional>

VIEWER_NAMESPACE_BEGIN

// Selects a GDI object for one scope.
class ScopedSelect
{
public:
    ScopedSelect(CDC* pDC, HGDIOBJ object) : m_hDC(pDC->GetSafeHdc())
    {
        m_hOld = ::SelectObject(m_hDC, object);
    }
    ~ScopedSelect()
    {
        if (m_hOld != nullptr)
        {
            ::SelectObject(m_hDC, m_hOld);
        }
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

// A font made from a LOGFONT and selected for one scope, deleted after.
// Without a LOGFONT (or when the font cannot be made) the context keeps
// the font it has.
class ScopedFont
{
public:
    ScopedFont(CDC* pDC, const LOGFONTA* font)
    {
        if (font != nullptr && m_font.CreateFontIndirect(font))
        {
            m_select.emplace(pDC, m_font.GetSafeHandle());
        }
    }

private:
    CFont m_font;
    std::optional<ScopedSelect> m_select;
};

VIEWER_NAMESPACE_END
