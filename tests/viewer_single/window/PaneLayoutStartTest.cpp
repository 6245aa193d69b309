// The single-view build's pane layout: the four format kinds it takes, its
// panes of its own pane class, and its start, which reads the draw-by-memory
// switch from the configuration in the library's folder while the process's
// current folder is another one holding the opposite setting.
#include "../../platform/FailOnBlockHarness.h"
#include "../../platform/base/TempFolder.h"
#include "../../viewer/model/LogCapture.h"
#include "FileLog.h"
#include "MedImage.h"
#include "PaneLayout.h"
#include "PelivoConfig.h"
#include "VeltaroLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace pelivo;

namespace
{

class SingleViewLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        VeltaroInitialize();
        m_previous = std::filesystem::current_path();
        m_previousFolder = static_cast<const char*>(GetPelivoFolder());
        std::filesystem::current_path(m_elsewhere.GetPath());
        SetPelivoFolder(m_library.GetPath("libPelivo.so").c_str());
        m_pHost = new CFrameWnd;
        ASSERT_TRUE(m_pHost->Create(nullptr, "Host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600)));
    }

    void TearDown() override
    {
        m_pHost->DestroyWindow();
        std::filesystem::current_path(m_previous);
        // The started library's folder stays recorded for what runs next.
        SetPelivoFolder((m_previousFolder + "libPelivo.so").c_str());
        SetDrawByMemoryDC(true);
        VeltaroUninitialize();
    }

    // A view started as a host starts it.
    PaneLayout* StartLayout()
    {
        auto* layout = new PaneLayout;
        EXPECT_TRUE(layout->Create(nullptr, "Layout", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                                   m_pHost, 1, nullptr));
        layout->SendMessage(WM_INITIALUPDATE);
        return layout;
    }

    static std::string Config(const char* element)
    {
        return std::string("<?xml version=\"1.0\"?>\n<AppSetting><Config>") + element +
               "</Config></AppSetting>\n";
    }

    CFailOnBlockHarness m_harness;
    CTempFolder m_library;
    CTempFolder m_elsewhere;
    std::filesystem::path m_previous;
    std::string m_previousFolder;
    CFrameWnd* m_pHost = nullptr;
};

struct StartCase
{
    const char* name;
    // The library folder's element, or none for no file.
    const char* library;
    const char* elsewhere;
    bool drawByMemoryDC;
};

std::string StartName(const testing::TestParamInfo<StartCase>& info)
{
    return info.param.name;
}

class LayoutStart : public SingleViewLayout, public testing::WithParamInterface<StartCase>
{
};

struct FormatCase
{
    const char* name;
    const char* format;
    int result;
    int panes;
};

std::string FormatName(const testing::TestParamInfo<FormatCase>& info)
{
    return info.param.name;
}

class LayoutFormat : public SingleViewLayout, public testing::WithParamInterface<FormatCase>
{
};

} // namespace

TEST_P(LayoutStart, ReadsTheSwitchFromTheLibraryFolder)
{
    const StartCase& start = GetParam();
    if (start.library != nullptr)
    {
        m_library.WriteFile(ViewerConfigFileName, Config(start.library));
    }
    m_elsewhere.WriteFile(ViewerConfigFileName, Config(start.elsewhere));
    SetDrawByMemoryDC(!start.drawByMemoryDC);
    StartLayout();
    EXPECT_EQ(IsDrawByMemoryDC(), start.drawByMemoryDC);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, LayoutStart,
    testing::Values(
        StartCase{"Off", "<DrawByMemoryDC value=\"0\"/>", "<DrawByMemoryDC value=\"1\"/>", false},
        StartCase{"On", "<DrawByMemoryDC value=\"1\"/>", "<DrawByMemoryDC value=\"0\"/>", true},
        StartCase{"NoFileIsOn", nullptr, "<DrawByMemoryDC value=\"0\"/>", true},
        StartCase{"NoElementIsOn", "<Other value=\"0\"/>", "<DrawByMemoryDC value=\"0\"/>", true},
        StartCase{"NoValueIsOff", "<DrawByMemoryDC/>", "<DrawByMemoryDC value=\"1\"/>", false}),
    StartName);

// Rejected strings, however well formed for the grid viewer, leave no
// rectangles and say so in the log; accepted ones make panes of this
// build's own pane class.
TEST_P(LayoutFormat, TakesTheFourKindsOnly)
{
    PaneLayout* layout = StartLayout();
    ASSERT_EQ(layout->SetFormat("STANDARD\\2,2"), 1);
    bool rejected = false;
    {
        const LogCapture log;
        EXPECT_EQ(layout->SetFormat(GetParam().format), GetParam().result);
        rejected = log.Contains(std::string("Enter PaneLayout::SetFormat, invalid FormatCode : ") +
                                GetParam().format);
    }
    EXPECT_EQ(layout->GetRectCount(), GetParam().panes);
    EXPECT_EQ(rejected, GetParam().result == 0);
    if (GetParam().panes > 0)
    {
        EXPECT_EQ(layout->GetPaneCount(), GetParam().panes);
        EXPECT_NE(dynamic_cast<MedImage*>(layout->GetPane(0)), nullptr);
        EXPECT_STREQ(layout->GetPane(0)->GetRuntimeClass()->m_lpszClassName, "MedImage");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, LayoutFormat,
                         testing::Values(FormatCase{"Standard", "STANDARD\\3,2", 1, 6},
                                         FormatCase{"Row", "ROW\\1,3", 1, 4},
                                         FormatCase{"Col", "COL\\2,1", 1, 3},
                                         FormatCase{"Custom", "CUSTOM\\101", 1, 7},
                                         FormatCase{"RowEx", "ROWEX\\1:500,2", 0, 0},
                                         FormatCase{"ColEx", "COLEX\\2:300,1", 0, 0}),
                         FormatName);

// The cases above, run in a program of their own, leave it ending by its
// exit as any program does, whatever the log writes afterwards. A stream
// the log was given and that was closed under it is filled with garbage
// once freed, so that writing to it fails at once instead of now and then.
TEST(LayoutFormatLogs, TheProgramEndsCleanlyAfterTheCases)
{
    std::vector<std::string> environment = {
        "ASAN_OPTIONS=max_free_fill_size=4096:free_fill_byte=170:detect_leaks=0"};
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        if (text.rfind("ASAN_OPTIONS=", 0) != 0 && text.rfind("GTEST_", 0) != 0)
        {
            environment.push_back(text);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
    {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=Formats/LayoutFormat.*";
    char* argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}
