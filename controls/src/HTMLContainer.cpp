/*
 * Lets litehtml measure, draw and load through GDI and the hosting callbacks. Fonts are made with
 * CreateFontA and measured on a private memory DC, so layout can run without a window DC. Text,
 * boxes, borders, backgrounds and list markers go to whatever DC Draw is given. Pictures and
 * imported style sheets are never fetched here: load_image and import_css pass whole addresses to
 * the callbacks, and drawing reads pictures from the shared image cache, so a picture not yet in
 * is skipped or sized 0x0. Draw holds the DC in m_hdcDraw for the call so set_clip and del_clip
 * can push and pop saved DC states.
 */
#include "HTMLContainer.h"

#include "HTMLFetch.h"
#include "HTMLStyleSheet.h"
#include "WinSysMetrics.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace
{
// Used by pt_to_px and the reported resolution: 12pt gives 12 * 96 / 72 = 16 px.
constexpr int kScreenDpi = 96;
constexpr int kDefaultFontSize = 16;
constexpr const char* kDefaultFontName = "Times New Roman";

// Alpha is dropped here; FillBox checks it separately.
COLORREF ColorOf(const litehtml::web_color& color)
{
    return RGB(color.red, color.green, color.blue);
}

HDC AsDC(litehtml::uint_ptr hdc)
{
    return reinterpret_cast<HDC>(hdc);
}

HFONT AsFont(litehtml::uint_ptr hFont)
{
    return reinterpret_cast<HFONT>(hFont);
}

// Strips leading and trailing whitespace; an all-space string comes back empty.
std::string Trimmed(std::string text)
{
    const auto notSpace = [](unsigned char ch) { return !std::isspace(ch); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The first family of a CSS font list, the generic ones given the faces
// the platform maps to its installed fonts.
std::string FaceOf(const char* pszFaces)
{
    std::string list = pszFaces != nullptr ? pszFaces : "";
    // Only the text before the first comma counts, quotes removed: "'Segoe UI', Arial" gives Segoe
    // UI.
    std::string face = Trimmed(list.substr(0, list.find(',')));
    face.erase(std::remove(face.begin(), face.end(), '"'), face.end());
    face.erase(std::remove(face.begin(), face.end(), '\''), face.end());
    std::string lower = face;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // The keywords are compared lowercased, but any other face is returned in its own case.
    if (lower.empty() || lower == "serif")
        return kDefaultFontName;
    if (lower == "sans-serif" || lower == "system-ui")
        return "Arial";
    if (lower == "monospace")
        return "Courier New";
    return face;
}
// Moves the start of tiles of size step, laid from start to end, on to the
// first that reaches [seen0, seen1), and the end to where that span ends.
void SkipToSeen(int& start, int& end, int step, LONG seen0, LONG seen1)
{
    // Tiles before seen0 are skipped in whole steps, computed in 64 bits so the subtraction cannot
    // overflow int. With start -50, step 20 and seen0 100, start becomes -50 + 150 / 20 * 20 = 90,
    // and that tile, 90 to 110, reaches 100.
    if (seen0 - std::int64_t(step) > start)
        start += static_cast<int>((seen0 - std::int64_t(start)) / step * step);
    // Loops run while x < end, so tiles starting at or past seen1 are not drawn.
    end = std::min<int>(end, seen1);
}
} // namespace

// m_hdcMeasure is a screen-compatible memory DC used only for measuring, deleted in the
// destructor.
CHTMLContainer::CHTMLContainer(Callbacks callbacks, std::shared_ptr<HTMLImageCache> pImages,
                               bool bPrint)
    : m_callbacks(std::move(callbacks)), m_pImages(std::move(pImages)), m_bPrint(bPrint),
      m_hdcMeasure(CreateCompatibleDC(nullptr))
{
}

CHTMLContainer::~CHTMLContainer()
{
    DeleteDC(m_hdcMeasure);
}

litehtml::context& CHTMLContainer::GetContext()
{
    // Built once on first call with the master style sheet and never deleted; every container
    // shares it. A function-local static is initialised only once, even across threads.
    static litehtml::context* pContext = []
    {
        auto* pNew = new litehtml::context;
        pNew->load_master_stylesheet(kHTMLDefaultStyleSheet);
        return pNew;
    }();
    return *pContext;
}

// These are what get_client_rect and get_media_features report.
void CHTMLContainer::SetViewport(int nWidth, int nHeight)
{
    m_nViewWidth = nWidth;
    m_nViewHeight = nHeight;
}

void CHTMLContainer::Draw(litehtml::document& document, HDC hdc, int xScroll, int yScroll,
                          const RECT& clip)
{
    // Set only for the call, so set_clip does nothing outside drawing.
    m_hdcDraw = hdc;
    // Restoring to this state also drops clip states pushed by set_clip and never popped, which is
    // why m_nClips resets afterwards.
    const int nSaved = SaveDC(hdc);
    SetBkMode(hdc, TRANSPARENT);
    const litehtml::position clipPos(clip.left, clip.top, clip.right - clip.left,
                                     clip.bottom - clip.top);
    // The document is shifted by the negative scroll, while the clip stays in window coordinates.
    document.draw(reinterpret_cast<litehtml::uint_ptr>(hdc), -xScroll, -yScroll, &clipPos);
    RestoreDC(hdc, nSaved);
    m_nClips = 0;
    m_hdcDraw = nullptr;
}

litehtml::uint_ptr CHTMLContainer::create_font(const litehtml::tchar_t* faceName, int size,
                                               int weight, litehtml::font_style italic,
                                               unsigned int decoration, litehtml::font_metrics* fm)
{
    const std::string face = FaceOf(faceName);
    // A negative height asks GDI for a character height of size pixels, not a cell height.
    const HFONT hFont = CreateFontA(-size, 0, 0, 0, weight, italic == litehtml::fontStyleItalic,
                                    (decoration & litehtml::font_decoration_underline) != 0,
                                    (decoration & litehtml::font_decoration_linethrough) != 0,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
    if (hFont != nullptr && fm != nullptr)
    {
        const HGDIOBJ hOld = SelectObject(m_hdcMeasure, hFont);
        TEXTMETRICA metrics{};
        GetTextMetricsA(m_hdcMeasure, &metrics);
        SelectObject(m_hdcMeasure, hOld);
        fm->ascent = metrics.tmAscent;
        fm->descent = metrics.tmDescent;
        fm->height = metrics.tmHeight;
        // Approximated as half the ascent: ascent 13 gives 6.
        fm->x_height = metrics.tmAscent / 2;
        fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(hFont);
}

void CHTMLContainer::delete_font(litehtml::uint_ptr hFont)
{
    DeleteObject(AsFont(hFont));
}

// Widths always come from the memory DC, even when the container is drawing to a printer.
int CHTMLContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    const HGDIOBJ hOld = SelectObject(m_hdcMeasure, AsFont(hFont));
    SIZE size{};
    GetTextExtentPoint32A(m_hdcMeasure, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(m_hdcMeasure, hOld);
    return size.cx;
}

void CHTMLContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                               litehtml::uint_ptr hFont, litehtml::web_color color,
                               const litehtml::position& pos)
{
    const HGDIOBJ hOld = SelectObject(AsDC(hdc), AsFont(hFont));
    SetTextColor(AsDC(hdc), ColorOf(color));
    TextOutA(AsDC(hdc), pos.x, pos.y, text, static_cast<int>(std::strlen(text)));
    SelectObject(AsDC(hdc), hOld);
}

int CHTMLContainer::pt_to_px(int pt) const
{
    return pt * kScreenDpi / 72;
}

int CHTMLContainer::get_default_font_size() const
{
    return kDefaultFontSize;
}

const litehtml::tchar_t* CHTMLContainer::get_default_font_name() const
{
    return kDefaultFontName;
}

void CHTMLContainer::FillBox(HDC hdc, int left, int top, int right, int bottom,
                             litehtml::web_color color)
{
    // Nothing is drawn for a fully transparent colour or an empty or inverted box; any other alpha
    // draws opaque.
    if (color.alpha == 0 || right <= left || bottom <= top)
        return;
    const RECT box{left, top, right, bottom};
    const HBRUSH hBrush = CreateSolidBrush(ColorOf(color));
    FillRect(hdc, &box, hBrush);
    DeleteObject(hBrush);
}

void CHTMLContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    const litehtml::position& pos = marker.pos;
    // A cached picture is drawn at its own size; one not in falls back to the shape.
    if (!marker.image.empty())
    {
        if (const CHTMLImage* pImage = FindImage(Resolve(marker.image.c_str(), marker.baseurl)))
        {
            pImage->Draw(AsDC(hdc), pos.x, pos.y, pImage->GetWidth(), pImage->GetHeight());
            return;
        }
    }
    const HBRUSH hBrush = CreateSolidBrush(ColorOf(marker.color));
    const HPEN hPen = CreatePen(PS_SOLID, 1, ColorOf(marker.color));
    // A circle gets the null brush so Ellipse draws only the outline; other shapes are filled.
    const HGDIOBJ hOldBrush =
        SelectObject(AsDC(hdc), marker.marker_type == litehtml::list_style_type_circle
                                    ? GetStockObject(NULL_BRUSH)
                                    : hBrush);
    const HGDIOBJ hOldPen = SelectObject(AsDC(hdc), hPen);
    switch (marker.marker_type)
    {
    // none draws nothing, square fills the box, and every other type draws an ellipse.
    case litehtml::list_style_type_none:
        break;
    case litehtml::list_style_type_square:
        FillBox(AsDC(hdc), pos.x, pos.y, pos.right(), pos.bottom(), marker.color);
        break;
    default:
        Ellipse(AsDC(hdc), pos.x, pos.y, pos.right(), pos.bottom());
        break;
    }
    SelectObject(AsDC(hdc), hOldBrush);
    SelectObject(AsDC(hdc), hOldPen);
    DeleteObject(hPen);
    DeleteObject(hBrush);
}

std::string CHTMLContainer::Resolve(const litehtml::tchar_t* src,
                                    const litehtml::tchar_t* baseurl) const
{
    // A null or empty base falls back to m_baseUrl, which set_base_url keeps.
    const std::string base = baseurl != nullptr && *baseurl != '\0' ? baseurl : m_baseUrl;
    return ResolveURL(base, src != nullptr ? src : "");
}

const CHTMLImage* CHTMLContainer::FindImage(const std::string& url) const
{
    // Keys are whole addresses, as Resolve makes them.
    const auto it = m_pImages->find(url);
    return it != m_pImages->end() ? it->second.get() : nullptr;
}

void CHTMLContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                bool)
{
    const std::string url = Resolve(src, baseurl);
    // Only addresses not in the cache go to the callback, and they go again on every call until
    // the picture is in.
    if (!url.empty() && m_pImages->count(url) == 0 && m_callbacks.picture)
        m_callbacks.picture(url);
}

void CHTMLContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                    litehtml::size& sz)
{
    const CHTMLImage* pImage = FindImage(Resolve(src, baseurl));
    // A picture not yet in measures 0x0, so layout changes once it arrives.
    sz.width = pImage != nullptr ? pImage->GetWidth() : 0;
    sz.height = pImage != nullptr ? pImage->GetHeight() : 0;
}

void CHTMLContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    const litehtml::position& box = bg.clip_box;
    // The colour fills the clip box first; the picture is drawn over it, clipped to the same box.
    FillBox(AsDC(hdc), box.x, box.y, box.right(), box.bottom(), bg.color);
    const CHTMLImage* pImage =
        bg.image.empty() ? nullptr : FindImage(Resolve(bg.image.c_str(), bg.baseurl.c_str()));
    if (pImage == nullptr || bg.image_size.width <= 0 || bg.image_size.height <= 0)
        return;
    const int nSaved = SaveDC(AsDC(hdc));
    IntersectClipRect(AsDC(hdc), box.x, box.y, box.right(), box.bottom());
    const int cx = bg.image_size.width;
    const int cy = bg.image_size.height;
    const bool bRepeatX = bg.repeat == litehtml::background_repeat_repeat ||
                          bg.repeat == litehtml::background_repeat_repeat_x;
    const bool bRepeatY = bg.repeat == litehtml::background_repeat_repeat ||
                          bg.repeat == litehtml::background_repeat_repeat_y;
    // Tiles start at the picture's position, stepped back to cover the box.
    int xStart = bg.position_x;
    int yStart = bg.position_y;
    // Steps back past the box edge: position 35, box.x 0, width 20 gives 35 - (35 / 20 + 1) * 20 =
    // -5, and the tile -5 to 15 covers 0.
    if (bRepeatX)
        xStart -= ((xStart - box.x) / cx + 1) * cx;
    if (bRepeatY)
        yStart -= ((yStart - box.y) / cy + 1) * cy;
    // A direction that does not repeat gets an end one past its start, so its loop runs once.
    int xEnd = bRepeatX ? box.right() : xStart + 1;
    int yEnd = bRepeatY ? box.bottom() : yStart + 1;
    // Only the tiles that meet the clip: a box may be far taller than what
    // is shown of it.
    RECT seen{};
    GetClipBox(AsDC(hdc), &seen);
    if (bRepeatX)
        SkipToSeen(xStart, xEnd, cx, seen.left, seen.right);
    if (bRepeatY)
        SkipToSeen(yStart, yEnd, cy, seen.top, seen.bottom);
    for (int y = yStart; y < yEnd; y += cy)
        for (int x = xStart; x < xEnd; x += cx)
            pImage->Draw(AsDC(hdc), x, y, cx, cy);
    RestoreDC(AsDC(hdc), nSaved);
}

void CHTMLContainer::DrawBorderSide(HDC hdc, const RECT& side, bool bAcross,
                                    const litehtml::border& border)
{
    // Zero width, none, hidden or an empty side draws nothing.
    if (border.width <= 0 || border.style == litehtml::border_style_none ||
        border.style == litehtml::border_style_hidden || IsRectEmpty(&side))
        return;
    const bool bPatterned = border.style == litehtml::border_style_dotted ||
                            border.style == litehtml::border_style_dashed;
    // Every style other than dotted and dashed is drawn as a solid fill.
    if (!bPatterned)
    {
        FillBox(hdc, side.left, side.top, side.right, side.bottom, border.color);
        return;
    }
    // Square dots as long as the border is thick, or dashes three times
    // that; a run at each end closes the corners and the gaps between, near
    // a run long, share what is left.
    const int nRun =
        border.style == litehtml::border_style_dotted ? border.width : 3 * border.width;
    const int nStart = bAcross ? side.left : side.top;
    const int nLength = (bAcross ? side.right : side.bottom) - nStart;
    // Length 100 with 2-pixel dots gives (100 + 4) / 4 = 26 runs, each about 3.9 apart, so gaps
    // are about 1.9. Fewer than two runs, as with length 3, draws solid instead.
    const int nRuns = (nLength + 2 * nRun) / (2 * nRun);
    if (nRuns < 2)
    {
        FillBox(hdc, side.left, side.top, side.right, side.bottom, border.color);
        return;
    }
    // Only the runs that meet the clip, give or take one.
    RECT seen{};
    GetClipBox(hdc, &seen);
    const std::int64_t nSeen0 = bAcross ? seen.left : seen.top;
    const std::int64_t nSeen1 = bAcross ? seen.right : seen.bottom;
    // Inverts the run position formula to find the first and last runs that meet the clip, widened
    // by one for rounding. Products go in 64 bits. Two runs or more mean nLength >= 2 * nRun, so
    // nLength - nRun is never zero.
    const std::int64_t nFirst =
        std::max<std::int64_t>(0, (nSeen0 - nRun - nStart) * (nRuns - 1) / (nLength - nRun) - 1);
    const std::int64_t nLast =
        std::min<std::int64_t>(nRuns - 1, (nSeen1 - nStart) * (nRuns - 1) / (nLength - nRun) + 1);
    for (std::int64_t i = nFirst; i <= nLast; ++i)
    {
        // Run 0 starts at nStart and the last ends exactly at the side's end.
        const int at = nStart + static_cast<int>(i * (nLength - nRun) / (nRuns - 1));
        if (bAcross)
            FillBox(hdc, at, side.top, at + nRun, side.bottom, border.color);
        else
            FillBox(hdc, side.left, at, side.right, at + nRun, border.color);
    }
}

void CHTMLContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                  const litehtml::position& draw_pos, bool)
{
    const litehtml::position& p = draw_pos;
    const HDC hDC = AsDC(hdc);
    // Top and bottom span the full width and the sides the full height, so corners are drawn by
    // both.
    DrawBorderSide(hDC, RECT{p.x, p.y, p.right(), p.y + borders.top.width}, true, borders.top);
    DrawBorderSide(hDC, RECT{p.x, p.bottom() - borders.bottom.width, p.right(), p.bottom()}, true,
                   borders.bottom);
    DrawBorderSide(hDC, RECT{p.x, p.y, p.x + borders.left.width, p.bottom()}, false, borders.left);
    DrawBorderSide(hDC, RECT{p.right() - borders.right.width, p.y, p.right(), p.bottom()}, false,
                   borders.right);
}

void CHTMLContainer::set_caption(const litehtml::tchar_t* caption)
{
    if (m_callbacks.onCaption)
        m_callbacks.onCaption(caption != nullptr ? caption : "");
}

void CHTMLContainer::set_base_url(const litehtml::tchar_t* base_url)
{
    // Resolved against the current base, so a relative base works; an empty one is ignored.
    if (base_url != nullptr && *base_url != '\0')
        m_baseUrl = ResolveURL(m_baseUrl, base_url);
}

void CHTMLContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&)
{
}

void CHTMLContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&)
{
    // Resolved against m_baseUrl, not the element's own base; a null address is dropped.
    if (m_callbacks.onAnchorClick && url != nullptr)
        m_callbacks.onAnchorClick(ResolveURL(m_baseUrl, url));
}

void CHTMLContainer::set_cursor(const litehtml::tchar_t* cursor)
{
    if (m_callbacks.onCursor)
        m_callbacks.onCursor(cursor != nullptr ? cursor : "");
}

void CHTMLContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    // Capitalize raises the first byte and each byte after whitespace, leaving the rest: "hello
    // world" gives "Hello World".
    bool bWordStart = true;
    for (char& ch : text)
    {
        const auto by = static_cast<unsigned char>(ch);
        if (tt == litehtml::text_transform_uppercase ||
            (tt == litehtml::text_transform_capitalize && bWordStart))
            ch = static_cast<char>(std::toupper(by));
        else if (tt == litehtml::text_transform_lowercase)
            ch = static_cast<char>(std::tolower(by));
        bWordStart = std::isspace(by) != 0;
    }
}

void CHTMLContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                                litehtml::tstring& baseurl)
{
    // On any failure the text is cleared, so the import adds nothing. On success baseurl becomes
    // the address the callback reports, which relative addresses inside the sheet resolve against.
    const std::string whole = Resolve(url.c_str(), baseurl.c_str());
    std::string finalUrl;
    if (whole.empty() || !m_callbacks.sheet || !m_callbacks.sheet(whole, text, finalUrl))
    {
        text.clear();
        return;
    }
    baseurl = finalUrl;
}

void CHTMLContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&,
                              bool valid_x, bool valid_y)
{
    // Outside Draw there is no DC, so the clip is ignored; radiuses are never applied.
    if (m_hdcDraw == nullptr)
        return;
    SaveDC(m_hdcDraw);
    ++m_nClips;
    // An axis that is not valid is opened far each way, so only the other axis limits the clip.
    constexpr int kFar = 1 << 24;
    IntersectClipRect(m_hdcDraw, valid_x ? pos.x : -kFar, valid_y ? pos.y : -kFar,
                      valid_x ? pos.right() : kFar, valid_y ? pos.bottom() : kFar);
}

void CHTMLContainer::del_clip()
{
    // A pop with nothing pushed is ignored.
    if (m_hdcDraw == nullptr || m_nClips == 0)
        return;
    --m_nClips;
    // -1 restores the most recently saved state, the one set_clip pushed.
    RestoreDC(m_hdcDraw, -1);
}

void CHTMLContainer::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, m_nViewWidth, m_nViewHeight);
}

std::shared_ptr<litehtml::element>
CHTMLContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                               const std::shared_ptr<litehtml::document>&)
{
    // Returning null leaves litehtml to make its own elements for every tag.
    return nullptr;
}

void CHTMLContainer::get_media_features(litehtml::media_features& media) const
{
    // Print or screen as fixed at construction; the device size is the viewport when printing and
    // the screen otherwise.
    media.type = m_bPrint ? litehtml::media_type_print : litehtml::media_type_screen;
    media.width = m_nViewWidth;
    media.height = m_nViewHeight;
    media.device_width = m_bPrint ? m_nViewWidth : GetSystemMetrics(SM_CXSCREEN);
    media.device_height = m_bPrint ? m_nViewHeight : GetSystemMetrics(SM_CYSCREEN);
    // Reported as 8 bits per colour component.
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = kScreenDpi;
}

void CHTMLContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture.clear();
}
