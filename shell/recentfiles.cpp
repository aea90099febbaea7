/*
 * Keeps the recent models in shell.recentFiles, newest first, and mirrors them to the file menu
 * and to numbered keys of the settings file. Remembering a file ends in a menu update, which also
 * drops names that are no longer regular files. Reading the settings only fills the list, so the
 * menu shows it after the next update.
 */
#include "shell/recentfiles.h"

#include "platform/windowsystem.h"
#include "resources/commands.h"
#include "scenefile/scenesettings.h"
#include "shell/shellstate.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kestrix {

namespace {

constexpr size_t kRecentFiles = 8;

std::string keyOf(size_t index)
{
    return "RECENT_FILE" + std::to_string(index + 1);
}

// "&1 /models/STILL.PAT", with the name's own "&" shown as it is.
std::string menuText(size_t index, const std::string& path)
{
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : path) {
        text += c;
        if (c == '&')
            text += '&';
    }
    return text;
}

}  // namespace

void rememberFile(const std::string& path)
{
    std::error_code error;
    std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error)
        return;
    const std::string name = whole.lexically_normal().string();
    std::vector<std::string>& files = shell.recentFiles;
    // Erasing before inserting moves a known file to the front instead of listing it twice: B, A
    // becomes A, B when A is opened again.
    std::erase(files, name);
    files.insert(files.begin(), name);
    if (files.size() > kRecentFiles)
        files.resize(kRecentFiles);
    updateRecentMenu();
}

void updateRecentMenu()
{
    std::vector<std::string>& files = shell.recentFiles;
    std::erase_if(files, [](const std::string& name) {
        std::error_code error;
        return !std::filesystem::is_regular_file(name, error);
    });
    // Relies on the eight menu ids following RecentFile1 without a gap; slots past the end of the
    // list are hidden.
    for (size_t i = 0; i < kRecentFiles; ++i) {
        const int id = commandId(Command::RecentFile1) + static_cast<int>(i);
        ws::SetMenuItemText(id, i < files.size() ? menuText(i, files[i]) : "");
        ws::ShowMenuItem(id, i < files.size());
    }
    ws::ShowMenuItem(commandId(Command::RecentNone), files.empty());
    ws::EnableMenuItem(commandId(Command::RecentNone), ws::MF_GRAYED | ws::MF_DISABLED);
}

void readRecentFiles(const platform::ProfileDocument& file)
{
    shell.recentFiles.clear();
    for (size_t i = 0; i < kRecentFiles; ++i) {
        const std::string name = file.get(SETTINGS_SECTION, keyOf(i), "", SETTINGS_VALUE_BUFFER);
        // Empty and repeated values are skipped and the list closes up, so keys 1 and 3 alone fill
        // entries 0 and 1.
        if (!name.empty() && std::find(shell.recentFiles.begin(), shell.recentFiles.end(), name) ==
                                 shell.recentFiles.end())
            shell.recentFiles.push_back(name);
    }
}

void writeRecentFiles(platform::ProfileDocument& file)
{
    for (size_t i = 0; i < kRecentFiles; ++i) {
        const std::string name = i < shell.recentFiles.size() ? shell.recentFiles[i] : "";
        // A slot that is now empty is still written over an old name, which would otherwise return
        // at the next start.
        if (!name.empty() || file.get(SETTINGS_SECTION, keyOf(i), "", SETTINGS_VALUE_BUFFER) != "")
            file.set(SETTINGS_SECTION, keyOf(i), name);
    }
}

}  // namespace kestrix
