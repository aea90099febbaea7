/*
 * Saves and loads the scene settings and the mapping table that lie beside a pattern file under
 * the same name. The difficulty is numbering: the program refers to a figure by its slot in the
 * store, the files by its position in the pattern file. Saving turns slots into positions through
 * the list of figures, and loading turns positions back into slots through the list of slots, so
 * both lists must follow the pattern file's record order.
 */
#include "shell/modelfiles.h"

#include "model/modelstate.h"
#include "model/scene.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/windowsystem.h"
#include "resources/texts.h"
#include "scenefile/mappingfile.h"
#include "scenefile/scenesettings.h"
#include "ui/messages.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace kestrix {

namespace {

// A table that cannot be read within this limit is reported like a broken one, and none of its
// entries are taken.
constexpr size_t kMaxMappingFileBytes = 1024 * 1024;

int slotOf(const Figure* figure)
{
    // Pointer subtraction holds only for a figure inside model.store.figures. A pointer to a copy
    // would give no valid slot.
    return static_cast<int>(figure - model.store.figures);
}

}  // namespace

std::string besidePatternFile(const std::string& patternPath, const char* extension)
{
    return std::filesystem::path(patternPath).replace_extension(extension).string();
}

std::unique_ptr<Scene> sceneOfFigures(const std::vector<const Figure*>& figures)
{
    // Starts as a copy, so lights and viewpoint come along, and only the materials are rearranged.
    // Figures from slots 3 and 7 give materials 0 and 1, and the rest become defaults. The copied
    // mapping entries still hold slot numbers; mappingsOfFigures makes the renumbered ones.
    auto scene = std::make_unique<Scene>(model.scene);
    for (int k = 0; k < MAX_FIGURES; ++k)
        scene->materials[k] = k < static_cast<int>(figures.size())
                                  ? model.scene.materials[slotOf(figures[static_cast<size_t>(k)])]
                                  : Material{};
    return scene;
}

std::vector<MappingEntry> mappingsOfFigures(const std::vector<const Figure*>& figures)
{
    std::vector<MappingEntry> mappings;
    for (const MappingEntry& entry : model.scene.mapping) {
        // Kind 0 marks a free entry.
        if (entry.kind == 0)
            continue;
        for (size_t k = 0; k < figures.size(); ++k) {
            // With figures from slots 3 and 7, an entry for slot 7 is written with figure 1.
            // Entries of figures that are not in the list are left out.
            if (slotOf(figures[k]) == entry.figure) {
                mappings.push_back(entry);
                mappings.back().figure = static_cast<int16_t>(k);
            }
        }
    }
    return mappings;
}

bool writeFilesBesidePattern(const std::string& patternPath,
                             const std::vector<const Figure*>& figures)
{
    const std::unique_ptr<Scene> scene = sceneOfFigures(figures);
    const std::string settingsPath = besidePatternFile(patternPath, ".INI");
    // Begins with the document already there and sets the scene's values in it. One that is too
    // large is replaced by an empty document.
    platform::ProfileDocument settings = platform::ProfileDocument::load(settingsPath);
    if (settings.tooLarge())
        settings = platform::ProfileDocument::parse("");
    writeSceneSettings(settings, *scene);
    if (!settings.save(settingsPath)) {
        showMessage(texts::kFileCannotWrite);
        return false;
    }

    const std::vector<MappingEntry> mappings = mappingsOfFigures(figures);
    const std::string mappingPath = besidePatternFile(patternPath, ".MAP");
    if (mappings.empty()) {
        // A table left from an earlier save would put pictures on figures that have none now.
        std::error_code error;
        std::filesystem::remove(mappingPath, error);
        return true;
    }
    const std::string text = formatMappingTable(mappings.data(), static_cast<int>(mappings.size()));
    // By now the settings file has been written, so a failure here leaves it in place without its
    // new table.
    if (platform::writeFileSafely(mappingPath, std::vector<uint8_t>(text.begin(), text.end())) !=
        platform::WriteResult::Done) {
        showMessage(texts::kFileCannotWrite);
        return false;
    }
    return true;
}

std::string takeFilesBesidePattern(const std::string& patternPath, const std::vector<int>& slots,
                                   bool wholeScene)
{
    std::string taken;
    const std::string settingsPath = besidePatternFile(patternPath, ".INI");
    if (platform::fileExists(settingsPath)) {
        const platform::ProfileDocument settings = platform::ProfileDocument::load(settingsPath);
        // Without this section the settings file is passed over, but the mapping table is still
        // tried.
        if (!settings.tooLarge() && settings.hasSection(SETTINGS_SECTION)) {
            auto scene = std::make_unique<Scene>();
            readSceneSettings(settings, *scene);
            // Read into a separate scene first, so that record k can go to its own slot without
            // touching the materials of other figures.
            for (size_t k = 0; k < slots.size(); ++k)
                model.scene.materials[slots[k]] = scene->materials[k];
            if (wholeScene) {
                // The model as it was saved: entries left from before it are no mapping of it.
                for (MappingEntry& entry : model.scene.mapping)
                    entry = MappingEntry{};
                model.scene.lights = scene->lights;
                model.scene.ambient = scene->ambient;
                model.scene.viewPoint = scene->viewPoint;
            }
            taken = std::filesystem::path(settingsPath).filename().string();
        }
    }

    const std::string mappingPath = besidePatternFile(patternPath, ".MAP");
    if (!platform::fileExists(mappingPath))
        return taken;
    const std::optional<std::vector<uint8_t>> bytes =
        platform::readWholeFile(mappingPath, kMaxMappingFileBytes);
    std::vector<MappingEntry> entries;
    std::string error;
    const std::string directory = std::filesystem::path(mappingPath).parent_path().string();
    // The test of bytes comes first, because the parser may only run on a file that was read. If
    // it was not, error is still empty and the message carries no detail.
    if (!bytes ||
        !parseMappingTable(std::string(bytes->begin(), bytes->end()), directory, entries, error)) {
        char text[256];
        std::snprintf(text, sizeof text, ws::tr(texts::kMappingFileBroken).c_str(),
                      std::filesystem::path(mappingPath).filename().string().c_str(),
                      error.c_str());
        showMessage(text);
        // The materials taken from the settings file stay in force.
        return taken;
    }
    // The entries of the records loaded go into free entries of the table.
    int free = 0;
    for (const MappingEntry& entry : entries) {
        // The figure number comes from the file and indexes slots below: with two slots, only 0
        // and 1 pass.
        if (entry.figure < 0 || entry.figure >= static_cast<int>(slots.size()))
            continue;
        while (free < MAPPING_COUNT && model.scene.mapping[free].kind != 0)
            ++free;
        // The table is full, so the remaining entries are dropped and those already placed stay.
        if (free == MAPPING_COUNT)
            break;
        model.scene.mapping[free] = entry;
        // With slots 4 and 9, an entry for figure 1 now belongs to slot 9.
        model.scene.mapping[free].figure = static_cast<int16_t>(slots[entry.figure]);
    }
    const std::string name = std::filesystem::path(mappingPath).filename().string();
    return taken.empty() ? name : taken + ", " + name;
}

}  // namespace kestrix
