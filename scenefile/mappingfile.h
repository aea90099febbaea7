#pragma once

// Mapping tables as text (docs/mapping.md): which picture goes on which figure, whole or on
// one face, for `kestrix render --mapping FILE`.

#include "model/scene.h"

#include <string>
#include <vector>

namespace kestrix {

// Reads a mapping table. Picture files named relatively are taken from `baseDirectory`. On a
// fault returns false with "line N: reason" in error and leaves `entries` empty.
bool parseMappingTable(const std::string& text, const std::string& baseDirectory,
                       std::vector<MappingEntry>& entries, std::string& error);

// The text of the entries in use (kind not 0), which parseMappingTable reads back.
std::string formatMappingTable(const MappingEntry* entries, int count);

}  // namespace kestrix
