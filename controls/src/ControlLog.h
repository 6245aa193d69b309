// One log line, on the standard error stream, for a refused or failed
// operation of a control.
#pragma once

void LogControlFailure(const char* function, const char* reason);
