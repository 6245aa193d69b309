// Sizing bars in a frame: two sharing a row at the left, their edges
// dragged along and across the row, a row too short for them, the hide and
// maximise buttons, a bar giving way to its neighbours that keeps its
// caption or its tabs in sight, the sizes in the profile, and the
// process-wide list.
#include "SizeControlBar.h"
#include "DockingTestSupport.h"
#include "ExplorerBar.h"
#include "TabCtrlBar.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr UINT ID_UPPER = 0xE830;
constexpr UINT ID_LOWER = 0xE831;
constexpr UINT ID_THIRD = 0xE832;

// How many bars the process-wide list holds.
int CountListedBars()
{
    for (int i = 0;; ++i)
    {
        try
        {
            CSizeControlBar::GetDockedControlBar(i);
        }
        catch (CInvalidArgException* e)
        {
            e->Delete();
            return i;
        }
    }
}

// A screen point of the window where it answers nHit, scanning from the
// middle outwards; (-1, -1) when none.
CPoint FindHit(CWnd* pWnd, UINT nHit)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (pWnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)) == static_cast<LRESULT>(nHit))
            {
                // The middle of the run of such points on this line.
                int xEnd = x;
                while (xEnd + 1 < rect.right &&
                       pWnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(xEnd + 1, y)) ==
                           static_cast<LRESULT>(nHit))
                    ++xEnd;
                int yEnd = y;
                while (yEnd + 1 < rect.bottom &&
                       pWnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, yEnd + 1)) ==
                           static_cast<LRESULT>(nHit))
                    ++yEnd;
                return CPoint((x + xEnd) / 2, (y + yEnd) / 2);
            }
    return CPoint(-1, -1);
}

class SizeControlBarTest : public DockingFrameTest
{
protected:
    void SetUp() override
    {
        m_nListedBefore = CountListedBars();
        DockingFrameTest::SetUp();
    }
    void TearDown() override
    {
        DockingFrameTest::TearDown();
        EXPECT_EQ(CountListedBars(), m_nListedBefore);
    }

    CSizeControlBar* MakeBar(CSizeControlBar& bar, UINT nID, const char* pszTitle,
                             CSize size = CSize(120, 150))
    {
        EXPECT_TRUE(bar.Create(pszTitle, m_pFrame, size, nID, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        return &bar;
    }
    // Two bars sharing the left side's first row, the upper one first.
    void DockPair()
    {
        MakeBar(m_upper, ID_UPPER, "Upper");
        m_pFrame->DockControlBar(&m_upper, AFX_IDW_DOCKBAR_LEFT);
        MakeBar(m_lower, ID_LOWER, "Lower");
        CPoint ptRow(10, 300);
        m_pFrame->ClientToScreen(&ptRow);
        const CRect rcDrop(ptRow, CSize(120, 100));
        m_pFrame->DockControlBar(&m_lower, AFX_IDW_DOCKBAR_LEFT, &rcDrop);
    }
    // A third bar in the left side's row, below the other two.
    void DockThirdInRow(CSizeControlBar& third)
    {
        MakeBar(third, ID_THIRD, "Third");
        CPoint ptRow(10, 400);
        m_pFrame->ClientToScreen(&ptRow);
        const CRect rcDrop(ptRow, CSize(120, 50));
        m_pFrame->DockControlBar(&third, AFX_IDW_DOCKBAR_LEFT, &rcDrop);
    }
    void Drag(CPoint ptFrom, CPoint ptTo)
    {
        m_harness.MouseMove(ptFrom);
        m_harness.MouseDown(enMouseButton::Left, ptFrom);
        m_harness.MouseMove(CPoint((ptFrom.x + ptTo.x) / 2, (ptFrom.y + ptTo.y) / 2));
        m_harness.MouseMove(ptTo);
        m_harness.MouseUp(enMouseButton::Left, ptTo);
        m_harness.PumpPending();
    }
    void ClickAt(CPoint pt)
    {
        m_harness.MouseMove(pt);
        m_harness.Click(enMouseButton::Left, pt);
        m_harness.PumpPending();
    }

    CMemoryProfile m_profile;
    int m_nListedBefore = 0;
    CSizeControlBar m_upper;
    CSizeControlBar m_lower;
};

TEST_F(SizeControlBarTest, CreationSetsTheBarsStyleAndPutsItOnTheList)
{
    CSizeControlBar bar;
    ASSERT_TRUE(bar.Create("Bar", m_pFrame, CSize(150, 90), ID_UPPER,
                           WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_FIXED | CBRS_TOOLTIPS));
    EXPECT_EQ(bar.GetBarStyle(),
              static_cast<DWORD>(CBRS_TOP | CBRS_SIZE_FIXED | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC |
                                 CBRS_HIDE_INPLACE | CBRS_FLOAT_MULTI));
    EXPECT_NE(bar.GetStyle() & WS_CLIPCHILDREN, 0u);
    EXPECT_EQ(CountListedBars(), m_nListedBefore + 1);
    EXPECT_EQ(CSizeControlBar::GetDockedControlBar(m_nListedBefore), &bar);
    EXPECT_TRUE(bar.IsFloating());
    // Asked to stretch it runs along its side; otherwise its size, never
    // below the minimum.
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(32767, 90));
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, FALSE), CSize(150, 32767));
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(150, 90));
    // Floating, a new length goes to the width or (LM_LENGTHY) the height.
    EXPECT_EQ(bar.CalcDynamicLayout(10, LM_HORZ | LM_COMMIT), CSize(33, 90));
    EXPECT_EQ(bar.CalcDynamicLayout(240, LM_HORZ | LM_LENGTHY | LM_COMMIT), CSize(33, 240));
    EXPECT_EQ(bar.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), CSize(33, 240));
}

TEST_F(SizeControlBarTest, TwoBarsAtTheLeftShareTheRowAndItsEdgeKeepsTheirMinimums)
{
    DockPair();
    EXPECT_TRUE(m_upper.IsLeftDocked());
    EXPECT_TRUE(m_upper.IsVertDocked());
    const CRect upper = InFrame(&m_upper);
    const CRect lower = InFrame(&m_lower);
    // One column: same width, the lower one from the upper one's end to the
    // frame's bottom.
    EXPECT_EQ(upper.left, 0);
    EXPECT_EQ(upper.top, 0);
    EXPECT_EQ(upper.Width(), 120);
    EXPECT_EQ(lower.left, 0);
    EXPECT_EQ(lower.Width(), 120);
    EXPECT_EQ(lower.top, upper.bottom - 2);
    EXPECT_EQ(lower.bottom, ClientHeight());
    EXPECT_GE(lower.Height(), 32);
    EXPECT_EQ(InFrame(&m_view).left, 120);

    // The edge between them: one grows by what the other gives.
    const CPoint ptEdge = FindHit(&m_upper, HTBOTTOM);
    ASSERT_NE(ptEdge.x, -1);
    EXPECT_EQ(m_lower.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y + 4)), HTTOP);
    Drag(ptEdge, CPoint(ptEdge.x, ptEdge.y + 40));
    EXPECT_EQ(InFrame(&m_upper).Height(), upper.Height() + 40);
    EXPECT_EQ(InFrame(&m_lower).Height(), lower.Height() - 40);
    EXPECT_EQ(InFrame(&m_lower).bottom, ClientHeight());
    EXPECT_EQ(::GetCapture(), nullptr);

    // Far down, the lower one keeps its minimum.
    const CPoint ptAgain = FindHit(&m_upper, HTBOTTOM);
    Drag(ptAgain, CPoint(ptAgain.x, ptAgain.y + 1000));
    EXPECT_EQ(InFrame(&m_lower).Height(), 32);
    EXPECT_EQ(InFrame(&m_lower).bottom, ClientHeight());
    EXPECT_EQ(InFrame(&m_upper).Height(), ClientHeight() + 2 - 32);
}

TEST_F(SizeControlBarTest, TheEdgeFacingTheViewSetsTheWholeRowsThickness)
{
    DockPair();
    const CPoint ptEdge = FindHit(&m_lower, HTRIGHT);
    ASSERT_NE(ptEdge.x, -1);
    Drag(ptEdge, CPoint(ptEdge.x + 60, ptEdge.y));
    EXPECT_EQ(InFrame(&m_upper).Width(), 180);
    EXPECT_EQ(InFrame(&m_lower).Width(), 180);
    EXPECT_EQ(InFrame(&m_view).left, 180);
    // Never thinner than the minimum width.
    const CPoint ptAgain = FindHit(&m_lower, HTRIGHT);
    Drag(ptAgain, CPoint(ptAgain.x - 500, ptAgain.y));
    EXPECT_EQ(InFrame(&m_upper).Width(), 33);
    EXPECT_EQ(InFrame(&m_lower).Width(), 33);
}

// A bar on a display that does not drag full windows.
class COutlineDragBar : public CSizeControlBar
{
public:
    void DragOutlinesOnly() { m_bDragShowContent = FALSE; }
};

TEST_F(SizeControlBarTest, WithoutFullWindowDragsTheSizeChangesWhenTheButtonGoesUp)
{
    COutlineDragBar bar;
    MakeBar(bar, ID_UPPER, "Outline");
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    bar.DragOutlinesOnly();
    const CPoint ptEdge = FindHit(&bar, HTRIGHT);
    ASSERT_NE(ptEdge.x, -1);
    // Painted first, as a shown frame is before anyone drags.
    m_harness.PumpPending();
    m_harness.MouseMove(ptEdge);
    m_harness.MouseDown(enMouseButton::Left, ptEdge);
    m_harness.MouseMove(CPoint(ptEdge.x + 20, ptEdge.y));
    m_harness.MouseMove(CPoint(ptEdge.x + 50, ptEdge.y));
    m_harness.PumpPending();
    // Meanwhile a halftone line shows where the edge would go, over the
    // view; the bar stays.
    DumpPicture(m_pFrame->m_hWnd, "sizing-bar-outline-drag");
    const WindowPicture picture = ClientPictureOf(m_pFrame->m_hWnd);
    EXPECT_GT(CountPixels(picture, CRect(165, 100, 170, 110), RGB(0, 0, 0)), 10);
    EXPECT_EQ(CountPixels(picture, CRect(120, 100, 160, 110), RGB(0, 0, 0)), 0);
    EXPECT_EQ(InFrame(&bar).Width(), 120);
    EXPECT_EQ(::GetCapture(), bar.m_hWnd);
    m_harness.MouseUp(enMouseButton::Left, CPoint(ptEdge.x + 50, ptEdge.y));
    m_harness.PumpPending();
    EXPECT_EQ(InFrame(&bar).Width(), 170);
    EXPECT_EQ(InFrame(&m_view).left, 170);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(SizeControlBarTest, ARowTooShortForTheMinimumsSendsTheNegotiatingBarToARowOfItsOwn)
{
    DockPair();
    CSizeControlBar third;
    DockThirdInRow(third);
    auto* pDockBar = DYNAMIC_DOWNCAST(CDockBar, m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    ASSERT_NE(pDockBar, nullptr);
    ASSERT_EQ(pDockBar->GetVisibleRows().size(), 1u);

    // Three minimums of 32 with two overlaps of 2 need 92 pixels; two 62.
    CRect rcWindow;
    m_pFrame->GetWindowRect(&rcWindow);
    const int nFrame = rcWindow.Height() - ClientHeight();
    m_pFrame->SetWindowPos(nullptr, 0, 0, 640, 80 + nFrame, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(ClientHeight(), 80);
    const auto rows = pDockBar->GetVisibleRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<CControlBar*>{&m_lower, &third}));
    EXPECT_EQ(rows[1], (std::vector<CControlBar*>{&m_upper}));
    EXPECT_EQ(InFrame(&m_upper).left, InFrame(&m_lower).right - 2);
    EXPECT_EQ(InFrame(&m_upper).Height(), ClientHeight());
}

TEST_F(SizeControlBarTest, TheHideButtonHidesTheBarAndShowingItBringsItsSizeBack)
{
    DockPair();
    CSizeControlBar right;
    MakeBar(right, ID_THIRD, "Right", CSize(170, 100));
    m_pFrame->DockControlBar(&right, AFX_IDW_DOCKBAR_RIGHT);
    const CRect rcRight = InFrame(&right);
    ClickAt(FindHit(&right, HTCLOSE));
    EXPECT_FALSE(right.IsVisible());
    EXPECT_EQ(InFrame(&m_view).right, FrameClient().right);
    m_pFrame->ShowControlBar(&right, TRUE, FALSE);
    EXPECT_EQ(InFrame(&right), rcRight);
    EXPECT_EQ(rcRight.Width(), 170);

    // In a shared row, the bar left takes the room while the other is away.
    const CPoint ptHide = FindHit(&m_upper, HTCLOSE);
    ASSERT_NE(ptHide.x, -1);
    // Over the button it rises; pressed it sinks (the idle update paints it).
    m_harness.MouseMove(ptHide);
    m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    m_harness.MouseDown(enMouseButton::Left, ptHide);
    m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    m_harness.PumpPending();
    KeepPicture("sizing-bars-hide-pressed");
    EXPECT_TRUE(m_upper.IsVisible());
    m_harness.MouseUp(enMouseButton::Left, ptHide);
    m_harness.PumpPending();
    EXPECT_FALSE(m_upper.IsVisible());
    // The lower one has the side to itself.
    EXPECT_EQ(InFrame(&m_lower).top, 0);
    EXPECT_EQ(InFrame(&m_lower).bottom, ClientHeight());

    m_pFrame->ShowControlBar(&m_upper, TRUE, FALSE);
    EXPECT_EQ(InFrame(&m_upper).top, 0);
    EXPECT_EQ(InFrame(&m_lower).top, InFrame(&m_upper).bottom - 2);
    EXPECT_EQ(InFrame(&m_lower).bottom, ClientHeight());
}

TEST_F(SizeControlBarTest, TheMaximiseButtonGivesTheRowToOneBarAndBringsItBack)
{
    DockPair();
    CSizeControlBar third;
    DockThirdInRow(third);
    const CRect before[] = {InFrame(&m_upper), InFrame(&m_lower), InFrame(&third)};

    ClickAt(FindHit(&m_lower, HTMINBUTTON));
    EXPECT_TRUE(m_lower.IsMaximized());
    EXPECT_EQ(InFrame(&m_upper).Height(), m_upper.GetMinExt());
    EXPECT_EQ(InFrame(&third).Height(), third.GetMinExt());
    EXPECT_EQ(InFrame(&m_lower).Height(),
              ClientHeight() + 4 - m_upper.GetMinExt() - third.GetMinExt());
    EXPECT_EQ(InFrame(&third).bottom, ClientHeight());
    KeepPicture("sizing-bars-maximised");
    // The minimised ones still show their buttons.
    EXPECT_NE(FindHit(&m_upper, HTMINBUTTON).x, -1);

    ClickAt(FindHit(&m_lower, HTMINBUTTON));
    EXPECT_FALSE(m_lower.IsMaximized());
    EXPECT_EQ(InFrame(&m_upper), before[0]);
    EXPECT_EQ(InFrame(&m_lower), before[1]);
    EXPECT_EQ(InFrame(&third), before[2]);
}

// A view the tabbed bar can make.
class CPlainView : public CView
{
    DECLARE_DYNCREATE(CPlainView)

public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPlainView, CView)

// How the upper bar of a row takes room from the lower one.
enum class enSqueeze
{
    Maximise,   // the upper bar's maximise button
    DragEdge,   // the edge between them dragged far down
    ShortFrame, // the frame made too short for both
};

struct SqueezeCase
{
    const char* pszName;
    enSqueeze squeeze;
    bool bTabbed; // the lower bar holds tabs, else it is an explorer bar
};

class SizeControlBarSqueezeTest : public SizeControlBarTest,
                                  public testing::WithParamInterface<SqueezeCase>
{
protected:
    // What the lower bar must keep in sight, in its client coordinates:
    // the explorer bar's caption strip and close button, the tabbed bar's
    // first tab.
    std::vector<CRect> PartsInSight(CSizeControlBar& lower) const
    {
        std::vector<CRect> parts;
        if (!GetParam().bTabbed)
        {
            for (const int nID : {5002, 5000})
                parts.push_back(RectInClient(lower, lower.GetDlgItem(nID)->m_hWnd));
            return parts;
        }
        auto* pTabs = static_cast<CTabCtrl*>(lower.GetDlgItem(1000));
        CRect rcTab;
        pTabs->GetItemRect(0, &rcTab);
        pTabs->MapWindowPoints(&lower, &rcTab);
        parts.push_back(rcTab);
        return parts;
    }
};

TEST_P(SizeControlBarSqueezeTest, TheBarGivingWayKeepsItsCaptionOrTabsInSight)
{
    MakeBar(m_upper, ID_UPPER, "Upper");
    m_pFrame->DockControlBar(&m_upper, AFX_IDW_DOCKBAR_LEFT);
    CExplorerBar explorer;
    CTabCtrlBar tabbed;
    CSizeControlBar& lower = GetParam().bTabbed ? static_cast<CSizeControlBar&>(tabbed) : explorer;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT;
    ASSERT_TRUE(GetParam().bTabbed
                    ? tabbed.Create("Tabs", m_pFrame, CSize(120, 150), ID_LOWER, dwStyle)
                    : explorer.Create(m_pFrame, ID_LOWER, "Caption", CSize(120, 150), dwStyle));
    if (GetParam().bTabbed)
    {
        ASSERT_TRUE(tabbed.AddView("Log", RUNTIME_CLASS(CPlainView)));
    }
    lower.EnableDocking(CBRS_ALIGN_ANY);
    CPoint ptRow(10, 300);
    m_pFrame->ClientToScreen(&ptRow);
    const CRect rcDrop(ptRow, CSize(120, 100));
    m_pFrame->DockControlBar(&lower, AFX_IDW_DOCKBAR_LEFT, &rcDrop);

    switch (GetParam().squeeze)
    {
    case enSqueeze::Maximise:
        ClickAt(FindHit(&m_upper, HTMINBUTTON));
        ASSERT_TRUE(m_upper.IsMaximized());
        break;
    case enSqueeze::DragEdge:
    {
        const CPoint ptEdge = FindHit(&m_upper, HTBOTTOM);
        Drag(ptEdge, CPoint(ptEdge.x, ptEdge.y + 1000));
        break;
    }
    case enSqueeze::ShortFrame:
    {
        CRect rcWindow;
        m_pFrame->GetWindowRect(&rcWindow);
        const int nFrame = rcWindow.Height() - ClientHeight();
        m_pFrame->SetWindowPos(nullptr, 0, 0, 640, 70 + nFrame, SWP_NOMOVE | SWP_NOZORDER);
        break;
    }
    }
    m_harness.PumpPending();
    KeepPicture(std::string("sizing-bar-gives-way-") + GetParam().pszName);
    const CRect client = ClientRectOf(lower);
    for (const CRect& part : PartsInSight(lower))
    {
        CRect rcCommon;
        rcCommon.IntersectRect(&part, &client);
        EXPECT_TRUE(rcCommon == part)
            << "(" << part.left << ", " << part.top << ", " << part.right << ", " << part.bottom
            << ") out of sight in the client area " << client.Width() << " x " << client.Height();
    }
    // The upper bar still shows its gripper's buttons.
    EXPECT_NE(FindHit(&m_upper, HTMINBUTTON).x, -1);
}

INSTANTIATE_TEST_SUITE_P(Squeezes, SizeControlBarSqueezeTest,
                         testing::Values(SqueezeCase{"maximise", enSqueeze::Maximise, false},
                                         SqueezeCase{"drag", enSqueeze::DragEdge, false},
                                         SqueezeCase{"short", enSqueeze::ShortFrame, false},
                                         SqueezeCase{"tabs-maximise", enSqueeze::Maximise, true},
                                         SqueezeCase{"tabs-drag", enSqueeze::DragEdge, true}),
                         [](const testing::TestParamInfo<SqueezeCase>& info)
                         {
                             std::string name = info.param.pszName;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

struct StoredWidth
{
    int nStored;
    int nRead;
};

class SizeControlBarProfileTest : public SizeControlBarTest,
                                  public testing::WithParamInterface<StoredWidth>
{
};

TEST_P(SizeControlBarProfileTest, AStoredWidthIsReadNoLessThanTheMinimum)
{
    MakeBar(m_upper, ID_UPPER, "Upper", CSize(140, 150));
    CProfileStore store = AfxGetApplicationProfile();
    store.WriteProfileInt("Bars-SCBar-59440", "sizeVertCX", GetParam().nStored);
    m_upper.LoadState("Bars");
    EXPECT_EQ(m_upper.CalcFixedLayout(FALSE, FALSE), CSize(GetParam().nRead, 150));
    // Sizes not stored stay as they were.
    EXPECT_EQ(m_upper.CalcFixedLayout(FALSE, TRUE), CSize(140, 150));
}

INSTANTIATE_TEST_SUITE_P(Widths, SizeControlBarProfileTest,
                         testing::Values(StoredWidth{10, 33}, StoredWidth{33, 33},
                                         StoredWidth{260, 260}));

TEST_F(SizeControlBarTest, SizesAndPlacesGoToTheProfileAndComeBackInANewFrame)
{
    DockPair();
    const CPoint ptBottom = FindHit(&m_upper, HTBOTTOM);
    Drag(ptBottom, CPoint(ptBottom.x, ptBottom.y + 50));
    const CPoint ptRight = FindHit(&m_upper, HTRIGHT);
    Drag(ptRight, CPoint(ptRight.x + 30, ptRight.y));
    const CRect upper = InFrame(&m_upper);
    const CRect lower = InFrame(&m_lower);
    CSizeControlBar::GlobalSaveState("Viewer");
    m_pFrame->SaveBarState("Viewer");
    const CProfileStore store = AfxGetApplicationProfile();
    EXPECT_EQ(store.GetProfileInt("Viewer-SCBar-59440", "sizeVertCX", 0), 150u);
    EXPECT_EQ(store.GetProfileInt("Viewer-SCBar-59440", "sizeVertCY", 0),
              static_cast<UINT>(upper.Height()));
    m_pFrame->DestroyWindow();

    // The same bars made again, in a frame of the same size.
    SetUp();
    CSizeControlBar upperAgain;
    CSizeControlBar lowerAgain;
    MakeBar(upperAgain, ID_UPPER, "Upper");
    MakeBar(lowerAgain, ID_LOWER, "Lower");
    m_pFrame->DockControlBar(&upperAgain, AFX_IDW_DOCKBAR_TOP);
    m_pFrame->DockControlBar(&lowerAgain, AFX_IDW_DOCKBAR_RIGHT);
    CSizeControlBar::GlobalLoadState("Viewer");
    m_pFrame->LoadBarState("Viewer");
    EXPECT_EQ(InFrame(&upperAgain), upper);
    EXPECT_EQ(InFrame(&lowerAgain), lower);
    m_pFrame->DestroyWindow();
}

TEST_F(SizeControlBarTest, ABarLeavesTheListWhenItsFrameGoesAndWhenItIsDeleted)
{
    auto pBar = std::make_unique<CSizeControlBar>();
    MakeBar(*pBar, ID_THIRD, "Third");
    m_pFrame->DockControlBar(pBar.get(), AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(CountListedBars(), m_nListedBefore + 1);
    // The frame takes the bar's window with it; the object stays.
    m_pFrame->DestroyWindow();
    EXPECT_EQ(pBar->m_hWnd, nullptr);
    EXPECT_EQ(CountListedBars(), m_nListedBefore);
    pBar.reset();
    CSizeControlBar::GlobalSaveState("Gone");

    // A bar deleted with its window still there leaves too.
    SetUp();
    auto pOther = std::make_unique<CSizeControlBar>();
    MakeBar(*pOther, ID_THIRD, "Other");
    EXPECT_EQ(CountListedBars(), m_nListedBefore + 1);
    pOther.reset();
    EXPECT_EQ(CountListedBars(), m_nListedBefore);
    CSizeControlBar::GlobalSaveState("Gone");
    bool bThrown = false;
    try
    {
        CSizeControlBar::GetDockedControlBar(-1);
    }
    catch (CInvalidArgException* e)
    {
        e->Delete();
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
}
} // namespace
