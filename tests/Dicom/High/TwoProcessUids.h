// The UIDs that two processes make at the same time: two forked copies of
// the test, let go together, each make their UIDs and write them into a
// file of their own. Both start with the generator's counter and cached
// parts as the test left them, as two programs started alike would.
#pragma once

#include "../../platform/base/ChildProcess.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using UidsOfTwoProcesses = std::array<std::vector<std::string>, 2>;

// This process's id as the machine part of its UIDs ends: seven digits.
inline std::string ProcessIdDigits()
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07u", static_cast<unsigned>(getpid()));
    return digits;
}

inline UidsOfTwoProcesses MakeUidsInTwoProcesses(int count,
                                                 const std::function<std::string()>& make)
{
    namespace fs = std::filesystem;
    UidsOfTwoProcesses made;
    std::array<fs::path, 2> files;
    std::array<std::unique_ptr<CChildProcess>, 2> children;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        files[i] = fs::temp_directory_path() /
                   ("uids-" + std::to_string(getpid()) + "-" + std::to_string(i) + ".txt");
        children[i] = std::make_unique<CChildProcess>(
            [&, i](CChildProcess& child)
            {
                child.WaitForParent();
                std::ofstream out(files[i]);
                for (int n = 0; n < count; ++n)
                {
                    out << make() << '\n';
                }
            });
    }
    for (const auto& child : children)
    {
        child->LetGo();
    }
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        if (children[i]->IsRunning())
        {
            children[i]->Wait();
        }
        std::ifstream in(files[i]);
        for (std::string line; std::getline(in, line);)
        {
            made[i].push_back(line);
        }
        fs::remove(files[i]);
    }
    return made;
}

// How many UIDs of the second process the first made too.
inline std::size_t CountInBoth(const UidsOfTwoProcesses& made)
{
    const std::set<std::string> first(made[0].begin(), made[0].end());
    return static_cast<std::size_t>(std::count_if(made[1].begin(), made[1].end(),
                                                  [&](const std::string& uid)
                                                  { return first.contains(uid); }));
}
