#include "platform/profile.h"

#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace kestrix::platform {

namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string trim(const std::string& s)
{
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && isBlank(s[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(s[end - 1])) {
        --end;
    }
    return s.substr(begin, end - begin);
}

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    const std::optional<std::string> resolved = resolveExisting(path);
    if (!resolved) {
        return lines;
    }
    std::ifstream in(*resolved, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The name of a "[section]" line.
std::optional<std::string> sectionOf(const std::string& line)
{
    const std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[') {
        return std::nullopt;
    }
    const size_t close = t.find(']');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    return trim(t.substr(1, close - 1));
}

// The key of a "key=value" line; comment lines (";") have none.
std::optional<std::string> keyOf(const std::string& line)
{
    const std::string t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') {
        return std::nullopt;
    }
    const size_t eq = t.find('=');
    if (eq == std::string::npos) {
        return std::nullopt;
    }
    return trim(t.substr(0, eq));
}

// The lines [begin, end) of the first section of that name, after its header.
struct SectionRange {
    size_t header = 0;
    size_t begin = 0;
    size_t end = 0;
};

std::optional<SectionRange> findSection(const std::vector<std::string>& lines,
                                        const std::string& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::optional<std::string> name = sectionOf(lines[i]);
        if (name && equalsIgnoringCase(*name, section)) {
            size_t end = i + 1;
            while (end < lines.size() && !sectionOf(lines[end])) {
                ++end;
            }
            return SectionRange{i, i + 1, end};
        }
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<std::string>& lines, const SectionRange& range,
                              const std::string& key)
{
    for (size_t i = range.begin; i < range.end; ++i) {
        const std::optional<std::string> k = keyOf(lines[i]);
        if (k && equalsIgnoringCase(*k, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string valueOf(const std::string& line)
{
    std::string value = trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

bool writeLinesSafely(const std::string& path, const std::vector<std::string>& lines)
{
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\n');
    }
    return writeFileSafely(path, bytes) == WriteResult::Done;
}

}  // namespace

ProfileDocument ProfileDocument::load(const std::string& path)
{
    ProfileDocument document;
    document.lines_ = readLines(path);
    return document;
}

std::string ProfileDocument::get(const std::string& section, const std::string& key,
                                 const std::string& defaultValue, int bufferSize) const
{
    if (bufferSize <= 0) {
        return std::string();
    }
    std::string value = defaultValue;
    if (const std::optional<SectionRange> range = findSection(lines_, section)) {
        if (const std::optional<size_t> line = findKey(lines_, *range, key)) {
            value = valueOf(lines_[*line]);
        }
    }
    if (value.size() > static_cast<size_t>(bufferSize - 1)) {
        value.resize(static_cast<size_t>(bufferSize - 1));
    }
    return value;
}

void ProfileDocument::set(const std::string& section, const std::string& key,
                          const std::string& value)
{
    const std::string entry = key + "=" + value;
    const std::optional<SectionRange> range = findSection(lines_, section);
    if (!range) {
        if (!lines_.empty() && !trim(lines_.back()).empty()) {
            lines_.emplace_back();
        }
        lines_.push_back("[" + section + "]");
        lines_.push_back(entry);
        return;
    }
    if (const std::optional<size_t> line = findKey(lines_, *range, key)) {
        lines_[*line] = entry;
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay.
    size_t insertAt = range->begin;
    for (size_t i = range->begin; i < range->end; ++i) {
        if (!trim(lines_[i]).empty()) {
            insertAt = i + 1;
        }
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
}

bool ProfileDocument::save(const std::string& path) const
{
    return writeLinesSafely(path, lines_);
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, int bufferSize,
                                    const std::string& path)
{
    return ProfileDocument::load(path).get(section, key, defaultValue, bufferSize);
}

int GetPrivateProfileString(const std::string& section, const std::string& key,
                            const std::string& defaultValue, char* buffer, int size,
                            const std::string& path)
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const std::string value = GetPrivateProfileString(section, key, defaultValue, size, path);
    std::memcpy(buffer, value.data(), value.size());
    buffer[value.size()] = '\0';
    return static_cast<int>(value.size());
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path)
{
    ProfileDocument document = ProfileDocument::load(path);
    document.set(section, key, value);
    return document.save(path);
}

}  // namespace kestrix::platform
