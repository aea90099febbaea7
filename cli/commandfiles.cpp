/*
 * Reads and writes the files a command line names, where one special name stands for standard
 * input or output, and turns input bytes into a figure store, a scene or a mapping table. The
 * loaders share one path: readInput fetches the bytes under a size limit, a check or parser judges
 * them, and a failure becomes one line on err before false is returned. refuseOutputsThatAreInputs
 * compares files by what they are on disk, so it has to run before the first writeOutput to
 * protect anything. No state is kept between calls; results go into the caller's references.
 */
#include "cli/commandfiles.h"

#include "model/patternfile.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "raytrace/texture.h"
#include "resources/texts.h"
#include "scenefile/mappingfile.h"
#include "scenefile/scenesettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace kestrix {

namespace {

// A mapping table of 100 entries is a few kilobytes: a larger file is something else.
constexpr size_t kMaxMappingFileBytes = 1 << 20;

// Reads to the end of the input or to maxBytes, whichever comes first, and does not tell which. A
// caller that must notice an oversized input passes its limit plus one and checks the size, as the
// settings and mapping loaders do. Empty input gives an empty vector, a read error nullopt.
std::optional<std::vector<uint8_t>> readStandardInput(size_t maxBytes)
{
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    while (bytes.size() < maxBytes) {
        // The loop condition keeps the requested size above zero, so a result of 0 can mean
        // nothing but the end of the input.
        const ssize_t got =
            ::read(STDIN_FILENO, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
        // A signal came in before any data did; nothing is lost by reading again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

}  // namespace

// Length in bytes (2 to 4) of the well-formed multi-byte UTF-8 sequence that starts at i, or 0.
// Plain ASCII gives 0 as well, so callers have to treat it separately. i may be at most
// text.size(). Example: E2 82 AC starts with code 2, becomes 0x82, then 0x20AC, which is at least
// 0x800, so the result is 3.
size_t utf8SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t length = 0;
    unsigned lowest = 0;
    // C0 and C1 are left out, as they could start nothing but overlong forms of ASCII; lead bytes
    // above F4 would pass 0x10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size())
        return 0;
    // Keeps the payload bits of the lead byte: 5 for length 2, 4 for length 3, 3 for length 4.
    unsigned code = c & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // lowest catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800, and gives 0.
    return code >= lowest && code <= 0x10FFFF && !surrogate ? length : 0;
}

bool isStandardStream(const std::string& path)
{
    return path == kStandardStream;
}

// Puts the values in place of each "%s" in turn. Inserted text is not scanned again, so a path
// that contains "%s" comes out as it is. A "%s" beyond the last value stays in the text, and
// surplus values are dropped.
std::string fillText(const char* pattern, std::initializer_list<std::string> values)
{
    std::string out;
    auto value = values.begin();
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && value != values.end()) {
            out += *value++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string shownInput(const std::string& path)
{
    return isStandardStream(path) ? texts::kCommandStandardInput : path;
}

std::string shownOutput(const std::string& path)
{
    return isStandardStream(path) ? texts::kCommandStandardOutput : path;
}

// Gives nullopt both when the name is not found and when reading fails; callers report the two
// alike.
std::optional<std::vector<uint8_t>> readInput(const std::string& path, size_t maxBytes)
{
    if (isStandardStream(path))
        return readStandardInput(maxBytes);
    const std::optional<std::string> found = platform::resolveExisting(path);
    return found ? platform::readWholeFile(*found, maxBytes) : std::nullopt;
}

bool writeOutput(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (!isStandardStream(path))
        return platform::writeWholeFile(path, bytes, platform::NameLookup::Exact);
    // write() goes past the stdio buffer, so text printed earlier has to leave first or it would
    // land after these bytes.
    std::fflush(stdout);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too; otherwise a descriptor that takes nothing would keep the
        // loop going forever.
        if (put <= 0)
            return false;
        // A pipe may take part of the bytes; the next round goes on from there.
        done += static_cast<size_t>(put);
    }
    return true;
}

namespace {

// Device and inode together name one file, however its path is spelled and through whichever hard
// link.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const std::string& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link and its target give the same identity.
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// The file an input stands for, found as the program finds names.
std::optional<Identity> inputIdentity(const std::string& path)
{
    const std::optional<std::string> found = platform::resolveExisting(path);
    return found ? identityOf(*found) : std::nullopt;
}

// An output as it is written: by its name exactly, through the links the writer follows.
struct OutputIdentity {
    // Empty while the output does not exist yet; target is then the one thing left to compare.
    std::optional<Identity> file;
    std::string target;
};

OutputIdentity outputIdentity(const std::string& path)
{
    const std::string target = platform::finalTarget(path);
    // Absolute and normalized, so that "a/../b.txt" and "b.txt" compare equal even before either
    // has been created.
    return {identityOf(target), std::filesystem::absolute(target).lexically_normal().string()};
}

}  // namespace

// Returns 0 when the outputs may be written, or 2 after reporting the first clash. Standard
// streams and empty paths take no part.
int refuseOutputsThatAreInputs(const std::string& command, const std::vector<NamedFile>& inputs,
                               const std::vector<NamedFile>& outputs, std::ostream& err)
{
    // Holds pointers into inputs, which stay valid because the vectors are not changed during the
    // call.
    std::vector<std::pair<const NamedFile*, Identity>> read;
    for (const NamedFile& in : inputs) {
        if (isStandardStream(in.path) || in.path.empty())
            continue;
        // An input that cannot be found has no identity and is passed over here; reporting it is
        // left to whoever reads it.
        if (const std::optional<Identity> id = inputIdentity(in.path))
            read.emplace_back(&in, *id);
    }
    std::vector<std::pair<const NamedFile*, OutputIdentity>> written;
    for (const NamedFile& out : outputs) {
        if (isStandardStream(out.path) || out.path.empty())
            continue;
        const OutputIdentity id = outputIdentity(out.path);
        for (const auto& [in, inId] : read) {
            if (id.file && *id.file == inId) {
                err << command << ": " << out.what << " " << out.path << " is " << in->what << " "
                    << in->path << "; it is not overwritten\n";
                return 2;
            }
        }
        // Compares with the outputs before this one, so each pair is looked at once. Either match
        // is enough: identity finds hard links, target finds files not yet created.
        for (const auto& [other, otherId] : written) {
            if ((id.file && otherId.file && *id.file == *otherId.file) ||
                id.target == otherId.target) {
                err << command << ": " << other->what << " and " << out.what
                    << " name the same file " << out.path << "\n";
                return 2;
            }
        }
        // Added after the comparison, or the output would clash with itself.
        written.emplace_back(&out, id);
    }
    return 0;
}

// Lists the picture files of a table in the form refuseOutputsThatAreInputs takes, so they can be
// guarded as inputs.
std::vector<NamedFile> picturesOf(const std::vector<MappingEntry>& table)
{
    std::vector<NamedFile> pictures;
    for (const MappingEntry& e : table) {
        // Integer division groups the kinds by four: 4 to 7 give 1 and 8 to 11 give 2, and those
        // name a picture; 12 gives 3 and is skipped.
        const int kind = e.kind / 4;
        if (e.kind != 0 && (kind == 1 || kind == 2))
            pictures.push_back({mappingPath(e), "the picture"});
    }
    return pictures;
}

// Returns the reason as words for reportNotA, or an empty string when the settings can be read.
// The size is tested first, so oversized input is not parsed at all.
std::string settingsFault(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() > platform::ProfileDocument::kMaxFileBytes)
        return "it is larger than 1 MiB";
    const platform::ProfileDocument file = platform::ProfileDocument::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!file.hasSection(SETTINGS_SECTION))
        return "it has no [Kestrix] section";
    // A file of CR-only line ends is one line, and binary content no line: the program would
    // read nothing of it and go on with its defaults.
    if (file.keyCount(SETTINGS_SECTION) == 0)
        return "its [Kestrix] section has no line KEY=VALUE";
    return {};
}

void reportCannotOpen(std::ostream& err, const std::string& command, const char* what,
                      const std::string& path)
{
    err << command << ": " << fillText(texts::kCommandCannotOpen, {what, shownInput(path)}) << "\n";
}

// Takes the path before what, the other way round from reportCannotOpen, following the order of
// the values in its text.
void reportNotA(std::ostream& err, const std::string& command, const std::string& path,
                const char* what, const std::string& why)
{
    err << command << ": " << fillText(texts::kCommandNotA, {shownInput(path), what, why}) << "\n";
}

void reportCannotWrite(std::ostream& err, const std::string& command, const std::string& path)
{
    err << command << ": " << fillText(texts::kCommandCannotWrite, {shownOutput(path)}) << "\n";
}

// Replaces store with the figures of the file, all selected. The file is parsed before the store
// is cleared, so an unreadable or malformed file leaves the old figures in place; a failure to fit
// comes after the clearing, and the old figures are gone.
bool loadCommandLineModel(const std::string& path, FigureStore& store, std::ostream& err,
                          const std::string& command)
{
    const std::optional<std::vector<uint8_t>> bytes = readInput(path, MAX_PATTERN_FILE_BYTES);
    if (!bytes) {
        reportCannotOpen(err, command, "pattern file", path);
        return false;
    }
    const PatternFile file = parsePatternFile(*bytes);
    if (!file.ok()) {
        reportNotA(err, command, path, "pattern file", file.error);
        return false;
    }
    store = FigureStore{};
    if (addPatternToStore(store, *bytes) != PatternLoad::Loaded) {
        reportNotA(err, command, path, "pattern file", "its figures do not fit the store");
        return false;
    }
    store.singleSelect = 0;
    for (Figure& f : store.figures) {
        f.selected = f.kind != FIGURE_EMPTY ? 1 : 0;
    }
    return true;
}

// The scene is reset before anything is read, so it holds the defaults after a failure. An empty
// path means no settings file and succeeds with those defaults.
bool loadCommandLineScene(const std::string& path, Scene& scene, std::ostream& err,
                          const std::string& command)
{
    scene = Scene{};
    if (path.empty()) {
        return true;
    }
    // One byte over the limit lets settingsFault see that the file is too large; cut at the limit,
    // it would pass as a complete file.
    const std::optional<std::vector<uint8_t>> bytes =
        readInput(path, platform::ProfileDocument::kMaxFileBytes + 1);
    if (!bytes) {
        reportCannotOpen(err, command, "settings file", path);
        return false;
    }
    // The program's section must be there with something in it; values out of range are kept
    // in range by the reader.
    if (const std::string fault = settingsFault(*bytes); !fault.empty()) {
        reportNotA(err, command, path, "settings file", fault);
        return false;
    }
    const platform::ProfileDocument file = platform::ProfileDocument::parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    readSceneSettings(file, scene);
    return true;
}

bool loadCommandLineMapping(const std::string& path, std::vector<MappingEntry>& table,
                            std::ostream& err, const std::string& command)
{
    const std::optional<std::vector<uint8_t>> bytes = readInput(path, kMaxMappingFileBytes + 1);
    if (!bytes) {
        reportCannotOpen(err, command, "mapping table", path);
        return false;
    }
    if (bytes->size() > kMaxMappingFileBytes) {
        reportNotA(err, command, path, "mapping table", "it is larger than 1 MiB");
        return false;
    }
    std::string error;
    // The name as found on disk, not as typed, decides the directory handed to the parser as base.
    // "maps/a.txt" gives "maps"; a bare file name and standard input (".") both give an empty
    // base.
    const std::optional<std::string> found =
        isStandardStream(path) ? std::optional<std::string>(".") : platform::resolveExisting(path);
    const std::string base = std::filesystem::path(found.value_or(path)).parent_path().string();
    if (!parseMappingTable(std::string(bytes->begin(), bytes->end()), base, table, error)) {
        reportNotA(err, command, path, "mapping table", error);
        return false;
    }
    return true;
}

void useMappingTable(const std::vector<MappingEntry>& table, Scene& scene)
{
    // Slots past the end of the table are reset, so no mapping of an earlier table survives: with
    // 3 entries, slots 0 to 2 are copied and the others cleared. Entries beyond MAPPING_COUNT are
    // ignored.
    for (int i = 0; i < MAPPING_COUNT; ++i)
        scene.mapping[i] = i < static_cast<int>(table.size()) ? table[i] : MappingEntry{};
}

}  // namespace kestrix
