// The process's resident memory, read from Linux's process status: its
// peak since the last reset, and what it holds now.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

// Forgets the process's peak resident memory, after giving back what the
// heap holds unused: from here the peak counts again.
inline void ResetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A line of /proc/self/status in megabytes, such as "VmHWM:" (the peak)
// or "VmRSS:" (now).
inline double StatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
    {
        if (word == field)
        {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0;
}

inline double PeakMemoryMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

inline double ResidentMegabytes()
{
    return StatusMegabytes("VmRSS:");
}
