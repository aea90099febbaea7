#include "dialogs/filedialogs.h"

#include "dialogs/dialogs.h"
#include "dialogs/dialogsstate.h"

#include "platform/files.h"
#include "resources/texts.h"

#include <filesystem>
#include <system_error>

namespace kestrix {

namespace {

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Characters, not bytes, of a UTF-8 text.
size_t characterCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

std::string baseName(const std::string& name)
{
    return name.substr(0, name.find('.'));
}

std::string selectedFilePath(const std::string& extension)
{
    return dialogs.fileSelection.fileDirectory + baseName(dialogs.fileSelection.fileName) +
           extension;
}

void updateLastFilePath()
{
    std::string path = dialogs.fileSelection.fileDirectory + dialogs.fileSelection.fileName;
    for (char& c : path) {
        c = upperAscii(c);
    }
    dialogs.fileSelection.lastFilePath = path;
}

int validateFileName(const std::string& name)
{
    constexpr int kRefused = 3;
    const std::string base = baseName(name);
    const size_t length = characterCount(base);
    if (length < 1 || length > 8) {
        return kRefused;
    }
    static const char* const kDeviceNames[] = {"CON", "PRN", "NUL", "CLOCK", "AUX", "AUX1", "AUX2",
                                               "con", "prn", "nul", "clock", "aux", "aux1", "aux2"};
    for (const char* device : kDeviceNames) {
        if (base == device) {
            return kRefused;
        }
    }
    static constexpr char kForbidden[] = "\"*+,/:;<=>?[\\]`|";
    if (base.find_first_of(kForbidden) != std::string::npos) {
        return kRefused;
    }
    return 0;
}

namespace fs = std::filesystem;

namespace {

// Directory texts are taken whole, however long the path.
constexpr int kPathChars = 4096;
constexpr int kNameChars = 255;

std::string currentDirectoryOrProcess()
{
    if (!dialogs.fileSelection.currentDirectory.empty()) {
        return dialogs.fileSelection.currentDirectory;
    }
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string("/") : cwd.string();
}

std::string normalised(const fs::path& path)
{
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

bool isHidden(const std::string& name)
{
    return !name.empty() && name[0] == '.';
}

// ".PAT" of "*.PAT"; empty when the filter has no extension.
std::string extensionOf(const std::string& filter)
{
    const size_t dot = filter.rfind('.');
    return dot == std::string::npos ? std::string() : filter.substr(dot);
}

bool isDirectoryLine(const std::string& line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The directory of the static as a prefix for a file name.
std::string directoryFromStatic(ws::DialogHost& host)
{
    std::string directory = host.GetDlgItemText(FILE_DIRECTORY, kPathChars);
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

// Opens the listing where the dialogs left it; a directory that has gone since falls back to
// the process's current directory.
void fillList(ws::DialogHost& host)
{
    host.SetDlgItemText(FILE_DIRECTORY, dialogs.fileSelection.fileDirectory);
    if (!DlgDirList(host, dialogs.fileSelection.fileFilter, FILE_LIST, FILE_DIRECTORY)) {
        dialogs.fileSelection.currentDirectory.clear();
        DlgDirList(host, dialogs.fileSelection.fileFilter, FILE_LIST, FILE_DIRECTORY);
    }
    host.ListSetCurSel(FILE_LIST, 0);
}

// At OK a selected directory line changes the listing into that directory; true when it did.
bool enterSelectedDirectory(ws::DialogHost& host, std::string& line)
{
    if (!DlgDirSelect(host, FILE_LIST, line))
        return false;
    DlgDirList(host, line + dialogs.fileSelection.fileFilter, FILE_LIST, FILE_DIRECTORY);
    return true;
}

// What both file dialogs do with the list, OK and cancel: a double click on the list and OK
// run the dialog's own `ok`, cancel ends with 0. False for other controls.
template <typename Ok>
bool listOkOrCancel(ws::DialogHost& host, uint16_t wParam, int32_t lParam, Ok ok)
{
    switch (wParam) {
        case FILE_LIST:
            if (ws::NOTIFY_CODE(lParam) == ws::LBN_DBLCLK)
                ok();
            return true;
        case ID_OK:
            ok();
            return true;
        case ID_CANCEL:
            host.EndDialog(0);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool DlgDirList(ws::DialogHost& host, const std::string& pathSpec, int listId, int staticId)
{
    const size_t slash = pathSpec.rfind('/');
    const std::string directoryPart =
        slash == std::string::npos ? std::string() : pathSpec.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? pathSpec : pathSpec.substr(slash + 1);

    fs::path target(currentDirectoryOrProcess());
    if (!directoryPart.empty()) {
        target = fs::path(directoryPart).is_absolute() ? fs::path(directoryPart)
                                                       : target / directoryPart;
    }
    std::string directory = normalised(target);
    if (const std::optional<std::string> resolved = platform::resolveExisting(directory)) {
        directory = normalised(*resolved);
    }
    std::error_code ec;
    if (!fs::is_directory(fs::path(directory), ec)) {
        return false;
    }

    const std::vector<platform::DirectoryEntry> entries = platform::listDirectory(directory);
    host.ListReset(listId);
    for (const platform::DirectoryEntry& e : entries) {
        if (!e.isDirectory && !isHidden(e.name) && platform::matchesPattern(e.name, pattern)) {
            host.ListAdd(listId, e.name);
        }
    }
    if (directory != "/") {
        host.ListAdd(listId, "[..]");
    }
    for (const platform::DirectoryEntry& e : entries) {
        if (e.isDirectory && !isHidden(e.name)) {
            host.ListAdd(listId, "[" + e.name + "]");
        }
    }
    host.SetDlgItemText(staticId, directory);
    dialogs.fileSelection.currentDirectory = directory;
    return true;
}

bool DlgDirSelect(ws::DialogHost& host, int listId, std::string& selected)
{
    selected.clear();
    const int index = host.ListGetCurSel(listId);
    if (index < 0) {
        return false;
    }
    const std::string line = host.ListGetText(listId, index);
    if (isDirectoryLine(line)) {
        selected = line.substr(1, line.size() - 2) + "/";
        return true;
    }
    selected = line;
    return false;
}

// ---- F_DSAVE --------------------------------------------------------------------------------

// Setting the edit's text changes it as typing does, so typedName always holds what the edit
// shows.
void DLGBOXPROC_DSAVE::showName(ws::DialogHost& host, const std::string& name)
{
    host.SetDlgItemText(FILE_NAME_EDIT, name);
    dialogs.fileSelection.typedName = name;
}

void DLGBOXPROC_DSAVE::ok(ws::DialogHost& host)
{
    FileSelection& sel = dialogs.fileSelection;
    std::string line;
    if (enterSelectedDirectory(host, line)) {
        showName(host, sel.fileFilter);
        return;
    }
    if (sel.typedName.empty() || sel.typedName[0] == '*') {
        return;
    }
    sel.fileDirectory = directoryFromStatic(host);
    sel.fileName = sel.typedName;
    const std::string fullPath = sel.fileDirectory + sel.fileName;
    if (validateFileName(sel.fileName) != 0) {
        ws::MessageBeep(0);
        return;
    }
    // The file written is base + the filter's extension, whatever extension was typed: its
    // existence is asked about too, so no file is replaced without the question.
    const std::string written =
        sel.fileDirectory + baseName(sel.fileName) + extensionOf(sel.fileFilter);
    if (fullPath != sel.lastFilePath &&
        (platform::fileExists(fullPath) || platform::fileExists(written))) {
        ws::MessageBeep(0);
        const int answer = ws::MessageBox(ws::GetFocus(), texts::kOverwriteQuestion,
                                          texts::kOverwriteCaption, ws::MB_OKCANCEL);
        if (answer != ws::IDOK) {
            return;
        }
    }
    updateLastFilePath();
    host.EndDialog(1);
}

bool DLGBOXPROC_DSAVE::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam,
                              int32_t lParam)
{
    FileSelection& sel = dialogs.fileSelection;
    if (message == ws::WM_INITDIALOG) {
        host.SetCaption(caption_);
        sel.typedName = sel.fileName;
        sel.fileName = sel.fileFilter;
        showName(host, sel.fileFilter);
        fillList(host);
        return true;
    }
    if (message != ws::WM_COMMAND) {
        return false;
    }
    const uint16_t code = ws::NOTIFY_CODE(lParam);
    if (wParam == FILE_NAME_EDIT) {
        if (code == ws::EN_SETFOCUS) {
            showName(host, sel.fileFilter);
        } else if (code == ws::EN_CHANGE) {
            sel.typedName = host.GetDlgItemText(FILE_NAME_EDIT, kNameChars);
            // A name typed after the list's line was chosen is what OK saves under: the line
            // (the first one is selected when the list is filled, often a directory) no longer
            // counts.
            host.ListSetCurSel(FILE_LIST, -1);
        }
        return true;
    }
    // Every notification of the list shows what its selected line names.
    std::string line;
    if (wParam == FILE_LIST && host.ListGetCurSel(FILE_LIST) >= 0) {
        if (DlgDirSelect(host, FILE_LIST, line)) {
            showName(host, sel.fileFilter);
        } else {
            sel.fileName = line;
            showName(host, line);
            ws::MessageBeep(0);
        }
    }
    return listOkOrCancel(host, wParam, lParam, [&] { ok(host); });
}

// ---- F_DLOAD --------------------------------------------------------------------------------

void DLGBOXPROC_DLOAD::ok(ws::DialogHost& host)
{
    FileSelection& sel = dialogs.fileSelection;
    std::string line;
    if (enterSelectedDirectory(host, line))
        return;
    if (host.ListGetCurSel(FILE_LIST) < 0) {
        return;
    }
    sel.fileDirectory = directoryFromStatic(host);
    sel.fileName = line;
    updateLastFilePath();
    host.EndDialog(1);
}

bool DLGBOXPROC_DLOAD::handle(ws::DialogHost& host, uint16_t message, uint16_t wParam,
                              int32_t lParam)
{
    if (message == ws::WM_INITDIALOG) {
        host.SetCaption(caption_);
        fillList(host);
        return true;
    }
    if (message != ws::WM_COMMAND) {
        return false;
    }
    return listOkOrCancel(host, wParam, lParam, [&] { ok(host); });
}

}  // namespace kestrix
