// The reason a failed save gives: each cause the system reports has its own
// words, and the cause is the one the file system gives for the place of
// the save, a read-only file system included, or the one the writer met
// while writing, a disk that filled meanwhile.
#include "SaveFailure.h"

#include "Corvane.h"
#include "ImageShow.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

struct CauseCase
{
    int nError;
    const char* pszReason;
};

TEST(SaveFailure, EachCauseTheSystemReportsHasItsOwnReason)
{
    const CauseCase cases[] = {
        {EROFS, "the file system is read-only."},
        {EACCES, "there is no permission to write in the folder."},
        {EPERM, "there is no permission to write in the folder."},
        {ENOENT, "the folder does not exist."},
        {ENOTDIR, "the folder does not exist."},
        {EISDIR, "a folder has that name."},
        {ENOSPC, "the disk is full."},
        {EDQUOT, "the disk quota is used up."},
        {ENAMETOOLONG, "the name is too long."},
        {EMFILE, "too many files are open."},
        {EIO, "the disk could not be written (input/output error)."},
        {0, "writing it failed."},
    };
    for (const CauseCase& c : cases)
        EXPECT_EQ(DescribeSaveError(c.nError), c.pszReason) << c.nError;
    // Any other cause in the system's own words.
    EXPECT_EQ(DescribeSaveError(ETXTBSY),
              std::string("the system reports: ") + std::strerror(ETXTBSY) + ".");
}

class SaveFailureFolderTest : public testing::Test
{
protected:
    void SetUp() override { fs::create_directories(m_folder / "taken.dcm"); }
    void TearDown() override { fs::remove_all(m_folder); }
    const fs::path m_folder =
        fs::temp_directory_path() / ("SaveFailureTest." + std::to_string(::getpid()));
};

TEST_F(SaveFailureFolderTest, TheCauseIsWhatTheFileSystemSaysOfThePlace)
{
    EXPECT_EQ(FindSaveError((m_folder / "missing" / "image.dcm").c_str()), ENOENT);
    EXPECT_EQ(FindSaveError((m_folder / "taken.dcm").c_str()), EISDIR);
    EXPECT_EQ(FindSaveError((m_folder / "image.dcm").c_str()), 0);
    // A folder named in another case is the folder the save wrote into.
    fs::create_directory(m_folder / "Series");
    EXPECT_EQ(FindSaveError((m_folder / "SERIES" / "image.dcm").c_str()), 0);
    // Asking leaves nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_empty(m_folder / "Series"));
}

// What the work reports in a child process with mounts of its own, where
// mount() has made a folder another file system first; nullopt where no
// such mount can be made (no right to make one).
std::optional<std::string> ReportWithFolderMounted(const std::function<bool()>& mount,
                                                   const std::function<std::string()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        // Private mounts first, so that nothing made here reaches the
        // parent's mounts.
        if (::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && mount())
        {
            const std::string report = work();
            [[maybe_unused]] const ssize_t written = ::write(fds[1], report.data(), report.size());
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof(buffer))) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return report.empty() ? std::nullopt : std::optional<std::string>(report);
}

// The reason for a save into the folder while it is mounted read-only.
std::optional<std::string> ReasonInReadOnlyFolder(const fs::path& folder)
{
    return ReportWithFolderMounted(
        [&folder]
        {
            return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                           nullptr) == 0;
        },
        [&folder] { return GetSaveFailureReason((folder / "image.dcm").c_str(), 0); });
}

TEST_F(SaveFailureFolderTest, AReadOnlyFileSystemIsToldAsSuchNotAsAMissingPermission)
{
    const std::optional<std::string> reason = ReasonInReadOnlyFolder(m_folder);
    if (!reason)
        GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(*reason, "the file system is read-only.");
}

using SaveOf = bool (ImageShow::*)(const char*);

// The reasons the saves of the corpus CT give, one line each, as the frame
// asks for them (errno as the failed save left it), while the folder is a
// file system of one page, which the saves fill.
std::optional<std::string> ReasonsOnAFullDisk(const fs::path& folder)
{
    return ReportWithFolderMounted(
        [&folder] { return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k") == 0; },
        [&folder]
        {
            Corvane holder;
            if (!holder.LoadDicomFile(SUITE_CORPUS_DIR "/octave-dicom/CT-MONO2-16-ankle.dcm"))
                return std::string("not loaded");
            ImageShow show;
            show.AttachCorvane(holder, 0);
            std::string reasons;
            for (const auto& [name, save] :
                 {std::pair<const char*, SaveOf>{"image.dcm", &ImageShow::SaveAsDicomFile},
                  {"image.bmp", &ImageShow::SaveAsBitmap},
                  {"image.jpg", &ImageShow::SaveAsJPEG}})
            {
                const std::string path = (folder / name).string();
                errno = 0;
                const bool saved = (show.*save)(path.c_str());
                reasons += (saved ? "saved" : GetSaveFailureReason(path.c_str(), errno)) + "\n";
            }
            return reasons;
        });
}

TEST_F(SaveFailureFolderTest, EachWriterThatFillsTheDiskTellsItsOwnCause)
{
    const std::optional<std::string> reasons = ReasonsOnAFullDisk(m_folder);
    if (!reasons)
        GTEST_SKIP() << "no file system can be mounted here";
    EXPECT_EQ(*reasons, "the disk is full.\nthe disk is full.\nthe disk is full.\n");
}
} // namespace
