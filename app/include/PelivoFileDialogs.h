// The file dialogs the frame and the DICOMDIR browser share: the failure
// messages of a dialog that ended without a choice, the dialog that picks
// the files to open, and the dialog that picks a DICOMDIR file, starting on
// the first mounted CD.
#pragma once

#include "AfxString.h"

#include <string>
#include <vector>

class CFileDialog;
class CWnd;

// Runs the dialog with its title over the buffer, cleared first; true when
// a choice was made. A failure (too many files for the buffer, or the
// dialog's error code) shows a warning box; a cancel shows nothing.
bool RunFileDialog(CFileDialog& dialog, const char* pszTitle, char* pszBuffer, DWORD nSize);

// Asks for the DICOM files to open in a dialog starting in the folder (the
// current one when empty). A choice too long for the dialog's buffer is
// told ("please try again") and the dialog comes back, at the folder it
// showed and holding the names chosen, with a buffer that holds such a
// choice, so that Open takes them at once. The chosen paths in the
// dialog's order; none after a cancel or a failure (told).
std::vector<CString> AskFilesToOpen(CWnd* pOwner, std::string folder);

// The chosen path, or false on cancel or failure (reported).
bool AskDicomDirPath(CWnd* pOwner, bool bMultiple, CString& strPath);
