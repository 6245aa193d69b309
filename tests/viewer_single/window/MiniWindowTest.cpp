// The single-view window: dropped files, lists of files while messages wait,
// the notices to its parent, and what it tells its log.
#include "PelivoWindowTestSupport.h"

#include "../../viewer/window/PictureDump.h"

#include "FileLog.h"
#include "PelivoLog.h"

#include "WinDropFiles.h"
#include "WinListView.h"
#include "WinMessageQueue.h"
#include "WinWindow.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using pelivo::CMiniWindow;

namespace
{

// The progress bars made while it is installed: their range and position
// as they go.
class ProgressWatch
{
public:
    struct Bar
    {
        int lower = -1;
        int upper = -1;
        int position = -1;
        HWND parent = nullptr;
    };

    ProgressWatch()
    {
        s_pWatch = this;
        m_hook = SetWindowsHookExA(WH_CBT, Hook, nullptr, 0);
    }
    ~ProgressWatch()
    {
        UnhookWindowsHookEx(m_hook);
        s_pWatch = nullptr;
    }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    std::vector<Bar> bars;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto window = reinterpret_cast<HWND>(wParam);
        char name[64] = {};
        if (code == HCBT_DESTROYWND && GetClassNameA(window, name, sizeof name) > 0 &&
            std::string(name) == PROGRESS_CLASSA)
        {
            PBRANGE range{};
            SendMessageA(window, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
            const int position = static_cast<int>(SendMessageA(window, PBM_GETPOS, 0, 0));
            s_pWatch->bars.push_back({range.iLow, range.iHigh, position, GetParent(window)});
        }
        return CallNextHookEx(s_pWatch->m_hook, code, wParam, lParam);
    }

    static inline ProgressWatch* s_pWatch = nullptr;
    HHOOK m_hook = nullptr;
};

class MiniWindowFilesTest : public MiniWindowTest
{
protected:
    // The files dropped in the middle of the window, with Ctrl held when
    // asked, as a file manager drops them.
    void Drop(const std::vector<std::string>& paths, bool control)
    {
        if (control)
        {
            m_harness.KeyDown(VK_CONTROL);
            m_harness.PumpPending();
        }
        const POINT middle = CUiHarness::ScreenPoint(m_pWindow->m_hWnd, 200, 200);
        DropFilesAt(middle, paths);
        m_harness.PumpPending();
        if (control)
        {
            m_harness.KeyUp(VK_CONTROL);
            m_harness.PumpPending();
        }
    }
};

TEST_F(MiniWindowFilesTest, FiveDroppedFilesWithCtrlEndOnTheLastPage)
{
    for (const bool control : {true, false})
    {
        SCOPED_TRACE(control ? "with Ctrl" : "without Ctrl");
        m_pWindow->ClearHotView();
        ImageFileSpec spec;
        spec.series += control ? ".1" : ".2";
        ProgressWatch watch;
        Drop(WriteSeries(m_folder, 5, spec), control);
        EXPECT_EQ(m_pWindow->GetNbOfImage(), 5);
        EXPECT_EQ(PaneInstances(), control ? (std::vector<int>{4, 5}) : (std::vector<int>{1, 2}));
        ASSERT_EQ(watch.bars.size(), 1u);
        EXPECT_EQ(watch.bars[0].lower, 0);
        EXPECT_EQ(watch.bars[0].upper, 5);
        EXPECT_EQ(watch.bars[0].position, 4) << "one step for each file after the first";
        EXPECT_EQ(watch.bars[0].parent, m_pView->GetPane(0)->m_hWnd);
    }
}

TEST_F(MiniWindowFilesTest, OnlyTheDicomFileOfThreeDroppedOpens)
{
    ProgressWatch watch;
    const std::string image = WriteSeries(m_folder, 1)[0];
    Drop({m_folder.WriteFile("a.txt", "text"), m_folder.WriteFile("b.dcm", "DICM but not"), image},
         false);
    EXPECT_EQ(m_pWindow->GetNbOfImage(), 1);
    EXPECT_EQ(m_pWindow->GetHotImageFileName(), image.c_str());
    EXPECT_TRUE(watch.bars.empty()) << "nothing follows the file opened";
}

// Closing the view keeps its images on new panes, the hot image hot: the
// files dropped afterwards all open and show.
TEST_F(MiniWindowFilesTest, AfterClosingTheViewDroppedFilesOpenAndShow)
{
    ASSERT_TRUE(m_pWindow->SetImageLayout(2, 2));
    const std::vector<std::string> paths = WriteSeries(m_folder, 4);
    Open({paths[0], paths[1]});
    m_pView->SetHighLight(1);
    m_pWindow->CloseHotView();
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(m_pView->GetHotPane(), 1);
    EXPECT_FALSE(m_pWindow->IsHotImageEmpty());
    Drop({paths[2], paths[3]}, false);
    DumpPicture(m_pHost->m_hWnd, "PelivoClosedViewThenDropped");
    EXPECT_EQ(m_pWindow->GetNbOfImage(), 4);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(m_pWindow->IndexOfHotImage(), 1);
}

// A dropped file that reads but holds no image enters without taking the
// view from the image dropped with it.
TEST_F(MiniWindowFilesTest, ADroppedFileWithoutAnImageLeavesTheViewOnTheImage)
{
    const std::string image = WriteSeries(m_folder, 1)[0];
    Drop({image, WritePlanFile(m_folder, 1)}, false);
    EXPECT_EQ(m_pWindow->GetNbOfSeries(), 2);
    EXPECT_EQ(m_pWindow->IndexOfHotSeries(), 0);
    EXPECT_EQ(m_pWindow->GetHotImageFileName(), image.c_str());
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 0}));
}

TEST_F(MiniWindowFilesTest, ADropOfNoDicomFileOpensNothing)
{
    Drop({m_folder.WriteFile("a.txt", "text")}, false);
    EXPECT_EQ(m_pWindow->GetNbOfSeries(), 0);
}

TEST_F(MiniWindowFilesTest, ADropEndsWhenTheWindowGoesMeanwhile)
{
    const std::vector<std::string> paths = WriteSeries(m_folder, 4);
    DropFilesAt(CUiHarness::ScreenPoint(m_pWindow->m_hWnd, 200, 200), paths);
    // Closing the host waits behind the drop; the drop hands it on.
    const HWND host = m_pHost->m_hWnd;
    m_pHost->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    m_pHost = nullptr;
    m_harness.PumpPending();
    EXPECT_FALSE(::IsWindow(host));
}

TEST_F(MiniWindowFilesTest, AListOfFilesOpensInOrder)
{
    ASSERT_TRUE(m_pWindow->SetImageLayout(1, 3));
    CStringArray paths;
    for (const std::string& path : WriteSeries(m_folder, 4))
    {
        paths.Add(path.c_str());
    }
    paths.InsertAt(1, "");
    EXPECT_TRUE(m_pWindow->OpenFiles(&paths));
    EXPECT_EQ(m_pWindow->GetNbOfImage(), 4);
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2, 3}));
}

TEST_F(MiniWindowFilesTest, WhileAListLoadsOnlyInputIsDropped)
{
    static constexpr UINT HostMessage = WM_APP + 5;
    struct Recorder : CWnd
    {
        int heard = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            heard += message == HostMessage ? 1 : 0;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } recorder;
    ASSERT_TRUE(
        recorder.CreateEx(0, nullptr, "Recorder", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CStringArray paths;
    for (const std::string& path : WriteSeries(m_folder, 3))
    {
        paths.Add(path.c_str());
    }
    m_harness.PumpPending();
    recorder.PostMessage(HostMessage, 0, 0);
    m_pView->PostMessage(WM_KEYDOWN, VK_NEXT, 0);
    m_pView->PostMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(m_pWindow->OpenFiles(&paths));
    EXPECT_EQ(recorder.heard, 1);
    MSG waiting;
    for (const UINT input : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN)})
    {
        EXPECT_EQ(PeekMessageA(&waiting, m_pView->m_hWnd, input, input, PM_NOREMOVE), 0)
            << "the input was taken and dropped";
    }
    EXPECT_EQ(PaneInstances(), (std::vector<int>{1, 2}));
    recorder.DestroyWindow();
}

TEST_F(MiniWindowFilesTest, AListStopsWhenTheWindowGoesMeanwhile)
{
    CStringArray paths;
    for (const std::string& path : WriteSeries(m_folder, 3))
    {
        paths.Add(path.c_str());
    }
    const HWND host = m_pHost->m_hWnd;
    m_pHost->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    m_pHost = nullptr;
    EXPECT_FALSE(m_pWindow->OpenFiles(&paths));
    EXPECT_FALSE(::IsWindow(host));
}

TEST_F(MiniWindowTest, NoticesCarryTheirRecordToTheParent)
{
    EXPECT_EQ(m_pWindow->SendMessageToParent(3, 4, -12, 99), 7);
    ASSERT_EQ(m_pHost->notices.size(), 1u);
    const NMLISTVIEW& sent = m_pHost->notices[0];
    EXPECT_EQ(sent.hdr.hwndFrom, m_pWindow->m_hWnd);
    EXPECT_EQ(sent.hdr.idFrom, WindowId);
    EXPECT_EQ(static_cast<int>(sent.hdr.code), -12);
    EXPECT_EQ(sent.iItem, 3);
    EXPECT_EQ(sent.iSubItem, 4);
    EXPECT_EQ(sent.uNewState, 3u);
    EXPECT_EQ(sent.uChanged, 8u);
    EXPECT_EQ(sent.lParam, 99);
    EXPECT_EQ(m_pHost->noticeIds[0], WindowId);
}

TEST_F(MiniWindowTest, PostedNoticesKeepTheirRecordsUntilHandled)
{
    // More notices wait than any fixed store of records would hold.
    constexpr int Waiting = 40;
    m_pHost->notices.clear();
    for (int item = 0; item < Waiting; ++item)
    {
        EXPECT_NE(m_pWindow->PostMessageToParent(item, 0, -101, 1000 + item), FALSE);
    }
    EXPECT_TRUE(m_pHost->notices.empty());
    m_harness.PumpPending();
    ASSERT_EQ(m_pHost->notices.size(), static_cast<std::size_t>(Waiting));
    for (int item = 0; item < Waiting; ++item)
    {
        EXPECT_EQ(m_pHost->notices[item].iItem, item);
        EXPECT_EQ(m_pHost->notices[item].lParam, 1000 + item);
        EXPECT_EQ(m_pHost->notices[item].hdr.hwndFrom, m_pWindow->m_hWnd);
        EXPECT_EQ(static_cast<int>(m_pHost->notices[item].hdr.code), -101);
    }
}

// Notices still waiting when the window goes go with it: the parent is
// never handed a record of a window that is no more.
TEST_F(MiniWindowTest, PostedNoticesGoWithTheWindow)
{
    m_pHost->notices.clear();
    for (int item = 0; item < 3; ++item)
    {
        EXPECT_NE(m_pWindow->PostMessageToParent(item, 0, -101, item), FALSE);
    }
    ASSERT_TRUE(m_pWindow->DestroyWindow());
    m_pWindow = nullptr;
    m_pView = nullptr;
    m_harness.PumpPending();
    EXPECT_TRUE(m_pHost->notices.empty());
}

TEST_F(MiniWindowTest, AWindowWithoutParentSendsNothing)
{
    CMiniWindow* lone = MakeWindow(nullptr);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->SendMessageToParent(1, 2, 3, 4), 0);
    EXPECT_EQ(lone->PostMessageToParent(1, 2, 3, 4), FALSE);
    lone->DestroyWindow();
}

TEST_F(MiniWindowTest, EveryWindowLogsTheBannerAndLogTextIsNoFormat)
{
    CFileLog& log = pelivo::GetPelivoLog();
    ASSERT_NE(log.IsLogOn(), 0);
    const std::filesystem::path path = log.GetPath();
    auto read = [&]
    {
        log.Flush();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::size_t before = read().size();
    CMiniWindow* second = MakeWindow(m_pHost);
    ASSERT_NE(second, nullptr);
    second->Log("100%s done %d");
    const std::string added = read().substr(before);
    EXPECT_NE(added.find("Version : 1.7.10.0"), std::string::npos);
    EXPECT_NE(added.find("Enter CMiniWindow::CMiniWindow"), std::string::npos);
    EXPECT_NE(added.find("  100%s done %d\r\n"), std::string::npos);
    second->DestroyWindow();
}

TEST_F(MiniWindowTest, TheWindowHoldsItsViewOverItsClientArea)
{
    EXPECT_STREQ(static_cast<const char*>(
                     [&]
                     {
                         CString text;
                         m_pWindow->GetWindowText(text);
                         return text;
                     }()),
                 CMiniWindow::WindowText);
    m_pWindow->MoveWindow(0, 0, 500, 300);
    CRect view;
    m_pView->GetWindowRect(&view);
    EXPECT_EQ(view.Width(), 500);
    EXPECT_EQ(view.Height(), 300);
    EXPECT_EQ(pelivo::IsPelivoStarted(), 1);
}

} // namespace
