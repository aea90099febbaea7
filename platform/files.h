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

// Writes the bytes as the named file's new content, safely (as writeFileSafely); false when
// that fails.
bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The file a write of the path replaces: a symlink followed to the file it names.
std::string finalTarget(const std::string& path);

// Failures a test injects into writeFileSafely.
struct WriteFaults {
    // The write of the bytes fails after this many (as on a full disk).
    size_t failAfterBytes = SIZE_MAX;
    // Everything is written, then the process "dies" before the rename.
    bool failBeforeRename = false;
};

// Writes the bytes to a new temporary file of a unique name beside the named one (created
// exclusively), checks every write, syncs it to the disk, gives it the permissions of the file
// it replaces, renames it over that file (the target of a symlink, so the link stays) and
// syncs the directory. A failure removes the temporary file and leaves the earlier file as it
// was. CannotOpen: the temporary file could not be created (no such directory, no right to
// write there); CannotWrite: a later step failed.
enum class WriteResult { Done, CannotOpen, CannotWrite };
WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes);
WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes,
                            const WriteFaults& faults);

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
