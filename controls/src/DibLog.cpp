#include "DibLog.h"

#include "ControlLog.h"

void LogDibFailure(const char* function, const char* reason)
{
    LogControlFailure(function, reason);
}
