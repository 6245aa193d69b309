// The context menu of items of the file-system namespace, built on the
// desktop's applications (GIO): "Open" with the default application of the
// first item's content type, "Open With" each application that GIO lists
// for that type, and "Copy", which puts the items on the clipboard as files
// (CF_HDROP, a URI list to other programs) and as text (their paths, one a
// line).
#pragma once

#include "WinShell.h"

#include <string>
#include <vector>

// The menu of the items at these paths (at least one); the caller releases
// it.
IContextMenu* CreateShellContextMenu(std::vector<std::string> paths);
