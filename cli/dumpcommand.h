#pragma once

// `kestrix dump MODEL.PAT [--json]`: the figures of a pattern file as text or JSON.

#include <ostream>
#include <string>

namespace kestrix {

// Prints every figure of the file (standard input for "-"): its number, kind, lastIndex, for a
// surface its row length and row count, and its points (X Y Z). Returns 0 when done, 1 when the
// file cannot be read or is not a sound pattern file (one line on err, nothing on out).
int runDumpCommand(const std::string& path, bool json, std::ostream& out, std::ostream& err);

}  // namespace kestrix
