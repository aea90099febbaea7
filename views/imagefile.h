#pragma once

// Pictures as bitmap files: saving what the perspective view shows, loading a file into it.

#include <string>

namespace kestrix {

// Writes the rectangle spanned by sketch entries 0 and 1 (perspective client pixels) to the
// directory and base name of the file dialog, as "<dir><base>.BMP". False (after the message)
// when the file cannot be written.
bool saveBitmapFile();
// Reads a 1-, 4-, 8- or 24-bit bitmap file and makes it the picture of the perspective view.
// False (after the message) when the file cannot be read; the earlier picture then stays.
bool loadBitmapFile(const std::string& path);

}  // namespace kestrix
