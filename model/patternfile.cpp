#include "model/patternfile.h"

#include "model/check.h"
#include "model/messages.h"
#include "platform/files.h"
#include "resources/texts.h"

#include <string>

namespace kestrix {

FileSelection fileSelection;

namespace {

constexpr int kMaxLastIndex = MAX_ENTRIES - 1;

// Little-endian 16-bit words from a byte string; reading past the end fails.
class WordReader {
public:
    explicit WordReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool read(int16_t& word)
    {
        if (bytes_.size() - position_ < 2) {
            return false;
        }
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

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters, not bytes, of a UTF-8 text.
size_t characterCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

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

bool savePatternFile(const std::string& path)
{
    std::vector<const Figure*> targets;
    for (int i = 0; i < MAX_FIGURES; ++i) {
        // In single-selection mode only the current figure, and only when it holds one: a
        // record of a free slot would be a figure of kind 0 that no load can take.
        if (isTarget(i) && store.figures[i].kind != FIGURE_EMPTY) {
            targets.push_back(&store.figures[i]);
        }
    }
    switch (platform::writeFileSafely(path, encodePatternFile(targets))) {
        case platform::WriteResult::Done:
            return true;
        case platform::WriteResult::CannotOpen:
            showMessage(texts::kFileCannotOpen);
            return false;
        case platform::WriteResult::CannotWrite:
            showMessage(texts::kFileCannotWrite);
            return false;
    }
    return false;
}

bool loadPatternFile(const std::string& path)
{
    const std::optional<std::vector<uint8_t>> bytes =
        platform::readWholeFile(path, MAX_PATTERN_FILE_BYTES);
    if (!bytes) {
        showMessage(texts::kFileCannotOpen);
        return false;
    }
    // The free-space test comes first, on the count word alone.
    if (bytes->size() >= 2) {
        const auto count = static_cast<int16_t>((*bytes)[0] | ((*bytes)[1] << 8));
        if (store.figureCount + count > MAX_FIGURES) {
            showMessage(texts::kNoFreeFigureSpace);
            return false;
        }
    }
    const PatternFile file = parsePatternFile(*bytes);
    if (!file.ok()) {
        showMessage(texts::kFileBroken);
        return false;
    }
    int freeSlots = 0;
    for (const Figure& f : store.figures) {
        freeSlots += f.kind == FIGURE_EMPTY ? 1 : 0;
    }
    if (freeSlots < file.count) {
        showMessage(texts::kNoFreeFigureSpace);
        return false;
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
    return true;
}

std::string baseName(const std::string& name)
{
    return name.substr(0, name.find('.'));
}

std::string selectedFilePath(const std::string& extension)
{
    return fileSelection.fileDirectory + baseName(fileSelection.fileName) + extension;
}

void updateLastFilePath()
{
    std::string path = fileSelection.fileDirectory + fileSelection.fileName;
    for (char& c : path) {
        c = upperAscii(c);
    }
    fileSelection.lastFilePath = path;
}

bool savePattern()
{
    return savePatternFile(selectedFilePath(".PAT"));
}
bool loadPattern()
{
    return loadPatternFile(selectedFilePath(".PAT"));
}

int validateFileName(const std::string& name)
{
    constexpr int kRefused = 3;
    const std::string base = baseName(name);
    const size_t length = characterCount(base);
    if (length < 1 || length > 8) {
        return kRefused;
    }
    static const char* const kDeviceNames[] = {"CON", "PRN", "NUL", "CLOCK", "AUX", "AUX1", "AUX2",
                                               "con", "prn", "nul", "clock", "aux", "aux1", "aux2"};
    for (const char* device : kDeviceNames) {
        if (base == device) {
            return kRefused;
        }
    }
    static constexpr char kForbidden[] = "\"*+,/:;<=>?[\\]`|";
    if (base.find_first_of(kForbidden) != std::string::npos) {
        return kRefused;
    }
    return 0;
}

}  // namespace kestrix
