#include "FolderNameIndex.h"

#include "NativePath.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace platform
{
namespace
{
// Folders kept at once; the one looked into longest ago goes first.
constexpr std::size_t kMaxFolders = 32;

constexpr std::uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

std::string FoldName(const std::string& name)
{
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldFileNameChar);
    return folded;
}

// File systems whose every change is made by this machine's kernel, which
// reports it to the folder's watchers.
bool IsChangeNotified(int fd)
{
    struct statfs info
    {
    };
    if (fstatfs(fd, &info) != 0)
    {
        return false;
    }
    switch (static_cast<unsigned long>(info.f_type))
    {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // xfs
    case 0x9123683EUL: // btrfs
    case 0xF2F52010UL: // f2fs
    case 0x2FC12FC1UL: // zfs
    case 0x01021994UL: // tmpfs
    case 0x858458F6UL: // ramfs
    case 0x794C7630UL: // overlay
        return true;
    default:
        return false;
    }
}

using FolderKey = std::pair<dev_t, ino_t>;

struct SFolderNames
{
    int watch = -1;
    std::uint64_t lastUse = 0;
    // Folded name -> the entries that fold to it, in byte order.
    std::unordered_map<std::string, std::set<std::string>> names;

    void Add(const std::string& name) { names[FoldName(name)].insert(name); }
    void Remove(const std::string& name)
    {
        const auto found = names.find(FoldName(name));
        if (found != names.end() && found->second.erase(name) != 0 && found->second.empty())
        {
            names.erase(found);
        }
    }
    std::string Find(const std::string& name) const
    {
        const auto found = names.find(FoldName(name));
        return found != names.end() ? *found->second.begin() : std::string();
    }
};

// Every entry of the open folder; it is closed.
template <class Visit> void ReadEntries(DIR* dir, const Visit& visit)
{
    while (const dirent* entry = readdir(dir))
    {
        visit(std::string(entry->d_name));
    }
    closedir(dir);
}

std::string FindByReading(DIR* dir, const std::string& name)
{
    std::string best;
    ReadEntries(dir,
                [&](const std::string& candidate)
                {
                    if (IsSameFileName(candidate, name) && (best.empty() || candidate < best))
                    {
                        best = candidate;
                    }
                });
    return best;
}

// Takes the descriptor.
std::string FindInOpenFolder(int fd, const std::string& name)
{
    DIR* dir = fdopendir(fd);
    if (dir == nullptr)
    {
        close(fd);
        return {};
    }
    return FindByReading(dir, name);
}

class CFolderNameIndex
{
public:
    std::string Find(const std::string& path, const std::string& name)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        TakeOverFromParent();
        ReadNotices();
        struct stat info
        {
        };
        if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        {
            return {};
        }
        const FolderKey key{info.st_dev, info.st_ino};
        SFolderNames* folder = nullptr;
        if (const auto known = m_folders.find(key); known != m_folders.end())
        {
            folder = &known->second;
        }
        else
        {
            const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
            {
                return {};
            }
            // A folder that cannot be watched (the user's watches are shared
            // by all programs and may run out) is read at every look.
            const int watch = IsChangeNotified(fd) && Start()
                                  ? inotify_add_watch(m_notices, path.c_str(), kWatchMask)
                                  : -1;
            if (watch < 0)
            {
                return FindInOpenFolder(fd, name);
            }
            folder = Load(path, fd, key, watch);
        }
        if (folder == nullptr)
        {
            return {};
        }
        folder->lastUse = ++m_uses;
        return folder->Find(name);
    }

private:
    // A forked child shares the parent's notice queue: reading it would take
    // the parent's notices. The child starts afresh, leaving the parent's
    // watches alone.
    void TakeOverFromParent()
    {
        const pid_t self = getpid();
        if (m_owner == self)
        {
            return;
        }
        if (m_notices >= 0)
        {
            close(m_notices);
            m_notices = -1;
        }
        m_folders.clear();
        m_byWatch.clear();
        m_owner = self;
    }

    bool Start()
    {
        if (m_notices < 0)
        {
            m_notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        }
        return m_notices >= 0;
    }

    // Reads the folder once its watch is set, so that a change made while it
    // is read is either read or noticed. Takes the descriptor and the watch;
    // null when the folder cannot be read, or the path named another folder
    // meanwhile.
    SFolderNames* Load(const std::string& path, int fd, const FolderKey& key, int watch)
    {
        struct stat info
        {
        };
        DIR* dir = fdopendir(fd);
        if (dir == nullptr)
        {
            close(fd);
            inotify_rm_watch(m_notices, watch);
            return nullptr;
        }
        SFolderNames& folder = m_folders[key];
        folder.watch = watch;
        m_byWatch[watch] = key;
        ReadEntries(dir, [&folder](const std::string& name) { folder.Add(name); });
        if (stat(path.c_str(), &info) != 0 || FolderKey{info.st_dev, info.st_ino} != key)
        {
            Forget(m_folders.find(key));
            return nullptr;
        }
        KeepWithinLimit();
        return &folder;
    }

    void KeepWithinLimit()
    {
        while (m_folders.size() > kMaxFolders)
        {
            auto oldest = m_folders.begin();
            for (auto folder = m_folders.begin(); folder != m_folders.end(); ++folder)
            {
                if (folder->second.lastUse < oldest->second.lastUse)
                {
                    oldest = folder;
                }
            }
            Forget(oldest);
        }
    }

    void Forget(std::map<FolderKey, SFolderNames>::iterator folder)
    {
        inotify_rm_watch(m_notices, folder->second.watch);
        m_byWatch.erase(folder->second.watch);
        m_folders.erase(folder);
    }

    void ReadNotices()
    {
        if (m_notices < 0)
        {
            return;
        }
        alignas(inotify_event) char buffer[16384];
        for (;;)
        {
            const ssize_t got = read(m_notices, buffer, sizeof buffer);
            if (got <= 0)
            {
                return;
            }
            for (ssize_t offset = 0; offset < got;)
            {
                const auto* notice = reinterpret_cast<const inotify_event*>(buffer + offset);
                Apply(*notice);
                offset += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            }
        }
    }

    void Apply(const inotify_event& notice)
    {
        // Notices were lost: no index can be trusted.
        if ((notice.mask & IN_Q_OVERFLOW) != 0)
        {
            while (!m_folders.empty())
            {
                Forget(m_folders.begin());
            }
            return;
        }
        const auto watched = m_byWatch.find(notice.wd);
        if (watched == m_byWatch.end())
        {
            return;
        }
        const auto folder = m_folders.find(watched->second);
        // The folder is gone (or its file system): so is its watch, and its
        // number may name another folder soon.
        if ((notice.mask & (IN_DELETE_SELF | IN_IGNORED)) != 0)
        {
            m_byWatch.erase(watched);
            m_folders.erase(folder);
            return;
        }
        if (notice.len == 0)
        {
            return;
        }
        const std::string name = notice.name;
        if ((notice.mask & (IN_CREATE | IN_MOVED_TO)) != 0)
        {
            folder->second.Add(name);
        }
        if ((notice.mask & (IN_DELETE | IN_MOVED_FROM)) != 0)
        {
            folder->second.Remove(name);
        }
    }

    std::mutex m_lock;
    int m_notices = -1;
    pid_t m_owner = 0;
    std::uint64_t m_uses = 0;
    std::map<FolderKey, SFolderNames> m_folders;
    std::unordered_map<int, FolderKey> m_byWatch;
};

// Lives as long as the process: files are still opened while static objects
// are destroyed.
CFolderNameIndex& GetIndex()
{
    static CFolderNameIndex& index = *new CFolderNameIndex;
    return index;
}
} // namespace

std::string FindNameInFolder(const std::string& folder, const std::string& name)
{
    return GetIndex().Find(folder.empty() ? "." : folder, name);
}
} // namespace platform
