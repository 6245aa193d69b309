// Why a save of the shown image failed, as the system tells it: the cause
// (an errno value) the writer met while writing, or else the one found by
// asking the file system to make a file where the save writes, and the
// words the user reads for it.
#pragma once

#include <string>

// The cause of a failed save to the path: EISDIR when a folder has its
// name, else what the system answers when a new file is made beside it,
// ENOSPC when that works but the disk has no room left; 0 when nothing
// stands in the way.
int FindSaveError(const char* pszPath);

// The reason for a cause, as the end of a sentence ("the file system is
// read-only."); 0 gives the plain "writing it failed.".
std::string DescribeSaveError(int nError);

// The reason the save to the path failed: the writer's error (errno as the
// failed save left it) when it is one only writing meets (no space, the
// quota used up, an input/output error, a file too large), else the place's
// cause.
std::string GetSaveFailureReason(const char* pszPath, int nWriteError);

// Tells the user, in a warning box, that the image could not be saved to
// the path, and why.
void ReportSaveFailure(const char* pszPath, int nWriteError);
