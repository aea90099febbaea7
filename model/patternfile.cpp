#include "model/patternfile.h"

#include "model/check.h"

#include <string>

namespace kestrix {

namespace {

constexpr int kMaxLastIndex = MAX_ENTRIES - 1;

// Little-endian 16-bit words from a byte string; reading past the end fails.
class WordReader {
public:
    // Keeps a reference, not a copy, so the byte vector must outlive the reader.
    explicit WordReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool read(int16_t& word)
    {
        // position_ never passes the size, so this unsigned subtraction cannot wrap; a lone
        // trailing byte also fails.
        if (bytes_.size() - position_ < 2) {
            return false;
        }
        // Low byte first: 0x34 0x12 reads as 0x1234, and 0xFF 0xFF as -1, so counts and indexes
        // need a test for negatives.
        word = static_cast<int16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
        position_ += 2;
        return true;
    }
    size_t remaining() const { return bytes_.size() - position_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t position_ = 0;
};

void putWord(std::vector<uint8_t>& out, int16_t word)
{
    const auto u = static_cast<uint16_t>(word);
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

}  // namespace

// On a fault the records read so far stay in the result, so test ok() before using them.
PatternFile parsePatternFile(const std::vector<uint8_t>& bytes)
{
    PatternFile file;
    WordReader in(bytes);
    if (!in.read(file.count)) {
        file.error = "the file is too short to hold its figure count";
        return file;
    }
    if (file.count < 0) {
        file.error = "figure count " + std::to_string(file.count) + " is below 0";
        return file;
    }
    if (file.count > MAX_FIGURES) {
        file.error = "figure count " + std::to_string(file.count) + " is more than the " +
                     std::to_string(MAX_FIGURES) + " figures a model holds";
        return file;
    }
    for (int r = 0; r < file.count; ++r) {
        const std::string record = "figure record " + std::to_string(r + 1);
        PatternRecord rec;
        if (!in.read(rec.lastIndex)) {
            file.error = record + ": the file ends before its lastIndex";
            return file;
        }
        if (rec.lastIndex < 0 || rec.lastIndex > kMaxLastIndex) {
            file.error = record + ": lastIndex " + std::to_string(rec.lastIndex) +
                         " is outside 0 ... " + std::to_string(kMaxLastIndex);
            return file;
        }
        const size_t entryCount = static_cast<size_t>(rec.lastIndex) + 1;
        // The length is tested once for all entries, at three words each, before memory is sized:
        // a lastIndex of 2 needs 18 bytes. The reads in the loop below therefore cannot fail, and
        // their results are ignored.
        if (in.remaining() < entryCount * 6) {
            file.error =
                record + ": the file ends inside its " + std::to_string(entryCount) + " entries";
            return file;
        }
        rec.entries.resize(entryCount);
        for (ModelPoint& p : rec.entries) {
            // Stored in the order X, Z, Y.
            in.read(p.x);
            in.read(p.z);
            in.read(p.y);
        }
        if (!in.read(rec.kind)) {
            file.error = record + ": the file ends before its kind";
            return file;
        }
        if (rec.kind != FIGURE_PROFILE && rec.kind != FIGURE_SURFACE) {
            file.error = record + ": kind " + std::to_string(rec.kind) + " is neither 1 nor 2";
            return file;
        }
        file.records.push_back(std::move(rec));
    }
    return file;
}

std::vector<uint8_t> encodePatternFile(const std::vector<const Figure*>& figures)
{
    std::vector<uint8_t> out;
    // The count is narrowed to 16 bits; a list from patternTargets holds at most MAX_FIGURES.
    putWord(out, static_cast<int16_t>(figures.size()));
    for (const Figure* f : figures) {
        // Every operation keeps lastIndex inside the arrays.
        KESTRIX_CHECK_GE(f->lastIndex, 0);
        KESTRIX_CHECK_LT(f->lastIndex, MAX_ENTRIES);
        putWord(out, f->lastIndex);
        for (int i = 0; i <= f->lastIndex; ++i) {
            putWord(out, f->x[i]);
            putWord(out, f->z[i]);
            putWord(out, f->y[i]);
        }
        putWord(out, f->kind);
    }
    return out;
}

std::vector<const Figure*> patternTargets(const FigureStore& store)
{
    std::vector<const Figure*> targets;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        // In single-selection mode only the current figure, and only when it holds one: a
        // record of a free slot would be a figure of kind 0 that no load can take.
        if (isTarget(store, i) && store.figures[i].kind != FIGURE_EMPTY) {
            targets.push_back(&store.figures[i]);
        }
    }
    return targets;
}

std::vector<const Figure*> figuresInUse(const FigureStore& store)
{
    std::vector<const Figure*> figures;
    for (const Figure& f : store.figures) {
        if (f.kind != FIGURE_EMPTY) {
            figures.push_back(&f);
        }
    }
    return figures;
}

PatternLoad addPatternToStore(FigureStore& store, const std::vector<uint8_t>& bytes)
{
    // A picture, a text or an empty file has no count word a pattern file can hold, which
    // tells it from a model file that is damaged or too large for the free slots.
    if (bytes.size() < 2) {
        return PatternLoad::NotPattern;
    }
    const auto count = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    if (count < 0 || count > MAX_FIGURES) {
        return PatternLoad::NotPattern;
    }
    // The free-space test comes first, on the count word alone.
    if (store.figureCount + count > MAX_FIGURES) {
        return PatternLoad::NoSpace;
    }
    const PatternFile file = parsePatternFile(bytes);
    if (!file.ok()) {
        return PatternLoad::Broken;
    }
    int freeSlots = 0;
    for (const Figure& f : store.figures) {
        freeSlots += f.kind == FIGURE_EMPTY ? 1 : 0;
    }
    if (freeSlots < file.count) {
        return PatternLoad::NoSpace;
    }

    // The whole file is sound and fits: only now does the store change.
    size_t next = 0;
    for (int slot = 0; slot < MAX_FIGURES && next < file.records.size(); ++slot) {
        Figure& f = store.figures[slot];
        if (f.kind != FIGURE_EMPTY) {
            continue;
        }
        const PatternRecord& rec = file.records[next++];
        for (int i = 0; i <= rec.lastIndex; ++i) {
            f.setEntry(i, rec.entries[static_cast<size_t>(i)]);
        }
        f.lastIndex = rec.lastIndex;
        f.kind = rec.kind;
        f.selected = 1;
        ++store.figureCount;
    }
    return PatternLoad::Loaded;
}

}  // namespace kestrix
