#include "NativePath.h"

#include "ChildProcess.h"
#include "TempFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{
// Set while a test plays a user whose watches have all been taken by other
// programs.
std::atomic<bool> g_watchesExhausted{false};
} // namespace

// Stands in for the system's call, which it passes on unless watches are
// playing exhausted.
extern "C" __attribute__((visibility("default"))) int inotify_add_watch(int fd, const char* path,
                                                                        std::uint32_t mask) noexcept
{
    if (g_watchesExhausted)
    {
        errno = ENOSPC;
        return -1;
    }
    using AddWatch = int (*)(int, const char*, std::uint32_t);
    static const auto next = reinterpret_cast<AddWatch>(dlsym(RTLD_NEXT, "inotify_add_watch"));
    return next(fd, path, mask);
}

namespace
{
struct SNativeCase
{
    const char* written;
    const char* native;
};

void PrintTo(const SNativeCase& c, std::ostream* out)
{
    *out << '"' << c.written << '"';
}

class NativePathTest : public testing::TestWithParam<SNativeCase>
{
};

TEST_P(NativePathTest, TurnsWindowsPathsIntoNativePaths)
{
    EXPECT_EQ(GetNativePath(GetParam().written), GetParam().native);
}

INSTANTIATE_TEST_SUITE_P(Paths, NativePathTest,
                         testing::Values(SNativeCase{"C:\\Data\\IMG.dcm", "/Data/IMG.dcm"},
                                         SNativeCase{"x:/a/b", "/a/b"},
                                         SNativeCase{"rel\\sub/f.txt", "rel/sub/f.txt"},
                                         SNativeCase{"/already/native", "/already/native"},
                                         SNativeCase{"D:name", "name"},
                                         SNativeCase{"1:\\not\\drive", "1:/not/drive"},
                                         SNativeCase{"", ""}));

TEST(NativePath, NullPathIsEmpty)
{
    EXPECT_EQ(GetNativePath(nullptr), "");
    EXPECT_EQ(ResolveNativePath(nullptr), "");
}

TEST(NativePath, ResolvesEveryComponentWithoutRegardToCase)
{
    CTempFolder folder;
    folder.WriteFile("Config/Views/Layout.XML", "x");
    const std::string written = folder.GetPath() + "\\config\\VIEWS\\layout.xml";
    EXPECT_EQ(ResolveNativePath(written.c_str()), folder.GetPath("Config/Views/Layout.XML"));
}

TEST(NativePath, KeepsANewLastComponentAsWritten)
{
    CTempFolder folder;
    folder.WriteFile("Logs/old.txt", "x");
    const std::string written = folder.GetPath() + "/LOGS/New.Log";
    EXPECT_EQ(ResolveNativePath(written.c_str()), folder.GetPath("Logs/New.Log"));
}

TEST(NativePath, PrefersTheExactNameAndKeepsTheRestAsWritten)
{
    CTempFolder folder;
    folder.WriteFile("a/x", "1");
    folder.WriteFile("A/x", "2");
    EXPECT_EQ(ResolveNativePath((folder.GetPath() + "/A/x").c_str()), folder.GetPath("A/x"));
    EXPECT_EQ(ResolveNativePath((folder.GetPath() + "/missing/deeper/f").c_str()),
              folder.GetPath("missing/deeper/f"));
}

// A folder looked through once is not read again at the next look; what
// changes in it afterwards, by any means, is still found, as is the first
// of two names that differ only in case.
TEST(NativePath, LaterChangesToAFolderLookedThroughAreFound)
{
    CTempFolder folder;
    folder.WriteFile("old.txt", "x");
    const auto resolve = [&folder](const char* name)
    { return ResolveNativePath((folder.GetPath() + "/" + name).c_str()); };
    EXPECT_EQ(resolve("NEW.txt"), folder.GetPath("NEW.txt"));
    close(open(folder.GetPath("New.TXT").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    EXPECT_EQ(resolve("new.txt"), folder.GetPath("New.TXT"));
    ASSERT_EQ(std::rename(folder.GetPath("New.TXT").c_str(), folder.GetPath("Other.txt").c_str()),
              0);
    EXPECT_EQ(resolve("NEW.TXT"), folder.GetPath("NEW.TXT"));
    EXPECT_EQ(resolve("OTHER.TXT"), folder.GetPath("Other.txt"));
    folder.WriteFile("b.txt", "1");
    folder.WriteFile("B.TXT", "2");
    EXPECT_EQ(resolve("b.Txt"), folder.GetPath("B.TXT"));
    ASSERT_EQ(unlink(folder.GetPath("B.TXT").c_str()), 0);
    ASSERT_EQ(unlink(folder.GetPath("Other.txt").c_str()), 0);
    EXPECT_EQ(resolve("b.Txt"), folder.GetPath("b.txt"));
    EXPECT_EQ(resolve("other.txt"), folder.GetPath("other.txt"));
}

// A folder put in the place of one looked through is read for itself.
TEST(NativePath, AFolderInThePlaceOfAnotherIsReadForItself)
{
    CTempFolder folder;
    folder.WriteFile("sub/A.txt", "x");
    const std::string written = folder.GetPath() + "/sub/a.TXT";
    EXPECT_EQ(ResolveNativePath(written.c_str()), folder.GetPath("sub/A.txt"));
    std::filesystem::rename(folder.GetPath("sub"), folder.GetPath("moved"));
    folder.WriteFile("sub/a.Txt", "y");
    EXPECT_EQ(ResolveNativePath(written.c_str()), folder.GetPath("sub/a.Txt"));
    std::filesystem::remove_all(folder.GetPath("sub"));
    folder.WriteFile("sub/Z.txt", "z");
    EXPECT_EQ(ResolveNativePath(written.c_str()), folder.GetPath("sub/a.TXT"));
    EXPECT_EQ(ResolveNativePath((folder.GetPath() + "/sub/z.TXT").c_str()),
              folder.GetPath("sub/Z.txt"));
}

// A forked child that looks into the same folder keeps to itself what it
// learns there: the parent still finds the file the child made.
TEST(NativePath, AForkedChildLeavesTheParentsKnowledgeAlone)
{
    CTempFolder folder;
    const std::string written = folder.GetPath() + "/child.txt";
    EXPECT_EQ(ResolveNativePath(written.c_str()), written);
    CChildProcess child(
        [&](CChildProcess& self)
        {
            close(open(folder.GetPath("Child.TXT").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            self.Report(ResolveNativePath(written.c_str()) == folder.GetPath("Child.TXT") ? 'y'
                                                                                          : 'n');
        });
    ASSERT_TRUE(child.IsRunning());
    EXPECT_EQ(child.ReadReport(), 'y');
    child.Wait();
    EXPECT_EQ(ResolveNativePath(written.c_str()), folder.GetPath("Child.TXT"));
}

// With no watch left to the user the folder is read at every look.
TEST(NativePath, AFolderThatCannotBeWatchedIsRead)
{
    CTempFolder folder;
    folder.WriteFile("Data/IMG1.DCM", "x");
    g_watchesExhausted = true;
    const std::string first = ResolveNativePath((folder.GetPath() + "/data/img1.dcm").c_str());
    folder.WriteFile("Data/Img2.Dcm", "y");
    const std::string second = ResolveNativePath((folder.GetPath() + "/DATA/IMG2.DCM").c_str());
    g_watchesExhausted = false;
    EXPECT_EQ(first, folder.GetPath("Data/IMG1.DCM"));
    EXPECT_EQ(second, folder.GetPath("Data/Img2.Dcm"));
}

TEST(NativePath, ComparesFileNamesWithoutRegardToAsciiCase)
{
    EXPECT_TRUE(IsSameFileName("DICOMDIR", "dicomdir"));
    EXPECT_FALSE(IsSameFileName("IMG1", "IMG10"));
    EXPECT_FALSE(IsSameFileName("\xC3\x84", "\xC3\xA4")); // only ASCII letters fold
}
} // namespace
