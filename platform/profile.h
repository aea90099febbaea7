#pragma once

// Private profile (INI) files with the read and write semantics of the old profile functions:
// "[section]" headers and "key=value" lines, sections and keys compared case-insensitively,
// every other line of the file kept as it is, a new key appended to its section after its
// last key, a new section appended to the end of the file.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrix::platform {

// A profile file held in memory. get and set behave exactly as the functions below do on the
// file, so many keys can be read from one reading of the file and written with one safe write;
// both find their section and key without scanning the file.
class ProfileDocument {
public:
    // The longest profile file read: a longer one is no settings file.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    // The file's lines; a missing or unreadable file gives an empty document, and so does a
    // file longer than kMaxFileBytes (then tooLarge() is true).
    static ProfileDocument load(const std::string& path);
    // The lines of a text held in memory; a UTF-8 byte-order mark at its start is skipped.
    static ProfileDocument parse(std::string_view text);
    bool tooLarge() const { return tooLarge_; }
    // True when a section of the name (compared case-insensitively) is there.
    bool hasSection(const std::string& section) const;
    // The number of key=value lines in the first section of the name.
    size_t keyCount(const std::string& section) const;

    std::string get(const std::string& section, const std::string& key,
                    const std::string& defaultValue, int bufferSize) const;
    void set(const std::string& section, const std::string& key, const std::string& value);
    // Writes a temporary file beside the target and renames it over the target.
    bool save(const std::string& path) const;
    // The file's text as save writes it.
    std::string text() const;

private:
    struct Section {
        std::string header;                            // the "[name]" line as written
        std::vector<std::string> lines;                // the lines up to the next header
        std::unordered_map<std::string, size_t> keys;  // lower-case key -> its first line
        size_t end = 0;  // one past the last non-blank line: where a new key goes
    };
    void addLine(const std::string& line);
    bool tooLarge_ = false;
    std::vector<std::string> preamble_;  // lines before the first header
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> firstSection_;  // lower-case name -> section
};

// Copies the value of the key (or, when the file, section or key is missing, the default)
// into buffer, cut to size - 1 characters and terminated; returns the number of characters
// copied. Blanks around the value and one pair of quotes around it are removed.
int GetPrivateProfileString(const std::string& section, const std::string& key,
                            const std::string& defaultValue, char* buffer, int size,
                            const std::string& path);

// The same value as a string, cut as a buffer of bufferSize characters would cut it.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, int bufferSize,
                                    const std::string& path);

// Sets the key in the section, creating the file, section or key as needed. The file is
// written safely (writeFileSafely), so an interrupted write leaves the old file whole.
// Returns false when the file cannot be written, or is too large to be a profile file (it is
// then left alone).
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path);

}  // namespace kestrix::platform
