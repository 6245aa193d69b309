// The single-view pane's zoom and window/level: the wheel's steps, the
// zoom menu of the ratio label, and the drags through the preview views
// laid over the pane, which end cleanly on release, Esc and the loss of
// the capture.
#include "MedImageTestSupport.h"

#include "DicomLookupTable.h"
#include "ImageShow.h"
#include "MetaImage.h"
#include "MouseTaskSet.h"
#include "PreviewViews.h"
#include "SingleViewShow.h"
#include "WinMenu.h"

#include <gtest/gtest.h>

#include <functional>

TEST(MedImageWheel, TheStepTable)
{
    struct Case
    {
        double zoom;
        int delta;
        double fit;
        double next;
    };
    const Case cases[] = {
        {1.0, -1, 0.5, 1.1},     // x1.1 at 1:1 and below
        {1.0, 1, 0.5, 0.909},    // back by 1/1.1, no preset strictly between
        {0.95, -1, 0.5, 1.0},    // 1.045 passes 1:1
        {1.1, 1, 0.5, 1.047},    // back by 1/1.05 above 1:1, cut to three decimals
        {1.96, -1, 0.5, 2.0},    // 2.058 passes 2
        {1.9, -1, 0.5, 1.994},   // 1.995 in doubles, cut: short of 2
        {0.22, 1, 0.05, 0.2},    // 0.199 passes 0.2
        {0.1, 1, 0.05, 0.09},    // the lower bound is the smaller of 0.1 and the fit
        {0.1, 1, 0.5, 0.1},      // else 0.1
        {9.9, -1, 0.5, 10.0},    // the upper bound is 10
        {9.9, -1, 12.0, 10.395}, // or the larger fit
        {5.5, 120, 0.5, 5.238},  // only the sign of the delta counts
        {8.1, 1, 0.5, 8.0},      // 7.714 passes 8
        {2.5, 0, 0.5, 2.5},      // no step
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.zoom);
        SCOPED_TRACE(c.delta);
        EXPECT_NEAR(MedImage::NextWheelZoom(c.zoom, c.delta, c.fit), c.next, 1e-9);
    }
}

namespace
{

// What the pane fires, in order.
class EventOrder
{
public:
    std::vector<std::string> names;
    double zoom = 0.0;
    void OnPan(const void*, DelegateArgs*) { names.push_back("pan"); }
    void OnZoom(const void*, DelegateArgs* args)
    {
        names.push_back("zoom");
        if (const auto* zoomed = dynamic_cast<ZoomArgs*>(args))
        {
            zoom = zoomed->m_dZoom;
        }
    }
    void Listen(MedImage* pane)
    {
        pane->GetPanEvent().Add(MakeHandler(this, &EventOrder::OnPan, "EventOrder::OnPan"));
        pane->GetZoomEvent().Add(MakeHandler(this, &EventOrder::OnZoom, "EventOrder::OnZoom"));
    }
};

// The items of a popup menu: "id text", disabled ones marked "(off)".
std::string DescribeMenu(HMENU menu)
{
    std::string text;
    for (int at = 0; at < ::GetMenuItemCount(menu); ++at)
    {
        char item[64] = {};
        ::GetMenuStringA(menu, UINT(at), item, sizeof item, MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, UINT(at), MF_BYPOSITION);
        text += (at > 0 ? "|" : "") + std::to_string(::GetMenuItemID(menu, at)) + " " + item +
                ((state & (MF_GRAYED | MF_DISABLED)) != 0 ? "(off)" : "");
    }
    return text;
}

class MedImageZoomTest : public PelivoPaneTest
{
protected:
    // The ratio label's centre, where its right click opens the menu.
    POINT RatioLabel()
    {
        Paint(m_pPane);
        ViewLabel* ratio = m_pPane->GetSpecialLabel(CViewPort::enRatioLabel);
        CRect place;
        if (ratio != nullptr)
        {
            ratio->GetRect(&place);
        }
        return place.CenterPoint();
    }
    // The zoom menu opened on the ratio label, described, and the keys
    // pressed in it.
    std::string OpenZoomMenu(const std::vector<UINT>& keys)
    {
        const POINT at = RatioLabel();
        std::string shown;
        m_harness.Script().Do([&] { shown = DescribeMenu(AfxGetTrackingMenu()); });
        for (UINT key : keys)
        {
            m_harness.Script().KeyPress(key);
        }
        m_harness.Script().MouseUp(enMouseButton::Right, At(at.x, at.y));
        Press(enMouseButton::Right, at.x, at.y);
        m_harness.PumpPending();
        return shown;
    }
    // A left drag with the tool through the points; the step given runs
    // at the last point, before the release.
    void ToolDrag(
        int tool, std::vector<POINT> points, const std::function<void()>& atLast = [] {})
    {
        m_pPane->SetLeftButtonTool(tool);
        for (std::size_t at = 1; at < points.size(); ++at)
        {
            m_harness.Script().MouseMove(At(points[at].x, points[at].y));
        }
        m_harness.Script().Do(atLast).MouseUp(enMouseButton::Left,
                                              At(points.back().x, points.back().y));
        Press(enMouseButton::Left, points.front().x, points.front().y);
        m_harness.PumpPending();
    }
    // The preview's corner lists hold the pane's texts, with the size,
    // ratio and window/level labels last in its upper left list, and its
    // side lists nothing.
    void ExpectThePanesLabels(CViewPort& preview)
    {
        for (int position :
             {ViewLabel::enTopRight, ViewLabel::enBottomLeft, ViewLabel::enBottomRight})
        {
            EXPECT_EQ(LabelTexts(preview, position), LabelTexts(*m_pPane, position)) << position;
        }
        const std::vector<std::string> upperLeft = LabelTexts(preview, ViewLabel::enTopLeft);
        ASSERT_EQ(upperLeft.size(), LabelTexts(*m_pPane, ViewLabel::enTopLeft).size());
        const int slots[] = {CViewPort::enSizeLabel, CViewPort::enRatioLabel,
                             CViewPort::enWindowLevelLabel};
        for (int i = 0; i < 3; ++i)
        {
            ViewLabel* label = preview.GetSpecialLabel(slots[i]);
            ASSERT_NE(label, nullptr) << i;
            EXPECT_EQ(label,
                      preview.GetLabels(ViewLabel::enTopLeft).GetAt(int(upperLeft.size()) - 3 + i));
        }
        for (int side :
             {ViewLabel::enLeft, ViewLabel::enRight, ViewLabel::enTop, ViewLabel::enBottom})
        {
            EXPECT_TRUE(LabelTexts(preview, side).empty()) << side;
        }
    }
    // The mean grey difference of two pictures of the pane over its middle.
    static double MiddleDifference(const WindowPicture& one, const WindowPicture& other)
    {
        double difference = 0.0;
        for (int y = 80; y < 220; ++y)
        {
            for (int x = 80; x < 220; ++x)
            {
                difference += std::abs(GreyOf(one.GetPixel(x, y)) - GreyOf(other.GetPixel(x, y)));
            }
        }
        return difference / (140.0 * 140.0);
    }
    // Where the last paint placed the labels of a list.
    static std::vector<CRect> LabelRects(CViewPort& view, int position)
    {
        std::vector<CRect> rects;
        for (auto* node = view.GetLabels(position).GetHead(); node != nullptr; node = node->next)
        {
            rects.emplace_back();
            node->item->GetRect(&rects.back());
        }
        return rects;
    }
    // The rows the ruler's ticks end at, white, in the column they end in
    // (the rule's parts: GetRulerParts).
    static std::vector<int> TickRows(const WindowPicture& picture, const CRect& rule)
    {
        std::vector<int> rows;
        const int x = rule.right - 3;
        for (int y = rule.top; y < rule.bottom; ++y)
        {
            if ((picture.GetPixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
            {
                rows.push_back(y);
            }
        }
        return rows;
    }
    // The corner lists' texts and where the last paint placed them.
    struct CornerLabels
    {
        std::vector<std::vector<std::string>> texts;
        std::vector<std::vector<CRect>> rects;
    };
    static CornerLabels CornerLabelsOf(CViewPort& view)
    {
        CornerLabels labels;
        for (int position : {ViewLabel::enTopLeft, ViewLabel::enTopRight, ViewLabel::enBottomLeft,
                             ViewLabel::enBottomRight})
        {
            labels.texts.push_back(LabelTexts(view, position));
            labels.rects.push_back(LabelRects(view, position));
        }
        return labels;
    }
    // The preview of the drag in progress, of the kind given, painted: its
    // corner labels, the picture of the pane with it dumped under the name.
    template <class View> CornerLabels PaintedPreview(const std::string& name, WindowPicture* shot)
    {
        auto* preview = dynamic_cast<View*>(Preview());
        EXPECT_NE(preview, nullptr);
        if (preview == nullptr)
        {
            return {};
        }
        preview->UpdateWindow();
        DumpPicture(m_pPane->m_hWnd, name);
        UserGetWindowPicture(m_pPane->m_hWnd, true, *shot);
        return CornerLabelsOf(*preview);
    }
    // The pane shows the corpus image as the single-view view shows it.
    pelivo::SingleViewShow* ShowAsTheViewDoes()
    {
        Corvane holder;
        holder.LoadDicomFile(CorpusFile(ImageFile).c_str());
        auto* show = new pelivo::SingleViewShow;
        show->AttachCorvane(holder, 0);
        EXPECT_TRUE(m_pPane->AttachShow(show));
        m_Show.reset(show);
        return show;
    }
    CWnd* Preview() const { return m_pPane->GetWindow(GW_CHILD); }
    std::string PreviewName() const
    {
        char name[64] = {};
        if (Preview() != nullptr)
        {
            ::GetWindowTextA(Preview()->m_hWnd, name, sizeof name);
        }
        return name;
    }
};

} // namespace

// The wheel at a point keeps the image point under it.
TEST_F(MedImageZoomTest, TheWheelZoomsAboutThePointer)
{
    m_pPane->SetZoom(1.0);
    const POINT pointer = {90, 200};
    const POINT under = m_pPane->ScreenToImage(pointer.x, pointer.y);
    const POINT screen = At(pointer.x, pointer.y);
    for (double zoom : {1.1, 1.155, 1.212})
    {
        m_pPane->OnWheelZoom(0, screen.x, screen.y, -120);
        EXPECT_DOUBLE_EQ(m_pPane->GetZoom(), zoom);
        const POINT now = m_pPane->ImageToScreen(under.x, under.y);
        EXPECT_NEAR(now.x, pointer.x, 2);
        EXPECT_NEAR(now.y, pointer.y, 2);
    }
    m_pPane->WheelZoomStep(1);
    EXPECT_DOUBLE_EQ(m_pPane->GetZoom(), 1.154);
}

// The ratio label opens the zoom menu; an item sets its zoom and fires the
// pan, then the zoom; the entries go with the command. Esc picks nothing,
// and a command of no entry only takes the entries away.
TEST_F(MedImageZoomTest, TheZoomMenuOfTheRatioLabel)
{
    EventOrder events;
    events.Listen(m_pPane);
    const std::string shown = OpenZoomMenu({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(shown, "10000 10%|10001 25%|10002 50%|10003 75%|10004 100%|10005 125%|10006 "
                     "150%|10007 175%|10008 200%");
    EXPECT_DOUBLE_EQ(m_pPane->GetZoom(), 0.5);
    EXPECT_EQ(events.names, (std::vector<std::string>{"pan", "zoom"}));
    EXPECT_DOUBLE_EQ(events.zoom, 0.5);
    EXPECT_EQ(m_pPane->GetZoomMenuEntries().GetCount(), 0);
    Picture("PelivoPaneZoomMenuHalf");

    OpenZoomMenu({VK_ESCAPE});
    EXPECT_DOUBLE_EQ(m_pPane->GetZoom(), 0.5);
    ASSERT_EQ(m_pPane->GetZoomMenuEntries().GetCount(), MedImage::ZoomMenuItems);
    OpenZoomMenu({VK_ESCAPE});
    EXPECT_EQ(m_pPane->GetZoomMenuEntries().GetCount(), MedImage::ZoomMenuItems)
        << "an opening replaces the entries of the one before";
    m_pPane->SendMessage(WM_COMMAND, 10050, 0);
    EXPECT_EQ(m_pPane->GetZoomMenuEntries().GetCount(), 0);
    EXPECT_DOUBLE_EQ(m_pPane->GetZoom(), 0.5);
    EXPECT_EQ(events.names.size(), 2u);

    OpenZoomMenu({VK_UP, VK_RETURN});
    EXPECT_DOUBLE_EQ(m_pPane->GetZoom(), 2.0) << "from the top, up is the last item";
    EXPECT_TRUE(m_pParent->commands.empty());
}

// Only the ratio label has a menu.
TEST_F(MedImageZoomTest, OtherLabelsOpenNoMenu)
{
    ViewLabel* window = m_pPane->GetSpecialLabel(CViewPort::enWindowLevelLabel);
    ASSERT_NE(window, nullptr);
    Paint(m_pPane);
    CRect place;
    window->GetRect(&place);
    m_pPane->OnLabelRightClick(place.CenterPoint().x, place.CenterPoint().y, window);
    EXPECT_EQ(m_pPane->GetZoomMenuEntries().GetCount(), 0);
}

// The zoom tool's drag runs in a ZoomView over the pane: the picture it
// shows while dragging is the one the pane takes; the pane's zoom, its
// events and the image's field of view follow the release.
TEST_F(MedImageZoomTest, TheZoomDragRunsInItsPreview)
{
    m_pPane->ZoomPixelByPixel();
    Paint(m_pPane);
    EventOrder events;
    events.Listen(m_pPane);
    LogCapture log(GetPelivoLog());
    std::string name;
    WindowPicture during;
    ToolDrag(MouseTaskSet::enZoomTool, {{150, 150}, {150, 140}, {150, 50}},
             [&]
             {
                 name = PreviewName();
                 Preview()->UpdateWindow();
                 DumpPicture(m_pPane->m_hWnd, "PelivoZoomViewDrag");
                 UserGetWindowPicture(m_pPane->m_hWnd, true, during);
             });
    EXPECT_EQ(name, "ZoomView");
    EXPECT_EQ(Preview(), nullptr) << "the preview is gone";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NEAR(m_pPane->GetZoom(), 2.0, 1e-6);
    EXPECT_NEAR(m_Show->GetZoom(), 2.0, 1e-6);
    EXPECT_EQ(events.names, (std::vector<std::string>{"pan", "zoom"}));
    EXPECT_TRUE(log.Contains("Leave MedImage::ZoomPanByView, <"));
    EXPECT_TRUE(log.Contains("Leave MedImage::ZoomPanByView, FOV : <"));
    const WindowPicture after = Picture("PelivoZoomViewReleased");
    ASSERT_EQ(during.nWidth, after.nWidth);
    EXPECT_LT(MiddleDifference(during, after), 4.0);
}

// The pan tool's drag runs in the same preview with the pan task; a drag
// that comes back to its start still hands its (unchanged) result back.
TEST_F(MedImageZoomTest, ThePanDragRunsInThePreviewToo)
{
    const CPoint pan = m_pPane->GetPan();
    std::string name;
    ToolDrag(MouseTaskSet::enPanTool, {{100, 100}, {110, 100}, {140, 120}},
             [&] { name = PreviewName(); });
    EXPECT_EQ(name, "ZoomView");
    EXPECT_EQ(m_pPane->GetPan(), pan + CPoint(40, 20));
    EXPECT_EQ(m_Show->GetPan().x, pan.x + 40);

    EventOrder events;
    events.Listen(m_pPane);
    const double zoom = m_pPane->GetZoom();
    ToolDrag(MouseTaskSet::enZoomTool, {{150, 150}, {150, 120}, {150, 150}});
    EXPECT_DOUBLE_EQ(m_pPane->GetZoom(), zoom);
    EXPECT_EQ(events.names, (std::vector<std::string>{"pan", "zoom"}));
    EXPECT_DOUBLE_EQ(events.zoom, zoom);
}

// Esc, or another window taking the capture, ends the preview's drag: the
// preview goes, the pane keeps the zoom reached, and no loop is left.
TEST_F(MedImageZoomTest, EscAndTheLossOfTheCaptureEndThePreview)
{
    m_pPane->ZoomPixelByPixel();
    ToolDrag(MouseTaskSet::enZoomTool, {{150, 150}, {150, 140}, {150, 50}},
             [&] { m_harness.Script().KeyPress(VK_ESCAPE); });
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NEAR(m_pPane->GetZoom(), 2.0, 1e-6);

    m_pPane->ZoomPixelByPixel();
    ToolDrag(MouseTaskSet::enZoomTool, {{150, 150}, {150, 140}, {150, 100}},
             [&] { m_pParent->SetCapture(); });
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_NE(GetCapture(), m_pPane->m_hWnd) << "no loop of the pane holds it";
    ReleaseCapture();
    EXPECT_NEAR(m_pPane->GetZoom(), std::exp2(0.5), 1e-6);
}

// The right button's window/level drag runs in a WindowLevelView: across
// changes the width, down the level, each by the image's step (2 for CT)
// per pixel; the companion window hides meanwhile; one event at the end.
TEST_F(MedImageZoomTest, TheWindowLevelDragRunsInItsPreview)
{
    ASSERT_EQ(m_pPane->GetWindowLevelStep(), 2);
    CWnd companion;
    ASSERT_TRUE(companion.Create(nullptr, "Companion", WS_CHILD | WS_VISIBLE,
                                 CRect(330, 20, 390, 80), m_pParent, 3));
    m_pPane->SetWindowLevelCompanion(&companion);
    const int width = WindowWidth();
    const int center = WindowCenter();
    EventCount leveled;
    leveled.Listen(m_pPane->GetWindowLevelEvent());
    LogCapture log(GetPelivoLog());
    std::string name;
    bool companionShown = true;
    m_harness.Script()
        .MouseMove(At(110, 100))
        .MouseMove(At(130, 95))
        .Do(
            [&]
            {
                name = PreviewName();
                companionShown = companion.IsWindowVisible() != FALSE;
                Preview()->UpdateWindow();
                DumpPicture(m_pPane->m_hWnd, "PelivoWindowLevelViewDrag");
            })
        .MouseUp(enMouseButton::Right, At(130, 95));
    Press(enMouseButton::Right, 100, 100);
    EXPECT_EQ(name, "WindowLevelView");
    EXPECT_FALSE(companionShown);
    EXPECT_TRUE(companion.IsWindowVisible());
    EXPECT_EQ(WindowWidth(), width + 30 * 2);
    EXPECT_EQ(WindowCenter(), center - 5 * 2);
    EXPECT_EQ(leveled.count, 1);
    EXPECT_EQ(leveled.first, width + 60);
    EXPECT_EQ(leveled.second, center - 10);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(log.Contains("Enter MedImage::OnWindowLevelStart for "));
    Picture("PelivoWindowLevelReleased");

    // Esc ends it with the window reached; the companion comes back.
    m_harness.Script()
        .MouseMove(At(110, 100))
        .MouseMove(At(120, 100))
        .KeyPress(VK_ESCAPE)
        .MouseUp(enMouseButton::Right, At(120, 100));
    Press(enMouseButton::Right, 100, 100);
    m_harness.PumpPending();
    EXPECT_EQ(WindowWidth(), width + 60 + 20 * 2);
    EXPECT_TRUE(companion.IsWindowVisible());
    EXPECT_EQ(leveled.count, 2);
    EXPECT_EQ(Preview(), nullptr);
    m_pPane->SetWindowLevelCompanion(nullptr);
    companion.DestroyWindow();
}

// The previews of the zoom, pan and window/level drags take the pane's
// corner labels as the pane hands them over, its read-outs last in the
// upper left list.
TEST_F(MedImageZoomTest, ThePreviewsTakeThePanesCornerLabels)
{
    m_pPane->ZoomPixelByPixel();
    Paint(m_pPane);
    ASSERT_FALSE(LabelTexts(*m_pPane, ViewLabel::enBottomRight).empty());
    bool zoomChecked = false;
    ToolDrag(MouseTaskSet::enZoomTool, {{150, 150}, {150, 140}},
             [&]
             {
                 auto* preview = dynamic_cast<ZoomView*>(Preview());
                 ASSERT_NE(preview, nullptr);
                 ExpectThePanesLabels(*preview);
                 EXPECT_EQ(preview->GetSpecialLabel(CViewPort::enRatioLabel)->GetText().Left(4),
                           Lettra("Mag:"));
                 zoomChecked = true;
             });
    EXPECT_TRUE(zoomChecked);

    bool panChecked = false;
    ToolDrag(MouseTaskSet::enPanTool, {{150, 150}, {160, 150}, {180, 170}},
             [&]
             {
                 auto* preview = dynamic_cast<ZoomView*>(Preview());
                 ASSERT_NE(preview, nullptr);
                 ExpectThePanesLabels(*preview);
                 preview->UpdateWindow();
                 DumpPicture(m_pPane->m_hWnd, "PelivoPanPreviewLabels");
                 panChecked = true;
             });
    EXPECT_TRUE(panChecked);

    bool levelChecked = false;
    m_harness.Script()
        .MouseMove(At(101, 100))
        .Do(
            [&]
            {
                auto* preview = dynamic_cast<WindowLevelView*>(Preview());
                ASSERT_NE(preview, nullptr);
                ExpectThePanesLabels(*preview);
                levelChecked = true;
            })
        .MouseUp(enMouseButton::Right, At(101, 100));
    Press(enMouseButton::Right, 100, 100);
    EXPECT_TRUE(levelChecked);
}

// The window/level preview of a single-view image shows the field the pane
// shows, cut at the image's resolution by the image's own chain and shown
// at the pane's zoom where the pane shows it: the same picture.
TEST_F(MedImageZoomTest, TheWindowLevelPreviewShowsTheFieldByTheImagesOwnChain)
{
    pelivo::SingleViewShow* show = ShowAsTheViewDoes();
    m_pPane->SetFixedZoom(4.0);
    const WindowPicture before = Picture("PelivoWindowLevelPaneZoomed");
    WindowPicture during;
    bool checked = false;
    // The drag starts with the first move: a window two wider.
    m_harness.Script()
        .MouseMove(At(151, 150))
        .Do(
            [&]
            {
                auto* preview = dynamic_cast<WindowLevelView*>(Preview());
                ASSERT_NE(preview, nullptr);
                const auto* copy = dynamic_cast<pelivo::SingleViewShow*>(preview->GetShow());
                ASSERT_NE(copy, nullptr) << "an image of this build";
                // The field the pane shows as the drag starts.
                const RECT field = show->GetViewRect();
                EXPECT_LT(field.right - field.left, 128) << "a part of the image";
                const MetaMatrix* matrix = copy->GetMetaImage()->GetMatrix();
                EXPECT_EQ(matrix->GetWidth(), field.right - field.left);
                EXPECT_EQ(matrix->GetHeight(), field.bottom - field.top);
                EXPECT_DOUBLE_EQ(preview->GetZoom(), 4.0);
                Preview()->UpdateWindow();
                // Its corner labels stand where the pane's stand (only the
                // window read-out differs), no corner marked.
                for (int position :
                     {ViewLabel::enTopRight, ViewLabel::enBottomLeft, ViewLabel::enBottomRight})
                {
                    EXPECT_EQ(LabelRects(*preview, position), LabelRects(*m_pPane, position));
                }
                EXPECT_FALSE(preview->ShowCornerMark());
                DumpPicture(m_pPane->m_hWnd, "PelivoWindowLevelPreviewZoomed");
                UserGetWindowPicture(m_pPane->m_hWnd, true, during);
                checked = true;
            })
        .MouseUp(enMouseButton::Right, At(151, 150));
    Press(enMouseButton::Right, 150, 150);
    EXPECT_TRUE(checked);
    ASSERT_EQ(during.nWidth, before.nWidth);
    EXPECT_LT(MiddleDifference(during, before), 2.0);
}

// A zoom drag's preview shows the labels, read-outs and ruler the pane
// shows once it takes the preview's zoom: the ruler shortens from 10 to
// 5 cm with the zoom; the size reads as the pane writes it. The window/level
// preview shows the pane's ruler and labels as they stand.
TEST_F(MedImageZoomTest, ThePreviewsShowTheRulerAndLabelsOfThePane)
{
    ShowAsTheViewDoes();
    m_pPane->ZoomPixelByPixel();
    Paint(m_pPane);
    CornerLabels previewed;
    WindowPicture during;
    ToolDrag(MouseTaskSet::enZoomTool, {{150, 150}, {150, 140}, {150, 50}},
             [&] { previewed = PaintedPreview<ZoomView>("PelivoZoomPreviewRuler", &during); });
    ASSERT_NEAR(m_pPane->GetZoom(), 2.0, 1e-6);
    const WindowPicture after = Picture("PelivoZoomPreviewRulerReleased");
    const CornerLabels shown = CornerLabelsOf(*m_pPane);
    ASSERT_EQ(previewed.texts.size(), 4u);
    EXPECT_EQ(previewed.texts, shown.texts);
    EXPECT_EQ(previewed.texts[0][previewed.texts[0].size() - 3], "128x128");
    EXPECT_EQ(previewed.rects[1], shown.rects[1]) << "clear of the ruler as the pane's";
    EXPECT_EQ(previewed.rects[3], shown.rects[3]);
    CClientDC dc(m_pPane);
    const std::vector<CRect> ruler = m_pPane->GetRulerParts(&dc);
    ASSERT_FALSE(ruler.empty());
    EXPECT_EQ(TickRows(after, ruler[0]).size(), 6u) << "5 cm";
    EXPECT_EQ(TickRows(during, ruler[0]), TickRows(after, ruler[0]));

    WindowPicture levelled;
    m_harness.Script()
        .MouseMove(At(151, 150))
        .Do(
            [&] {
                previewed =
                    PaintedPreview<WindowLevelView>("PelivoWindowLevelPreviewRuler", &levelled);
            })
        .MouseUp(enMouseButton::Right, At(151, 150));
    Press(enMouseButton::Right, 150, 150);
    ASSERT_EQ(previewed.texts.size(), 4u);
    EXPECT_EQ(TickRows(levelled, ruler[0]), TickRows(after, ruler[0]));
    for (int corner : {1, 2, 3})
    {
        EXPECT_EQ(previewed.texts[corner], shown.texts[corner]) << corner;
        EXPECT_EQ(previewed.rects[corner], shown.rects[corner]) << corner;
    }
}
