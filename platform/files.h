#pragma once

// Files opened by name as the old system opened them: a name that does not exist exactly is
// looked up case-insensitively, component by component, so "model.pat" is found for
// "MODEL.PAT". The directory separator is "/".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::platform {

// The existing file or directory the name stands for: the exact path if it exists, else the
// path whose components match case-insensitively (ASCII letters), the first in name order
// when several do. Nothing when there is none.
std::optional<std::string> resolveExisting(const std::string& path);

// The path to create or overwrite for the name: an existing match as resolveExisting finds
// it, else the resolved directory followed by the last component as given.
std::string resolveForWriting(const std::string& path);

// True when a file (not a directory) of that name exists, matched as resolveExisting does.
bool fileExists(const std::string& path);

// The content of the named file, at most maxBytes of it; nothing when it cannot be opened or
// read.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path,
                                                  size_t maxBytes = SIZE_MAX);

// Creates or truncates the named file and writes the bytes; false when that fails.
bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Writes the bytes to a temporary file beside the named one and renames it over it, so a
// write that fails part way leaves the old file whole.
enum class WriteResult { Done, CannotOpen, CannotWrite };
WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes);

// One entry of a directory listing.
struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

// The entries of a directory (not "." and ".."), sorted by name; empty when it cannot be read.
std::vector<DirectoryEntry> listDirectory(const std::string& directory);

// True when the name matches a pattern of "*" (any run) and "?" (one character),
// case-insensitively for ASCII letters.
bool matchesPattern(const std::string& name, const std::string& pattern);

}  // namespace kestrix::platform
