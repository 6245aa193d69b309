// SingleViewHost [--tool TOOL | --cine] <file>: a host of the single-view
// library, built against its public headers alone. One CMiniWindow fills its
// top-level window, laid out as one pane, and shows the DICOM file named on
// the command line (relative to the folder the program was started in, or
// absolute) until the window is closed; the left button draws with the
// pane's tool named (ruler, rectangle, ellipse, note, magnifier) when one
// is; with --cine the file's series (the frames of a multi-frame file)
// plays from first to last over and over, a frame at each tick of a timer.
// Without a display it draws the window off screen and says what it shows.
#include "CMiniWindow.h"
#include "CineControl.h"

#include "AfxFrame.h"
#include "DisplayBackend.h"
#include "ExampleFrameLoop.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

constexpr int ClientWidth = 640;
constexpr int ClientHeight = 560;
// A cine frame each this many milliseconds.
constexpr UINT CineInterval = 100;
constexpr UINT_PTR CineTimer = 1;

// The pane's commands that choose the left button's tool.
struct PaneTool
{
    const char* name;
    UINT command;
};
constexpr PaneTool PaneTools[] = {
    {"ruler", 4021}, {"note", 4025}, {"rectangle", 4027}, {"ellipse", 4028}, {"magnifier", 4317}};

// The window's title while it shows the file.
std::string TitleOf(const char* path)
{
    return "SingleViewHost - " + std::filesystem::path(path).filename().string();
}

// The command of a tool's name; 0 for none.
UINT ToolCommand(const char* name)
{
    for (const PaneTool& tool : PaneTools)
    {
        if (std::strcmp(tool.name, name) == 0)
        {
            return tool.command;
        }
    }
    return 0;
}

class CHostFrame : public CFrameWnd
{
public:
    pelivo::CMiniWindow* m_pWindow = nullptr;

    // The window's series played by the timer; false when it has fewer
    // than two images.
    bool StartCine()
    {
        m_Cine.AttachMiniWindow(m_pWindow);
        if (!m_Cine.Prepare())
        {
            return false;
        }
        m_Cine.PlayDown();
        SetTimer(CineTimer, CineInterval, nullptr);
        return true;
    }
    int GetCineImageCount() const { return m_Cine.GetNbOfImage(); }

    // The title names the file of the image shown, however it came: named on
    // the command line or dropped on the window; it stays while none is.
    void OnUpdateFrameTitle(BOOL) override
    {
        const CString file = m_pWindow != nullptr ? m_pWindow->GetHotImageFileName() : CString();
        if (file.IsEmpty())
        {
            return;
        }
        const std::string title = TitleOf(file);
        CString shown;
        GetWindowText(shown);
        if (shown != title.c_str())
        {
            SetWindowText(title.c_str());
        }
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        {
            return -1;
        }
        CObject* object = RUNTIME_CLASS(pelivo::CMiniWindow)->CreateObject();
        m_pWindow = static_cast<pelivo::CMiniWindow*>(object);
        CRect client;
        GetClientRect(&client);
        if (!m_pWindow->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this,
                               AFX_IDW_PANE_FIRST, nullptr))
        {
            m_pWindow = nullptr;
            return -1;
        }
        m_pWindow->SetImageLayout(1, 1);
        return 0;
    }

    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CFrameWnd::OnSize(nType, cx, cy);
        if (m_pWindow != nullptr && nType != SIZE_MINIMIZED)
        {
            m_pWindow->MoveWindow(0, 0, cx, cy, TRUE);
        }
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == CineTimer)
        {
            m_Cine.Next();
        }
    }

    afx_msg void OnDestroy()
    {
        KillTimer(CineTimer);
        CFrameWnd::OnDestroy();
        PostQuitMessage(0);
    }

    DECLARE_MESSAGE_MAP()

private:
    pelivo::CineControl m_Cine;
};

BEGIN_MESSAGE_MAP(CHostFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

// What the window shows, for a run without a display to show it on.
void SayWhatIsShown(const std::string& path, const CHostFrame& frame, bool cine)
{
    pelivo::CMiniWindow& window = *frame.m_pWindow;
    std::printf("SingleViewHost - %s: %d image(s), %s",
                std::filesystem::path(path).filename().c_str(), window.GetNbOfImage(),
                window.IsHotImageEmpty() ? "nothing shown" : "shown");
    if (cine)
    {
        std::printf(", cine of %d image(s)", frame.GetCineImageCount());
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const bool bTool = argc == 4 && std::strcmp(argv[1], "--tool") == 0;
    const bool bCine = argc == 3 && std::strcmp(argv[1], "--cine") == 0;
    const UINT tool = bTool ? ToolCommand(argv[2]) : 0;
    if ((argc != 2 && !bTool && !bCine) || (bTool && tool == 0))
    {
        std::fprintf(stderr, "usage: SingleViewHost [--tool "
                             "ruler|note|rectangle|ellipse|magnifier | --cine] <DICOM file>\n");
        return 2;
    }
    const char* file = argv[argc - 1];
    // The library makes its own folder the current one when it starts: a
    // relative name counts from where the program was started.
    std::error_code failed;
    const std::string path = std::filesystem::absolute(file, failed).string();
    if (failed || !std::filesystem::is_regular_file(path))
    {
        std::fprintf(stderr, "SingleViewHost: no such file: %s\n", file);
        return 1;
    }
    const bool bInteractive = ChooseDisplayBackend().IsInteractive();
    auto* pFrame = new CHostFrame;
    CRect rect(40, 40, 40 + ClientWidth, 40 + ClientHeight);
    const DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    if (!pFrame->Create(nullptr, TitleOf(path.c_str()).c_str(), style, rect) ||
        pFrame->m_pWindow == nullptr)
    {
        std::fprintf(stderr, "SingleViewHost: the window cannot be created\n");
        return 1;
    }
    pFrame->m_pWindow->OpenDicomFile(path.c_str());
    if (CWnd* pane = pFrame->m_pWindow->GetHotImageWindow(); pane != nullptr && tool != 0)
    {
        pane->SendMessage(WM_COMMAND, tool, 0);
    }
    if (bCine && !pFrame->StartCine())
    {
        std::fprintf(stderr, "SingleViewHost: fewer than two images to play\n");
    }
    return RunExampleFrame(*pFrame, bInteractive, [&] { SayWhatIsShown(path, *pFrame, bCine); });
}
