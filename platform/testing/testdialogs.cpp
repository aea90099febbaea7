// The headless window system's dialogs: a scripted dialog holds the controls of its resource's
// layout and refuses any other id, and carries out what a test or a script does to them.
#include "platform/testing/testwindowsystem.h"

#include "resources/controlids.h"
#include "resources/dialoglayouts.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kestrix::ws::testing {

ScriptedDialog::ScriptedDialog(std::string resource, DialogProc& proc)
    : resource_(std::move(resource)), proc_(proc)
{
    const resources::DialogLayout* layout = resources::findDialogLayout(resource_);
    if (layout == nullptr) {
        std::fprintf(stderr, "headless window system: no dialog %s\n", resource_.c_str());
        std::abort();
    }
    for (const resources::ControlLayout& c : layout->controls) {
        if (c.id != resources::kNoId) {
            // Indexing creates the control with its default state; an id that occurs twice in the
            // layout still gets one entry.
            controls_[c.id];
        }
    }
}

bool ScriptedDialog::hasControl(int id) const
{
    return controls_.count(id) != 0;
}

// OK and cancel can be clicked even when the layout has no such button, as Enter and Escape would
// press them.
bool ScriptedDialog::canClick(int id) const
{
    return id == ID_OK || id == ID_CANCEL || hasControl(id);
}

// Does not return, which is why both control() overloads may dereference their iterator after
// calling it.
void ScriptedDialog::refuse(int id) const
{
    std::fprintf(stderr, "headless window system: dialog %s has no control %d\n", resource_.c_str(),
                 id);
    std::abort();
}

ScriptedDialog::Control& ScriptedDialog::control(int id)
{
    const auto it = controls_.find(id);
    if (it == controls_.end()) {
        refuse(id);
    }
    return it->second;
}

const ScriptedDialog::Control& ScriptedDialog::control(int id) const
{
    const auto it = controls_.find(id);
    if (it == controls_.end()) {
        refuse(id);
    }
    return it->second;
}

// Once EndDialog has been called, the dialog procedure hears nothing more: messages are dropped
// and reported as not handled.
bool ScriptedDialog::send(uint16_t message, uint16_t wParam, int32_t lParam)
{
    if (ended_) {
        return false;
    }
    return proc_.handle(*this, message, wParam, lParam);
}

bool ScriptedDialog::command(int id, uint16_t code)
{
    // Any message but a click of OK or cancel comes from a control of the layout.
    if (code != BN_CLICKED || !canClick(id)) {
        // Called only for its check, which aborts on an unknown id.
        control(id);
    }
    return send(WM_COMMAND, static_cast<uint16_t>(id), MAKELPARAM(id, code));
}

// Acts in the order a user would cause: the focus moves first, with its EN_SETFOCUS, then the text
// is stored, and EN_CHANGE comes last, so that a handler reading the control already finds the new
// text.
void ScriptedDialog::type(int id, const std::string& text)
{
    if (focus_ != id) {
        focus(id);
    }
    control(id).text = text;
    command(id, EN_CHANGE);
}

void ScriptedDialog::focus(int id)
{
    control(id);
    focus_ = id;
    command(id, EN_SETFOCUS);
}

void ScriptedDialog::click(int id)
{
    command(id, BN_CLICKED);
}

// Only sends the message; the stored scroll position changes when the dialog procedure calls
// SetDlgScrollPos in answer.
void ScriptedDialog::scroll(int id, uint16_t code, int thumb, bool vertical)
{
    control(id);
    send(vertical ? WM_VSCROLL : WM_HSCROLL, code, MAKELPARAM(thumb, id));
}

void ScriptedDialog::selectLine(int id, int index)
{
    Control& c = control(id);
    if (index < 0 || index >= static_cast<int>(c.lines.size())) {
        std::fprintf(stderr, "dialog %s: list %d has no line %d\n", resource_.c_str(), id, index);
        std::abort();
    }
    // Set before the notification, because the handler asks ListGetCurSel which line was chosen.
    c.curSel = index;
    command(id, LBN_SELCHANGE);
}

void ScriptedDialog::doubleClickLine(int id, int index)
{
    // The first click of the double click selects the line.
    if (control(id).curSel != index) {
        selectLine(id, index);
    }
    // A line that was already selected gets this notification alone, without a preceding
    // LBN_SELCHANGE.
    command(id, LBN_DBLCLK);
}

std::string ScriptedDialog::text(int id) const
{
    return control(id).text;
}

int ScriptedDialog::scrollPos(int id) const
{
    return control(id).scrollPos;
}

std::pair<int, int> ScriptedDialog::scrollRange(int id) const
{
    const Control& c = control(id);
    return {c.scrollMin, c.scrollMax};
}

bool ScriptedDialog::checked(int id) const
{
    return control(id).checked;
}

bool ScriptedDialog::enabled(int id) const
{
    return control(id).enabled;
}

std::vector<std::string> ScriptedDialog::lines(int id) const
{
    return control(id).lines;
}

void ScriptedDialog::SetCaption(const std::string& text)
{
    caption_ = text;
}
// Stores the text without an EN_CHANGE; only type() notifies the dialog procedure.
void ScriptedDialog::SetDlgItemText(int id, const std::string& text)
{
    control(id).text = text;
}

std::string ScriptedDialog::GetDlgItemText(int id, int maxChars)
{
    const std::string& t = control(id).text;
    // A negative limit cast to size_t would become huge and return the whole text. A positive one
    // counts bytes: "abcdef" with 3 gives "abc".
    if (maxChars <= 0) {
        return std::string();
    }
    return t.substr(0, static_cast<size_t>(maxChars));
}

void ScriptedDialog::SetDlgScrollRange(int id, int minimum, int maximum)
{
    control(id).scrollMin = minimum;
    control(id).scrollMax = maximum;
}

void ScriptedDialog::SetDlgScrollPos(int id, int position)
{
    control(id).scrollPos = position;
}
int ScriptedDialog::GetDlgScrollPos(int id)
{
    return control(id).scrollPos;
}
void ScriptedDialog::CheckDlgButton(int id, bool checked)
{
    control(id).checked = checked;
}
bool ScriptedDialog::IsDlgButtonChecked(int id)
{
    return control(id).checked;
}
void ScriptedDialog::EnableDlgItem(int id, bool enabled)
{
    control(id).enabled = enabled;
}
bool ScriptedDialog::IsDlgItemEnabled(int id)
{
    return control(id).enabled;
}
// Moves the focus silently, unlike focus(). A later type() into the same control therefore sends
// no EN_SETFOCUS.
void ScriptedDialog::SetDlgFocus(int id)
{
    control(id);
    focus_ = id;
}

void ScriptedDialog::ListReset(int id)
{
    control(id).lines.clear();
    // The old index would otherwise point into the emptied list.
    control(id).curSel = -1;
}

void ScriptedDialog::ListAdd(int id, const std::string& line)
{
    control(id).lines.push_back(line);
}
int ScriptedDialog::ListCount(int id)
{
    return static_cast<int>(control(id).lines.size());
}
int ScriptedDialog::ListGetCurSel(int id)
{
    return control(id).curSel;
}

// An index outside the list clears the selection instead of aborting as selectLine does, and no
// LBN_SELCHANGE is sent.
void ScriptedDialog::ListSetCurSel(int id, int index)
{
    Control& c = control(id);
    c.curSel = (index >= 0 && index < static_cast<int>(c.lines.size())) ? index : -1;
}

std::string ScriptedDialog::ListGetText(int id, int index)
{
    const Control& c = control(id);
    if (index < 0 || index >= static_cast<int>(c.lines.size())) {
        return std::string();
    }
    return c.lines[static_cast<size_t>(index)];
}

void ScriptedDialog::Repaint()
{
    ++repaints;
}

// Only marks the dialog as ended, so the handler that calls it runs on to its return. The object
// stays readable, and a second call replaces the result.
void ScriptedDialog::EndDialog(int result)
{
    ended_ = true;
    result_ = result;
}

}  // namespace kestrix::ws::testing
