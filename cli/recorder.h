#pragma once

// `kestrix --record FILE`: every message of an interactive session that a script holds,
// written as a script that `kestrix run` replays. The recorder watches the window system
// from outside: the window procedures, dialogs and message boxes reach it through hooks
// (app/recordhooks.cpp) and it calls the real functions it is given.

#include "platform/windowsystem.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

class SessionRecorder {
public:
    using DialogBoxFunction = int (*)(const std::string&, ws::DialogProc&);
    using MessageBoxFunction = int (*)(ws::Window, const std::string&, const std::string&,
                                       unsigned);
    using DesktopDialogFunction = std::optional<std::string> (*)(bool, const std::string&,
                                                                 const std::string&,
                                                                 const std::string&);

    ~SessionRecorder();

    // Starts a script at path, headed by the screen and, when the settings file exists, a
    // copy of it beside the script ("NAME.INI") named by a settings line. False, with the
    // reason in error, when the script cannot be written.
    // A model the program opens at start-up is named by a model line.
    bool open(const std::string& path, const std::string& settingsPath,
              const std::string& modelPath, std::string& error);
    bool active() const { return out_.is_open(); }
    // Writes what is held back and closes the script.
    void close();

    // The procedure to install for the window in place of proc: it records and calls proc.
    ws::WindowProc watch(ws::Window window, ws::WindowProc proc);
    // Runs the dialog through realDialogBox, recording what the user did in it.
    int dialogBox(const std::string& resource, ws::DialogProc& proc,
                  DialogBoxFunction realDialogBox);
    // Shows the message box through realMessageBox, recording its answer.
    int messageBox(ws::Window owner, const std::string& text, const std::string& caption,
                   unsigned style, MessageBoxFunction realMessageBox);
    // Shows the desktop's file dialog through realDialog, recording what it gave.
    std::optional<std::string> desktopFileDialog(bool save, const std::string& caption,
                                                 const std::string& filter,
                                                 const std::string& directory,
                                                 DesktopDialogFunction realDialog);

private:
    // The lines of one message the user gave: the client sizes it came at and the answers of
    // its dialogs and message boxes (queued before it when replayed), then the message. A slot is
    // reserved for a dialog when it opens, so that dialogs keep the order they opened in.
    struct Group {
        std::vector<std::shared_ptr<std::string>> before;
        std::string message;
    };

    static int32_t recordingProc(ws::Window window, uint16_t message, uint16_t wParam,
                                 int32_t lParam);
    int32_t deliver(ws::Window window, uint16_t message, uint16_t wParam, int32_t lParam);
    // Where an answer goes: the message being handled, or (for a render's ticks, which
    // replay after their line) the last one.
    Group* answerGroup();
    void write(const Group& group);
    // Size lines for the views whose client size changed since the last ones.
    void recordClientSizes(Group& group);

    std::ofstream out_;
    ws::WindowProc procs_[ws::kWindowCount] = {};
    int depth_ = 0;
    ws::Size clientSizes_[ws::kWindowCount] = {};
    std::unique_ptr<Group> current_;
    std::unique_ptr<Group> held_;  // the last message, written when the next one comes

    friend class RecordingDialogProc;
};

// The one recorder of the program, which `kestrix --record` opens and the window system's hooks
// report to; inactive until opened.
extern SessionRecorder sessionRecorder;

}  // namespace kestrix
