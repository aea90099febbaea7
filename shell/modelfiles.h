#pragma once

// The files that travel with a pattern file: MODEL.INI beside MODEL.PAT holds the scene of its
// figures in the settings file's keys (so `kestrix render MODEL.PAT --settings MODEL.INI`
// renders it), MODEL.MAP its mapping table. Figures are numbered as the pattern file holds
// them, not by the slots they had in the store.

#include "model/figurestore.h"
#include "model/scene.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrix {

// The name beside a pattern file with another extension: "dir/A.PAT" with ".INI" gives
// "dir/A.INI".
std::string besidePatternFile(const std::string& patternPath, const char* extension);

// The scene with the materials of the figures as a file of them numbers them (record k has
// the material of its slot; the rest the default), and the mapping entries of those figures
// renumbered alike.
std::unique_ptr<Scene> sceneOfFigures(const std::vector<const Figure*>& figures);
std::vector<MappingEntry> mappingsOfFigures(const std::vector<const Figure*>& figures);

// Writes the scene of the figures saved (their materials, the lights, the viewpoint) beside
// the pattern file, and their mappings when they have any (an earlier mapping table beside it
// is removed when they have none). False (after the message) when a file cannot be written.
bool writeFilesBesidePattern(const std::string& patternPath,
                             const std::vector<const Figure*>& figures);

// Takes what lies beside a pattern file whose records went into `slots` (record k into slot
// slots[k]): the records' materials and mappings, and with `wholeScene` the lights and the
// viewpoint too, the mapping table then only what lies beside the file. Returns the names of the
// files taken, for the status line ("" for none).
std::string takeFilesBesidePattern(const std::string& patternPath, const std::vector<int>& slots,
                                   bool wholeScene);

}  // namespace kestrix
