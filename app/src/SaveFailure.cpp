#include "SaveFailure.h"

#include "AfxWinApp.h"
#include "NativePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace
{
// The errors only writing meets, which the place no longer shows once the
// failed file is gone. Others the writer may have left behind from a look-up
// on its way, so the place is asked for them.
bool IsWritingError(int nError)
{
    return nError == ENOSPC || nError == EDQUOT || nError == EIO || nError == EFBIG;
}
} // namespace

int FindSaveError(const char* pszPath)
{
    namespace fs = std::filesystem;
    // The path the save wrote to: resolved as the writers resolve it.
    const fs::path path(ResolveNativePath(pszPath));
    std::error_code error;
    if (fs::is_directory(path, error))
        return EISDIR;
    // The save writes a new file beside the target first: what the system
    // says to such a file is what stopped it.
    const std::string probe = path.string() + "." + std::to_string(::getpid()) + ".probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    struct statvfs info
    {
    };
    if (::statvfs(folder.c_str(), &info) == 0 && info.f_bavail == 0)
        return ENOSPC;
    return 0;
}

std::string DescribeSaveError(int nError)
{
    switch (nError)
    {
    case 0:
        return "writing it failed.";
    case ENOENT:
    case ENOTDIR:
        return "the folder does not exist.";
    case EISDIR:
        return "a folder has that name.";
    case EACCES:
    case EPERM:
        return "there is no permission to write in the folder.";
    case EROFS:
        return "the file system is read-only.";
    case ENOSPC:
        return "the disk is full.";
    case EDQUOT:
        return "the disk quota is used up.";
    case ENAMETOOLONG:
        return "the name is too long.";
    case EMFILE:
    case ENFILE:
        return "too many files are open.";
    case EIO:
        return "the disk could not be written (input/output error).";
    default:
        return std::string("the system reports: ") + std::strerror(nError) + ".";
    }
}

std::string GetSaveFailureReason(const char* pszPath, int nWriteError)
{
    return DescribeSaveError(IsWritingError(nWriteError) ? nWriteError : FindSaveError(pszPath));
}

void ReportSaveFailure(const char* pszPath, int nWriteError)
{
    const std::string text = std::string("The image could not be saved as \"") + pszPath +
                             "\": " + GetSaveFailureReason(pszPath, nWriteError);
    AfxMessageBox(text.c_str(), MB_ICONWARNING);
}
