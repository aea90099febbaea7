#pragma once

// The files the subcommands name on their command lines: a name, or "-" for standard input
// (the model) or standard output (a picture); the models, scenes and mapping tables read from
// them; and what a subcommand says about them, worded alike by all of them ("kestrix render:
// cannot open the pattern file M.PAT").

#include "model/figurestore.h"
#include "model/scene.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrix {

// The name that stands for standard input or output.
inline constexpr const char* kStandardStream = "-";

bool isStandardStream(const std::string& path);

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
size_t utf8SequenceLength(const std::string& text, size_t i);

// The pattern with each %s replaced by the next value.
std::string fillText(const char* pattern, std::initializer_list<std::string> values);

// What a message calls a file: its name, or standard input or output for "-".
std::string shownInput(const std::string& path);
std::string shownOutput(const std::string& path);

// The whole named file (found as the program finds names) or standard input for "-", at most
// maxBytes of it; nothing when it cannot be opened or read, or is not a regular file.
std::optional<std::vector<uint8_t>> readInput(const std::string& path, size_t maxBytes);
// The bytes as the named file's new content (written safely, under the name exactly as given)
// or on standard output for "-".
bool writeOutput(const std::string& path, const std::vector<uint8_t>& bytes);

// A file a subcommand reads or writes, and what its messages call it ("the pattern file",
// "-o").
struct NamedFile {
    std::string path;
    std::string what;
};

// The one rule of every subcommand: no output may be the same file as an input or as another
// output, compared by device and inode through symlinks and hard links (an input found as the
// program finds names, an output by its name exactly as given, as it is written). Returns 2
// with one line on err for the first output that is, else 0. Standard input and output are
// no file.
int refuseOutputsThatAreInputs(const std::string& command, const std::vector<NamedFile>& inputs,
                               const std::vector<NamedFile>& outputs, std::ostream& err);

// The files a mapping table names that exist, as the render finds them.
std::vector<NamedFile> picturesOf(const std::vector<MappingEntry>& table);

// The lines a subcommand writes on err, each after "COMMAND: " (for example "kestrix dump").
void reportCannotOpen(std::ostream& err, const std::string& command, const char* what,
                      const std::string& path);
void reportNotA(std::ostream& err, const std::string& command, const std::string& path,
                const char* what, const std::string& why);
void reportCannotWrite(std::ostream& err, const std::string& command, const std::string& path);

// Loads the pattern file (or standard input) into `store`, emptied first, every figure
// selected, multiple selection; false with one line on err when it cannot be read or is not a
// sound pattern file.
bool loadCommandLineModel(const std::string& path, FigureStore& store, std::ostream& err,
                          const std::string& command = "kestrix");
// Why the bytes are not a settings file the program can read: larger than 1 MiB, no
// [Kestrix] section, or no key=value line in it (CR-only line ends, binary content); empty
// when they are one.
std::string settingsFault(const std::vector<uint8_t>& bytes);

// The scene of the settings file read as the program reads it, or the defaults for an empty
// path; false with one line on err when it is not a settings file.
bool loadCommandLineScene(const std::string& path, Scene& scene, std::ostream& err,
                          const std::string& command = "kestrix");
// The mapping table of the file (docs/mapping.md), its pictures named relative to the file;
// false with one line on err when it cannot be read or is not a mapping table.
bool loadCommandLineMapping(const std::string& path, std::vector<MappingEntry>& table,
                            std::ostream& err, const std::string& command = "kestrix");
// The entries in place of the scene's whole table.
void useMappingTable(const std::vector<MappingEntry>& table, Scene& scene);

}  // namespace kestrix
