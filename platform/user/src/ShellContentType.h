// The desktop's content type of a file, shared by the shell's icons and its
// context menu.
#pragma once

#include <string>

// The content type GIO gives the path ("inode/directory" for a folder, a
// MIME type from the name and first bytes for a file); empty when the path
// cannot be read.
std::string ContentTypeOf(const std::string& path);
