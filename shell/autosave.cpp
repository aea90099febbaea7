/*
 * Keeps the unsaved model in session files and offers it for restoring at the next start. A
 * running program holds the lock of one session number and writes its three files under that
 * number. startAutosave takes the lock and must come first. noteChangeForAutosave then starts a
 * timer, and autosaveNow writes the files, or removes them when the model has no unsaved change.
 * endAutosave removes them, so files whose lock is free were left by a program that did not get
 * that far.
 */
#include "shell/autosave.h"

#include "model/figurestore.h"
#include "model/history.h"
#include "model/modelstate.h"
#include "model/patternfile.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/windowsystem.h"
#include "resources/texts.h"
#include "scenefile/mappingfile.h"
#include "scenefile/scenesettings.h"
#include "shell/modelfiles.h"
#include "shell/picks.h"
#include "shell/shellstate.h"
#include "ui/messages.h"
#include "ui/refresh.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace kestrix {

namespace {

namespace fs = std::filesystem;

// Programs running at once, each with a session of its own.
constexpr int kSessions = 8;
constexpr const char* kSection = "Autosave";
constexpr size_t kMaxSettingsBytes = platform::ProfileDocument::kMaxFileBytes;
constexpr size_t kMaxMappingBytes = 1024 * 1024;

std::string sessionFile(int session, const char* extension)
{
    return autosaveDirectory() + "/session-" + std::to_string(session) + extension;
}

// The error is ignored, as a file may be absent. The lock file is left in place.
void removeSessionFiles(int session)
{
    std::error_code error;
    for (const char* extension : {".PAT", ".INI", ".MAP"})
        fs::remove(sessionFile(session, extension), error);
}

bool writeText(const std::string& path, const std::string& text)
{
    return platform::writeFileSafely(path, std::vector<uint8_t>(text.begin(), text.end())) ==
           platform::WriteResult::Done;
}

// The model as a pattern file of its figures, the settings file of their scene with the slots
// they are in, and their mapping table. The pattern file is written last: it is what a start
// looks for, and it is there only once the rest is.
bool writeSession(int session)
{
    const std::vector<const Figure*> figures = figuresInUse(model.store);
    const std::unique_ptr<Scene> scene = sceneOfFigures(figures);
    platform::ProfileDocument settings = platform::ProfileDocument::parse("");
    writeSceneSettings(settings, *scene);
    std::string slots;
    std::string selected;
    for (const Figure* figure : figures) {
        // The pointer difference is the slot number: figures in slots 0, 2 and 5 give "0 2 5", and
        // with the first and last selected the other text is "101". The k-th slot and the k-th
        // digit belong to the k-th record of the pattern file.
        slots += (slots.empty() ? "" : " ") + std::to_string(figure - model.store.figures);
        selected += figure->selected != 0 ? '1' : '0';
    }
    settings.set(kSection, "SLOTS", slots);
    settings.set(kSection, "SELECTED", selected);
    settings.set(kSection, "CURRENT", std::to_string(model.store.currentFigure));
    settings.set(kSection, "SINGLE", std::to_string(model.store.singleSelect));
    const std::vector<MappingEntry> mappings = mappingsOfFigures(figures);
    if (!writeText(sessionFile(session, ".INI"), settings.text()))
        return false;
    if (!writeText(sessionFile(session, ".MAP"),
                   formatMappingTable(mappings.data(), static_cast<int>(mappings.size()))))
        return false;
    return platform::writeFileSafely(sessionFile(session, ".PAT"), encodePatternFile(figures)) ==
           platform::WriteResult::Done;
}

// The slots of the records as written, when they name each record a distinct slot.
std::optional<std::vector<int>> slotsOf(const std::string& text, size_t records)
{
    std::istringstream in(text);
    std::vector<int> slots;
    std::vector<bool> taken(MAX_FIGURES, false);
    int slot = 0;
    while (in >> slot) {
        if (slot < 0 || slot >= MAX_FIGURES || taken[static_cast<size_t>(slot)])
            return std::nullopt;
        taken[static_cast<size_t>(slot)] = true;
        slots.push_back(slot);
    }
    // The loop also stops at a word that is no number; the end of the text is then not reached,
    // and "0 2 x" is refused.
    if (!in.eof() || slots.size() != records)
        return std::nullopt;
    return slots;
}

// Puts the session's model in place of the program's; false, with the model untouched, when
// its files cannot be read whole.
bool restoreSession(int session)
{
    // The files are read and checked in full before clearStore, so that an early return leaves the
    // model as it was.
    const std::optional<std::vector<uint8_t>> pattern =
        platform::readWholeFile(sessionFile(session, ".PAT"), MAX_PATTERN_FILE_BYTES);
    const std::optional<std::vector<uint8_t>> settingsBytes =
        platform::readWholeFile(sessionFile(session, ".INI"), kMaxSettingsBytes);
    const std::optional<std::vector<uint8_t>> mappingBytes =
        platform::readWholeFile(sessionFile(session, ".MAP"), kMaxMappingBytes);
    if (!pattern || !settingsBytes || !mappingBytes)
        return false;
    const PatternFile file = parsePatternFile(*pattern);
    if (!file.ok())
        return false;
    const platform::ProfileDocument settings =
        platform::ProfileDocument::parse(std::string(settingsBytes->begin(), settingsBytes->end()));
    const std::optional<std::vector<int>> slots =
        slotsOf(settings.get(kSection, "SLOTS", "", SETTINGS_VALUE_BUFFER), file.records.size());
    std::vector<MappingEntry> mappings;
    std::string error;
    // Without the settings section readSceneSettings would quietly put defaults in place of the
    // session's scene.
    if (!slots || !settings.hasSection(SETTINGS_SECTION) ||
        !parseMappingTable(std::string(mappingBytes->begin(), mappingBytes->end()), "", mappings,
                           error))
        return false;
    auto scene = std::make_unique<Scene>();
    readSceneSettings(settings, *scene);

    clearStore(model.store);
    const std::string selected = settings.get(kSection, "SELECTED", "", SETTINGS_VALUE_BUFFER);
    for (size_t k = 0; k < file.records.size(); ++k) {
        const PatternRecord& record = file.records[k];
        Figure& figure = model.store.figures[(*slots)[k]];
        for (int i = 0; i <= record.lastIndex; ++i)
            figure.setEntry(i, record.entries[static_cast<size_t>(i)]);
        figure.lastIndex = record.lastIndex;
        figure.kind = record.kind;
        // A text shorter than the number of records leaves the remaining figures unselected.
        figure.selected = k < selected.size() && selected[k] == '1' ? 1 : 0;
        // Materials are stored by record number and go to the slot the record had.
        model.scene.materials[(*slots)[k]] = scene->materials[k];
    }
    model.store.figureCount = static_cast<int16_t>(file.records.size());
    model.store.currentFigure = parseSettingInteger(
        settings.get(kSection, "CURRENT", "0", SETTINGS_VALUE_BUFFER), 0, MAX_FIGURES - 1);
    model.store.singleSelect =
        parseSettingInteger(settings.get(kSection, "SINGLE", "1", SETTINGS_VALUE_BUFFER), 0, 1);
    model.scene.lights = scene->lights;
    model.scene.ambient = scene->ambient;
    model.scene.viewPoint = scene->viewPoint;
    for (MappingEntry& entry : model.scene.mapping)
        entry = MappingEntry{};
    int next = 0;
    for (MappingEntry entry : mappings) {
        // The table names figures by record: with the slots 0, 2 and 5, figure 1 becomes 2. The
        // range is tested first because the number is an index into slots; an entry beyond the
        // records is dropped.
        if (entry.figure < 0 || entry.figure >= static_cast<int>(slots->size()) ||
            next == MAPPING_COUNT)
            continue;
        entry.figure = static_cast<int16_t>((*slots)[static_cast<size_t>(entry.figure)]);
        model.scene.mapping[next++] = entry;
    }
    // The model restored is the start of the history, and not saved anywhere.
    model.history.restart(model);
    // If the history counted as saved, the autosaveNow at the end of startAutosave would remove
    // the files instead of writing the restored model.
    model.history.savedAt = -1;
    return true;
}

// The newest session whose program is no longer running, or -1.
int leftSession()
{
    int newest = -1;
    fs::file_time_type newestTime;
    for (int session = 0; session < kSessions; ++session) {
        std::error_code error;
        const fs::file_time_type time = fs::last_write_time(sessionFile(session, ".PAT"), error);
        // No pattern file means nothing to restore; a held lock means the program is still
        // running.
        if (error || platform::isLocked(sessionFile(session, ".lock")))
            continue;
        // The time has no meaning until a first session is found, hence the test of newest.
        if (newest < 0 || time > newestTime) {
            newest = session;
            newestTime = time;
        }
    }
    return newest;
}

}  // namespace

std::string autosaveDirectory()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is passed over. With HOME=/home/u the result is
    // /home/u/.local/state/kestrix, and without HOME it starts at the working directory.
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/kestrix";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.local/state/kestrix";
}

bool startAutosave()
{
    std::error_code error;
    fs::create_directories(autosaveDirectory(), error);
    // Replaces the permissions even of a directory that already existed, leaving access to the
    // owner.
    fs::permissions(autosaveDirectory(), fs::perms::owner_all, fs::perm_options::replace, error);

    bool restored = false;
    const int left = leftSession();
    if (left >= 0) {
        // The lock keeps a second program starting now from taking the same session.
        platform::FileLock claim;
        if (claim.tryLock(sessionFile(left, ".lock"))) {
            if (ws::MessageBox(ws::Window::Main, texts::kRestoreQuestion, texts::kRestoreCaption,
                               ws::MB_YESNO | ws::MB_ICONQUESTION) == ws::IDYES) {
                restored = restoreSession(left);
                if (!restored)
                    showMessage(texts::kRestoreFailed);
            }
            // Removed while the claim is still held. The claim goes out of scope with this block,
            // before the loop below looks for a free number.
            removeSessionFiles(left);
        }
    }

    auto lock = std::make_shared<platform::FileLock>();
    // The first free number is taken. When none is free, autosaveOn is not set here, and the
    // functions below then leave the files alone.
    for (int session = 0; session < kSessions; ++session) {
        if (lock->tryLock(sessionFile(session, ".lock"))) {
            shell.autosaveSession = session;
            shell.autosaveLock = lock;
            shell.autosaveOn = true;
            break;
        }
    }
    if (restored) {
        refreshCamera();
        refreshAllViews();
        // What came back is kept at once: a second end loses nothing of it either.
        autosaveNow();
    }
    return restored;
}

void noteChangeForAutosave()
{
    // A running timer is not restarted, so steady editing cannot put the save off.
    if (!shell.autosaveOn || shell.autosavePending)
        return;
    // Nothing is due when this revision was dealt with and files are held exactly when there is
    // something unsaved. After a save the revision can be the same while files are still held, and
    // the timer then leads to their removal.
    if (model.history.revision == shell.autosavedRevision &&
        shell.autosaveHeld == model.history.changedSinceSaved(model))
        return;
    shell.autosavePending = true;
    ws::SetTimer(ws::Window::Main, AUTOSAVE_TIMER_ID, AUTOSAVE_MILLISECONDS);
}

void autosaveNow()
{
    ws::KillTimer(ws::Window::Main, AUTOSAVE_TIMER_ID);
    shell.autosavePending = false;
    if (!shell.autosaveOn)
        return;
    shell.autosavedRevision = model.history.revision;
    if (!model.history.changedSinceSaved(model)) {
        removeSessionFiles(shell.autosaveSession);
        shell.autosaveHeld = false;
        return;
    }
    // A write that fails (a full disk) is tried again at the next change.
    shell.autosaveHeld = writeSession(shell.autosaveSession);
    // A number other than the current revision is needed: the mismatch makes noteChangeForAutosave
    // start the timer again.
    if (!shell.autosaveHeld)
        shell.autosavedRevision = model.history.revision - 1;
}

void endAutosave()
{
    if (!shell.autosaveOn)
        return;
    ws::KillTimer(ws::Window::Main, AUTOSAVE_TIMER_ID);
    // Removed before the lock is let go, or another program could take the number and lose its new
    // files.
    removeSessionFiles(shell.autosaveSession);
    shell.autosaveOn = false;
    shell.autosavePending = false;
    shell.autosaveHeld = false;
    shell.autosaveLock.reset();
}

}  // namespace kestrix
