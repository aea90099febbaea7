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
// read, or is not a regular file (a directory, a FIFO or a device is never read, so a read
// never blocks and never runs on without end).
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path,
                                                  size_t maxBytes = SIZE_MAX);

// Opens the file for reading only when it is a regular file (never blocking on a FIFO or a
// device); -1 when it is not or cannot be opened. The descriptor is the caller's to close.
int openRegularFile(const std::string& path);

// How a write finds the file it replaces: as the program opens names (an existing match of
// another case is reused), or exactly as given (the command line's outputs).
enum class NameLookup { IgnoringCase, Exact };

// Writes the bytes as the named file's new content, safely (as writeFileSafely); false when
// that fails.
bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    NameLookup lookup = NameLookup::IgnoringCase);

// The file a write of the path replaces: a symlink followed to the file it names (see
// writeFileSafely for the links that are followed).
std::string finalTarget(const std::string& path);

// Failures a test injects into writeFileSafely.
struct WriteFaults {
    // The write of the bytes fails after this many (as on a full disk).
    size_t failAfterBytes = SIZE_MAX;
    // Everything is written, then the process "dies" before the rename.
    bool failBeforeRename = false;
};

// Writes the bytes to a new temporary file beside the named one (created exclusively, and
// unnamed until it is whole where the file system allows), checks every write, syncs it to the
// disk, gives it the permissions of the file it replaces, renames it over that file and syncs
// the directory. A symlink at the name is followed to the file it names (so the link stays),
// unless it lies in a shared sticky directory and belongs to another user, as the system
// itself refuses to follow such links; a loop of links is refused. An existing device or FIFO
// of that name is written in place, never replaced. A failure (a full disk, a file-size
// limit) removes the temporary file and leaves the earlier file as it was. Temporaries of the
// same target left by a writer that died are removed. CannotOpen: the temporary file could
// not be created (no such directory, no right to write there) or the name cannot be
// written (a directory, a refused link); CannotWrite: a later step failed.
enum class WriteResult { Done, CannotOpen, CannotWrite };
WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes,
                            NameLookup lookup = NameLookup::IgnoringCase);
WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes,
                            const WriteFaults& faults,
                            NameLookup lookup = NameLookup::IgnoringCase);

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
