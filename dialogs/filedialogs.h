#pragma once

// The file dialogs F_DSAVE and F_DLOAD (save and load of pattern and bitmap files) and the
// directory listing they share with the mapping dialog, with the file-selection state and the
// file-name rules they share with the file commands. The caller sets fileFilter first, runs
// the dialog with ws::DialogBox and, on result 1, uses fileDirectory and fileName.

#include "platform/windowsystem.h"
#include "resources/controlids.h"

#include <string>
#include <utility>

namespace kestrix {

// The file-selection state shared by the file dialogs and the file commands.
struct FileSelection {
    std::string fileFilter = "*.PAT";  // pattern of the directory listing
    std::string fileDirectory;         // directory of the chosen file, ending in a separator
    std::string fileName = "*.PAT";    // name as typed or selected
    std::string typedName;             // the name field of F_DSAVE as last changed
    std::string lastFilePath;          // directory + name in upper case, after every OK
    // The directory the file dialogs list, kept from one dialog to the next; empty: the
    // process's current directory, which the dialogs never change.
    std::string currentDirectory;
};

// 0 when the base of the name may be used, 3 when not.
int validateFileName(const std::string& name);

// The name up to (not including) its first "."; the whole name when it has none.
std::string baseName(const std::string& name);
// fileDirectory + base of fileName + extension (".PAT", ".BMP").
std::string selectedFilePath(const std::string& extension);
// lastFilePath = fileDirectory + fileName in upper case (ASCII letters).
void updateLastFilePath();

// Fills the list with the directory of pathSpec ("[dir/]pattern", the directory taken from
// fileSelection.currentDirectory when relative): the files matching the pattern, then "[..]"
// and every subdirectory as "[name]" (there are no drives). Shows the directory in the static
// and makes it the dialogs' current directory. False, with nothing changed, when the
// directory cannot be listed.
bool DlgDirList(ws::DialogHost& host, const std::string& pathSpec, int listId, int staticId);

// The selected line of the list: true for a directory line, whose name comes back with a
// "/" after it ("sub/", "../"), false for a file, whose name comes back as it is. False with
// an empty name when no line is selected.
bool DlgDirSelect(ws::DialogHost& host, int listId, std::string& selected);

// F_DSAVE: the name typed or picked, checked, with the overwrite question; ends with 1 (and
// lastFilePath set) or 0.
class DLGBOXPROC_DSAVE : public ws::DialogProc {
public:
    explicit DLGBOXPROC_DSAVE(std::string caption) : caption_(std::move(caption)) {}
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

private:
    void showName(ws::DialogHost& host, const std::string& name);
    void ok(ws::DialogHost& host);
    std::string caption_;
};

// F_DLOAD: a file picked from the list; ends with 1 (and lastFilePath set) or 0.
class DLGBOXPROC_DLOAD : public ws::DialogProc {
public:
    explicit DLGBOXPROC_DLOAD(std::string caption) : caption_(std::move(caption)) {}
    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override;

private:
    void ok(ws::DialogHost& host);
    std::string caption_;
};

}  // namespace kestrix
