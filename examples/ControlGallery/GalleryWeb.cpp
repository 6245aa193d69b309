#include "GalleryWeb.h"

#include "AfxRes.h"
#include "AtlImage.h"
#include "BitmapFile.h"
#include "HLinkCtrl.h"
#include "HTMLView.h"
#include "PackedDib.h"
#include "ScriptEdit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

const char kPage[] = R"(<html><head><title>Gallery page</title>
<style>
body { font-family: sans-serif; }
th { background-color: #D8E4F0; }
td, th { padding: 2px 8px; }
</style></head><body>
<h1>Study overview</h1>
<h2>Series</h2>
<table border="1">
<tr><th>Series</th><th>Modality</th><th>Images</th></tr>
<tr><td>1</td><td>CT</td><td>312</td></tr>
<tr><td>2</td><td>MR</td><td>96</td></tr>
</table>
<p style="border:1px dashed #5070A0;padding:4px"><img src="gallery-picture.bmp" width="96"
height="64"> <img src="gallery-picture.jpg"> A picture of the series, as a bitmap and as a JPEG.</p>
<ul><li><a href="gallery-second.html">The second page</a></li>
<li><a href="gallery-missing.html">A page that is not there</a></li></ul>
</body></html>)";

const char kSecondPage[] = R"(<html><head><title>Second page</title></head><body>
<h2>The second page</h2><p><a href="gallery-page.html">Back to the first</a></p>
</body></html>)";

const char kScript[] = "' Window and level of the series\r"
                       "If Modality = \"CT\" Then\r"
                       "\tWidth = 400 : Level = 40\r"
                       "Else\r"
                       "\tAuto = True ' let the viewer choose\r"
                       "End If";

constexpr int kPictureWidth = 96;
constexpr int kPictureHeight = 64;

// Row y of the gradient picture as blue, green and red bytes.
void GradientRow(int y, std::uint8_t* row)
{
    for (int x = 0; x < kPictureWidth; ++x)
    {
        row[3 * x] = static_cast<std::uint8_t>(80 + y * 2);
        row[3 * x + 1] = static_cast<std::uint8_t>(x * 2);
        row[3 * x + 2] = static_cast<std::uint8_t>(200 - x);
    }
}

PackedDibFormat PictureFormat()
{
    PackedDibFormat format;
    format.nWidth = kPictureWidth;
    format.nHeight = kPictureHeight;
    format.nBitCount = 24;
    return format;
}

// The gradient picture as a bitmap file.
std::string PictureFile()
{
    const std::vector<std::uint8_t> bytes = BuildBitmapFile(PictureFormat(), GradientRow);
    return std::string(bytes.begin(), bytes.end());
}

// The gradient picture as a JPEG file, the kind pages mostly hold.
void WriteJpegPicture(const std::string& path)
{
    CImage image;
    image.Attach(CreateScreenBitmap(PictureFormat(), GradientRow));
    if (!image.IsNull())
        image.Save(path.c_str(), Gdiplus::ImageFormatJPEG);
}

class CGalleryWeb : public CWnd
{
public:
    ~CGalleryWeb() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    BOOL Create(CWnd* pOwner)
    {
        // A folder of this window's own: a window opened again after the
        // first was closed must not lose its pages when the first goes.
        const char* pszTemp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(pszTemp != nullptr ? pszTemp : "/tmp") + "/zentiq-gallery-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return FALSE;
        m_folder = pattern;
        std::ofstream(m_folder + "/gallery-page.html") << kPage;
        std::ofstream(m_folder + "/gallery-second.html") << kSecondPage;
        std::ofstream(m_folder + "/gallery-picture.bmp", std::ios::binary) << PictureFile();
        WriteJpegPicture(m_folder + "/gallery-picture.jpg");
        m_menu.CreateMenu();
        CMenu file;
        file.CreatePopupMenu();
        file.AppendMenu(MF_STRING, ID_FILE_PRINT, "&Print...");
        m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
        if (!CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE)),
                      "Web and script", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 80, 80, 760,
                      560 + GetSystemMetrics(SM_CYMENU),
                      pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, m_menu.GetSafeHmenu()))
            return FALSE;
        m_font.CreatePointFont(90, "DejaVu Sans");
        if (!m_view.Create(CRect(8, 8, 744, 340), this, 100, kChild | WS_BORDER))
            return FALSE;
        m_view.Navigate(("file://" + m_folder + "/gallery-page.html").c_str());
        if (!m_link.Create("Open the study list", kChild | SS_LEFT, CRect(8, 350, 300, 370), this,
                           101))
            return FALSE;
        m_link.SetFont(&m_font, FALSE);
        m_link.SetActualHyperLink("https://www.example.org/studies");
        if (!m_script.Create(kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE,
                             CRect(8, 378, 744, 520), this, 102))
            return FALSE;
        m_script.Initialize();
        m_script.AddKeywords("If Then Else End And Or Not");
        m_script.AddConstants("True False");
        m_script.SetSLComment('\'');
        m_script.SetWindowText(kScript);
        return TRUE;
    }

    CHTMLView m_view;
    CHLinkCtrl m_link;
    CScriptEdit m_script;

protected:
    // The web view prints what it shows, through the print dialog.
    afx_msg void OnFilePrint() { m_view.SendMessage(WM_COMMAND, ID_FILE_PRINT); }

    DECLARE_MESSAGE_MAP()

private:
    CMenu m_menu;
    CFont m_font;
    std::string m_folder;
};

BEGIN_MESSAGE_MAP(CGalleryWeb, CWnd)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()
} // namespace

std::unique_ptr<CWnd> CreateGalleryWeb(CWnd* pOwner)
{
    auto pWeb = std::make_unique<CGalleryWeb>();
    if (!pWeb->Create(pOwner))
        return nullptr;
    return pWeb;
}
