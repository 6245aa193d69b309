#include "ControlLog.h"

#include <cstdio>

void LogControlFailure(const char* function, const char* reason)
{
    std::fprintf(stderr, "Zentiq: %s: %s\n", function, reason);
}
