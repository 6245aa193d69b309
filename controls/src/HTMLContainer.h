// The HTML engine's window on this platform: it measures and draws text in
// GDI fonts, paints backgrounds, borders, list markers and images on a DC,
// asks the browser for style sheets and pictures (which may come later)
// and tells the browser of clicked links, the pointer's shape and the
// page's title.
// One container serves one document; the screen and the printer each lay a
// page out with their own.
#pragma once

#include "HTMLImage.h"
#include "WinGdi.h"

#include <litehtml/litehtml.h>

#include <functional>
#include <memory>
#include <string>

class CHTMLContainer : public litehtml::document_container
{
public:
    struct Callbacks
    {
        std::function<void(const std::string& url)> onAnchorClick;
        std::function<void(const std::string& cursor)> onCursor;
        std::function<void(const std::string& title)> onCaption;
        // The text of the style sheet at a whole address and the address
        // it came from; false when it cannot be had, or not yet.
        std::function<bool(const std::string& url, std::string& text, std::string& finalUrl)> sheet;
        // Asks for the picture at a whole address; the page draws it once
        // the shared cache holds it.
        std::function<void(const std::string& url)> picture;
    };

    CHTMLContainer(Callbacks callbacks, std::shared_ptr<HTMLImageCache> pImages, bool bPrint);
    ~CHTMLContainer();
    CHTMLContainer(const CHTMLContainer&) = delete;
    CHTMLContainer& operator=(const CHTMLContainer&) = delete;

    // The address relative references are taken against.
    void SetBaseURL(const std::string& url) { m_baseUrl = url; }
    const std::string& GetBaseURL() const { return m_baseUrl; }
    // The part of the page shown, in pixels.
    void SetViewport(int nWidth, int nHeight);
    // Draws the part of the document within clip (DC coordinates) on hdc,
    // the page's (0, 0) at the DC's (-xScroll, -yScroll).
    void Draw(litehtml::document& document, HDC hdc, int xScroll, int yScroll, const RECT& clip);

    // document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc,
              const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                  bool valid_x, bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element>
    create_element(const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
                   const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

    // The style sheet every page starts from.
    static litehtml::context& GetContext();

private:
    std::string Resolve(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const;
    const CHTMLImage* FindImage(const std::string& url) const;
    void FillBox(HDC hdc, int left, int top, int right, int bottom, litehtml::web_color color);
    // One side of a box's border; bAcross for the top and bottom ones.
    void DrawBorderSide(HDC hdc, const RECT& side, bool bAcross, const litehtml::border& border);

    Callbacks m_callbacks;
    std::shared_ptr<HTMLImageCache> m_pImages;
    bool m_bPrint;
    std::string m_baseUrl;
    int m_nViewWidth = 0;
    int m_nViewHeight = 0;
    HDC m_hdcMeasure = nullptr;
    HDC m_hdcDraw = nullptr;
    int m_nClips = 0;
};
