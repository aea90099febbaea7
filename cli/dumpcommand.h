#pragma once

// `kestrix dump MODEL.PAT [--json]`: the figures of a pattern file as text or JSON.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kestrix {

// Prints every figure of the file (standard input for "-"): its number, kind, lastIndex, for a
// surface its row length and row count, and its points (X Y Z). Returns 0 when done, 1 when the
// file cannot be read or is not a sound pattern file (one line on err, nothing on out).
int runDumpCommand(const std::string& path, bool json, std::ostream& out, std::ostream& err);

// Prints the figures of a pattern file's bytes as runDumpCommand prints a file, under `name`
// (escaped for JSON as any name is); false when they are not a sound pattern file.
bool dumpPattern(const std::string& name, const std::vector<uint8_t>& bytes, bool json,
                 std::ostream& out);

}  // namespace kestrix
