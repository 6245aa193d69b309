// SingleViewHost on corpus files under Xvfb: its window holds the image as
// dcmtk's dcm2pnm renders it at the file's window, fitted into the one
// pane; a ruler drawn in it by real X input (tools/xdrive.py) gives its
// length in millimetres of the file's pixel spacing, its label found in the
// window as the notes' font draws the expected text; the window manager's
// close request ends the program. Without a display it says what it shows
// and ends.
#include "../platform/PicturePixels.h"
#include "../platform/gdi/GdiTestSurface.h"
#include "PearsonCorrelation.h"
#include "PeerToolSupport.h"
#include "ScreenProgramEnd.h"
#include "ScreenWindows.h"
#include "UiHarness.h"
#include "WinProcessInfo.h"
#include "XvfbServer.h"

// After the platform's headers: Xlib's macros would hide their names.
#include "OtherDragSource.h"

#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const std::string Corpus = SUITE_CORPUS_DIR;
// The client area of the host's window (SingleViewHost.cpp).
constexpr int ClientWidth = 640;
constexpr int ClientHeight = 560;

// A grey picture of dcm2pnm's at the file's first window.
struct GreyPicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;
};

GreyPicture PeerPicture(const std::string& file, const std::string& folder)
{
    GreyPicture picture;
    const std::string pgm = folder + "/peer.pgm";
    if (!RunPeer("dcm2pnm +Wi 1 +op '" + file + "' '" + pgm + "'").succeeded)
        return picture;
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int top = 0;
    in >> magic >> picture.width >> picture.height >> top;
    in.get();
    picture.levels.resize(static_cast<std::size_t>(picture.width * picture.height));
    in.read(reinterpret_cast<char*>(picture.levels.data()),
            static_cast<std::streamsize>(picture.levels.size()));
    return magic == "P5" && in ? picture : GreyPicture{};
}

// The Pearson correlation of the peer's picture, scaled to size x size, with
// the screen at (left, top), over every step-th pixel.
double Correlation(const WindowPicture& shot, const GreyPicture& peer, int left, int top, int size,
                   int step)
{
    PearsonCorrelation correlation;
    for (int y = 0; y < size; y += step)
    {
        for (int x = 0; x < size; x += step)
        {
            const int sx = left + x;
            const int sy = top + y;
            if (sx < 0 || sy < 0 || sx >= shot.nWidth || sy >= shot.nHeight)
                continue;
            const int px = x * peer.width / size;
            const int py = y * peer.height / size;
            correlation.Add(shot.pixels[static_cast<std::size_t>(sy * shot.nWidth + sx)] & 0xFF,
                            peer.levels[static_cast<std::size_t>(py * peer.width + px)]);
        }
    }
    return correlation.Get();
}

// The best correlation of the peer's square picture fitted into the pane:
// the pane's size and place are searched near the client area's, as the
// scroll bar and frames take a few pixels of it.
double BestCorrelation(const WindowPicture& shot, const GreyPicture& peer)
{
    const int fitted = std::min(ClientWidth, ClientHeight);
    double best = -1.0;
    for (int size = fitted - 10; size <= fitted; size += 2)
    {
        const int left = (ClientWidth - 16 - size) / 2;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                best = std::max(best, Correlation(shot, peer, left + dx, dy, size, 3));
    }
    return best;
}

// CT_small.dcm: 128 x 128 pixels of 0.661468 mm.
constexpr int ImageSide = 128;
constexpr double Spacing = 0.661468;
// The drag, in the window's client pixels.
constexpr POINT DragFrom = {160, 160};
constexpr POINT DragTo = {460, 290};

// A text as the notes draw it: black in their font (12 points of the face
// "宋体" at the display's resolution) on white, cut to its dark pixels.
WindowPicture TextPicture(const std::string& text)
{
    GdiTestSurface surface(300, 40);
    HDC screen = GetDC(nullptr);
    LOGFONTA font = {};
    font.lfHeight = -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(font.lfFaceName, "宋体");
    HFONT hFont = CreateFontIndirectA(&font);
    HGDIOBJ oldFont = SelectObject(surface.Dc(), hFont);
    SetBkMode(surface.Dc(), TRANSPARENT);
    SetTextColor(surface.Dc(), RGB(0, 0, 0));
    TextOutA(surface.Dc(), 0, 0, text.c_str(), int(text.size()));
    SelectObject(surface.Dc(), oldFont);
    DeleteObject(hFont);
    RECT dark = {surface.Width(), surface.Height(), 0, 0};
    for (int y = 0; y < surface.Height(); ++y)
    {
        for (int x = 0; x < surface.Width(); ++x)
        {
            if (surface.At(x, y) != RGB(255, 255, 255))
            {
                dark = {std::min<LONG>(dark.left, x), std::min<LONG>(dark.top, y),
                        std::max<LONG>(dark.right, x + 1), std::max<LONG>(dark.bottom, y + 1)};
            }
        }
    }
    WindowPicture picture;
    picture.nWidth = std::max<LONG>(0, dark.right - dark.left);
    picture.nHeight = std::max<LONG>(0, dark.bottom - dark.top);
    for (int y = dark.top; y < dark.bottom; ++y)
    {
        for (int x = dark.left; x < dark.right; ++x)
        {
            picture.pixels.push_back(PixelOf(surface.At(x, y)));
        }
    }
    return picture;
}

// Whether the finished ruler's green line passes within a pixel of the
// point (the live one inverts what it covers).
bool ShowsGreenNear(const WindowPicture& shot, POINT point)
{
    for (int y = point.y - 1; y <= point.y + 1; ++y)
    {
        for (int x = point.x - 1; x <= point.x + 1; ++x)
        {
            if ((shot.GetPixel(x, y) & 0xFFFFFF) == 0x00FF00)
            {
                return true;
            }
        }
    }
    return false;
}

// Whether the text stands anywhere within the area of the window's picture.
bool ShowsText(const WindowPicture& shot, const WindowPicture& text, const RECT& area)
{
    for (int top = std::max<LONG>(0, area.top);
         top + text.nHeight <= std::min<LONG>(shot.nHeight, area.bottom); ++top)
    {
        for (int left = std::max<LONG>(0, area.left);
             left + text.nWidth <= std::min<LONG>(shot.nWidth, area.right); ++left)
        {
            bool same = true;
            for (int y = 0; y < text.nHeight && same; ++y)
            {
                for (int x = 0; x < text.nWidth && same; ++x)
                {
                    same = (shot.GetPixel(left + x, top + y) & 0xFFFFFF) == text.GetPixel(x, y);
                }
            }
            if (same)
            {
                return true;
            }
        }
    }
    return false;
}

// The labels a ruler of the drag may carry: the pane fits the image into
// itself, a little less than the client's height, and rounds each end to an
// image pixel.
std::set<std::string> PossibleLabels(const char* unit, double spacing)
{
    std::set<std::string> labels;
    for (int side = ClientHeight - 12; side <= ClientHeight; ++side)
    {
        const double zoom = double(side) / ImageSide;
        for (int dx = -1; dx <= 1; ++dx)
        {
            for (int dy = -1; dy <= 1; ++dy)
            {
                const double across = std::round((DragTo.x - DragFrom.x) / zoom) + dx;
                const double down = std::round((DragTo.y - DragFrom.y) / zoom) + dy;
                char label[64];
                std::snprintf(label, sizeof label, "DT1=%#5.1f %s",
                              std::sqrt(across * across + down * down) * spacing, unit);
                labels.insert(label);
            }
        }
    }
    return labels;
}

// The window's title (WM_NAME); empty when it has none.
std::string TitleOf(Display* pDisplay, Window window)
{
    char* pszName = nullptr;
    if (XFetchName(pDisplay, window, &pszName) == 0 || pszName == nullptr)
        return {};
    const std::string title = pszName;
    XFree(pszName);
    return title;
}

class SingleViewHostTest : public testing::Test
{
protected:
    void TearDown() override { EndScreenProgram(m_pid, m_pDisplay); }

    // The program started on the server with the arguments: its window once
    // the pane shows the file with its corner labels, else 0.
    Window StartShowing(const std::vector<std::string>& arguments)
    {
        m_pDisplay = XOpenDisplay(m_server.GetDisplayName().c_str());
        if (m_pDisplay == nullptr)
            return 0;
        m_pid = StartScreenProgram(m_server.GetDisplayName(), "SingleViewHost", arguments);
        Window window = 0;
        if (!WaitFor([&] { return (window = FindWindowOf(m_pDisplay, m_pid)) != 0; }, 20000))
            return 0;
        const bool shown = WaitFor(
            [&]
            {
                const WindowPicture shot =
                    ReadWindow(m_pDisplay, window, ClientWidth, ClientHeight);
                return !shot.pixels.empty() && (shot.GetPixel(4, 8) & 0xFFFFFF) != 0;
            },
            20000);
        return shown ? window : 0;
    }

    // Declared first: the server outlives the connection to it.
    CXvfbServer m_server;
    pid_t m_pid = -1;
    Display* m_pDisplay = nullptr;
};

TEST_F(SingleViewHostTest, TheWindowShowsCorpusImagesAsDcmtkDoes)
{
    ASSERT_TRUE(m_server.IsRunning()) << m_server.GetError();
    if (!HasPeerTool("dcm2pnm"))
        GTEST_SKIP() << "dcm2pnm is not installed";
    m_pDisplay = XOpenDisplay(m_server.GetDisplayName().c_str());
    ASSERT_NE(m_pDisplay, nullptr);
    const fs::path folder = fs::temp_directory_path() / ("single-view-" + std::to_string(getpid()));
    fs::create_directories(folder);
    struct Case
    {
        std::string file;
        std::string shot;
        bool relative;
    };
    for (const Case& c : {Case{"octave-dicom/CT-MONO2-16-ankle.dcm", "ankle", true},
                          Case{"pydicom/test_files/MR_small.dcm", "mr-small", false}})
    {
        SCOPED_TRACE(c.file);
        const std::string path = Corpus + "/" + c.file;
        const GreyPicture peer = PeerPicture(path, folder.string());
        ASSERT_GT(peer.width, 0);
        const std::string argument =
            c.relative ? fs::relative(path, fs::current_path()).string() : path;
        m_pid = StartScreenProgram(m_server.GetDisplayName(), "SingleViewHost", {argument});
        Window window = 0;
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindowOf(m_pDisplay, m_pid)) != 0; }, 20000))
            << "no window";
        WindowPicture shot;
        double correlation = -1.0;
        WaitFor(
            [&]
            {
                shot = ReadWindow(m_pDisplay, window, ClientWidth, ClientHeight);
                correlation = shot.pixels.empty() ? -1.0 : BestCorrelation(shot, peer);
                return correlation > 0.95;
            },
            20000);
        WritePictureFile(
            shot, (std::string(SUITE_OUTPUT_DIR) + "/single-view-host-" + c.shot + ".bmp").c_str());
        RecordProperty("correlation-" + c.shot, std::to_string(correlation));
        EXPECT_GT(correlation, 0.95) << "the window does not show dcmtk's picture";
        RequestClose(m_pDisplay, window);
        EXPECT_EQ(WaitForProgramExit(m_pid, 20000), 0);
    }
    fs::remove_all(folder);
}

TEST_F(SingleViewHostTest, ARulerDrawnByTheMouseGivesItsLengthInMillimetres)
{
    ASSERT_TRUE(m_server.IsRunning()) << m_server.GetError();
    const Window window =
        StartShowing({"--tool", "ruler", Corpus + "/pydicom/test_files/CT_small.dcm"});
    ASSERT_NE(window, 0u) << "no window showing the file";
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(m_pDisplay, window, DefaultRootWindow(m_pDisplay), 0, 0, &rootX, &rootY,
                          &child);
    const std::string drag =
        "DISPLAY=" + m_server.GetDisplayName() + " python3 '" + SUITE_SOURCE_DIR +
        "/tools/xdrive.py' drag " + std::to_string(rootX + DragFrom.x) + " " +
        std::to_string(rootY + DragFrom.y) + " " + std::to_string(rootX + DragTo.x) + " " +
        std::to_string(rootY + DragTo.y) + " 1 20";
    ASSERT_TRUE(RunPeer(drag).succeeded) << drag;
    // Once the ruler is made; its label stands by its left end.
    const POINT middle = {(DragFrom.x + DragTo.x) / 2, (DragFrom.y + DragTo.y) / 2};
    const RECT area = {DragFrom.x - 20, DragFrom.y - 60, DragFrom.x + 200, DragFrom.y + 30};
    WindowPicture shot;
    std::string shown;
    WaitFor(
        [&]
        {
            shot = ReadWindow(m_pDisplay, window, ClientWidth, ClientHeight);
            if (!ShowsGreenNear(shot, middle))
            {
                return false;
            }
            for (const std::string& label : PossibleLabels("mm", Spacing))
            {
                shown = ShowsText(shot, TextPicture(label), area) ? label : shown;
            }
            return !shown.empty();
        },
        20000);
    WritePictureFile(shot, (std::string(SUITE_OUTPUT_DIR) + "/single-view-host-ruler.bmp").c_str());
    RecordProperty("label", shown);
    EXPECT_FALSE(shown.empty()) << "no label of the drag's length in millimetres";
    // Not a length in pixels, nor one of another spacing.
    for (const std::string& label : PossibleLabels("Pixel", 1.0))
    {
        EXPECT_FALSE(ShowsText(shot, TextPicture(label), area)) << label;
    }
    for (const std::string& label : PossibleLabels("mm", 2 * Spacing))
    {
        EXPECT_FALSE(ShowsText(shot, TextPicture(label), area)) << label;
    }
    RequestClose(m_pDisplay, window);
    EXPECT_EQ(WaitForProgramExit(m_pid, 20000), 0);
}

// A file dropped on the window by a file manager shows, and the window's
// title names it instead of the file of the command line.
TEST_F(SingleViewHostTest, ADroppedFileShowsAndNamesTheWindow)
{
    ASSERT_TRUE(m_server.IsRunning()) << m_server.GetError();
    const Window window = StartShowing({Corpus + "/pydicom/test_files/CT_small.dcm"});
    ASSERT_NE(window, 0u) << "no window showing the file";
    EXPECT_EQ(TitleOf(m_pDisplay, window), "SingleViewHost - CT_small.dcm");
    const POINT origin = ScreenOriginOf(m_pDisplay, window);
    const DragOutcome outcome =
        DragAsOtherClient(m_server.GetDisplayName(), window,
                          {origin.x + ClientWidth / 2, origin.y + ClientHeight / 2},
                          "file://" + Corpus + "/pydicom/test_files/MR_small.dcm\r\n");
    EXPECT_TRUE(outcome.bDropAccepted);
    std::string title;
    WaitFor([&]
            { return (title = TitleOf(m_pDisplay, window)) != "SingleViewHost - CT_small.dcm"; },
            20000);
    EXPECT_EQ(title, "SingleViewHost - MR_small.dcm");
    WritePictureFile(ReadWindow(m_pDisplay, window, ClientWidth, ClientHeight),
                     (std::string(SUITE_OUTPUT_DIR) + "/single-view-host-drop.bmp").c_str());
    RequestClose(m_pDisplay, window);
    EXPECT_EQ(WaitForProgramExit(m_pid, 20000), 0);
}

// The host built against the library's public headers alone plays the
// frames of a multi-frame file one after the other on its timer.
TEST_F(SingleViewHostTest, TheCineOptionPlaysTheFramesOfTheFile)
{
    ASSERT_TRUE(m_server.IsRunning()) << m_server.GetError();
    const Window window = StartShowing({"--cine", Corpus + "/octave-dicom/US-PAL-8-10x-echo.dcm"});
    ASSERT_NE(window, 0u) << "no window showing the file";
    // Once the pane shows the file with its labels, its pictures as they
    // come, until several frames were seen.
    WindowPicture shot;
    std::set<std::vector<std::uint32_t>> frames;
    WaitFor(
        [&]
        {
            shot = ReadWindow(m_pDisplay, window, ClientWidth, ClientHeight);
            frames.insert(shot.pixels);
            return frames.size() >= 5;
        },
        20000);
    WritePictureFile(shot, (std::string(SUITE_OUTPUT_DIR) + "/single-view-host-cine.bmp").c_str());
    EXPECT_GE(frames.size(), 5u) << "the pane does not change from frame to frame";
    RequestClose(m_pDisplay, window);
    EXPECT_EQ(WaitForProgramExit(m_pid, 20000), 0);
}

TEST(SingleViewHostHeadless, SaysWhatItShowsOfARelativeName)
{
    const std::string file = Corpus + "/pydicom/test_files/MR_small.dcm";
    const std::string command = "cd '" + fs::path(file).parent_path().string() +
                                "' && PELIVO_DISPLAY=headless '" + SUITE_OUTPUT_DIR +
                                "/SingleViewHost' MR_small.dcm 2>&1";
    const PeerOutput run = RunPeer(command);
    EXPECT_TRUE(run.succeeded);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "SingleViewHost - MR_small.dcm: 1 image(s), shown");
    const PeerOutput cine =
        RunPeer("PELIVO_DISPLAY=headless '" + std::string(SUITE_OUTPUT_DIR) +
                "/SingleViewHost' --cine '" + Corpus + "/octave-dicom/US-PAL-8-10x-echo.dcm' 2>&1");
    EXPECT_TRUE(cine.succeeded);
    ASSERT_FALSE(cine.lines.empty());
    EXPECT_EQ(cine.lines.back(),
              "SingleViewHost - US-PAL-8-10x-echo.dcm: 10 image(s), shown, cine of 10 image(s)");
    const PeerOutput missing = RunPeer("PELIVO_DISPLAY=headless '" + std::string(SUITE_OUTPUT_DIR) +
                                       "/SingleViewHost' no-such-file.dcm");
    EXPECT_FALSE(missing.succeeded);
}
} // namespace
