// The web view on pages the tests write and serve themselves: a local page
// with headings, a table, pictures and links is drawn; a clicked link
// navigates with the events in their order; back and forward; a missing
// page raises the error event; pages from a loopback web server and from a
// resource; a web page shown while its slow style sheet and picture are
// on their way, the window answering meanwhile; a page not whole until the
// picture its late sheet names is in; a navigation or a stop
// dropping a load in progress; the pictures of a page asked for a few at a
// time; a page printed to PDF; pictures of every kind blended over the
// page, damaged ones left out, with dotted and dashed borders; pages nested
// tens of thousands deep, some behind a drawing the parser reads apart
// from its markup; a list and a table after hundreds of misnested
// formatting elements; tables nested past the bound, made by the markup or
// by style sheets, laid out as blocks; and a page whose parsing stopped
// the program.
#include "HTMLView.h"
#include "ControlTestSupport.h"
#include "ModalAnswers.h"
#include "PdfPages.h"
#include "PngFile.h"
#include "ResourceRegistry.h"
#include "WinResource.h"
#include "helpers/LoopbackHttpServer.h"
#include "helpers/PictureFiles.h"

#include "../platform/PrintToFileAnswer.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace
{
const char kResourcePage[] = "<html><head><title>From a resource</title></head>"
                             "<body><p>Stored in the program.</p></body></html>";
const ResourceDataEntry kData[] = {
    {RT_HTML, MAKEINTRESOURCE(5), kResourcePage, sizeof(kResourcePage) - 1}};
const ResourceRegistrar kRegistrar({.data = kData});

constexpr COLORREF kPictureColour = RGB(200, 30, 30);
constexpr COLORREF kPngColour = RGB(30, 160, 60);
constexpr COLORREF kLinkBlock = RGB(0, 255, 0);
constexpr COLORREF kCellColour = RGB(255, 255, 0);

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The page of the tests: a heading, a table with a coloured cell, two
// pictures and a link drawn as a green block to click on.
std::string FirstPage()
{
    return "<html><head><title>First page</title></head><body>"
           "<h1>Heading one</h1><h2>Heading two</h2>"
           "<table border=\"1\"><tr><th>Modality</th><th>Images</th></tr>"
           "<tr><td>CT</td><td style=\"background-color:#FFFF00\">312</td></tr></table>"
           "<p><img src=\"picture.bmp\" width=\"40\" height=\"30\"> "
           "<img src=\"picture.png\"></p>"
           "<p><a id=\"next\" href=\"second.html\" style=\"display:block;width:120px;"
           "height:24px;background-color:#00FF00\">Second page</a></p>"
           "<p><a href=\"missing.html\">A missing page</a></p>"
           "<script>document.write('script ran');</script>"
           "</body></html>";
}

class CRecordingView : public CHTMLView
{
public:
    std::vector<std::string> events;
    std::vector<unsigned long> errors;
    bool bCancelNext = false;

protected:
    void BeforeNavigate2(LPCSTR lpszURL, DWORD, LPCSTR, CByteArray& baPostedData, LPCSTR,
                         BOOL* pbCancel) override
    {
        events.push_back("BeforeNavigate2 " + std::string(lpszURL) +
                         (baPostedData.GetSize() > 0 ? " posting" : ""));
        *pbCancel = bCancelNext;
        bCancelNext = false;
    }
    void NavigateComplete2(LPCSTR lpszURL) override
    {
        events.push_back("NavigateComplete2 " + std::string(lpszURL));
    }
    void DocumentComplete(LPCSTR lpszURL) override
    {
        events.push_back("DocumentComplete " + std::string(lpszURL));
    }
    void NavigateError(LPCSTR lpszURL, LPCSTR, DWORD dwError, BOOL*) override
    {
        events.push_back("NavigateError " + std::string(lpszURL));
        errors.push_back(dwError);
    }
    void OnDownloadBegin() override { events.push_back("DownloadBegin"); }
    void OnDownloadComplete() override { events.push_back("DownloadComplete"); }
    void OnTitleChange(LPCSTR lpszText) override
    {
        events.push_back("TitleChange " + std::string(lpszText));
    }
};

class HTMLViewTest : public testing::Test
{
protected:
    HTMLViewTest()
    {
        std::filesystem::create_directories(m_folder);
        Write("first.html", FirstPage());
        Write("second.html", "<html><head><title>Second page</title></head>"
                             "<body><p>The second page.</p></body></html>");
        const std::vector<std::uint8_t> bitmap =
            BitmapFileOf(20, 15, [](int, int) { return kPictureColour; });
        Write("picture.bmp", std::string(bitmap.begin(), bitmap.end()));
        const std::vector<std::uint8_t> png = PngFileOfPackedDib(
            std::span<const std::uint8_t>(BitmapFileOf(24, 24, [](int, int) { return kPngColour; }))
                .subspan(14));
        Write("picture.png", std::string(png.begin(), png.end()));
        m_view.Create(CRect(0, 0, 560, 520), &m_parent, 100);
        m_harness.PumpPending();
    }
    ~HTMLViewTest() override { std::filesystem::remove_all(m_folder); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder + "/" + name, std::ios::binary) << text;
    }
    std::string Url(const std::string& name) const { return "file://" + m_folder + "/" + name; }
    // Runs the message loop, the clock going on as it does for a user,
    // until done holds (true) or 10 s have gone by (false).
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        m_harness.PumpPending();
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            m_harness.AdvanceClock(10);
            m_harness.PumpPending();
        }
        return true;
    }
    // Asks for the page and lets it load.
    void Open(const std::string& url)
    {
        m_view.Navigate(url.c_str());
        EXPECT_TRUE(PumpUntil([&] { return !m_view.GetBusy(); })) << url << " does not load";
    }
    HWND Browser() const { return m_view.GetBrowserWnd()->GetSafeHwnd(); }
    // The middle of the pixels of that colour in the browser, or (-1, -1).
    POINT Find(COLORREF colour) const
    {
        const WindowPicture picture = ClientPictureOf(Browser());
        int nCount = 0;
        int x = 0;
        int y = 0;
        for (int row = 0; row < picture.nHeight; ++row)
            for (int col = 0; col < picture.nWidth; ++col)
                if (picture.GetPixel(col, row) == PixelOf(colour))
                {
                    ++nCount;
                    x += col;
                    y += row;
                }
        return nCount == 0 ? POINT{-1, -1} : POINT{x / nCount, y / nCount};
    }

    CFailOnBlockHarness m_harness;
    std::string m_folder = testing::TempDir() + "html-view-" + std::to_string(getpid());
    CTestParent m_parent{CRect(50, 50, 650, 600)};
    CRecordingView m_view;
};

TEST_F(HTMLViewTest, ALocalPageShowsItsHeadingsTablePicturesAndLinks)
{
    ASSERT_NE(m_view.GetBrowserWnd(), nullptr);
    EXPECT_EQ(m_view.GetBrowserWnd()->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    char szName[32] = {};
    ::GetWindowTextA(Browser(), szName, sizeof(szName));
    EXPECT_STREQ(szName, "TestHTML");
    EXPECT_EQ(m_view.GetReadyState(), READYSTATE_UNINITIALIZED);

    m_view.Navigate(Url("first.html").c_str());
    EXPECT_TRUE(m_view.GetBusy()) << "the page loads from the message loop";
    m_harness.PumpPending();
    EXPECT_FALSE(m_view.GetBusy());
    EXPECT_EQ(m_view.GetReadyState(), READYSTATE_COMPLETE);
    EXPECT_STREQ(m_view.GetLocationName(), "First page");
    EXPECT_STREQ(m_view.GetLocationURL(), Url("first.html").c_str());
    EXPECT_STREQ(m_view.GetType(), "HTML Document");
    DumpPicture(m_view.m_hWnd, "html-view-first-page");

    const WindowPicture picture = ClientPictureOf(Browser());
    const CRect all(0, 0, picture.nWidth, picture.nHeight);
    // The headings: large dark text at the top.
    EXPECT_GT(CountPixelsNear(picture, CRect(0, 0, 300, 90), RGB(0, 0, 0), 60), 300);
    // Both pictures, at their sizes: the bitmap stretched to 40 x 30.
    EXPECT_GE(CountPixels(picture, all, kPictureColour), 40 * 30 - 40);
    EXPECT_GE(CountPixels(picture, all, kPngColour), 24 * 24 - 24);
    // The table: the coloured cell and the cells' borders.
    EXPECT_GT(CountPixels(picture, all, kCellColour), 50);
    EXPECT_GT(CountPixels(picture, all, RGB(0xA0, 0xA0, 0xA0)), 40);
    // The links: the block, and link-blue text.
    EXPECT_GT(CountPixels(picture, all, kLinkBlock), 120 * 24 / 2);
    EXPECT_GT(CountPixelsNear(picture, all, RGB(0, 0, 0xEE), 40), 30);
}

TEST_F(HTMLViewTest, AClickedLinkNavigatesWithTheEventsInOrderAndTheHistoryGoesBackAndForth)
{
    Open(Url("first.html"));
    m_view.events.clear();
    const POINT link = Find(kLinkBlock);
    ASSERT_GE(link.x, 0) << "the link is not drawn";
    m_harness.MouseMove(CUiHarness::ScreenPoint(Browser(), link.x, link.y));
    m_harness.Click(enMouseButton::Left, CUiHarness::ScreenPoint(Browser(), link.x, link.y));
    m_harness.PumpPending();
    const std::string second = Url("second.html");
    const std::vector<std::string> expected = {
        "BeforeNavigate2 " + second, "DownloadBegin",    "NavigateComplete2 " + second,
        "TitleChange Second page",   "DownloadComplete", "DocumentComplete " + second};
    EXPECT_EQ(m_view.events, expected);
    EXPECT_STREQ(m_view.GetLocationName(), "Second page");

    m_view.GoBack();
    m_harness.PumpPending();
    EXPECT_STREQ(m_view.GetLocationURL(), Url("first.html").c_str());
    EXPECT_GE(Find(kLinkBlock).x, 0) << "the first page shows again";
    m_view.GoForward();
    m_harness.PumpPending();
    EXPECT_STREQ(m_view.GetLocationURL(), second.c_str());
    // At the end of the history, forward does nothing.
    m_view.events.clear();
    m_view.GoForward();
    m_harness.PumpPending();
    EXPECT_TRUE(m_view.events.empty());
    // A cancelled navigation leaves the page.
    m_view.bCancelNext = true;
    Open(Url("first.html"));
    EXPECT_STREQ(m_view.GetLocationURL(), second.c_str());
    ASSERT_EQ(m_view.events.size(), 1u);
}

TEST_F(HTMLViewTest, AMissingPageRaisesTheErrorEventAndShowsWhy)
{
    Open(Url("first.html"));
    m_view.events.clear();
    Open(Url("missing.html"));
    const std::string missing = Url("missing.html");
    const std::vector<std::string> expected = {"BeforeNavigate2 " + missing, "DownloadBegin",
                                               "NavigateError " + missing, "DownloadComplete"};
    EXPECT_EQ(m_view.events, expected);
    ASSERT_EQ(m_view.errors.size(), 1u);
    EXPECT_EQ(m_view.errors[0], INET_E_RESOURCE_NOT_FOUND);
    EXPECT_EQ(Find(kLinkBlock).x, -1) << "the error page replaces the page";
    DumpPicture(m_view.m_hWnd, "html-view-missing-page");
    // Back returns to the page that was there.
    m_view.GoBack();
    m_harness.PumpPending();
    EXPECT_STREQ(m_view.GetLocationURL(), Url("first.html").c_str());
}

TEST_F(HTMLViewTest, PagesComeFromALoopbackServerAndTheServersRefusalIsAnError)
{
    CLoopbackHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    const std::vector<std::uint8_t> bitmap =
        BitmapFileOf(30, 20, [](int, int) { return kPictureColour; });
    server.SetPage("/index.html", {200, "text/html",
                                   "<html><head><title>Served</title></head><body>"
                                   "<img src=\"/picture.bmp\"><a href=\"gone.html\">gone</a>"
                                   "</body></html>"});
    server.SetPage("/picture.bmp", {200, "image/bmp", std::string(bitmap.begin(), bitmap.end())});
    Open(server.Url("/index.html"));
    EXPECT_STREQ(m_view.GetLocationName(), "Served");
    const WindowPicture picture = ClientPictureOf(Browser());
    EXPECT_GE(CountPixels(picture, CRect(0, 0, picture.nWidth, picture.nHeight), kPictureColour),
              30 * 20);
    // A relative address is taken against the page shown.
    Open("gone.html");
    ASSERT_EQ(m_view.errors.size(), 1u);
    EXPECT_EQ(m_view.errors[0], 404u);
    // Posted data reaches the server as a POST.
    CByteArray posted;
    for (const char ch : std::string("a=1"))
        posted.Add(static_cast<BYTE>(ch));
    m_view.Navigate2(server.Url("/index.html").c_str(), 0, posted);
    EXPECT_TRUE(PumpUntil([&] { return !m_view.GetBusy(); }));
    const std::vector<std::string> requests = server.GetRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "POST /index.html");
    // Offline, no server is asked.
    m_view.SetOffline(TRUE);
    Open(server.Url("/index.html"));
    EXPECT_EQ(server.GetRequests().size(), requests.size());
    EXPECT_EQ(m_view.errors.back(), INET_E_RESOURCE_NOT_FOUND);
}

constexpr COLORREF kSheetColour = RGB(0, 128, 255);
constexpr int kSlowMs = 5000;

TEST_F(HTMLViewTest, AWebPageShowsWhileItsSlowSheetAndPictureComeAndTheWindowAnswersMeanwhile)
{
    CLoopbackHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    const std::vector<std::uint8_t> bitmap =
        BitmapFileOf(40, 60, [](int, int) { return kPictureColour; });
    server.SetPage("/parts.html",
                   {200, "text/html",
                    "<html><head><title>Slow parts</title>"
                    "<link rel=\"stylesheet\" href=\"slow.css\"></head><body>"
                    "<div id=\"styled\" style=\"height:100px\">Styled by the sheet</div>"
                    "<p><img src=\"slow.bmp\"></p>"
                    "<div style=\"width:120px;height:24px;background-color:#00FF00\"></div>"
                    "<div style=\"height:2000px\">A long page</div></body></html>"});
    server.SetPage("/slow.css",
                   {200, "text/css", "#styled { background-color: #0080FF; }", kSlowMs});
    server.SetPage("/slow.bmp",
                   {200, "image/bmp", std::string(bitmap.begin(), bitmap.end()), kSlowMs});
    const std::string url = server.Url("/parts.html");
    m_view.Navigate(url.c_str());
    ASSERT_TRUE(PumpUntil([&] { return Has(m_view.events, "NavigateComplete2 " + url); }));

    // The page is there while the server still keeps its parts back.
    const std::vector<std::string> answered = server.GetAnswered();
    EXPECT_FALSE(Has(answered, "GET /slow.css"));
    EXPECT_FALSE(Has(answered, "GET /slow.bmp"));
    EXPECT_TRUE(m_view.GetBusy());
    EXPECT_EQ(m_view.GetReadyState(), READYSTATE_INTERACTIVE);
    EXPECT_STREQ(m_view.GetLocationName(), "Slow parts");
    EXPECT_FALSE(Has(m_view.events, "DocumentComplete " + url));
    DumpPicture(m_view.m_hWnd, "html-view-parts-on-their-way");
    const WindowPicture loading = ClientPictureOf(Browser());
    const CRect all(0, 0, loading.nWidth, loading.nHeight);
    EXPECT_EQ(CountPixels(loading, all, kPictureColour), 0);
    EXPECT_EQ(CountPixels(loading, all, kSheetColour), 0);

    // The window answers meanwhile: a click takes the focus to the page and
    // the wheel scrolls it.
    const POINT over = CUiHarness::ScreenPoint(Browser(), 200, 300);
    m_harness.Click(enMouseButton::Left, over);
    m_harness.Wheel(-WHEEL_DELTA, over);
    m_harness.PumpPending();
    const int yScrolled = ::GetScrollPos(Browser(), SB_VERT);
    EXPECT_GT(yScrolled, 0);
    EXPECT_FALSE(Has(server.GetAnswered(), "GET /slow.bmp")) << "the wheel waited for the picture";
    const POINT blockBefore = Find(kLinkBlock);
    ASSERT_GE(blockBefore.y, 0);

    // The parts come; the page is laid out again with them and is complete.
    m_view.events.clear();
    server.ReleaseDelayed();
    ASSERT_TRUE(PumpUntil([&] { return !m_view.GetBusy(); }));
    const std::vector<std::string> expected = {"DownloadComplete", "DocumentComplete " + url};
    EXPECT_EQ(m_view.events, expected);
    EXPECT_EQ(m_view.GetReadyState(), READYSTATE_COMPLETE);
    DumpPicture(m_view.m_hWnd, "html-view-parts-in");
    const WindowPicture whole = ClientPictureOf(Browser());
    EXPECT_EQ(CountPixels(whole, all, kPictureColour), 40 * 60);
    // The sheet's colour across the page behind the text it styles, the
    // picture making room for itself, the page where the reader left it.
    EXPECT_GT(CountPixels(whole, all, kSheetColour), 400 * (100 - yScrolled) / 2);
    EXPECT_GE(Find(kLinkBlock).y, blockBefore.y + 60 - 20);
    EXPECT_EQ(::GetScrollPos(Browser(), SB_VERT), yScrolled);
}

TEST_F(HTMLViewTest, APageWaitsForThePictureItsLateSheetAsksFor)
{
    CLoopbackHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    const std::vector<std::uint8_t> bitmap =
        BitmapFileOf(30, 30, [](int, int) { return kPictureColour; });
    server.SetPage("/backed.html", {200, "text/html",
                                    "<html><head><title>Backed</title>"
                                    "<link rel=\"stylesheet\" href=\"late.css\"></head><body>"
                                    "<div id=\"backed\" style=\"width:30px;height:30px\"></div>"
                                    "</body></html>"});
    server.SetPage("/late.css", {200, "text/css", "#backed { background-image: url(back.bmp); }"});
    server.SetPage("/back.bmp",
                   {200, "image/bmp", std::string(bitmap.begin(), bitmap.end()), kSlowMs});
    const std::string url = server.Url("/backed.html");
    m_view.Navigate(url.c_str());
    ASSERT_TRUE(PumpUntil([&] { return Has(server.GetRequests(), "GET /back.bmp"); }));
    m_harness.PumpPending();

    // The sheet is in, the picture it names is not: the page is not whole.
    EXPECT_TRUE(m_view.GetBusy());
    EXPECT_FALSE(Has(m_view.events, "DocumentComplete " + url));
    server.ReleaseDelayed();
    ASSERT_TRUE(PumpUntil([&] { return !m_view.GetBusy(); }));
    EXPECT_TRUE(Has(m_view.events, "DocumentComplete " + url));
    const WindowPicture picture = ClientPictureOf(Browser());
    EXPECT_EQ(CountPixels(picture, CRect(0, 0, picture.nWidth, picture.nHeight), kPictureColour),
              30 * 30);
}

TEST_F(HTMLViewTest, ANavigationOrAStopWhileAPageLoadsDropsWhatIsOnItsWayWithTheEventsInOrder)
{
    CLoopbackHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    const std::vector<std::uint8_t> bitmap =
        BitmapFileOf(20, 20, [](int, int) { return kPictureColour; });
    server.SetPage("/slow.html",
                   {200, "text/html",
                    "<html><head><title>Slow</title></head><body>Slow</body></html>", kSlowMs});
    server.SetPage("/quick.html", {200, "text/html",
                                   "<html><head><title>Quick</title></head><body>Q</body></html>"});
    server.SetPage("/held.html", {200, "text/html",
                                  "<html><head><title>Held</title></head><body>"
                                  "<img src=\"held.bmp\"></body></html>"});
    server.SetPage("/held.bmp",
                   {200, "image/bmp", std::string(bitmap.begin(), bitmap.end()), kSlowMs});
    const std::string slow = server.Url("/slow.html");
    const std::string quick = server.Url("/quick.html");
    const std::string held = server.Url("/held.html");

    // Another page asked for while the first is on its way replaces it.
    m_view.Navigate(slow.c_str());
    ASSERT_TRUE(PumpUntil([&] { return Has(server.GetRequests(), "GET /slow.html"); }));
    m_view.Navigate(quick.c_str());
    ASSERT_TRUE(PumpUntil([&] { return !m_view.GetBusy(); }));
    const std::vector<std::string> replaced = {
        "BeforeNavigate2 " + slow, "DownloadBegin",    "BeforeNavigate2 " + quick,
        "DownloadComplete",        "DownloadBegin",    "NavigateComplete2 " + quick,
        "TitleChange Quick",       "DownloadComplete", "DocumentComplete " + quick};
    EXPECT_EQ(m_view.events, replaced);
    EXPECT_STREQ(m_view.GetLocationURL(), quick.c_str());
    EXPECT_TRUE(PumpUntil([&] { return Has(server.GetAbandoned(), "GET /slow.html"); }))
        << "the first page's connection stays open";

    // Stop while the page's picture is on its way: the page stays without it.
    m_view.events.clear();
    m_view.Navigate(held.c_str());
    ASSERT_TRUE(PumpUntil([&] { return Has(server.GetRequests(), "GET /held.bmp"); }));
    EXPECT_EQ(m_view.QueryStatusWB(OLECMDID_STOP), OLECMDF_SUPPORTED | OLECMDF_ENABLED);
    m_view.ExecWB(OLECMDID_STOP, OLECMDEXECOPT_DODEFAULT);
    const std::vector<std::string> stopped = {"BeforeNavigate2 " + held, "DownloadBegin",
                                              "NavigateComplete2 " + held, "TitleChange Held",
                                              "DownloadComplete"};
    EXPECT_EQ(m_view.events, stopped);
    EXPECT_FALSE(m_view.GetBusy());
    EXPECT_EQ(m_view.GetReadyState(), READYSTATE_COMPLETE);
    EXPECT_STREQ(m_view.GetLocationName(), "Held");
    EXPECT_TRUE(PumpUntil([&] { return Has(server.GetAbandoned(), "GET /held.bmp"); }))
        << "the picture's connection stays open";
    const WindowPicture picture = ClientPictureOf(Browser());
    EXPECT_EQ(CountPixels(picture, CRect(0, 0, picture.nWidth, picture.nHeight), kPictureColour),
              0);
    EXPECT_EQ(m_view.events, stopped);
}

TEST_F(HTMLViewTest, APageOfManyPicturesAsksItsServerForAFewAtATime)
{
    CLoopbackHttpServer server;
    ASSERT_TRUE(server.IsRunning());
    const std::vector<std::uint8_t> bitmap =
        BitmapFileOf(20, 20, [](int, int) { return kPictureColour; });
    constexpr int kPictures = 10;
    std::string page = "<html><body>";
    for (int i = 0; i < kPictures; ++i)
    {
        const std::string name = "p" + std::to_string(i) + ".bmp";
        server.SetPage("/" + name,
                       {200, "image/bmp", std::string(bitmap.begin(), bitmap.end()), kSlowMs});
        page += "<img src=\"" + name + "\"> ";
    }
    server.SetPage("/many.html", {200, "text/html", page + "</body></html>"});
    const auto pictureRequests = [&]
    {
        const std::vector<std::string> requests = server.GetRequests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const std::string& line)
                             { return line.find(".bmp") != std::string::npos; });
    };
    m_view.Navigate(server.Url("/many.html").c_str());
    ASSERT_TRUE(PumpUntil([&] { return pictureRequests() >= 6; }));
    // While the server holds them back, no more are asked for.
    for (int nTick = 0; nTick < 20; ++nTick)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_harness.AdvanceClock(10);
        m_harness.PumpPending();
    }
    EXPECT_EQ(pictureRequests(), 6);
    server.ReleaseDelayed();
    ASSERT_TRUE(PumpUntil([&] { return !m_view.GetBusy(); }));
    EXPECT_EQ(pictureRequests(), kPictures);
    const WindowPicture picture = ClientPictureOf(Browser());
    EXPECT_EQ(CountPixels(picture, CRect(0, 0, picture.nWidth, picture.nHeight), kPictureColour),
              kPictures * 20 * 20);
}

TEST_F(HTMLViewTest, AResourcePageLoadsByItsNumber)
{
    ASSERT_TRUE(m_view.LoadFromResource(5));
    ASSERT_FALSE(m_view.events.empty());
    const std::string& asked = m_view.events.front();
    EXPECT_EQ(asked.rfind("BeforeNavigate2 res://", 0), 0u) << asked;
    EXPECT_EQ(asked.substr(asked.size() - 2), "/5");
    m_harness.PumpPending();
    EXPECT_STREQ(m_view.GetLocationName(), "From a resource");
}

TEST_F(HTMLViewTest, ThePrintCommandPrintsThePageToPdf)
{
    const std::string path = testing::TempDir() + "html-print-" + std::to_string(getpid()) + ".pdf";
    SetModalAnswerHook(PrintToFileAnswer(path));
    Open(Url("first.html"));
    EXPECT_EQ(m_view.QueryStatusWB(OLECMDID_PRINT), OLECMDF_SUPPORTED | OLECMDF_ENABLED);
    m_view.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    SetModalAnswerHook(nullptr);
    const std::vector<PdfPage> pages = RasterisePdf(path, 50);
    EXPECT_EQ(PdfTitle(path), "First page");
    std::filesystem::remove(path);
    ASSERT_EQ(pages.size(), 1u);
    pages[0].SavePng(testing::TempDir() + "html-print.png");
    if (const char* pszFolder = std::getenv("SUITE_PICTURE_DIR"))
        pages[0].SavePng(std::string(pszFolder) + "/html-print.png");
    // The page's content within the margins: the green link block and the
    // picture, scaled to the paper.
    const auto near = [](std::uint32_t pixel, COLORREF colour)
    {
        return std::abs(int((pixel >> 16) & 0xFF) - GetRValue(colour)) < 40 &&
               std::abs(int((pixel >> 8) & 0xFF) - GetGValue(colour)) < 40 &&
               std::abs(int(pixel & 0xFF) - GetBValue(colour)) < 40;
    };
    int nGreen = 0;
    int nRed = 0;
    for (const std::uint32_t pixel : pages[0].pixels)
    {
        nGreen += near(pixel, kLinkBlock) ? 1 : 0;
        nRed += near(pixel, kPictureColour) ? 1 : 0;
    }
    EXPECT_GT(nGreen, 100);
    EXPECT_GT(nRed, 50);
    const PdfPage::Bounds ink = pages[0].InkBounds();
    EXPECT_GT(ink.left, 0);
    EXPECT_GT(ink.top, 0);
}

// The heights of the runs of rows, top first, in which some pixel is near
// the colour.
std::vector<int> ColourBands(const PdfPage& page, COLORREF colour)
{
    const auto near = [colour](std::uint32_t pixel)
    {
        return std::abs(int((pixel >> 16) & 0xFF) - GetRValue(colour)) < 40 &&
               std::abs(int((pixel >> 8) & 0xFF) - GetGValue(colour)) < 40 &&
               std::abs(int(pixel & 0xFF) - GetBValue(colour)) < 40;
    };
    std::vector<int> bands;
    int nRun = 0;
    for (int y = 0; y <= page.nHeight; ++y)
    {
        bool bHit = false;
        for (int x = 0; y < page.nHeight && x < page.nWidth && !bHit; ++x)
            bHit = near(page.At(x, y));
        if (bHit)
            ++nRun;
        else if (nRun > 0)
            bands.push_back(std::exchange(nRun, 0));
    }
    return bands;
}

TEST_F(HTMLViewTest, APrintedPageEndsAboveThePictureOrLineItWouldCut)
{
    constexpr int kPictures = 90;
    std::string page = "<html><head><title>Long page</title></head><body>";
    for (int i = 0; i < kPictures; ++i)
        page += "<p><img src=\"picture.bmp\" width=\"200\" height=\"30\"> Line " +
                std::to_string(i) + "</p>";
    Write("long.html", page + "</body></html>");
    const std::string path = testing::TempDir() + "html-long-" + std::to_string(getpid()) + ".pdf";
    SetModalAnswerHook(PrintToFileAnswer(path));
    Open(Url("long.html"));
    m_view.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    SetModalAnswerHook(nullptr);
    // At 96 dots an inch a pixel of the page is a pixel of the paper.
    const std::vector<PdfPage> pages = RasterisePdf(path, 96);
    std::filesystem::remove(path);
    ASSERT_GE(pages.size(), 3u);
    std::vector<int> bands;
    for (const PdfPage& printed : pages)
    {
        const std::vector<int> onPage = ColourBands(printed, kPictureColour);
        bands.insert(bands.end(), onPage.begin(), onPage.end());
    }
    EXPECT_EQ(bands.size(), std::size_t(kPictures)) << "a picture is cut across two pages";
    for (const int nHeight : bands)
        EXPECT_NEAR(nHeight, 30, 2);
}

TEST_F(HTMLViewTest, CancelInTheAbortDialogStopsThePrinting)
{
    std::string page = "<html><head><title>Many lines</title></head><body>";
    for (int i = 0; i < 2000; ++i)
        page += "<p>Line " + std::to_string(i) + "</p>";
    Write("lines.html", page + "</body></html>");
    const std::string path =
        testing::TempDir() + "html-cancel-" + std::to_string(getpid()) + ".pdf";
    Open(Url("lines.html"));
    int nPumps = 0;
    const auto clickCancel = [&]
    {
        const HWND hDlg = FindWindowA(nullptr, "Printing");
        ASSERT_NE(hDlg, nullptr);
        m_harness.Click(enMouseButton::Left,
                        CUiHarness::ScreenPoint(GetDlgItem(hDlg, IDCANCEL), 5, 5));
    };
    m_harness.Script().Do([&] { ++nPumps; }).Do(clickCancel);
    SetModalAnswerHook(PrintToFileAnswer(path));
    testing::internal::CaptureStderr();
    m_view.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const std::string log = testing::internal::GetCapturedStderr();
    SetModalAnswerHook(nullptr);
    EXPECT_TRUE(m_harness.Script().IsDone());
    EXPECT_EQ(nPumps, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(FindWindowA(nullptr, "Printing"), nullptr);
    EXPECT_NE(log.find("Zentiq: CHTMLBrowser::Print: cancelled"), std::string::npos) << log;
}

// The smallest rectangle holding the pixels the test picks; empty for none.
CRect BoundsOf(const WindowPicture& picture, const std::function<bool(std::uint32_t)>& pick)
{
    CRect bounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < picture.nHeight; ++y)
        for (int x = 0; x < picture.nWidth; ++x)
            if (pick(picture.GetPixel(x, y)))
                bounds =
                    CRect(std::min<int>(bounds.left, x), std::min<int>(bounds.top, y),
                          std::max<int>(bounds.right, x + 1), std::max<int>(bounds.bottom, y + 1));
    return bounds.left == INT_MAX ? CRect() : bounds;
}

CRect BoundsOf(const WindowPicture& picture, COLORREF colour)
{
    return BoundsOf(picture, [&](std::uint32_t pixel) { return pixel == PixelOf(colour); });
}

// The lengths of the runs of that colour and of the gaps between them along
// a row or a column of the picture, from the first run to the last.
std::vector<int> RunsAlong(const WindowPicture& picture, CPoint start, CSize step, int nLength,
                           COLORREF colour)
{
    std::vector<int> runs;
    bool bInRun = false;
    for (int i = 0; i < nLength; ++i)
    {
        const bool bColour =
            picture.GetPixel(start.x + i * step.cx, start.y + i * step.cy) == PixelOf(colour);
        if (runs.empty() && !bColour)
            continue;
        if (runs.empty() || bColour != bInRun)
            runs.push_back(0);
        ++runs.back();
        bInRun = bColour;
    }
    if (!runs.empty() && !bInRun)
        runs.pop_back();
    return runs;
}

constexpr COLORREF kPageBlue = RGB(0, 0, 255);
constexpr COLORREF kPageCyan = RGB(0, 255, 255);
constexpr COLORREF kPhoto = RGB(240, 120, 0);
constexpr COLORREF kGifTop = RGB(200, 0, 200);
constexpr COLORREF kGifBottom = RGB(250, 200, 0);
constexpr COLORREF kGifHidden = RGB(0, 255, 0);
constexpr COLORREF kGifLater = RGB(0, 128, 0);

// An interlaced two-frame GIF: the first frame transparent on its left half,
// one colour over the other on its right; the second frame all one colour.
std::string MarkGif()
{
    const std::vector<GifColorType> colours = {
        {GetRValue(kGifHidden), GetGValue(kGifHidden), GetBValue(kGifHidden)},
        {GetRValue(kGifTop), GetGValue(kGifTop), GetBValue(kGifTop)},
        {GetRValue(kGifBottom), GetGValue(kGifBottom), GetBValue(kGifBottom)},
        {GetRValue(kGifLater), GetGValue(kGifLater), GetBValue(kGifLater)}};
    GifFrame first{8, 8, true, 0, {}};
    for (const int y : {0, 4, 2, 6, 1, 3, 5, 7})
    {
        const GifPixelType index = y < 4 ? 1 : 2;
        first.rows.push_back({0, 0, 0, 0, index, index, index, index});
    }
    GifFrame later{8, 8, false, NO_TRANSPARENT_COLOR,
                   std::vector<std::vector<GifPixelType>>(8, std::vector<GifPixelType>(8, 3))};
    return GifFileOf(colours, {first, later});
}

// A run-length encoded bitmap file of 20000 x 20000 pixels whose only code
// ends the picture at once.
std::string HugeRunLengthBitmap()
{
    std::string bytes;
    const auto put = [&](std::uint32_t nValue, int nBytes)
    {
        for (int i = 0; i < nBytes; ++i)
            bytes.push_back(static_cast<char>((nValue >> (8 * i)) & 0xFF));
    };
    bytes += "BM";
    put(14 + 40 + 4 + 2, 4);
    put(0, 4);
    put(14 + 40 + 4, 4);
    for (const auto& [nValue, nBytes] : {std::pair{40u, 4},
                                         {20000u, 4},
                                         {20000u, 4},
                                         {1u, 2},
                                         {8u, 2},
                                         {std::uint32_t(BI_RLE8), 4},
                                         {2u, 4},
                                         {0u, 4},
                                         {0u, 4},
                                         {1u, 4},
                                         {0u, 4},
                                         {0u, 4}})
        put(nValue, nBytes);
    bytes += std::string("\x00\x01", 2);
    return bytes;
}

TEST_F(HTMLViewTest, PicturesOfEveryKindAreBlendedOverThePageAndBordersKeepTheirStyle)
{
    const std::string photo = JpegFileOf(
        24, 16, [](int, int) { return kPhoto; }, m_folder + "/photo.jpg");
    ASSERT_FALSE(photo.empty());
    std::ifstream grey(std::string(SUITE_TEST_DATA_DIR) + "/jpeg/grey8_progressive.jpg",
                       std::ios::binary);
    Write("grey.jpg", std::string(std::istreambuf_iterator<char>(grey), {}));
    const std::string mark = MarkGif();
    ASSERT_FALSE(mark.empty());
    Write("mark.gif", mark);
    Write("veil.png", RgbaPngFileOf(20, 20, 255, 160, 0, 128));
    // Damaged pictures: cut short, or claiming sizes their bytes cannot hold.
    Write("cut.jpg", photo.substr(0, photo.size() / 2));
    Write("cut.gif", mark.substr(0, mark.size() / 2));
    std::string hugeJpeg = photo;
    const std::size_t nFrame = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(nFrame, std::string::npos);
    hugeJpeg.replace(nFrame + 5, 4, "\xFF\xFF\xFF\xFF");
    Write("huge.jpg", hugeJpeg);
    std::string hugeGif = mark;
    hugeGif.replace(6, 4, "\xFF\xFF\xFF\xFF");
    Write("huge.gif", hugeGif);
    Write("huge.bmp", HugeRunLengthBitmap());
    Write("pictures.html",
          "<html><body style=\"margin:0\">"
          "<div style=\"background-color:#0000FF;padding:10px\">"
          "<img src=\"photo.jpg\"> <img src=\"grey.jpg\"> <img src=\"mark.gif\"> "
          "<img src=\"veil.png\"></div>"
          "<div style=\"background-color:#00FFFF;padding:10px\">"
          "<img src=\"cut.jpg\" width=\"30\" height=\"30\"> <img src=\"huge.jpg\" width=\"30\" "
          "height=\"30\"> <img src=\"cut.gif\" width=\"30\" height=\"30\"> "
          "<img src=\"huge.gif\" width=\"30\" height=\"30\"> "
          "<img src=\"huge.bmp\" width=\"30\" height=\"30\"></div>"
          "<div style=\"margin:10px;width:100px;height:20px;border:2px dotted #FF0000\"></div>"
          "<div style=\"margin:10px;width:100px;height:20px;border:3px dashed #A000A0\"></div>"
          "</body></html>");
    Open(Url("pictures.html"));
    DumpPicture(m_view.m_hWnd, "html-view-pictures");
    const WindowPicture picture = ClientPictureOf(Browser());
    const CRect blue = BoundsOf(picture, kPageBlue);
    ASSERT_FALSE(blue.IsRectEmpty());

    // The photograph, and the grey one with its shades.
    EXPECT_GE(CountPixelsNear(picture, blue, kPhoto, 8), 24 * 16);
    int nShades = 0;
    std::set<std::uint32_t> shades;
    for (int y = blue.top; y < blue.bottom; ++y)
        for (int x = blue.left; x < blue.right; ++x)
        {
            const std::uint32_t pixel = picture.GetPixel(x, y);
            if (((pixel >> 16) & 0xFF) == (pixel & 0xFF) && ((pixel >> 8) & 0xFF) == (pixel & 0xFF))
            {
                ++nShades;
                shades.insert(pixel);
            }
        }
    EXPECT_GE(nShades, 77 * 53);
    EXPECT_GT(shades.size(), 20u);

    // The GIF's first frame in its rows' order, its transparent half showing
    // the page; the later frame is not drawn.
    EXPECT_EQ(CountPixels(picture, blue, kGifTop), 4 * 4);
    EXPECT_EQ(CountPixels(picture, blue, kGifBottom), 4 * 4);
    EXPECT_EQ(BoundsOf(picture, kGifTop).bottom, BoundsOf(picture, kGifBottom).top);
    EXPECT_EQ(CountPixels(picture, blue, kGifHidden), 0);
    EXPECT_EQ(CountPixels(picture, blue, kGifLater), 0);
    const CRect gif = BoundsOf(picture, kGifTop);
    EXPECT_EQ(picture.GetPixel(gif.left - 2, gif.top), PixelOf(kPageBlue));

    // Half-transparent orange over the blue, not over white.
    EXPECT_EQ(CountPixelsNear(picture, blue, RGB(128, 80, 127), 1), 20 * 20);
    EXPECT_EQ(CountPixelsNear(picture, blue, RGB(255, 207, 127), 8), 0);

    // No damaged picture draws anything over its ground.
    const CRect cyan = BoundsOf(picture, kPageCyan);
    ASSERT_FALSE(cyan.IsRectEmpty());
    EXPECT_EQ(CountPixels(picture, cyan, kPageCyan), cyan.Width() * cyan.Height());

    // Dots as long as the border is thick, dashes three times that, along
    // the top and down the left side: runs at both ends, gaps near a run
    // long.
    for (const auto& [colour, nWidth, nRun] :
         {std::tuple{RGB(255, 0, 0), 2, 2}, std::tuple{RGB(0xA0, 0, 0xA0), 3, 9}})
    {
        const CRect box = BoundsOf(picture, colour);
        ASSERT_EQ(box.Width(), 100 + 2 * nWidth);
        for (const auto& [runs, nLength] :
             {std::pair{RunsAlong(picture, box.TopLeft(), CSize(1, 0), box.Width(), colour),
                        box.Width()},
              std::pair{RunsAlong(picture, box.TopLeft(), CSize(0, 1), box.Height(), colour),
                        box.Height()}})
        {
            ASSERT_GE(runs.size(), 3u);
            EXPECT_EQ(std::accumulate(runs.begin(), runs.end(), 0), nLength);
            for (std::size_t i = 0; i < runs.size(); ++i)
                if (i % 2 == 0)
                    EXPECT_EQ(runs[i], nRun) << i;
                else
                    EXPECT_TRUE(2 * runs[i] >= nRun && runs[i] < 2 * nRun) << i << ": " << runs[i];
        }
    }
}

// A box far taller than the view, tiled with a picture under a dotted top
// border and a dashed left one, shows what a box of the same width a few
// screens tall shows at its top: the tiles, dots and dashes in view are
// drawn, the millions out of view are not gone through.
TEST_F(HTMLViewTest, AHugeBoxShowsItsTopAsAShorterOneDoes)
{
    constexpr COLORREF kTileA = RGB(250, 120, 0);
    constexpr COLORREF kTileB = RGB(20, 60, 200);
    constexpr COLORREF kDots = RGB(0, 128, 0);
    constexpr COLORREF kDashes = RGB(128, 0, 128);
    const std::vector<std::uint8_t> tile =
        BitmapFileOf(6, 5, [&](int x, int y) { return (x + 2 * y) % 3 == 0 ? kTileA : kTileB; });
    Write("tile.bmp", std::string(tile.begin(), tile.end()));
    const auto page = [](const char* pszHeight)
    {
        return std::string("<html><body style=\"margin:5px\"><div style=\"height:") + pszHeight +
               ";background:url(tile.bmp) repeat;border-top:3px dotted #008000;"
               "border-left:4px dashed #800080\">x</div></body></html>";
    };
    Write("short.html", page("3000px"));
    Write("huge.html", page("400000000px"));
    Open(Url("short.html"));
    const WindowPicture shorter = ClientPictureOf(Browser());
    Open(Url("huge.html"));
    DumpPicture(m_view.m_hWnd, "html-view-huge-box");
    const WindowPicture huge = ClientPictureOf(Browser());
    ASSERT_EQ(huge.nWidth, shorter.nWidth);
    ASSERT_EQ(huge.nHeight, shorter.nHeight);

    // Right of the left border (whose dashes share out the box's height):
    // the same pixels.
    const CRect dashes = BoundsOf(huge, kDashes);
    ASSERT_EQ(dashes.Width(), 4);
    EXPECT_EQ(dashes.Height(), huge.nHeight - 5);
    int nDifferent = 0;
    for (int y = 0; y < huge.nHeight; ++y)
        for (int x = dashes.right; x < huge.nWidth; ++x)
            nDifferent += huge.GetPixel(x, y) != shorter.GetPixel(x, y);
    EXPECT_EQ(nDifferent, 0);
    EXPECT_GT(CountPixels(huge, CRect(0, 0, huge.nWidth, huge.nHeight), kTileA), 10000);
    EXPECT_GT(CountPixels(huge, CRect(0, 0, huge.nWidth, 10), kDots), 100);
    // Dashes three times the border's width all the way down the view.
    const std::vector<int> runs =
        RunsAlong(huge, dashes.TopLeft(), CSize(0, 1), dashes.Height(), kDashes);
    ASSERT_GE(runs.size(), 30u);
    for (std::size_t i = 0; i + 1 < runs.size(); ++i)
        if (i % 2 == 0)
            EXPECT_EQ(runs[i], 12) << i;
        else
            EXPECT_TRUE(runs[i] >= 11 && runs[i] <= 13) << i << ": " << runs[i];
}
// A page of tables nested nDepth deep, each level a table of one row: a
// square in a cell beside a cell that holds the next level, the picture and
// text at the bottom. The levels are tables of the markup, blocks a style
// sheet shows as tables (with important declarations) or lone cells around
// which the engine makes tables of its own, as pszOpen (before the
// square), pszNext (after it) and pszClose write them.
struct STableLevel
{
    const char* pszOpen;
    const char* pszNext;
    const char* pszClose;
};

constexpr COLORREF kSquareColour = RGB(0, 0, 255);
constexpr int kSquare = 8;
// The view lays out so many tables within one another as tables.
constexpr int kTablesLaidOut = 6;

const STableLevel kStyledTable{"<div class=\"t\"><div class=\"c\">", "</div><div class=\"c\">",
                               "</div></div>"};
const STableLevel kStyledInlineTable{"<div class=\"i\"><div class=\"c\">",
                                     "</div><div class=\"c\">", "</div></div>"};
const STableLevel kLoneCells{"<div class=\"c\">", "</div><div class=\"c\">", "</div>"};
const STableLevel kMarkupTable{"<table><tr><td>", "</td><td>", "</td></tr></table>"};
// Its own style leaves a quote open, and swallows what would follow it.
const STableLevel kTableOfOpenQuote{"<div class=\"t\" style=\"font-family:'x\"><div class=\"c\">",
                                    "</div><div class=\"c\">", "</div></div>"};

std::string NestedTablesPage(const std::vector<STableLevel>& levels)
{
    std::string page = "<html><head><style>*{margin:0;padding:0;border-spacing:0}"
                       ".t{display:table !important}.i{display:inline-table}"
                       ".c{display:table-cell !important}td,.c{vertical-align:top}"
                       ".m{width:8px;height:8px;background-color:#0000FF}"
                       "@media (max-width:400px){.m{border-top:0}}</style></head><body>";
    for (const STableLevel& level : levels)
        page += std::string(level.pszOpen) + "<div class=\"m\"></div>" + level.pszNext;
    page += "<img src=\"picture.bmp\" width=\"40\" height=\"30\"><br>Deepest";
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        page += it->pszClose;
    return page + "</body></html>";
}

// The squares of the levels laid out as tables stand in a row, those of the
// levels past the bound, laid out as blocks, one below another in the last
// cell; every square is shown.
void ExpectSquaresLaidOut(const WindowPicture& picture, int nDepth, const std::string& what)
{
    const CRect squares = BoundsOf(picture, kSquareColour);
    EXPECT_EQ(squares.TopLeft(), CPoint(0, 0)) << what;
    EXPECT_EQ(squares.Width(), kSquare * std::min(nDepth, kTablesLaidOut + 1)) << what;
    EXPECT_EQ(squares.Height(), kSquare * std::max(1, nDepth - kTablesLaidOut)) << what;
    EXPECT_EQ(CountPixels(picture, squares, kSquareColour), kSquare * kSquare * nDepth) << what;
}

// The squares, and the picture and the text below it at the bottom.
void ExpectTablesLaidOut(const WindowPicture& picture, int nDepth, const std::string& what)
{
    ExpectSquaresLaidOut(picture, nDepth, what);
    const CRect shown = BoundsOf(picture, kPictureColour);
    EXPECT_EQ(shown.Width(), 40) << what;
    EXPECT_EQ(shown.Height(), 30) << what;
    EXPECT_GT(CountPixelsNear(picture,
                              CRect(shown.left, shown.bottom, shown.left + 100, shown.bottom + 30),
                              RGB(0, 0, 0), 60),
              20)
        << what << ": no text below the picture";
}

// Tables within tables, made by the markup or by style sheets: the engine's
// time grows threefold with every table around a table's content, so the
// view lays out only so many within one another as tables and those deeper
// as ordinary blocks. Pages within the bound keep their tables.
TEST_F(HTMLViewTest, TablesNestedPastTheBoundAreLaidOutAsBlocks)
{
    struct SPage
    {
        const char* pszName;
        std::vector<STableLevel> levels;
    };
    const auto repeated = [](const STableLevel& level, int nDepth)
    { return std::vector<STableLevel>(static_cast<std::size_t>(nDepth), level); };
    const auto alternating = [](const STableLevel& first, const STableLevel& second, int nDepth)
    {
        std::vector<STableLevel> levels;
        for (int i = 0; i < nDepth; ++i)
            levels.push_back(i % 2 == 0 ? first : second);
        return levels;
    };
    std::vector<SPage> pages;
    for (const int nDepth : {kTablesLaidOut, kTablesLaidOut + 3})
    {
        pages.push_back({"styled tables", repeated(kStyledTable, nDepth)});
        pages.push_back({"inline tables", repeated(kStyledInlineTable, nDepth)});
        pages.push_back({"lone cells", repeated(kLoneCells, nDepth)});
        pages.push_back(
            {"markup and styled tables", alternating(kMarkupTable, kStyledTable, nDepth)});
        pages.push_back({"tables of an open quote", repeated(kTableOfOpenQuote, nDepth)});
    }
    for (const SPage& page : pages)
    {
        Write("tables.html", NestedTablesPage(page.levels));
        Open(Url("tables.html"));
        DumpPicture(m_view.m_hWnd, "html-view-tables");
        const int nDepth = static_cast<int>(page.levels.size());
        const std::string what = page.pszName + std::string(" ") + std::to_string(nDepth);
        ExpectTablesLaidOut(ClientPictureOf(Browser()), nDepth, what);
    }
}

// Pages of twenty and forty tables made by style sheets open at once (they
// took minutes and hours), and show every level, the picture and the text.
// The levels past the bound stay blocks when the engine works the styles
// out anew, as the view narrows past the page's media query.
TEST_F(HTMLViewTest, PagesOfDeeplyNestedStyledTablesShowTheirText)
{
    for (const int nDepth : {20, 40})
    {
        Write("tables.html", NestedTablesPage(std::vector<STableLevel>(
                                 static_cast<std::size_t>(nDepth), kStyledTable)));
        Open(Url("tables.html"));
        DumpPicture(m_view.m_hWnd, "html-view-deep-tables");
        ExpectTablesLaidOut(ClientPictureOf(Browser()), nDepth, std::to_string(nDepth));
        m_view.MoveWindow(0, 0, 380, 520);
        ExpectSquaresLaidOut(RepaintedPictureOf(*m_view.GetBrowserWnd()), nDepth,
                             std::to_string(nDepth) + " narrowed");
        m_view.MoveWindow(0, 0, 560, 520);
    }
}
// Pages of tens of thousands of elements of a kind nested in one another,
// never closed or closed in the end, open in bounded time and stack: the
// elements nest only a few hundred deep, and what lies deeper goes into the
// element at that depth. The picture and text at the bottom of the page
// show; where each block moves its content a pixel to the right, they stand
// in view, a few hundred pixels in at most, not thousands. So too after a
// drawing or formula whose empty end tag makes the parser's next end tag
// close nothing, the style sheet then part of the drawing.
TEST_F(HTMLViewTest, ADeeplyNestedPageShowsWhatLiesBeyondTheDeepestElement)
{
    struct SNesting
    {
        const char* pszOpen;
        const char* pszClose;
        int nDepth;
        const char* pszBefore = "";
    };
    const SNesting nestings[] = {
        {"<div>", "", 25000},
        {"<div>", "</div>", 6000},
        {"<span>", "", 6000},
        {"<table><tr><td>", "", 6000},
        {"<table><tr><td>", "</td></tr></table>", 2000},
        {"<ul><li>", "", 6000},
        {"<b><i>", "", 6000},
        {"<div style=\"margin-left:1px\">", "", 6000},
        {"<div style=\"margin-left:1px\">", "", 6000, "<svg></></svg><style>"},
        {"<div style=\"margin-left:1px\">", "", 6000, "<math></></math><style>"},
    };
    for (const SNesting& nesting : nestings)
    {
        std::string page = "<html><head><style>*{margin:0;padding:0;border-spacing:0}</style>"
                           "</head><body>" +
                           std::string(nesting.pszBefore);
        for (int i = 0; i < nesting.nDepth; ++i)
            page += nesting.pszOpen;
        page += "<img src=\"picture.bmp\" width=\"40\" height=\"30\"><br>Deepest";
        for (int i = 0; i < nesting.nDepth; ++i)
            page += nesting.pszClose;
        Write("nested.html", page + "</body></html>");
        Open(Url("nested.html"));
        const WindowPicture picture = ClientPictureOf(Browser());
        const CRect shown = BoundsOf(picture, kPictureColour);
        EXPECT_EQ(shown.Width(), 40) << nesting.pszBefore << nesting.pszOpen << nesting.nDepth;
        EXPECT_EQ(shown.Height(), 30) << nesting.pszBefore << nesting.pszOpen << nesting.nDepth;
        EXPECT_GT(CountPixelsNear(
                      picture, CRect(shown.left, shown.bottom, shown.left + 100, shown.bottom + 30),
                      RGB(0, 0, 0), 60),
                  20)
            << nesting.pszBefore << nesting.pszOpen << nesting.nDepth
            << ": no text below the picture";
        if (std::string(nesting.pszOpen).find("margin") != std::string::npos)
        {
            DumpPicture(m_view.m_hWnd, std::string("html-view-deeply-nested") +
                                           (*nesting.pszBefore ? "-after-drawing" : ""));
            EXPECT_GE(shown.left, 100) << nesting.pszBefore;
        }
    }
}
// Tens of thousands of unclosed blocks behind a drawing the parser reads
// apart from the markup take the parser longer than a page nested within
// the bound would; text given in a formula's text within a table fails one
// of the parser's checks of its own state, which ended the program. The
// page's text shows, at once.
TEST_F(HTMLViewTest, APageTheParserCannotGoThroughShowsItsText)
{
    std::string deep = "<html><body><svg></></svg><style>";
    for (int i = 0; i < 25000; ++i)
        deep += "<div>";
    const std::string pages[] = {deep + "Shown</body></html>",
                                 "<html><body><table><math><mi><![CDATA[x]]>Shown"};
    for (const std::string& page : pages)
    {
        Write("failing.html", page);
        Open(Url("failing.html"));
        DumpPicture(m_view.m_hWnd, "html-view-parser-failing");
        EXPECT_GT(
            CountPixelsNear(ClientPictureOf(Browser()), CRect(0, 0, 200, 40), RGB(0, 0, 0), 60), 20)
            << page.substr(0, 60);
    }
}
// Hundreds of paragraphs or blocks in bold, italic or font elements closed
// within them, the common misnesting, nest a few levels deep: the parser
// closes each formatting element, moving what it held into the block.
// What follows keeps its elements: a list's items and a table's cells each
// show their own background, one item below the other, one cell beside the
// other.
TEST_F(HTMLViewTest, AListAndTableAfterHundredsOfMisnestedFormattingElementsShowApart)
{
    constexpr COLORREF kFirstItem = RGB(255, 0, 0);
    constexpr COLORREF kSecondItem = RGB(0, 0, 255);
    constexpr COLORREF kSecondCell = RGB(0, 255, 0);
    struct SMisnesting
    {
        const char* pszMisnested;
        const char* pszBefore = "";
    };
    // A page with a drawing and a list of choices is read apart from the
    // parser.
    const SMisnesting misnestings[] = {
        {"<b><p>1</b>2</p>"},
        {"<font><p>1</font>2</p>"},
        {"<i><div>1</i>2</div>"},
        {"<b><p>1</b>2</p>", "<svg width=\"1\" height=\"1\"></svg><select></select>"}};
    for (const auto& [pszMisnested, pszBefore] : misnestings)
    {
        std::string page = "<html><head><style>p,div{margin:0;font-size:1px;line-height:1px}"
                           "</style></head><body>" +
                           std::string(pszBefore);
        for (int i = 0; i < 300; ++i)
            page += pszMisnested;
        page += "<ul><li style=\"background-color:#FF0000\">one</li>"
                "<li style=\"background-color:#0000FF\">two</li></ul>"
                "<table><tr><td style=\"background-color:#FFFF00\">c1</td>"
                "<td style=\"background-color:#00FF00\">c2</td></tr></table></body></html>";
        Write("misnested.html", page);
        Open(Url("misnested.html"));
        DumpPicture(m_view.m_hWnd, "html-view-misnested-formatting");
        const WindowPicture picture = ClientPictureOf(Browser());
        const CRect first = BoundsOf(picture, kFirstItem);
        const CRect second = BoundsOf(picture, kSecondItem);
        const CRect firstCell = BoundsOf(picture, kCellColour);
        const CRect secondCell = BoundsOf(picture, kSecondCell);
        ASSERT_FALSE(first.IsRectEmpty()) << pszBefore << pszMisnested;
        ASSERT_FALSE(second.IsRectEmpty()) << pszBefore << pszMisnested;
        ASSERT_FALSE(firstCell.IsRectEmpty()) << pszBefore << pszMisnested;
        ASSERT_FALSE(secondCell.IsRectEmpty()) << pszBefore << pszMisnested;
        EXPECT_LE(first.bottom, second.top) << pszBefore << pszMisnested;
        EXPECT_LE(second.bottom, firstCell.top) << pszBefore << pszMisnested;
        EXPECT_LE(firstCell.right, secondCell.left) << pszBefore << pszMisnested;
        EXPECT_EQ(firstCell.top, secondCell.top) << pszBefore << pszMisnested;
    }
}
// A list of choices named within a formula in a table, and another in the
// formula's text: the layout engine's parser took the first for the second
// as it closed that one, and stopped the program. The page shows.
TEST_F(HTMLViewTest, AListOfChoicesNamedInAFormulaInATableDoesNotStopTheProgram)
{
    Write("choices.html", "<html><body><table><math><select><mi><select><table><tr><td>"
                          "<img src=\"picture.bmp\" width=\"40\" height=\"30\">"
                          "</td></tr></table></body></html>");
    Open(Url("choices.html"));
    const CRect shown = BoundsOf(ClientPictureOf(Browser()), kPictureColour);
    EXPECT_EQ(shown.Width(), 40);
    EXPECT_EQ(shown.Height(), 30);
}
// A style sheet the layout engine cannot read made it throw out of the
// page's making, which ended the program. The page is refused as one that
// cannot be displayed, and the view goes on to the next.
TEST_F(HTMLViewTest, APageTheEngineCannotReadIsRefusedAndTheViewGoesOn)
{
    Write("unreadable.html", "<html><head><style>@media ({a}}</style></head>"
                             "<body><p>Unreadable</p></body></html>");
    Open(Url("unreadable.html"));
    DumpPicture(m_view.m_hWnd, "html-view-unreadable-page");
    EXPECT_STREQ(m_view.GetLocationName(), "The page cannot be displayed");
    Open(Url("first.html"));
    EXPECT_NE(Find(kLinkBlock).x, -1);
}
} // namespace
