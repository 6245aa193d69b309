// Cine over the single-view window's view: attached to the window, played
// down, up and to and fro by a host's loop on the replaceable clock, each
// frame labelled as the frame it shows; the view closing what it plays ends
// it without a word to the view; no new layout while it plays; a resized
// pane has its frames fitted as it fits its own image.
#include "PelivoWindowTestSupport.h"

#include "../../viewer/window/CineHostLoop.h"
#include "../../viewer/window/PictureDump.h"
#include "CineControl.h"
#include "CineImage.h"
#include "ViewLabel.h"

#include "UserRawInput.h"
#include "WinWindow.h"

#include <functional>
#include <map>

using pelivo::CineControl;
using pelivo::CineImage;
using pelivo::ViewLabel;

namespace
{

// The messages a window is sent, recorded before its own handling.
class MessageRecorder
{
public:
    explicit MessageRecorder(HWND window) : m_hWnd(window)
    {
        Recorders()[window] = this;
        m_pPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Record)));
    }
    ~MessageRecorder()
    {
        if (IsWindow(m_hWnd))
        {
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pPrevious));
        }
        Recorders().erase(m_hWnd);
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // What cine sends the view: its page request and its end.
    int CineMessages() const { return m_nPageRequests + m_nCineEnded; }
    int m_nPageRequests = 0;
    int m_nCineEnded = 0;

private:
    static std::map<HWND, MessageRecorder*>& Recorders()
    {
        static std::map<HWND, MessageRecorder*> recorders;
        return recorders;
    }
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        MessageRecorder* self = Recorders()[window];
        if (message == pelivo::CImageViewBase::MsgPageToImage)
        {
            ++self->m_nPageRequests;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == CineControl::CmdCineEnded)
        {
            ++self->m_nCineEnded;
        }
        return CallWindowProcA(self->m_pPrevious, window, message, wParam, lParam);
    }

    HWND m_hWnd;
    WNDPROC m_pPrevious = nullptr;
};

class PelivoCineTest : public MiniWindowTest
{
protected:
    // One series of count images on one pane, attached and prepared.
    void StartOn(int count, CineControl& cine)
    {
        ASSERT_TRUE(m_pView->SetLayout("STANDARD\\1,1"));
        Open(WriteSeries(m_folder, count));
        cine.AttachMiniWindow(m_pWindow);
        ASSERT_TRUE(cine.IsValid());
        ASSERT_TRUE(cine.Prepare());
    }

    // A host's cine loop: the instance numbers of the frames.
    std::vector<int> Play(CineControl& cine, DWORD milliseconds, DWORD interval = 200)
    {
        return PlayCineLoop(m_harness, cine, milliseconds, interval,
                            [](const ImageShow* show) { return InstanceOf(show); });
    }

    // Whether a pixel of the picture's area is a light grey, as label text
    // is and none of the test images' pixels (their greys stay below 64).
    static bool HasLabelText(const WindowPicture& picture, const CRect& area)
    {
        for (int y = area.top; y < area.bottom; ++y)
        {
            for (int x = area.left; x < area.right; ++x)
            {
                const std::uint32_t pixel = picture.GetPixel(x, y);
                if ((pixel & 0x808080) == 0x808080)
                {
                    return true;
                }
            }
        }
        return false;
    }

    // Whether a list of the pane holds a label of the text.
    static bool HasLabel(CineImage& pane, int position, const char* text)
    {
        for (auto* node = pane.GetLabels(position).GetHead(); node != nullptr; node = node->next)
        {
            if (node->item->GetText() == Lettra(text))
            {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PelivoCineTest, AttachedToTheWindowItPlaysItsView)
{
    ASSERT_TRUE(m_pView->SetLayout("STANDARD\\2,1"));
    Open(WriteSeries(m_folder, 3));
    CineControl cine;
    cine.SetIndex(2);
    cine.AttachMiniWindow(nullptr);
    EXPECT_FALSE(cine.IsValid());
    cine.AttachMiniWindow(m_pWindow);
    ASSERT_TRUE(cine.IsValid());
    EXPECT_EQ(cine.GetView(), m_pView);
    EXPECT_EQ(cine.GetPane(), m_pView->GetHotPaneWindow());
    EXPECT_EQ(cine.GetIndex(), 0);
    EXPECT_EQ(cine.GetNbOfImage(), 3);
    CineImage* window = cine.GetCineWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), m_pView->GetHotPaneWindow());
    EXPECT_TRUE(window->IsWindowVisible());

    // A series of one image is not played.
    CTempFolder single;
    pelivo::CMiniWindow* other = MakeWindow(m_pHost);
    ASSERT_NE(other, nullptr);
    other->OpenDicomFile(WriteSeries(single, 1).front().c_str());
    CineControl none;
    none.AttachMiniWindow(other);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.Prepare());
    other->DestroyWindow();
}

// Frames follow the direction and the host's clock; the stop pages the
// view to the last frame shown.
TEST_F(PelivoCineTest, TheHostsLoopPlaysDownUpAndBounces)
{
    CineControl cine;
    StartOn(4, cine);
    EXPECT_EQ(Play(cine, 1000), (std::vector<int>{1, 2, 3, 4, 1}));
    cine.PlayUp();
    EXPECT_EQ(Play(cine, 1000), (std::vector<int>{4, 3, 2, 1, 4}));
    cine.PlayBounce();
    EXPECT_EQ(Play(cine, 1000, 100), (std::vector<int>{4, 3, 2, 1, 1, 2, 3, 4, 3, 2}));
    cine.PlayDown();
    EXPECT_EQ(Play(cine, 600), (std::vector<int>{2, 3, 4}));
    m_harness.PumpPending();
    DumpPicture(m_pHost->m_hWnd, "PelivoCineFrame");
    MessageRecorder recorder(m_pView->m_hWnd);
    EXPECT_TRUE(cine.Quit(true));
    EXPECT_EQ(recorder.m_nPageRequests, 1);
    EXPECT_EQ(recorder.m_nCineEnded, 1);
    EXPECT_EQ(InstanceOf(m_pView->GetHotImage()), 4);
}

// Every frame is labelled anew: the frame counter speaks of the frame shown.
TEST_F(PelivoCineTest, EachFrameIsLabelledAsTheFrameItShows)
{
    ASSERT_TRUE(m_pView->SetLayout("STANDARD\\1,1"));
    ImageFileSpec spec;
    spec.frames = 3;
    Open({WriteImageFile(m_folder, spec)});
    ASSERT_EQ(m_pView->GetImageLayout().GetNbOfImage(), 3);
    CineControl cine;
    cine.AttachMiniWindow(m_pWindow);
    ASSERT_TRUE(cine.Prepare());
    for (const char* frame : {"Fm:1/3", "Fm:2/3", "Fm:3/3", "Fm:1/3"})
    {
        ASSERT_TRUE(cine.Next());
        EXPECT_TRUE(HasLabel(*cine.GetCineWindow(), ViewLabel::enTopRight, frame)) << frame;
    }
    EXPECT_FALSE(cine.GetCineWindow()->AreOverlaysShown());
    EXPECT_FALSE(cine.GetCineWindow()->IsRulerShown());
    EXPECT_TRUE(cine.GetCineWindow()->IsEmpty()) << "the cine pane holds no image";
}

// The window resized while cine plays: the cine pane covers the pane again,
// takes its new fit and pan, and its frames keep their labels in sight.
TEST_F(PelivoCineTest, AResizedPaneFitsTheFramesAsItsImage)
{
    CineControl cine;
    StartOn(3, cine);
    ASSERT_TRUE(cine.Next());
    MedImage* pane = cine.GetPane();
    CineImage* window = cine.GetCineWindow();
    const double wideZoom = window->GetZoom();

    m_pWindow->MoveWindow(0, 0, 300, 500);
    m_harness.PumpPending();
    CRect paneArea;
    CRect cineArea;
    pane->GetClientRect(&paneArea);
    window->GetClientRect(&cineArea);
    EXPECT_EQ(cineArea, paneArea);
    EXPECT_LT(pane->GetZoom(), wideZoom) << "the pane fits its image in its narrower area";
    EXPECT_DOUBLE_EQ(window->GetZoom(), pane->GetZoom());
    EXPECT_EQ(window->GetPan(), pane->GetPan());
    // The corners of the 64 by 64 images.
    EXPECT_EQ(CPoint(window->ImageToScreen(0, 0)), CPoint(pane->ImageToScreen(0, 0)));
    EXPECT_EQ(CPoint(window->ImageToScreen(64, 64)), CPoint(pane->ImageToScreen(64, 64)));
    EXPECT_EQ(InstanceOf(cine.GetCurrentImage()), 1);
    DumpPicture(m_pHost->m_hWnd, "PelivoCineResized");
    // On screen: the image's pixels where the pane puts them (each pixel's
    // grey is its column), and the right-hand label in sight.
    WindowPicture picture;
    ASSERT_TRUE(UserGetWindowPicture(pane->m_hWnd, true, picture));
    for (int column : {8, 40, 60})
    {
        const CPoint at = CPoint(pane->ImageToScreen(column, 32)) + CPoint(2, 2);
        EXPECT_NEAR(int(picture.GetPixel(at.x, at.y) & 0xFF), column, 2) << column;
    }
    EXPECT_TRUE(HasLabel(*window, ViewLabel::enTopRight, "Im:1"));
    EXPECT_TRUE(HasLabelText(picture, CRect(paneArea.right - 40, 0, paneArea.right, 16)))
        << "the label at the pane's right edge";

    ASSERT_TRUE(cine.Next());
    EXPECT_DOUBLE_EQ(window->GetZoom(), pane->GetZoom()) << "later frames keep the new fit";
    EXPECT_TRUE(HasLabel(*window, ViewLabel::enTopRight, "Im:2"));
}

// Closing or clearing the view, or its panes made anew, end the cine of
// every copy: nothing is sent to the view, and nothing of it is held.
TEST_F(PelivoCineTest, TheViewClosingQuitsWithoutAWord)
{
    struct Case
    {
        const char* name;
        std::function<void(pelivo::CMiniWindow*)> close;
    };
    const Case cases[] = {
        {"close", [](pelivo::CMiniWindow* window) { window->CloseHotView(); }},
        {"clear", [](pelivo::CMiniWindow* window) { window->ClearHotView(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pWindow = MakeWindow(m_pHost);
        ASSERT_NE(m_pWindow, nullptr);
        m_pView = m_pWindow->GetHotView();
        CineControl cine;
        StartOn(3, cine);
        ASSERT_EQ(Play(cine, 400), (std::vector<int>{1, 2}));
        CineControl copy(cine);
        const HWND window = cine.GetCineWindow()->m_hWnd;
        MessageRecorder recorder(m_pView->m_hWnd);
        c.close(m_pWindow);
        EXPECT_EQ(recorder.CineMessages(), 0);
        for (CineControl* each : {&cine, &copy})
        {
            EXPECT_FALSE(each->IsValid());
            EXPECT_EQ(each->GetCineWindow(), nullptr);
            EXPECT_EQ(each->GetCurrentImage(), nullptr);
            EXPECT_FALSE(each->Next());
        }
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(m_pView->IsCining());
    }
}

// While a controller plays, the view keeps its layout; once every copy
// stopped or went, a new layout is taken.
TEST_F(PelivoCineTest, NoNewLayoutWhileCinePlays)
{
    auto cine = std::make_unique<CineControl>();
    StartOn(6, *cine);
    ASSERT_TRUE(cine->Next());
    EXPECT_TRUE(m_pView->IsCining());
    EXPECT_FALSE(m_pView->SetLayout("STANDARD\\3,3"));
    EXPECT_TRUE(m_pWindow->SetImageLayout(2, 2));
    m_pView->SwapLayout();
    EXPECT_EQ(m_pWindow->GetImageLayoutString(), "STANDARD\\1,1");
    EXPECT_EQ(m_pView->GetPaneCount(), 1);

    auto copy = std::make_unique<CineControl>(*cine);
    cine->Quit(false);
    EXPECT_TRUE(m_pView->IsCining()) << "the copy still plays";
    copy.reset();
    EXPECT_FALSE(m_pView->IsCining());
    ASSERT_TRUE(cine->Next()) << "frames after the stop play again";
    EXPECT_TRUE(m_pView->IsCining());
    cine.reset();
    EXPECT_FALSE(m_pView->IsCining());
    EXPECT_TRUE(m_pWindow->SetImageLayout(2, 2));
    EXPECT_EQ(m_pView->GetPaneCount(), 4);
}

} // namespace
