/*
 * Edits INI text through an in-memory model: the lines before the first header, then a list of
 * sections holding their raw lines, with hash maps from lower-cased section and key names to
 * positions. Loading reads a bounded number of bytes and parses them line by line through addLine,
 * which fills both the lines and the maps. set reuses addLine when it makes a new section, and
 * otherwise changes the lines and the key map itself, so the two must stay in step. Saving joins
 * the stored lines in order. The free functions load the document anew on each call, so no state
 * is shared between calls.
 */
#include "platform/profile.h"

#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace kestrix::platform {

namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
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

// Cuts at '\n' and drops one '\r' before it, so "a\r\nb\n" gives "a" and "b". A final newline adds
// no empty line, because the loop stops once the text is used up.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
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
    // Whatever follows the first ']' is ignored, and blanks inside the brackets are trimmed: "[
    // Main ] x" names "Main". "[]" is a section with an empty name.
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
    // A line that starts with '[' but has no ']' is no header, and this test keeps it from being a
    // key as well: "[a=1" is stored as an ordinary line.
    if (t.empty() || t.front() == ';' || t.front() == '[') {
        return std::nullopt;
    }
    const size_t eq = t.find('=');
    if (eq == std::string::npos) {
        return std::nullopt;
    }
    return trim(t.substr(0, eq));
}

// Names enter both maps in this form, so a lookup has to pass through here too. Bytes outside A to
// Z are unchanged, which leaves UTF-8 sequences intact.
std::string lowered(std::string text)
{
    for (char& c : text) {
        c = lowerAscii(c);
    }
    return text;
}

// Expects a line in which keyOf found a key, so an '=' is there. The first '=' splits the line,
// and blanks are trimmed before the quotes go, so blanks inside quotes survive: k = " x=y " gives
// " x=y " with its blanks.
std::string valueOf(const std::string& line)
{
    std::string value = trim(line.substr(line.find('=') + 1));
    // The size test keeps a single quote character from serving as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

ProfileDocument ProfileDocument::load(const std::string& path)
{
    const std::optional<std::string> resolved = resolveExisting(path);
    // One byte beyond the limit is requested so that a file of exactly kMaxFileBytes can be told
    // from a longer one.
    const std::optional<std::vector<uint8_t>> bytes =
        resolved ? readWholeFile(*resolved, kMaxFileBytes + 1) : std::nullopt;
    if (!bytes)
        return ProfileDocument{};
    if (bytes->size() > kMaxFileBytes) {
        ProfileDocument refused;
        refused.tooLarge_ = true;
        return refused;
    }
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool ProfileDocument::hasSection(const std::string& section) const
{
    return firstSection_.count(lowered(section)) != 0;
}

// Counts map entries, so a key repeated in the section, in whatever case, counts once.
size_t ProfileDocument::keyCount(const std::string& section) const
{
    const auto s = firstSection_.find(lowered(section));
    return s == firstSection_.end() ? 0 : sections_[s->second].keys.size();
}

ProfileDocument ProfileDocument::parse(std::string_view text)
{
    ProfileDocument document;
    for (const std::string& line : splitLines(text))
        document.addLine(line);
    return document;
}

void ProfileDocument::addLine(const std::string& line)
{
    if (const std::optional<std::string> name = sectionOf(line)) {
        sections_.push_back(Section{line, {}, {}, 0});
        // emplace leaves an existing entry alone, so the first of several sections with one name
        // is the one found. The later ones keep their lines and are still written out.
        firstSection_.emplace(lowered(*name), sections_.size() - 1);
        return;
    }
    if (sections_.empty()) {
        preamble_.push_back(line);
        return;
    }
    Section& section = sections_.back();
    section.lines.push_back(line);
    if (const std::optional<std::string> key = keyOf(line)) {
        // As with sections, the first line of a repeated key wins. The index counts within
        // section.lines, not within the file.
        section.keys.emplace(lowered(*key), section.lines.size() - 1);
    }
    // Comments move the end forward too, blank lines don't: "a=1", "", "; x", "" leaves end at 3.
    if (!trim(line).empty()) {
        section.end = section.lines.size();
    }
}

std::string ProfileDocument::get(const std::string& section, const std::string& key,
                                 const std::string& defaultValue, int bufferSize) const
{
    if (bufferSize <= 0) {
        return std::string();
    }
    std::string value = defaultValue;
    const auto s = firstSection_.find(lowered(section));
    if (s != firstSection_.end()) {
        const Section& found = sections_[s->second];
        const auto k = found.keys.find(lowered(key));
        if (k != found.keys.end()) {
            value = valueOf(found.lines[k->second]);
        }
    }
    // The limit leaves room for a terminator and holds for the default value as well: with
    // bufferSize 5, "abcdef" becomes "abcd".
    if (value.size() > static_cast<size_t>(bufferSize - 1)) {
        value.resize(static_cast<size_t>(bufferSize - 1));
    }
    return value;
}

void ProfileDocument::set(const std::string& section, const std::string& key,
                          const std::string& value)
{
    const std::string entry = key + "=" + value;
    const auto s = firstSection_.find(lowered(section));
    if (s == firstSection_.end()) {
        // A new section goes to the end of the file, after a blank line.
        const std::string* lastLine = nullptr;
        if (!sections_.empty()) {
            const Section& last = sections_.back();
            lastLine = last.lines.empty() ? &last.header : &last.lines.back();
        } else if (!preamble_.empty()) {
            lastLine = &preamble_.back();
        }
        // The blank line is added only when the last stored line has text, so a file that already
        // ends in a blank line gets no second one, and an empty document starts directly with the
        // header.
        if (lastLine != nullptr && !trim(*lastLine).empty()) {
            addLine(std::string());
        }
        // The header must go first: addLine puts the entry into the last section, which is now the
        // new one.
        addLine("[" + section + "]");
        addLine(entry);
        return;
    }
    Section& found = sections_[s->second];
    const auto k = found.keys.find(lowered(key));
    if (k != found.keys.end()) {
        // The whole line is replaced at the same index, so the map stays valid. Spacing and quotes
        // of the former line are not carried over.
        found.lines[k->second] = entry;
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay;
    // only blank lines follow it, so no key changes its place.
    found.lines.insert(found.lines.begin() + static_cast<std::ptrdiff_t>(found.end), entry);
    // The entry now sits at the old end, so that index is recorded before end moves on. With lines
    // "a=1", "" and end 1, the entry lands at 1, the blank line moves to 2 and end becomes 2.
    found.keys.emplace(lowered(key), found.end);
    ++found.end;
}

std::string ProfileDocument::text() const
{
    std::string out;
    const auto put = [&](const std::string& line) {
        out += line;
        out += '\n';
    };
    for (const std::string& line : preamble_) {
        put(line);
    }
    for (const Section& section : sections_) {
        put(section.header);
        for (const std::string& line : section.lines) {
            put(line);
        }
    }
    return out;
}

bool ProfileDocument::save(const std::string& path) const
{
    const std::string content = text();
    return writeFileSafely(path, std::vector<uint8_t>(content.begin(), content.end())) ==
           WriteResult::Done;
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
    // The string overload has already cut the value to at most size - 1 bytes, so the copy and its
    // terminator fit in the buffer.
    std::memcpy(buffer, value.data(), value.size());
    buffer[value.size()] = '\0';
    return static_cast<int>(value.size());
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path)
{
    ProfileDocument document = ProfileDocument::load(path);
    // A refused document is empty, so saving it would replace the large file with just this one
    // key.
    if (document.tooLarge())
        return false;
    document.set(section, key, value);
    return document.save(path);
}

}  // namespace kestrix::platform
