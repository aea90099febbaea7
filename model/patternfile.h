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
// file shorter than its words, a count below 0 or above 100, a lastIndex outside 0 ... 2559
// and a kind other than 1 or 2.
PatternFile parsePatternFile(const std::vector<uint8_t>& bytes);

// The bytes of a pattern file holding the given figures, in order.
std::vector<uint8_t> encodePatternFile(const std::vector<const Figure*>& figures);

// The figures a save writes: the targets that hold a figure.
std::vector<const Figure*> patternTargets(const FigureStore& store);
// Every figure in use, whatever the selection.
std::vector<const Figure*> figuresInUse(const FigureStore& store);

enum class PatternLoad {
    Loaded,
    Broken,      // short, truncated or holding values the store cannot hold
    NoSpace,     // more figures than the store has free slots
    NotPattern,  // no pattern file at all: empty, or a count word outside 0 ... 100
};
// Adds the figures of a pattern file's bytes to the store, selected. A file that is refused
// leaves the store exactly as it was.
PatternLoad addPatternToStore(FigureStore& store, const std::vector<uint8_t>& bytes);

}  // namespace kestrix
