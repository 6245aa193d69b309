// The gallery's window of the web and text controls: the web view on a page
// it writes itself (headings, a table, a picture and links), a hyperlink,
// and the script editor on a short coloured script. Its File menu prints
// the page through the print dialog.
#pragma once

#include "AfxWin.h"

#include <memory>

// The window, owned by pOwner; null when a control cannot be made.
std::unique_ptr<CWnd> CreateGalleryWeb(CWnd* pOwner);
