// The drawing of the single-view pane: its paint order, the off-screen
// paths, the corner mark, the ruler, the brief labels and the multi-line
// text forms.
#include "MedImage.h"

#include "DibApi.h"
#include "ImageShow.h"
#include "MemDC.h"

#include <algorithm>
#include <cmath>

namespace pelivo
{

namespace
{

constexpr int CornerMarkSide = 12;
constexpr COLORREF RulerShadowColor = 0x00323232;
constexpr double RoundingSlack = 1e-9;
// Pixels between the rule and its caption.
constexpr int CaptionGap = 4;
constexpr COLORREF TextLinesColor = 0x000000FF;
// The text forms show this many lines at most.
constexpr int MaxShownLines = 4;

// Tick length and margin of the ruler by the size of the pane: the first
// row whose size exceeds the pane's height or width.
struct RulerSize
{
    int size;
    int tick;
    int margin;
};

constexpr RulerSize RulerSizes[] = {{64, 0, 0},     {80, 4, 4},     {128, 5, 5},    {160, 6, 6},
                                    {192, 7, 7},    {256, 8, 8},    {320, 9, 9},    {384, 10, 10},
                                    {480, 11, 11},  {640, 12, 12},  {800, 13, 13},  {1024, 14, 16},
                                    {1600, 16, 18}, {2560, 24, 28}, {3072, 28, 32}, {3200, 32, 36},
                                    {3600, 36, 40}, {4000, 40, 44}, {4800, 48, 52}};
constexpr int LargestTick = 16;
constexpr int DefaultTickAndMargin = 20;

RulerSize RulerSizeFor(int width, int height)
{
    for (const RulerSize& row : RulerSizes)
    {
        if (row.size > height || row.size > width)
        {
            return row;
        }
    }
    return {0, DefaultTickAndMargin, DefaultTickAndMargin};
}

// The first lines of a text split at carriage returns.
Lettra FirstLines(const char* text, int count)
{
    const Lettra all(text != nullptr ? text : "");
    int cut = -1;
    for (int line = 0, from = 0; line < count; ++line, from = cut + 1)
    {
        cut = all.Find('\r', from);
        if (cut < 0)
        {
            return all;
        }
    }
    return all.Left(cut);
}

// A line of the given pen from one point to the other.
void StrokeLine(CDC* pDC, CPen& pen, int x1, int y1, int x2, int y2)
{
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(old);
}

} // namespace

void MedImage::Draw(CDC* pDC)
{
    PaintThroughMemDC(pDC);
}

void MedImage::PaintThroughMemDC(CDC* pDC)
{
    if (pDC == nullptr)
    {
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (!m_bDrawByMemory)
    {
        PaintBody(pDC, &client);
        return;
    }
    CMemDC memory(pDC);
    PaintBody(&memory, &client);
}

void MedImage::PaintBody(CDC* pDC, RECT* rect)
{
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(OPAQUE);
    if (m_bBriefMode || !m_bImagePresent)
    {
        pDC->FillSolidRect(rect, RGB(0, 0, 0));
    }
    if (m_bBriefMode)
    {
        DrawBriefLabels(pDC, rect);
    }
    else
    {
        if (m_bImagePresent)
        {
            DrawOverlayLayerBelow(pDC);
            DrawImage(pDC);
            DrawOverlayLayerAbove(pDC);
        }
        PointerDelegateArgs args(pDC);
        GetPaintEvent().Invoke(this, &args);
        if (AreLabelsVisible())
        {
            DrawLabels(pDC, rect);
        }
    }
    if (m_bCornerMark)
    {
        DrawCornerMark(pDC, rect);
    }
    pDC->RestoreDC(saved);
}

void MedImage::DrawClient(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    PaintBody(pDC, &client);
}

void MedImage::OnDraw(HDC hdc)
{
    CDC target;
    target.Attach(hdc);
    CRect client;
    GetClientRect(&client);
    HBITMAP bitmap =
        ::CreateBitmap(client.Width(), client.Height(), UINT(target.GetDeviceCaps(PLANES)),
                       UINT(target.GetDeviceCaps(BITSPIXEL)), nullptr);
    if (bitmap == nullptr)
    {
        viewer_log::_error("Enter CViewPort::OnDraw, failed to invoke CreateBitmap, LastError : %d",
                           int(::GetLastError()));
        target.Detach();
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(&target);
    const HGDIOBJ oldBitmap = ::SelectObject(memory.GetSafeHdc(), bitmap);
    CFont* oldFont = memory.SelectObject(GetLabelFont());
    PaintBody(&memory, &client);
    target.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(oldFont);
    ::SelectObject(memory.GetSafeHdc(), oldBitmap);
    ::DeleteObject(bitmap);
    target.Detach();
}

void MedImage::DrawCornerMark(CDC* pDC, RECT* rect)
{
    pDC->FillSolidRect(rect->right - CornerMarkSide, rect->bottom - CornerMarkSide, CornerMarkSide,
                       CornerMarkSide, CornerMarkColor);
}

void MedImage::DrawImageInRect(CDC*, RECT* rect)
{
    CDC* dc = GetClientDC();
    if (dc == nullptr || rect == nullptr)
    {
        return;
    }
    if (!m_bImagePresent)
    {
        dc->FillRect(rect, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))));
        return;
    }
    if (GetDIB().IsEmpty())
    {
        return;
    }
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    PaintShownDIB(dc);
    dc->RestoreDC(saved);
}

void MedImage::PaintShownDIB(CDC* pDC)
{
    if (IsPixelByPixel())
    {
        CViewPort::DrawImage(pDC);
        return;
    }
    const CPoint corner = m_bDIBOriginSet ? m_ptDIBOrigin : CPoint(ImageToScreen(0, 0));
    PaintDIBScaled(pDC, corner);
}

bool MedImage::LayOutRuler(const CRect& client, double zoom, RulerLayout* out) const
{
    double across = 1.0;
    double down = 1.0;
    if (GetShow() != nullptr)
    {
        GetShow()->GetPixelSpacing(across, down);
    }
    if (across <= 0.0 || down <= 0.0 || zoom <= 0.0)
    {
        return false;
    }
    // Screen pixels a millimetre, along the ruler, which stands upright.
    // Lengths are truncated past the scale's rounding error: 2.3 / 0.4
    // comes out a hair below 5.75.
    const double scale = zoom / down;
    const auto pixels = [scale](double millimetres)
    { return int(std::trunc(millimetres * scale + RoundingSlack)); };
    const int height = client.Height();
    int divisions = 0;
    for (const int centimetres : {10, 5, 2})
    {
        if (divisions == 0 && pixels(10.0 * centimetres) <= height)
        {
            divisions = centimetres;
        }
    }
    const RulerSize size = RulerSizeFor(client.Width(), height);
    const int tick = std::min(size.tick, LargestTick);
    if (divisions == 0 || tick < 1)
    {
        return false;
    }
    const int length = pixels(10.0 * divisions);
    out->divisions = divisions;
    out->tick = tick;
    out->scale = scale;
    out->x = client.Width() - size.margin - tick;
    // A ruler as long as the pane keeps its last tick inside.
    out->top = std::max(0, (height - 1 - length) / 2);
    out->bottom = std::min(out->top + length, height - 1);
    return true;
}

Lettra MedImage::RulerLayout::Caption() const
{
    Lettra caption;
    caption.Format("%dcm", divisions);
    return caption;
}

// The length beside the lower end of the rule.
CRect MedImage::RulerLayout::CaptionRect(CSize extent) const
{
    const CPoint corner(x - CaptionGap - extent.cx, bottom + 1 - extent.cy);
    return CRect(corner, extent);
}

void MedImage::DrawRuler(CDC* pDC, COLORREF line, COLORREF text)
{
    DrawRulerIn(*this, pDC, GetZoom(), line, text);
}

void MedImage::DrawPreviewRuler(MetaView& preview, double zoom, CDC* pDC, COLORREF line,
                                COLORREF text)
{
    DrawRulerIn(preview, pDC, zoom, line, text);
}

void MedImage::DrawRulerIn(CViewPort& view, CDC* pDC, double zoom, COLORREF line, COLORREF text)
{
    CRect client;
    view.GetClientRect(&client);
    RulerLayout ruler;
    if (!LayOutRuler(client, zoom, &ruler))
    {
        return;
    }
    CPen light(PS_SOLID, 1, line);
    CPen dark(PS_SOLID, 1, RulerShadowColor);
    // The dark copy one pixel right and down keeps the rule visible on a
    // bright image.
    for (int shade = 1; shade >= 0; --shade)
    {
        CPen& pen = shade != 0 ? dark : light;
        const int x = ruler.x + shade;
        StrokeLine(pDC, pen, x, ruler.top + shade, x, ruler.bottom + shade + 1);
        for (int division = 0; division <= ruler.divisions; ++division)
        {
            const int y =
                std::min(ruler.top + int(std::lround(division * 10.0 * ruler.scale)), ruler.bottom);
            StrokeLine(pDC, pen, x, y + shade, x + ruler.tick + 1, y + shade);
        }
    }
    const Lettra caption = ruler.Caption();
    CFont* oldFont = pDC->SelectObject(view.GetLabelFont());
    const CRect place = ruler.CaptionRect(pDC->GetTextExtent(caption.constBuffer()));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(text);
    pDC->TextOut(place.left, place.top, caption.constBuffer());
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

std::vector<CRect> MedImage::GetRulerParts(CDC* pDC)
{
    return GetRulerParts(*this, pDC, GetZoom());
}

std::vector<CRect> MedImage::GetRulerParts(MetaView& view, CDC* pDC, double zoom)
{
    CRect client;
    view.GetClientRect(&client);
    RulerLayout ruler;
    if (GetShow() == nullptr || !view.IsRulerShown() || !LayOutRuler(client, zoom, &ruler))
    {
        return {};
    }
    CFont* oldFont = pDC->SelectObject(view.GetLabelFont());
    const CSize extent = pDC->GetTextExtent(ruler.Caption().constBuffer());
    pDC->SelectObject(oldFont);
    // The rule with its ticks and their shadow.
    const CRect rule(ruler.x, ruler.top, ruler.x + ruler.tick + 3, ruler.bottom + 2);
    return {rule, ruler.CaptionRect(extent)};
}

void MedImage::DrawTextLines(CDC* pDC, const LOGFONTA* font, const POINT* point, const char* text)
{
    const COLORREF oldColor = pDC->SetTextColor(TextLinesColor);
    DrawMultiLineText(pDC, font, point, FirstLines(text, MaxShownLines));
    pDC->SetTextColor(oldColor);
}

void MedImage::DrawMultiLineTextBox(CDC* pDC, const LOGFONTA* font, const POINT* point,
                                    const char* text)
{
    CFont made;
    CFont* oldFont = nullptr;
    if (font != nullptr && made.CreateFontIndirect(font))
    {
        oldFont = pDC->SelectObject(&made);
    }
    const Lettra shown = FirstLines(text, MaxShownLines);
    CRect box(*point, GetMultiLineTextExtent(pDC, shown));
    pDC->FillRect(&box, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
    box.InflateRect(1, 1);
    DrawFrame(pDC, &box, RGB(0, 0, 0));
    const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
    DrawMultiLineText(pDC, nullptr, point, shown);
    pDC->SetTextColor(oldColor);
    if (oldFont != nullptr)
    {
        pDC->SelectObject(oldFont);
    }
}

} // namespace pelivo
