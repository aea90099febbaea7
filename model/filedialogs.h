#pragma once

// The file dialogs F_DSAVE and F_DLOAD (save and load of pattern and bitmap files) and the
// directory listing they share with the mapping dialog. The dialogs work on fileSelection
// (model/patternfile.h); the caller sets fileFilter first, runs the dialog with ws::DialogBox
// and, on result 1, uses fileDirectory and fileName.

#include "platform/windowsystem.h"

#include <string>

namespace kestrix {

// Control ids of the two dialogs.
inline constexpr int FILE_LIST = 519;
inline constexpr int FILE_DIRECTORY = 520;
inline constexpr int FILE_NAME_EDIT = 521;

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
