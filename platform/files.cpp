#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kestrix::platform {

namespace fs = std::filesystem;

namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

std::string join(const std::string& base, const std::string& name)
{
    if (base.empty()) {
        return name;
    }
    if (base.back() == '/') {
        return base + name;
    }
    return base + "/" + name;
}

// The entry of the directory whose name matches case-insensitively, first in name order.
std::optional<std::string> findInDirectory(const std::string& directory, const std::string& name)
{
    if (name == "." || name == "..") {
        return exists(join(directory, name)) ? std::optional<std::string>(name) : std::nullopt;
    }
    std::optional<std::string> best;
    std::error_code ec;
    const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (equalsIgnoringCase(candidate, name) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
    return best;
}

// Resolves every component, or every one but the last; nothing when one is
// missing.
std::optional<std::string> resolveComponents(const std::string& path, bool includeLast)
{
    const std::vector<std::string> parts = components(path);
    std::string resolved = (!path.empty() && path[0] == '/') ? "/" : "";
    const size_t count = includeLast ? parts.size() : (parts.empty() ? 0 : parts.size() - 1);
    for (size_t i = 0; i < count; ++i) {
        const std::string exact = join(resolved, parts[i]);
        if (exists(exact)) {
            resolved = exact;
            continue;
        }
        const std::optional<std::string> match = findInDirectory(resolved, parts[i]);
        if (!match) {
            return std::nullopt;
        }
        resolved = join(resolved, *match);
    }
    return resolved;
}

}  // namespace

std::optional<std::string> resolveExisting(const std::string& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    if (exists(path)) {
        return path;
    }
    return resolveComponents(path, true);
}

std::string resolveForWriting(const std::string& path)
{
    if (const std::optional<std::string> existing = resolveExisting(path)) {
        return *existing;
    }
    const std::vector<std::string> parts = components(path);
    if (parts.empty()) {
        return path;
    }
    const std::optional<std::string> directory = resolveComponents(path, false);
    if (!directory) {
        return path;  // the directory is missing: opening will fail on the name as given
    }
    return join(*directory, parts.back());
}

bool fileExists(const std::string& path)
{
    const std::optional<std::string> resolved = resolveExisting(path);
    std::error_code ec;
    return resolved && fs::is_regular_file(fs::path(*resolved), ec);
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, size_t maxBytes)
{
    const std::optional<std::string> resolved = resolveExisting(path);
    if (!resolved) {
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(*resolved), ec)) {
        return std::nullopt;
    }
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    char chunk[8192];
    while (bytes.size() < maxBytes) {
        const size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        if (in.gcount() <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(resolveForWriting(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string target = resolveForWriting(path);
    const std::string temporary = target + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return WriteResult::CannotOpen;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return WriteResult::CannotWrite;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return WriteResult::CannotWrite;
    }
    return WriteResult::Done;
}

std::vector<DirectoryEntry> listDirectory(const std::string& directory)
{
    std::vector<DirectoryEntry> entries;
    const std::optional<std::string> resolved =
        resolveExisting(directory.empty() ? std::string(".") : directory);
    if (!resolved) {
        return entries;
    }
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(*resolved), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

bool matchesPattern(const std::string& name, const std::string& pattern)
{
    // Greedy matching with one point to back up to after the last "*".
    size_t n = 0;
    size_t p = 0;
    size_t starP = std::string::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace kestrix::platform
