// The web view on an X display, fed by a loopback web server that keeps a
// picture of the page back for five seconds: the page shows at once, the
// window follows the real wheel while the picture is on its way, and the
// picture shows once it comes. The screen is read back from the server while
// the page loads, scrolled, and once it is complete.
#include "AfxFrame.h"
#include "ControlTestSupport.h"
#include "HTMLView.h"
#include "helpers/LoopbackHttpServer.h"
#include "helpers/PictureFiles.h"

// Last: Xlib's macros would hide names of the helpers above.
#include "X11TestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr COLORREF kPicture = RGB(200, 30, 30);
constexpr COLORREF kGround = RGB(0, 255, 0);

class CLoadWatchingView : public CHTMLView
{
public:
    bool bShown = false;
    bool bComplete = false;

protected:
    void NavigateComplete2(LPCSTR) override { bShown = true; }
    void DocumentComplete(LPCSTR) override { bComplete = true; }
};

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class HTMLViewX11Test : public X11BackendTest
{
protected:
    void TearDown() override
    {
        if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr)
            m_pFrame->DestroyWindow();
        X11BackendTest::TearDown();
    }

    CFrameWnd* m_pFrame = nullptr; // deletes itself once destroyed
    CLoadWatchingView m_view;
};

TEST_F(HTMLViewX11Test, APageShowsAtOnceAndFollowsTheWheelWhileItsPictureTakesFiveSeconds)
{
    CLoopbackHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    const std::vector<std::uint8_t> bitmap =
        BitmapFileOf(80, 60, [](int, int) { return kPicture; });
    server.SetPage("/page.html", {200, "text/html",
                                  "<html><head><title>Slow picture</title></head><body>"
                                  "<h1>A page with a slow picture</h1><p><img src=\"slow.bmp\"></p>"
                                  "<div style=\"height:3000px;background-color:#00FF00\">"
                                  "The rest of the page</div></body></html>"});
    server.SetPage("/slow.bmp",
                   {200, "image/bmp", std::string(bitmap.begin(), bitmap.end()), 5000});
    m_pFrame = new CFrameWnd;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Web view", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(100, 100, 620, 500)));
    CRect client;
    m_pFrame->GetClientRect(&client);
    ASSERT_TRUE(m_view.Create(client, m_pFrame, AFX_IDW_PANE_FIRST));
    const HWND hTop = m_pFrame->m_hWnd;
    const HWND hBrowser = m_view.GetBrowserWnd()->GetSafeHwnd();
    Settle();

    m_view.Navigate(server.Url("/page.html").c_str());
    ASSERT_TRUE(PumpUntil([&] { return m_view.bShown; }));
    Settle();
    const WindowPicture loading = ShownPicture(hTop, "html-view-x11-loading.bmp");
    EXPECT_FALSE(Has(server.GetAnswered(), "GET /slow.bmp"));
    EXPECT_GT(CountPixels(loading, CRect(0, 0, loading.nWidth, loading.nHeight), kGround), 10000)
        << "the page does not show";
    EXPECT_EQ(CountPixels(loading, CRect(0, 0, loading.nWidth, loading.nHeight), kPicture), 0);

    // The user clicks into the page and turns the wheel down, then up.
    RECT rcBrowser{};
    ::GetWindowRect(hBrowser, &rcBrowser);
    const POINT centre = CentreOf(rcBrowser);
    Click(centre);
    PressButton(5, true);
    PressButton(5, false);
    ASSERT_TRUE(PumpUntil([&] { return ::GetScrollPos(hBrowser, SB_VERT) > 0; }))
        << "the wheel is not followed";
    Settle();
    const WindowPicture scrolled = ShownPicture(hTop, "html-view-x11-scrolled.bmp");
    EXPECT_GT(CountPixels(scrolled, CRect(0, 0, scrolled.nWidth, scrolled.nHeight), kGround),
              CountPixels(loading, CRect(0, 0, loading.nWidth, loading.nHeight), kGround))
        << "the screen is not scrolled";
    PressButton(4, true);
    PressButton(4, false);
    ASSERT_TRUE(PumpUntil([&] { return ::GetScrollPos(hBrowser, SB_VERT) == 0; }));
    EXPECT_FALSE(Has(server.GetAnswered(), "GET /slow.bmp")) << "the wheel waited for the picture";

    ASSERT_TRUE(PumpUntil([&] { return m_view.bComplete; }, 15000));
    EXPECT_TRUE(Has(server.GetAnswered(), "GET /slow.bmp"));
    Settle();
    const WindowPicture complete = ShownPicture(hTop, "html-view-x11-complete.bmp");
    EXPECT_EQ(CountPixels(complete, CRect(0, 0, complete.nWidth, complete.nHeight), kPicture),
              80 * 60)
        << "the picture does not show";
}
} // namespace
