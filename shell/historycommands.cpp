// The history of every change: after each command the model is compared with how the last
// step left it, and what changed becomes a step named after the operation; undo and redo put
// back a step's parts.

#include "shell/commandset.h"

#include "model/modelstate.h"
#include "platform/windowsystem.h"
#include "resources/menu.h"
#include "resources/texts.h"
#include "shell/actions.h"
#include "shell/shellstate.h"
#include "ui/menustate.h"
#include "ui/refresh.h"
#include "ui/uistate.h"

#include <cstdio>
#include <string>

namespace kestrix::commands {

namespace {

bool inputWaiting()
{
    return model.AppMode != 0 || model.EditMode != 0 || model.PickMode != 0;
}

// The menu's name of a command, without its access key; empty for a command of no menu item.
std::string menuName(uint16_t id)
{
    const resources::MenuEntry* entry = resources::findMenuItem(id);
    if (entry == nullptr)
        return {};
    // In the language shown, without the access key ("(&T)", or the "&" of an English name)
    // and the dots of an item that opens a dialog.
    std::string text = ws::tr(entry->text);
    const size_t key = text.find("(&");
    if (key != std::string::npos)
        text.erase(key);
    std::erase(text, '&');
    const std::string dots = "…";
    if (text.size() >= dots.size() &&
        text.compare(text.size() - dots.size(), dots.size(), dots) == 0)
        text.erase(text.size() - dots.size());
    return text;
}

void noticeOf(const char* format, const std::string& name)
{
    char text[160];
    std::snprintf(text, sizeof text, ws::tr(format).c_str(), name.c_str());
    ui.notice = text;
}

}  // namespace

void beforeCommand(Command command)
{
    if (!model.history.started)
        model.history.restart(model);
    if (command != Command::UndoStep && command != Command::RedoStep)
        ui.notice.clear();
}

void afterCommand(Command command, bool waitedBefore)
{
    if (command == Command::UndoStep || command == Command::RedoStep)
        return;
    const uint16_t id = commandId(command);
    // The operation a step is named after is the menu item that started the input.
    if (!waitedBefore && inputWaiting() && !menuName(id).empty())
        shell.operation = id;
    // The viewpoint is a step only when a command sets it; turning the view is no edit.
    const bool setsViewpoint = command == Command::ViewpointPicked ||
                               command == Command::ViewpointSetting ||
                               command == Command::LoadPattern;
    const uint8_t considered = setsViewpoint ? PART_ALL : PART_ALL & ~PART_VIEWPOINT;
    std::string name = menuName(shell.operation != 0 ? shell.operation : id);
    if (name.empty())
        name = menuName(id);
    const bool opens =
        (id >= commandId(Command::RecentFile1) && id < commandId(Command::RecentFile1) + 8) ||
        command == Command::OpenDropped;
    if (name.empty() && opens)
        name = ws::tr(texts::kOpenStepName);
    const bool couldUndo = model.history.canUndo();
    const bool couldRedo = model.history.canRedo();
    // While input is awaited the model keeps what it was when the operation began, so that
    // its step puts back the current figure of then.
    model.history.record(model, name, considered, !inputWaiting());
    if (shell.savedByCommand) {
        model.history.markSaved(model);
        shell.savedByCommand = false;
    }
    if (!inputWaiting())
        shell.operation = 0;
    // The edit menu's undo and redo follow what the history holds now.
    if (model.history.canUndo() != couldUndo || model.history.canRedo() != couldRedo)
        updateMenus();
}

void undoStepCommand()
{
    if (!model.history.canUndo()) {
        ws::MessageBeep(0);
        return;
    }
    dropPicture();
    noticeOf(texts::kUndoneFormat, model.history.undo(model));
    refreshAllViews();
}

void redoStepCommand()
{
    if (!model.history.canRedo()) {
        ws::MessageBeep(0);
        return;
    }
    dropPicture();
    noticeOf(texts::kRedoneFormat, model.history.redo(model));
    refreshAllViews();
}

}  // namespace kestrix::commands
