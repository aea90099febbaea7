#include "cli/commandfiles.h"

#include "model/patternfile.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "resources/texts.h"
#include "scenefile/mappingfile.h"
#include "scenefile/scenesettings.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace kestrix {

namespace {

// A mapping table of 100 entries is a few kilobytes: a larger file is something else.
constexpr size_t kMaxMappingFileBytes = 1 << 20;

std::optional<std::vector<uint8_t>> readStandardInput(size_t maxBytes)
{
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    while (bytes.size() < maxBytes) {
        const ssize_t got =
            ::read(STDIN_FILENO, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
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

bool isStandardStream(const std::string& path)
{
    return path == kStandardStream;
}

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
        return platform::writeWholeFile(path, bytes);
    std::fflush(stdout);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

void reportCannotOpen(std::ostream& err, const std::string& command, const char* what,
                      const std::string& path)
{
    err << command << ": " << fillText(texts::kCommandCannotOpen, {what, shownInput(path)}) << "\n";
}

void reportNotA(std::ostream& err, const std::string& command, const std::string& path,
                const char* what, const std::string& why)
{
    err << command << ": " << fillText(texts::kCommandNotA, {shownInput(path), what, why}) << "\n";
}

void reportCannotWrite(std::ostream& err, const std::string& command, const std::string& path)
{
    err << command << ": " << fillText(texts::kCommandCannotWrite, {shownOutput(path)}) << "\n";
}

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

bool loadCommandLineScene(const std::string& path, Scene& scene, std::ostream& err,
                          const std::string& command)
{
    scene = Scene{};
    if (path.empty()) {
        return true;
    }
    const std::optional<std::vector<uint8_t>> bytes =
        readInput(path, platform::ProfileDocument::kMaxFileBytes + 1);
    if (!bytes) {
        reportCannotOpen(err, command, "settings file", path);
        return false;
    }
    if (bytes->size() > platform::ProfileDocument::kMaxFileBytes) {
        reportNotA(err, command, path, "settings file", "it is larger than 1 MiB");
        return false;
    }
    const platform::ProfileDocument file = platform::ProfileDocument::parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // The program's section must be there; values out of range are kept in range by the
    // reader.
    if (!file.hasSection(SETTINGS_SECTION)) {
        reportNotA(err, command, path, "settings file", "it has no [Kestrix] section");
        return false;
    }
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
    for (int i = 0; i < MAPPING_COUNT; ++i)
        scene.mapping[i] = i < static_cast<int>(table.size()) ? table[i] : MappingEntry{};
}

}  // namespace kestrix
