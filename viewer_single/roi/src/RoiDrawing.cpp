#include "RoiDrawing.h"

namespace pelivo
{

RoiDrawing::RoiDrawing(const ORoiItem& roi, CDC* pDC)
    : m_style(roi.GetStyle()), m_nHandleSize(roi.GetHandleSize()), m_pDC(pDC)
{
    RoiOwner* owner = roi.GetOwner();
    if (pDC == nullptr || owner == nullptr || !owner->HasPane())
    {
        return;
    }
    m_pane = owner->GetPane();
    m_nOldWidth = m_pane->GetPenWidth();
    m_pane->SetPenWidth(m_style.penWidth);
    m_nOldRaster = pDC->SetROP2(R2_COPYPEN);
    m_font.CreateFontIndirect(&m_style.font);
    m_pOldFont = pDC->SelectObject(&m_font);
}

RoiDrawing::~RoiDrawing()
{
    if (m_pane == nullptr)
    {
        return;
    }
    m_pDC->SelectObject(m_pOldFont);
    m_pDC->SetROP2(m_nOldRaster);
    m_pane->SetPenWidth(m_nOldWidth);
}

POINT RoiDrawing::ToScreen(POINT image) const
{
    return m_pane->ImageToScreen(image.x, image.y);
}

RECT RoiDrawing::ToScreen(const RECT& image) const
{
    RECT screen;
    m_pane->ImageToScreenRect(&screen, &image);
    return screen;
}

void RoiDrawing::DrawName(POINT at, const char* name) const
{
    m_pane->DrawShadowText(m_pDC, &at, name, m_style.colour, false, true);
}

CSize RoiDrawing::GetTextExtent(const char* text) const
{
    return m_pane->GetTextExtent(m_pDC, text);
}

void RoiDrawing::DrawMarks(std::span<const POINT> screen, bool invert) const
{
    const int width = m_pane->GetPenWidth();
    m_pane->SetPenWidth(1);
    const int raster = m_pDC->SetROP2(invert ? R2_NOT : R2_COPYPEN);
    for (const POINT& point : screen)
    {
        m_pane->DrawHandle(m_pDC, point.x, point.y, m_nHandleSize);
    }
    m_pDC->SetROP2(raster);
    m_pane->SetPenWidth(width);
}

} // namespace pelivo
