#pragma once

// Pattern files (*.PAT): the model as little-endian 16-bit words, no header: the count, then
// per figure its lastIndex, entries 0 ... lastIndex as X, Z, Y, and its kind.

#include <cstdint>
#include <string>

namespace kestrix {

// The file-selection state shared by the file dialogs and the file commands.
struct FileSelection {
    std::string fileFilter = "*.PAT";  // pattern of the directory listing
    std::string fileDirectory;         // directory of the chosen file, ending in a separator
    std::string fileName = "*.PAT";    // name as typed or selected
    std::string typedName;             // the name field of F_DSAVE as last changed
    std::string lastFilePath;          // directory + name in upper case, after every OK
};
extern FileSelection fileSelection;

// Writes the targets to fileDirectory + base of fileName + ".PAT".
void savePattern();
// Adds the figures of fileDirectory + base of fileName + ".PAT" to the store. A file that is
// short, truncated or holds values the store cannot hold is refused whole with a message and
// the store is left exactly as it was.
void loadPattern();
// 0 when the base of the name may be used, 3 when not.
int validateFileName(const std::string& name);

}  // namespace kestrix
