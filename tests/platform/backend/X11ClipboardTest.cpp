// The clipboard shared with other X clients: what this process puts on its
// clipboard reaches another client through the CLIPBOARD selection, text as
// UTF-8 with LF line ends, a DIB as image/bmp and files copied by the shell
// as a URI list (read by xclip), and what another client holds is read the
// same way. Each format of a copy is encoded once for all its readers.
// Transfers in increments end when either side fails the other, and what
// they held goes back to the system.
#include "PackedDib.h"
#include "PngFile.h"
#include "TextRecode.h"
#include "WinClipboard.h"
#include "WinControls.h"
#include "WinGlobalMemory.h"
#include "WinMessageQueue.h"
#include "WinModule.h"
#include "WinProcessInfo.h"
#include "WinResource.h"
#include "WinRichEdit.h"
#include "WinShell.h"
#include "WinWindow.h"
#include "X11TestSupport.h"

#include "OtherClipboardClient.h"

#include "../base/ScopedCodePage.h"
#include "../base/TempFolder.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// The output of a shell command, as bytes.
std::vector<unsigned char> CommandOutput(const std::string& command)
{
    std::vector<unsigned char> output;
    FILE* pPipe = popen(command.c_str(), "r");
    if (pPipe == nullptr)
        return output;
    unsigned char buffer[4096];
    std::size_t nRead = 0;
    while ((nRead = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0)
        output.insert(output.end(), buffer, buffer + nRead);
    pclose(pPipe);
    return output;
}

class X11ClipboardTest : public X11BackendTest
{
protected:
    void TearDown() override
    {
        UserResetClipboard();
        X11BackendTest::TearDown();
    }

    std::vector<unsigned char> Fetch(const char* pszTarget)
    {
        std::string name = DisplayString(Outside());
        auto fetched = std::async(std::launch::async, FetchAsOtherClient, name, pszTarget);
        EXPECT_TRUE(PumpUntil(
            [&]
            { return fetched.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return fetched.get();
    }

    // The output of a command run while this thread pumps the layer's
    // messages, so that the command may ask this process for a selection.
    std::vector<unsigned char> RunPumping(const std::string& command)
    {
        auto output = std::async(std::launch::async, CommandOutput, command);
        EXPECT_TRUE(PumpUntil(
            [&] { return output.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            30000));
        return output.get();
    }

    // What another program, xclip, reads from the clipboard as the target
    // while this thread serves the selection.
    std::string ReadWithXclip(const std::string& target)
    {
        const std::vector<unsigned char> bytes =
            RunPumping("DISPLAY=" + DisplayName() + " xclip -o -selection clipboard -t " + target +
                       " 2>/dev/null");
        return std::string(bytes.begin(), bytes.end());
    }

    // The bytes of the clipboard in a format, as a program pastes them.
    static std::vector<BYTE> Paste(UINT nFormat)
    {
        std::vector<BYTE> bytes;
        if (!OpenClipboard(nullptr))
            return bytes;
        if (const HANDLE hData = GetClipboardData(nFormat))
        {
            const auto* pData = static_cast<const BYTE*>(GlobalLock(hData));
            bytes.assign(pData, pData + GlobalSize(hData));
            GlobalUnlock(hData);
        }
        CloseClipboard();
        return bytes;
    }

    bool WaitForClipboardOwner(bool bOwned)
    {
        const Atom clipboard = XInternAtom(Outside(), "CLIPBOARD", False);
        for (int nWaited = 0; nWaited < 5000; nWaited += 10)
        {
            if ((XGetSelectionOwner(Outside(), clipboard) != None) == bOwned)
                return true;
            usleep(10000);
        }
        return false;
    }

    static void Put(UINT nFormat, const void* pBytes, std::size_t cbBytes)
    {
        HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, cbBytes);
        std::memcpy(GlobalLock(hMem), pBytes, cbBytes);
        GlobalUnlock(hMem);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(nFormat, hMem);
        CloseClipboard();
    }
};

TEST_F(X11ClipboardTest, TextReachesAnotherClientAsUtf8)
{
    CScopedCodePage latin(1252);
    const char text[] = "clipboard caf\xE9";
    Put(CF_TEXT, text, sizeof(text));
    const std::vector<unsigned char> fetched = Fetch("UTF8_STRING");
    EXPECT_EQ(std::string(fetched.begin(), fetched.end()), "clipboard caf\xC3\xA9");
}

// Text copied from a rich edit, whose paragraphs end in CR alone.
class RichEditCopyTest : public X11ClipboardTest
{
protected:
    HWND CreateRichEdit(HWND hParent, LPCSTR lpszText)
    {
        return CreateWindowExA(0, RICHEDIT_CLASSA, lpszText, WS_CHILD | WS_VISIBLE | ES_MULTILINE,
                               0, 0, 200, 100, hParent, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
    }
    static std::string TextOf(HWND hRich)
    {
        char text[256] = "";
        GetWindowTextA(hRich, text, sizeof(text));
        return text;
    }
};

TEST_F(RichEditCopyTest, LinesReachXclipWithLfAndComeBackTheSame)
{
    const HWND hTop = CreateLoggedWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    const HWND hRich = CreateRichEdit(hTop, "alpha\r\nbeta\r\ngamma\r\n");
    ASSERT_EQ(TextOf(hRich), "alpha\rbeta\rgamma\r");
    SendMessageA(hRich, EM_SETSEL, 0, -1);
    SendMessageA(hRich, WM_COPY, 0, 0);

    // xclip's own choice of target, then each text target by name.
    const std::string shown = ReadWithXclip("UTF8_STRING");
    EXPECT_EQ(shown, "alpha\nbeta\ngamma\n");
    for (const char* pszTarget : {"STRING", "TEXT", "text/plain", "'text/plain;charset=utf-8'"})
        EXPECT_EQ(ReadWithXclip(pszTarget), shown) << pszTarget;
    const std::vector<unsigned char> plain =
        RunPumping("DISPLAY=" + DisplayName() + " xclip -o -selection clipboard");
    EXPECT_EQ(std::string(plain.begin(), plain.end()), shown);

    // Another program holding what xclip showed: pasted, the lines are the
    // ones copied, CR LF in the clipboard's text and no line doubled.
    CForeignOwner owner(DisplayString(Outside()), {{"UTF8_STRING", BytesOf(shown)}});
    ASSERT_TRUE(owner.IsOwning());
    ASSERT_TRUE(PumpUntil([] { return GetClipboardOwner() == nullptr; }))
        << "the copy of this process gives way to the other program's";
    const std::vector<BYTE> pasted = Paste(CF_TEXT);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pasted.data())),
              "alpha\r\nbeta\r\ngamma\r\n");
    const HWND hOther = CreateRichEdit(hTop, "");
    SendMessageA(hOther, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(hOther), "alpha\rbeta\rgamma\r");
}

TEST_F(X11ClipboardTest, DibReachesAnotherClientAsBitmapFile)
{
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 2 * 2 * 4);
    const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 16, 0, 0, 0, 0};
    std::memcpy(dib.data(), &header, sizeof(header));
    for (std::size_t i = sizeof(header); i < dib.size(); ++i)
        dib[i] = static_cast<BYTE>(i * 7);
    Put(CF_DIB, dib.data(), dib.size());
    const std::vector<unsigned char> fetched = Fetch("image/bmp");
    ASSERT_EQ(fetched.size(), sizeof(BITMAPFILEHEADER) + dib.size());
    EXPECT_EQ(fetched[0], 'B');
    EXPECT_EQ(fetched[1], 'M');
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), fetched.begin() + sizeof(BITMAPFILEHEADER)));
}

TEST_F(X11ClipboardTest, TextOfAnotherClientIsReadInTheAnsiPage)
{
    CScopedCodePage latin(1252);
    CForeignOwner owner(DisplayString(Outside()),
                        {{"UTF8_STRING", BytesOf("na\xC3\xAFve \xE2\x82\xAC")}});
    ASSERT_TRUE(owner.IsOwning());
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE hText = GetClipboardData(CF_TEXT);
    ASSERT_NE(hText, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(hText)), "na\xEFve \x80");
    GlobalUnlock(hText);
    CloseClipboard();
}

// A bitmap file with a core header, as older programs write it: 2 x 2 pixels
// of 24 bits, bottom row first.
std::vector<unsigned char> CoreHeaderBitmapFile()
{
    const unsigned char file[] = {'B', 'M', 42, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 2, 0,
                                  2, 0, 1, 0, 24, 0,
                                  // bottom row: blue, green; then padding
                                  0xFF, 0, 0, 0, 0xFF, 0, 0, 0,
                                  // top row: red, white
                                  0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    return std::vector<unsigned char>(std::begin(file), std::end(file));
}

TEST_F(X11ClipboardTest, ImageOfAnotherClientIsReadAsDib)
{
    CForeignOwner owner(DisplayString(Outside()), {{"image/bmp", CoreHeaderBitmapFile()}});
    ASSERT_TRUE(owner.IsOwning());
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr);
    const void* pDib = GlobalLock(hDib);
    PackedDibLayout layout;
    ASSERT_TRUE(ParsePackedDib(pDib, GlobalSize(hDib), layout));
    EXPECT_EQ(layout.nHeaderSize, sizeof(BITMAPINFOHEADER));
    ASSERT_EQ(layout.nWidth, 2);
    ASSERT_EQ(layout.nHeight, 2);
    std::uint32_t pixels[4] = {};
    ASSERT_TRUE(DecodePackedDib(pDib, layout, pixels));
    EXPECT_EQ(pixels[0], 0xFF0000u);
    EXPECT_EQ(pixels[1], 0xFFFFFFu);
    EXPECT_EQ(pixels[2], 0x0000FFu);
    EXPECT_EQ(pixels[3], 0x00FF00u);
    GlobalUnlock(hDib);
    CloseClipboard();
}

TEST_F(X11ClipboardTest, BrokenImageOfAnotherClientIsNoData)
{
    std::vector<unsigned char> broken = CoreHeaderBitmapFile();
    broken.resize(30);
    CForeignOwner owner(DisplayString(Outside()), {{"image/bmp", broken}});
    ASSERT_TRUE(owner.IsOwning());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    CloseClipboard();
}
TEST_F(X11ClipboardTest, PngOfAnotherClientPastesAsDibTransparencyOverWhite)
{
    // Made by ImageMagick: a green pixel beside a transparent one.
    const std::vector<unsigned char> png = CommandOutput(
        "convert -size 2x1 xc:none -fill '#00FF00' -draw 'point 0,0' PNG32:- 2>/dev/null");
    ASSERT_GT(png.size(), 8U);
    // Offered beside a bitmap file of other pixels: the PNG is the one read.
    CForeignOwner owner(DisplayString(Outside()),
                        {{"image/bmp", CoreHeaderBitmapFile()}, {"image/png", png}});
    ASSERT_TRUE(owner.IsOwning());
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr);
    const void* pDib = GlobalLock(hDib);
    PackedDibLayout layout;
    ASSERT_TRUE(ParsePackedDib(pDib, GlobalSize(hDib), layout));
    ASSERT_EQ(layout.nWidth, 2);
    ASSERT_EQ(layout.nHeight, 1);
    std::uint32_t pixels[2] = {};
    ASSERT_TRUE(DecodePackedDib(pDib, layout, pixels));
    EXPECT_EQ(pixels[0], 0x00FF00u);
    EXPECT_EQ(pixels[1], 0xFFFFFFu);
    GlobalUnlock(hDib);
    CloseClipboard();
}

TEST_F(X11ClipboardTest, DibReachesAnotherClientAsPngThatImageMagickReads)
{
    // 2 x 2, bottom row first: blue, green; red, white on top.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 2 * 2 * 4);
    const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 16, 0, 0, 0, 0};
    std::memcpy(dib.data(), &header, sizeof(header));
    const std::uint32_t rows[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    std::memcpy(dib.data() + sizeof(header), rows, sizeof(rows));
    Put(CF_DIB, dib.data(), dib.size());
    const std::vector<unsigned char> png = Fetch("image/png");
    ASSERT_GT(png.size(), 8U);
    char path[] = "/tmp/clipboard-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, png.data(), png.size()), ssize_t(png.size()));
    close(fd);
    const std::vector<unsigned char> text =
        CommandOutput(std::string("convert png:") + path + " txt:- 2>/dev/null");
    unlink(path);
    const std::string listing(text.begin(), text.end());
    for (const char* pszPixel :
         {"0,0: (255,0,0)", "1,0: (255,255,255)", "0,1: (0,0,255)", "1,1: (0,255,0)"})
        EXPECT_NE(listing.find(pszPixel), std::string::npos) << pszPixel << "\n" << listing;
}
TEST_F(X11ClipboardTest, FilesCopiedByTheShellReachXclipAsUrisAndAsText)
{
    CTempFolder folder;
    const std::string series = folder.GetPath("S\xC3\xA9rie 1");
    std::filesystem::create_directories(series);
    IShellFolder* pDesktop = nullptr;
    ASSERT_EQ(SHGetDesktopFolder(&pDesktop), S_OK);
    LPITEMIDLIST pidl = ILCreateFromPathA(series.c_str());
    LPCITEMIDLIST items[] = {pidl};
    IContextMenu* pMenu = nullptr;
    ASSERT_EQ(pDesktop->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, nullptr,
                                      reinterpret_cast<void**>(&pMenu)),
              S_OK);
    CMINVOKECOMMANDINFO copy{};
    copy.cbSize = sizeof(copy);
    copy.lpVerb = MAKEINTRESOURCE(1);
    EXPECT_EQ(pMenu->InvokeCommand(&copy), S_OK);
    pMenu->Release();
    ILFree(pidl);
    pDesktop->Release();

    EXPECT_NE(ReadWithXclip("TARGETS").find("text/uri-list"), std::string::npos);
    EXPECT_EQ(ReadWithXclip("text/uri-list"), "file://" + folder.GetPath() + "/S%C3%A9rie%201\r\n");
    EXPECT_EQ(ReadWithXclip("UTF8_STRING"), series);
}

// Text and a picture larger than one request of an X connection carries, so
// that they go between programs in increments: 3 MB of UTF-8 text and a
// 6 MB PNG of noise, with the DIB it shows.
struct LargeContents
{
    std::string text;
    std::vector<BYTE> dib;
    std::vector<unsigned char> png;
};

// A 24-bit DIB of noise, which no encoding makes much smaller.
std::vector<BYTE> NoiseDib(LONG nWidth, LONG nHeight)
{
    const auto nBits = static_cast<DWORD>((nWidth * 3 + 3) / 4 * 4 * nHeight);
    const BITMAPINFOHEADER header{
        sizeof(BITMAPINFOHEADER), nWidth, nHeight, 1, 24, BI_RGB, nBits, 0, 0, 0, 0};
    std::vector<BYTE> dib(sizeof(header) + nBits);
    std::memcpy(dib.data(), &header, sizeof(header));
    std::mt19937 noise(76);
    for (std::size_t i = sizeof(header); i < dib.size(); ++i)
        dib[i] = static_cast<BYTE>(noise());
    return dib;
}

const LargeContents& Large()
{
    static const LargeContents contents = []
    {
        LargeContents made;
        char line[64];
        for (int i = 0; made.text.size() < 3 * 1024 * 1024; ++i)
        {
            std::snprintf(line, sizeof(line), "%07d caf\xC3\xA9 \xE2\x82\xAC line\n", i);
            made.text += line;
        }
        made.dib = NoiseDib(1500, 1400);
        made.png = PngFileOfPackedDib(made.dib);
        return made;
    }();
    return contents;
}

std::vector<std::uint32_t> PixelsOf(const std::vector<BYTE>& dib)
{
    PackedDibLayout layout;
    if (!ParsePackedDib(dib.data(), dib.size(), layout))
        return {};
    std::vector<std::uint32_t> pixels(std::size_t(layout.nWidth) * std::size_t(layout.nHeight));
    if (!DecodePackedDib(dib.data(), layout, pixels.data()))
        return {};
    return pixels;
}

// The text pasted whole, with its closing NUL and the clipboard's CR LF
// line ends.
void ExpectLargeText(const std::vector<BYTE>& pasted)
{
    const std::string text = WithLineEnds(Large().text, "\r\n");
    ASSERT_EQ(pasted.size(), text.size() + 1);
    EXPECT_TRUE(std::string(pasted.begin(), pasted.end() - 1) == text);
}

void ExpectLargePicture(const std::vector<BYTE>& pasted)
{
    const std::vector<std::uint32_t> pixels = PixelsOf(pasted);
    ASSERT_FALSE(pixels.empty()) << "no picture in " << pasted.size() << " bytes";
    EXPECT_TRUE(pixels == PixelsOf(Large().dib));
}

TEST_F(X11ClipboardTest, LargeTextAndPictureOfAnotherClientArriveWholeInIncrements)
{
    CScopedCodePage utf8(CP_UTF8);
    ASSERT_GT(Large().png.size(), 6U * 1024 * 1024);
    CForeignOwner owner(DisplayString(Outside()),
                        {{"UTF8_STRING", BytesOf(Large().text)}, {"image/png", Large().png}},
                        256 * 1024);
    ASSERT_TRUE(owner.IsOwning());
    ExpectLargeText(Paste(CF_TEXT));
    ExpectLargePicture(Paste(CF_DIB));
}

// xclip holding the clipboard with one file as one target, in the
// foreground, until the test ends.
class CXclipOwner
{
public:
    CXclipOwner(const std::string& displayName, const char* pszTarget, const std::string& path)
    {
        m_pid = fork();
        if (m_pid != 0)
            return;
        const int nNull = open("/dev/null", O_RDWR);
        dup2(nNull, STDOUT_FILENO);
        dup2(nNull, STDERR_FILENO);
        execlp("xclip", "xclip", "-quiet", "-display", displayName.c_str(), "-selection",
               "clipboard", "-target", pszTarget, "-in", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ~CXclipOwner()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    CXclipOwner(const CXclipOwner&) = delete;
    CXclipOwner& operator=(const CXclipOwner&) = delete;

private:
    pid_t m_pid = -1;
};

TEST_F(X11ClipboardTest, LargeTextAndPicturePastedFromXclipArriveWhole)
{
    CScopedCodePage utf8(CP_UTF8);
    CTempFolder folder;
    {
        CXclipOwner xclip(DisplayName(), "UTF8_STRING", folder.WriteFile("text", Large().text));
        ASSERT_TRUE(WaitForClipboardOwner(true));
        ExpectLargeText(Paste(CF_TEXT));
    }
    ASSERT_TRUE(WaitForClipboardOwner(false));
    const std::string png(Large().png.begin(), Large().png.end());
    CXclipOwner xclip(DisplayName(), "image/png", folder.WriteFile("picture.png", png));
    ASSERT_TRUE(WaitForClipboardOwner(true));
    ExpectLargePicture(Paste(CF_DIB));
}

TEST_F(X11ClipboardTest, LargeTextAndPictureOfThisProcessReachXclipWhole)
{
    CScopedCodePage utf8(CP_UTF8);
    const std::string xclip =
        "timeout 20 xclip -out -display " + DisplayName() + " -selection clipboard -target ";
    Put(CF_TEXT, Large().text.c_str(), Large().text.size() + 1);
    const std::vector<unsigned char> text = RunPumping(xclip + "UTF8_STRING");
    EXPECT_TRUE(std::string(text.begin(), text.end()) == Large().text)
        << text.size() << " bytes of " << Large().text.size();
    Put(CF_DIB, Large().dib.data(), Large().dib.size());
    const std::vector<unsigned char> png = RunPumping(xclip + "image/png");
    ExpectLargePicture(PackedDibOfPngFile(png));
}

// Each format of a copy is encoded once, when first asked, and every later
// reader gets the same bytes; a new copy is encoded anew.
TEST_F(X11ClipboardTest, EachFormatOfACopyIsEncodedOnceForEveryReader)
{
    CScopedCodePage utf8(CP_UTF8);
    const std::string xclip =
        "timeout 20 xclip -out -display " + DisplayName() + " -selection clipboard -target ";
    Put(CF_DIB, Large().dib.data(), Large().dib.size());
    const std::size_t nBefore = Backend().GetClipboardEncodingCount();
    const std::vector<unsigned char> png = RunPumping(xclip + "image/png");
    ExpectLargePicture(PackedDibOfPngFile(png));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(RunPumping(xclip + "image/png") == png);
        const std::vector<unsigned char> bmp = RunPumping(xclip + "image/bmp");
        ASSERT_EQ(bmp.size(), sizeof(BITMAPFILEHEADER) + Large().dib.size());
        EXPECT_TRUE(std::equal(Large().dib.begin(), Large().dib.end(),
                               bmp.begin() + sizeof(BITMAPFILEHEADER)));
    }
    EXPECT_EQ(Backend().GetClipboardEncodingCount() - nBefore, 2U);

    const char text[] = "new copy";
    Put(CF_TEXT, text, sizeof(text));
    for (const char* pszTarget : {"UTF8_STRING", "text/plain", "TEXT"})
        EXPECT_EQ(ReadWithXclip(pszTarget), text) << pszTarget;
    EXPECT_EQ(Backend().GetClipboardEncodingCount() - nBefore, 3U);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_purge_allocator();
#endif

// The process's resident memory, once the sanitizer's allocator (in a
// sanitized build) has let go of the freed blocks it holds back: what the
// process itself keeps.
double ResidentMegabytes()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return double(counters.WorkingSetSize) / (1024 * 1024);
}

// Twenty readers that take the first chunk of a 2048 x 2048 picture and
// stop: they share one PNG, which goes back to the system once they are
// gone and another client holds the clipboard. The clock stands, so that
// no transfer counts as stalled meanwhile.
TEST_F(X11ClipboardTest, AbandonedTransfersShareThePictureAndGiveItBack)
{
    CManualClock clock;
    CScopedPlatformClock scope(clock);
    const std::vector<BYTE> dib = NoiseDib(2048, 2048);
    const double nPngMegabytes = double(PngFileOfPackedDib(dib).size()) / (1024 * 1024);
    Put(CF_DIB, dib.data(), dib.size());
    std::vector<std::unique_ptr<CIncrementReader>> readers;
    const auto addReader = [&]
    {
        readers.push_back(std::make_unique<CIncrementReader>(DisplayName(), "image/png"));
        CIncrementReader& reader = *readers.back();
        reader.TakeChunk();
        return PumpUntil([&] { return reader.GetChunksTaken() == 1; }, 20000);
    };
    ASSERT_TRUE(addReader());
    const double nStart = ResidentMegabytes();
    while (readers.size() < 20)
        ASSERT_TRUE(addReader());
    ASSERT_EQ(Backend().GetClipboardTransferCount(), 20U);
    const double nHeld = ResidentMegabytes();
    for (const auto& pReader : readers)
        pReader->Quit();
    ASSERT_TRUE(PumpUntil([&] { return Backend().GetClipboardTransferCount() == 0; }));
    const DWORD dwSequence = GetClipboardSequenceNumber();
    CForeignOwner owner(DisplayString(Outside()), {{"UTF8_STRING", BytesOf("other")}});
    ASSERT_TRUE(owner.IsOwning());
    ASSERT_TRUE(PumpUntil([&] { return GetClipboardSequenceNumber() != dwSequence; }));
    const double nReleased = ResidentMegabytes();
    const std::string figures = "PNG " + std::to_string(nPngMegabytes) +
                                " MB; resident with one reader " + std::to_string(nStart) +
                                " MB, with twenty " + std::to_string(nHeld) + " MB, released " +
                                std::to_string(nReleased) + " MB";
    // The nineteen later readers cost far less than a PNG each...
    EXPECT_LT(nHeld - nStart, 19 * nPngMegabytes / 2) << figures;
    // ...and the PNG leaves the process with the last of them.
    EXPECT_GT(nHeld - nReleased, 0.75 * nPngMegabytes) << figures;
}

// Copies out in increments that their requestors abandon: the copy goes when
// its requestor goes away, when another client takes the clipboard, and when
// the requestor takes nothing for a while - and a request made anew in the
// same property starts the copy again.
class AbandonedCopyTest : public X11ClipboardTest
{
protected:
    void SetUp() override
    {
        X11ClipboardTest::SetUp();
        if (HasFatalFailure())
            return;
        Put(CF_TEXT, Large().text.c_str(), Large().text.size() + 1);
    }

    // Another client that has taken the first chunk of the text and then
    // stopped.
    std::unique_ptr<CIncrementReader> ReaderOfOneChunk()
    {
        auto pReader = std::make_unique<CIncrementReader>(DisplayName(), "UTF8_STRING");
        pReader->TakeChunk();
        EXPECT_TRUE(PumpUntil([&] { return pReader->GetChunksTaken() == 1; }));
        return pReader;
    }

    // Lets the requests and events so far be handled.
    void PumpAWhile()
    {
        PumpUntil([] { return false; }, 200);
    }
};

TEST_F(AbandonedCopyTest, CopyGoesWithItsRequestor)
{
    std::vector<std::unique_ptr<CIncrementReader>> readers;
    for (int i = 0; i < 3; ++i)
        readers.push_back(ReaderOfOneChunk());
    EXPECT_EQ(Backend().GetClipboardTransferCount(), 3U);
    readers[1]->Quit();
    EXPECT_TRUE(PumpUntil([&] { return Backend().GetClipboardTransferCount() == 2; }));
    readers[0]->Quit();
    readers[2]->Quit();
    EXPECT_TRUE(PumpUntil([&] { return Backend().GetClipboardTransferCount() == 0; }));
}

TEST_F(AbandonedCopyTest, CopiesGoWhenAnotherClientTakesTheClipboard)
{
    const auto pFirst = ReaderOfOneChunk();
    const auto pSecond = ReaderOfOneChunk();
    EXPECT_EQ(Backend().GetClipboardTransferCount(), 2U);
    CForeignOwner owner(DisplayString(Outside()), {{"UTF8_STRING", BytesOf("other")}});
    ASSERT_TRUE(owner.IsOwning());
    EXPECT_TRUE(PumpUntil([&] { return Backend().GetClipboardTransferCount() == 0; }));
}

TEST_F(AbandonedCopyTest, CopyGoesAfterItsRequestorTakesNothingForTenSeconds)
{
    CManualClock clock;
    CScopedPlatformClock scope(clock);
    const auto pReader = ReaderOfOneChunk();
    clock.Advance(6000);
    PumpAWhile();
    ASSERT_EQ(Backend().GetClipboardTransferCount(), 1U);
    // A chunk taken: the ten seconds start again.
    pReader->TakeChunk();
    ASSERT_TRUE(PumpUntil([&] { return pReader->GetChunksTaken() == 2; }));
    clock.Advance(6000);
    PumpAWhile();
    EXPECT_EQ(Backend().GetClipboardTransferCount(), 1U);
    clock.Advance(4000);
    EXPECT_TRUE(PumpUntil([&] { return Backend().GetClipboardTransferCount() == 0; }));
}

TEST_F(AbandonedCopyTest, RequestMadeAnewInTheSamePropertyGetsTheWholeCopy)
{
    const auto pReader = ReaderOfOneChunk();
    pReader->ReadAgainWhole();
    ASSERT_TRUE(PumpUntil([&] { return !pReader->GetWhole().empty(); }, 20000));
    const std::vector<unsigned char> whole = pReader->GetWhole();
    EXPECT_TRUE(std::string(whole.begin(), whole.end()) == Large().text)
        << whole.size() << " bytes of " << Large().text.size();
    EXPECT_TRUE(PumpUntil([&] { return Backend().GetClipboardTransferCount() == 0; }));
}

// Pasting from owners that fail: what came of a transfer that did not end
// is not pasted, and the paste returns within its bounds of the platform
// clock, which the failing owner lets run while it keeps the paste waiting.
struct FailingOwnerCase
{
    const char* pszName;
    enOwnerManner manner;
    // Milliseconds of the clock the paste may wait: at least, below.
    ULONGLONG nMinWait;
    ULONGLONG nMaxWait;
};

class FailingOwnerTest : public X11ClipboardTest,
                         public testing::WithParamInterface<FailingOwnerCase>
{
};

TEST_P(FailingOwnerTest, PasteGivesUpInTimeAndTheNextOwnerIsPasted)
{
    const FailingOwnerCase& c = GetParam();
    CScopedCodePage utf8(CP_UTF8);
    CManualClock clock;
    CScopedPlatformClock scope(clock);
    {
        CForeignOwner owner(DisplayString(Outside()), {{"UTF8_STRING", BytesOf(Large().text)}},
                            64 * 1024, c.manner, &clock);
        ASSERT_TRUE(owner.IsOwning());
        const ULONGLONG nStart = GetTickCount();
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
        CloseClipboard();
        const ULONGLONG nWaited = GetTickCount() - nStart;
        EXPECT_GE(nWaited, c.nMinWait);
        EXPECT_LT(nWaited, c.nMaxWait);
    }
    CForeignOwner next(DisplayString(Outside()), {{"UTF8_STRING", BytesOf("next")}});
    ASSERT_TRUE(next.IsOwning());
    const std::vector<BYTE> pasted = Paste(CF_TEXT);
    EXPECT_EQ(std::string(pasted.begin(), pasted.end()), std::string("next", 5));
}

INSTANTIATE_TEST_SUITE_P(X11Clipboard, FailingOwnerTest,
                         testing::Values(
                             // Two seconds without the next chunk (the clock runs on while the
                             // paste asks for the other text targets, which are refused).
                             FailingOwnerCase{"StopsMidTransfer", enOwnerManner::StopsMidway, 2000,
                                              10000},
                             // A chunk a second, each in time, but thirty seconds for the whole
                             // (of fifty); the owner's clock moves on at each later deletion of
                             // the property too.
                             FailingOwnerCase{"Trickles", enOwnerManner::Trickles, 30000, 40000},
                             // Two seconds without an answer to the question of its targets.
                             FailingOwnerCase{"NeverAnswers", enOwnerManner::Silent, 2000, 10000}),
                         [](const auto& info) { return std::string(info.param.pszName); });
} // namespace
