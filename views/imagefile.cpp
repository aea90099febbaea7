// Placeholder bodies: the bitmap files are being written.
#include "views/imagefile.h"

namespace kestrix {

void saveBitmapFile() {}
void loadBitmapFile(const std::string&) {}

}  // namespace kestrix
