// The memory this process may still take, for work that grows with its
// input and has to stop before the process runs out.
#pragma once

#include "WinTypes.h"

// Bytes: the least of what the address-space limit leaves, what the data
// limit leaves, what the system has available, and what the memory limits
// of the process's control group and the groups above it leave. A figure
// that cannot be read limits nothing.
ULONGLONG GetProcessMemoryRoom();
