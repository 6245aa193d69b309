#include "ProcessMemoryRoom.h"

#include "WinProcessInfo.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
constexpr ULONGLONG kNoLimit = ~ULONGLONG(0);

ULONGLONG Less(ULONGLONG nLimit, ULONGLONG nUsed)
{
    return nUsed < nLimit ? nLimit - nUsed : 0;
}

// The data limit counts the private writable memory the process maps,
// which /proc/self/statm gives (with the stack) as its sixth figure.
ULONGLONG DataRoom()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_DATA, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kNoLimit;
    std::ifstream statm("/proc/self/statm");
    ULONGLONG nPages[6] = {};
    for (ULONGLONG& nFigure : nPages)
        if (!(statm >> nFigure))
            return kNoLimit;
    return Less(limit.rlim_cur, nPages[5] * ULONGLONG(::sysconf(_SC_PAGESIZE)));
}

// A "name value" line of a group's memory.stat; 0 when it is missing.
ULONGLONG StatOf(const std::string& dir, const std::string& name)
{
    std::ifstream stat(dir + "/memory.stat");
    std::string key;
    ULONGLONG nValue = 0;
    while (stat >> key >> nValue)
        if (key == name)
            return nValue;
    return 0;
}

// A group's limit against what it holds beside the file cache, which the
// system gives back before it refuses memory. Groups of the unified
// hierarchy, from the process's own up to the root; "max" limits nothing.
ULONGLONG GroupRoom()
{
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line) && line.rfind("0::", 0) != 0)
    {
    }
    if (line.rfind("0::", 0) != 0)
        return kNoLimit;
    ULONGLONG nRoom = kNoLimit;
    for (std::string path = line.substr(3); !path.empty(); path.resize(path.rfind('/')))
    {
        const std::string dir = "/sys/fs/cgroup" + path;
        ULONGLONG nMax = 0;
        ULONGLONG nCurrent = 0;
        if (std::ifstream(dir + "/memory.max") >> nMax &&
            std::ifstream(dir + "/memory.current") >> nCurrent)
            nRoom = std::min(nRoom, Less(nMax, Less(nCurrent, StatOf(dir, "file"))));
    }
    return nRoom;
}
} // namespace

ULONGLONG GetProcessMemoryRoom()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    ULONGLONG nRoom = kNoLimit;
    if (GlobalMemoryStatusEx(&status))
        nRoom = status.ullTotalPhys > 0 ? std::min(status.ullAvailVirtual, status.ullAvailPhys)
                                        : status.ullAvailVirtual;
    return std::min({nRoom, DataRoom(), GroupRoom()});
}
