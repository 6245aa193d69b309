// The path of a shell item, as long as the system allows paths to be: the
// shell widgets show deep folders and long names whole.
#pragma once

#include "AfxString.h"
#include "WinShell.h"

// The path an absolute identifier list names, in the ANSI page; empty for
// an item without one (the desktop).
CString PathOfItemIds(LPCITEMIDLIST pidl);
