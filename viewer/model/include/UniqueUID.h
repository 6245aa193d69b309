// New UIDs of the viewer library and the temporary DICOM files named after
// them. The library keeps its own generator beside the DICOM library's: the
// same machine part (GetUidMachinePart) and the same process-wide counter
// (GetNextUidCounter), so that no UID of one repeats one of the other or of
// the other viewer library's copy, but its own rule for long roots.
#pragma once

#include "Lettra.h"
#include "ViewerFlavour.h"

namespace VIEWER_OWN_NAMESPACE
{

// A new UID: the root, the machine part ("1" and the six address bytes of
// the first network adapter that is not the loopback, in decimal, "1000000"
// without one, then the process id in seven digits), "." and the counter
// every UID generator of the process shares, "." and the time in seconds.
// A root whose last component is "0" gets a "." before the machine part,
// since "0" followed by digits is no valid component. A text longer than 62
// characters is made again from the root cut to 60 characters less the
// length of what follows it; a leading "." becomes "1". The text lives in
// one process-wide buffer that the next call overwrites.
VIEWER_API const char* GenUniqueUID(const char* root);

} // namespace VIEWER_OWN_NAMESPACE

VIEWER_NAMESPACE_BEGIN

// The temporary folder, a new UID and ".dcm".
VIEWER_API void MakeTempDicomFileName(Lettra& out);

VIEWER_NAMESPACE_END
