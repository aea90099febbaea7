#pragma once

// Pattern files (*.PAT): the model as little-endian 16-bit words, no header: the count, then
// per figure its lastIndex, entries 0 ... lastIndex as X, Z, Y, and its kind.

#include "model/figurestore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrix {

// The longest file the store can take: the count and 100 records of the largest size. A
// reader never needs the bytes after it.
inline constexpr size_t MAX_PATTERN_FILE_BYTES = 2 + MAX_FIGURES * (2 + 6 * MAX_ENTRIES + 2);

// The file-selection state shared by the file dialogs and the file commands.
struct FileSelection {
    std::string fileFilter = "*.PAT";  // pattern of the directory listing
    std::string fileDirectory;         // directory of the chosen file, ending in a separator
    std::string fileName = "*.PAT";    // name as typed or selected
    std::string typedName;             // the name field of F_DSAVE as last changed
    std::string lastFilePath;          // directory + name in upper case, after every OK
    // The directory the file dialogs list, kept from one dialog to the next; empty: the
    // process's current directory, which the dialogs never change.
    std::string currentDirectory;
};
extern FileSelection fileSelection;

// Writes the targets to fileDirectory + base of fileName + ".PAT". False (after the message)
// when the file cannot be written.
bool savePattern();
// Adds the figures of fileDirectory + base of fileName + ".PAT" to the store. A file that is
// short, truncated or holds values the store cannot hold is refused whole with a message and
// the store is left exactly as it was. False when nothing was loaded for that reason.
bool loadPattern();

// The same on a path given whole (the command line, the render command).
bool savePatternFile(const std::string& path);
bool loadPatternFile(const std::string& path);

// 0 when the base of the name may be used, 3 when not.
int validateFileName(const std::string& name);

// The name up to (not including) its first "."; the whole name when it has none.
std::string baseName(const std::string& name);
// fileDirectory + base of fileName + extension (".PAT", ".BMP").
std::string selectedFilePath(const std::string& extension);
// lastFilePath = fileDirectory + fileName in upper case (ASCII letters).
void updateLastFilePath();

// One figure record of a pattern file.
struct PatternRecord {
    int16_t lastIndex = 0;
    int16_t kind = 0;
    std::vector<ModelPoint> entries;  // entries 0 ... lastIndex
};

// A whole pattern file, read and checked before anything uses it: either the records, or
// the first fault found (a short English text naming it).
struct PatternFile {
    int16_t count = 0;
    std::vector<PatternRecord> records;
    std::string error;  // empty when the file is sound
    bool ok() const { return error.empty(); }
};

// Reads the count word and count records; bytes after the last record are ignored. Refuses a
// file shorter than its words, a count below 0, a lastIndex outside 0 ... 2559 and a kind
// other than 1 or 2.
PatternFile parsePatternFile(const std::vector<uint8_t>& bytes);

// The bytes of a pattern file holding the given figures, in order.
std::vector<uint8_t> encodePatternFile(const std::vector<const Figure*>& figures);

}  // namespace kestrix
