// Names of folders looked up without regard to case, as the path rules ask
// for every name that does not exist as written. The first such look into a
// folder reads its entries into an index by folded name; the kernel's notices
// of the folder's changes (inotify) keep the index up to date, so that later
// looks read the notices alone: writing thousands of new files into one
// folder no longer reads the whole folder for each of them. A folder on a
// file system whose changes may come from other machines or from user-space
// servers, which send no such notices, is read at every look.
#pragma once

#include <string>

namespace platform
{
// The entry of the folder (empty: the current folder) whose name equals name
// without regard to ASCII case, the first in byte order when several do;
// empty when there is none or the folder cannot be read.
std::string FindNameInFolder(const std::string& folder, const std::string& name);
} // namespace platform
