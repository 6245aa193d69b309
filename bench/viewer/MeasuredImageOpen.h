// The first open of an image with many stored measurements is timed in a
// new process: the viewer's benchmark program started with this option and
// a file opens that file once, prints the seconds the open took, the
// measurements loaded and its peak resident megabytes, and ends.
#pragma once

inline constexpr char kOpenMeasuredImageOption[] = "--open-measured-image";

// The exit code of such a run, or -1 when the arguments ask for none.
int OpenMeasuredImageIfAsked(int argc, char** argv);
