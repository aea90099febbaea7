#include "shell/filecommands.h"

#include "dialogs/filedialogs.h"
#include "model/patternfile.h"
#include "platform/files.h"
#include "resources/texts.h"
#include "ui/messages.h"

#include <optional>
#include <vector>

namespace kestrix {

bool savePatternFile(const std::string& path)
{
    switch (platform::writeFileSafely(path, encodePatternFile(patternTargets()))) {
        case platform::WriteResult::Done:
            return true;
        case platform::WriteResult::CannotOpen:
            showMessage(texts::kFileCannotOpen);
            return false;
        case platform::WriteResult::CannotWrite:
            showMessage(texts::kFileCannotWrite);
            return false;
    }
    return false;
}

bool loadPatternFile(const std::string& path)
{
    const std::optional<std::vector<uint8_t>> bytes =
        platform::readWholeFile(path, MAX_PATTERN_FILE_BYTES);
    if (!bytes) {
        showMessage(texts::kFileCannotOpen);
        return false;
    }
    switch (addPatternToStore(*bytes)) {
        case PatternLoad::Loaded:
            return true;
        case PatternLoad::Broken:
            showMessage(texts::kFileBroken);
            return false;
        case PatternLoad::NoSpace:
            showMessage(texts::kNoFreeFigureSpace);
            return false;
    }
    return false;
}

bool savePattern()
{
    return savePatternFile(selectedFilePath(".PAT"));
}

bool loadPattern()
{
    return loadPatternFile(selectedFilePath(".PAT"));
}

}  // namespace kestrix
