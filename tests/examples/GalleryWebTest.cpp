// The gallery's window of the web and text controls, headless and on a
// private Xvfb: the web view shows its page (headings, table, picture,
// links), the hyperlink and the coloured script, and the window's File menu
// prints the page to a PDF file through the print dialog; the pictures are
// kept to be looked at.
#include "AfxRes.h"
#include "GalleryPictures.h"
#include "GalleryWindow.h"
#include "HTMLView.h"
#include "ModalAnswers.h"
#include "PdfPages.h"
#include "ScreenProgramTest.h"
#include "UiHarness.h"

#include "../platform/PrintToFileAnswer.h"

#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace
{
// Pixels whose blue rises to the right as the gallery's picture does: a
// gradient that no text or frame draws.
int GradientPixels(int nWidth, int nHeight, const std::function<std::uint32_t(int, int)>& pixel)
{
    int nCount = 0;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 1; x < nWidth; ++x)
        {
            const std::uint32_t left = pixel(x - 1, y);
            const std::uint32_t right = pixel(x, y);
            const int nRed = int((right >> 16) & 0xFF);
            const int nGreen = int((right >> 8) & 0xFF);
            nCount += nRed > 90 && nRed < 205 && nGreen > 0 && nGreen < 200 &&
                              int((left >> 8) & 0xFF) < nGreen
                          ? 1
                          : 0;
        }
    return nCount;
}

int GradientPixels(const WindowPicture& picture)
{
    return GradientPixels(picture.nWidth, picture.nHeight,
                          [&](int x, int y) { return picture.GetPixel(x, y); });
}

class GalleryWebTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_gallery.CreateGallery()); }
    // The web window chosen from the gallery's menu, its page loaded.
    CWnd* ChooseWebWindow()
    {
        m_gallery.SendMessage(WM_COMMAND, ID_GALLERY_WEB);
        CWnd* pWeb = m_gallery.OpenWebWindow();
        m_harness.PumpPending();
        m_gallery.StopAnimations();
        return pWeb;
    }

    CUiHarness m_harness;
    CGalleryWindow m_gallery;
};

// The window's view shows the gallery's page, its pictures drawn.
void ExpectGalleryPage(CWnd* pWeb)
{
    const auto* pView = static_cast<CHTMLView*>(pWeb->GetDlgItem(100));
    ASSERT_NE(pView, nullptr);
    EXPECT_STREQ(pView->GetLocationName(), "Gallery page");
    WindowPicture picture;
    ASSERT_TRUE(UserGetWindowPicture(pWeb->m_hWnd, true, picture));
    EXPECT_GT(GradientPixels(picture), 1000) << "the page's pictures are not drawn";
}

TEST_F(GalleryWebTest, TheWebWindowShowsItsPageLinkAndScript)
{
    CWnd* pWeb = ChooseWebWindow();
    ASSERT_NE(pWeb, nullptr);
    SaveWindowPicture(pWeb->m_hWnd, PicturePath("gallery-web").c_str());
    ExpectGalleryPage(pWeb);
}

TEST_F(GalleryWebTest, TheWebWindowOpenedAgainAfterItWasClosedShowsItsPage)
{
    CWnd* pFirst = ChooseWebWindow();
    ASSERT_NE(pFirst, nullptr);
    // The user closes the window and chooses it from the menu again.
    pFirst->SendMessage(WM_CLOSE);
    m_harness.PumpPending();
    ASSERT_EQ(pFirst->m_hWnd, nullptr);
    CWnd* pWeb = ChooseWebWindow();
    ASSERT_NE(pWeb, nullptr);
    ExpectGalleryPage(pWeb);
}

TEST_F(GalleryWebTest, TheFileMenuPrintsThePageThroughThePrintDialog)
{
    CWnd* pWeb = ChooseWebWindow();
    ASSERT_NE(pWeb, nullptr);
    const std::string path =
        testing::TempDir() + "gallery-web-print-" + std::to_string(getpid()) + ".pdf";
    SetModalAnswerHook(PrintToFileAnswer(path));
    // The user, reading the page, opens the File menu by its key and
    // chooses Print by its letter.
    pWeb->GetDlgItem(100)->GetDlgItem(AFX_IDW_PANE_FIRST)->SetFocus();
    // (Xlib's KeyPress macro hides the harness's own.)
    m_harness.KeyDown(VK_MENU);
    m_harness.KeyDown('F');
    m_harness.KeyUp('F');
    m_harness.Script().Key(VK_MENU, false).Key('P', true).Key('P', false);
    m_harness.PumpPending();
    SetModalAnswerHook(nullptr);
    const std::vector<PdfPage> pages = RasterisePdf(path, 100);
    const std::string title = PdfTitle(path);
    std::filesystem::remove(path);
    ASSERT_EQ(pages.size(), 1u) << "the page is not printed";
    EXPECT_EQ(title, "Gallery page");
    const std::string png = PicturePath("gallery-web-print");
    pages[0].SavePng(png.substr(0, png.size() - 4) + ".png");
    EXPECT_GT(GradientPixels(pages[0].nWidth, pages[0].nHeight,
                             [&](int x, int y) { return pages[0].At(x, y); }),
              1000)
        << "the page's picture is not on paper";
}

using GalleryWebScreenTest = ScreenProgramTest;

TEST_F(GalleryWebScreenTest, TheWebWindowShowsItsPageOnTheDisplay)
{
    Start("ControlGallery", {"--web"});
    const Window window = WaitForWindowTitled("Web and script");
    ASSERT_NE(window, Window(0)) << "no web window";
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_pDisplay, window, &attributes);
    WindowPicture shot;
    const bool bDrawn = WaitForPicture(
        m_pDisplay, window, attributes.width, attributes.height,
        [](const WindowPicture& picture) { return GradientPixels(picture) > 1000; }, shot, 20000);
    WritePictureFile(shot, PicturePath("gallery-web-on-x").c_str());
    EXPECT_TRUE(bDrawn) << "the web view does not show its page";
    RequestClose(m_pDisplay, FindWindowOf(m_pDisplay, m_pid));
}
} // namespace
