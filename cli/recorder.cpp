/*
 * Turns a live session into script text. Installed window procedures lead to deliver(), which
 * opens a Group for each message it takes for the user's, runs the real procedure, then holds the
 * finished group until the next such message or close() writes it. Meanwhile dialogBox, messageBox
 * and desktopFileDialog add their lines to that group, so they land in the script ahead of the
 * message that caused them. All hooks share one recorder; while no script is open, calls pass
 * straight through to the real functions.
 */
#include "cli/recorder.h"

#include "cli/script.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace kestrix {

// A dialog procedure that records the user's actions and hands every message on.
class RecordingDialogProc : public ws::DialogProc {
public:
    RecordingDialogProc(const std::string& resource, ws::DialogProc& inner) : inner_(inner)
    {
        line_.kind = ScriptLineKind::Dialog;
        line_.text = resource;
    }

    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override
    {
        // What the procedure's own calls make the controls send is not the user's doing.
        if (depth_ == 0 && message != ws::WM_INITDIALOG)
            record(host, message, wParam, lParam);
        // If the procedure changes a control, the notification re-enters handle() while depth_ is
        // 1 and is passed on unrecorded.
        ++depth_;
        const bool handled = inner_.handle(host, message, wParam, lParam);
        --depth_;
        return handled;
    }

    const ScriptLine& line() const { return line_; }

private:
    void record(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam)
    {
        using Kind = DialogAction::Kind;
        DialogAction action;
        action.id = wParam;
        if (message == ws::WM_HSCROLL || message == ws::WM_VSCROLL) {
            action.kind = Kind::Scroll;
            // A scroll message has its code in wParam, so the id set above is replaced: lParam
            // 0x00650014 gives control 101 and position 20.
            action.id = static_cast<uint16_t>(ws::HIWORD_Y(lParam));
            action.code = wParam;
            action.value = ws::LOWORD_X(lParam);
            action.vertical = message == ws::WM_VSCROLL;
        } else if (message != ws::WM_COMMAND) {
            return;
        } else {
            switch (ws::NOTIFY_CODE(lParam)) {
                case ws::BN_CLICKED:
                    action.kind = Kind::Click;
                    break;
                case ws::EN_SETFOCUS:
                    action.kind = Kind::Focus;
                    break;
                case ws::EN_CHANGE:
                    action.kind = Kind::Type;
                    action.text = host.GetDlgItemText(wParam, 32767);
                    // Typing a word is one action: its last text.
                    if (!line_.actions.empty() && line_.actions.back().kind == Kind::Type &&
                        line_.actions.back().id == action.id) {
                        // Typing "abc" sends three changes, "a", "ab" and "abc", and leaves one
                        // action with "abc". Any other action in between, even a focus, starts a
                        // new one.
                        line_.actions.back().text = action.text;
                        return;
                    }
                    break;
                case ws::LBN_SELCHANGE:
                case ws::LBN_DBLCLK:
                    action.kind = ws::NOTIFY_CODE(lParam) == ws::LBN_DBLCLK ? Kind::DoubleClick
                                                                            : Kind::Select;
                    action.value = host.ListGetCurSel(wParam);
                    break;
                default:
                    // Returning skips the push below, so a notification of no recorded kind leaves
                    // no half-filled action.
                    return;
            }
        }
        line_.actions.push_back(action);
    }

    // Borrowed: the wrapped procedure must outlive this object.
    ws::DialogProc& inner_;
    ScriptLine line_;
    int depth_ = 0;
};

// A session that ends without an explicit close still gets its held message written.
SessionRecorder::~SessionRecorder()
{
    close();
}

bool SessionRecorder::open(const std::string& path, const std::string& settingsPath,
                           const std::string& modelPath, std::string& error)
{
    namespace fs = std::filesystem;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write " + path;
        return false;
    }
    // A new script knows none of the sizes an earlier one wrote.
    for (ws::Size& known : clientSizes_)
        known = {};
    out_ << "# A session recorded by kestrix --record; kestrix run replays it.\n";
    // The screen, settings and model lines must precede all others: the replay stops at one that
    // comes later.
    ScriptLine screen;
    screen.kind = ScriptLineKind::Screen;
    const ws::Size size = ws::GetScreenSize();
    screen.width = size.width;
    screen.height = size.height;
    screen.mainHeight = ws::GetMainWindowHeight();
    out_ << formatScriptLine(screen) << "\n";
    // The settings copy is optional: if the file is missing or cannot be copied, its line is left
    // out and recording starts all the same.
    std::error_code ec;
    if (fs::exists(settingsPath, ec)) {
        const fs::path copy = fs::path(path).replace_extension(".INI");
        if (fs::copy_file(settingsPath, copy, fs::copy_options::overwrite_existing, ec)) {
            ScriptLine settings;
            settings.kind = ScriptLineKind::Settings;
            // Only the file name is stored, as the replay looks beside the script: "out/demo.txt"
            // gets "out/demo.INI" and the line says "demo.INI".
            settings.text = copy.filename().string();
            out_ << formatScriptLine(settings) << "\n";
        }
    }
    if (!modelPath.empty()) {
        ScriptLine modelLine;
        modelLine.kind = ScriptLineKind::Model;
        // Made absolute because the replay would resolve a relative name against the script's
        // directory, not the current one.
        modelLine.text = fs::absolute(modelPath, ec).string();
        out_ << formatScriptLine(modelLine) << "\n";
    }
    out_.flush();
    return true;
}

void SessionRecorder::close()
{
    // Makes a second close, such as the destructor's after an explicit one, do nothing.
    if (!out_.is_open())
        return;
    if (held_)
        write(*held_);
    held_.reset();
    out_.close();
}

void SessionRecorder::write(const Group& group)
{
    // Slots are read only now, which lets a dialog's line be filled in long after its place was
    // taken.
    for (const auto& line : group.before)
        out_ << *line << "\n";
    out_ << group.message << "\n";
    out_.flush();
}

// The same static function is returned for every window and finds proc through the global
// sessionRecorder, so call this on that object. A null proc gives null back.
ws::WindowProc SessionRecorder::watch(ws::Window window, ws::WindowProc proc)
{
    procs_[static_cast<int>(window)] = proc;
    return proc != nullptr ? recordingProc : nullptr;
}

int32_t SessionRecorder::recordingProc(ws::Window window, uint16_t message, uint16_t wParam,
                                       int32_t lParam)
{
    return sessionRecorder.deliver(window, message, wParam, lParam);
}

int32_t SessionRecorder::deliver(ws::Window window, uint16_t message, uint16_t wParam,
                                 int32_t lParam)
{
    const ws::WindowProc proc = procs_[static_cast<int>(window)];
    if (proc == nullptr)
        return 0;
    if (!active())
        return proc(window, message, wParam, lParam);

    // Only what reaches a window from outside the program is the user's: a message sent
    // while another is handled is the program's own.
    const bool users = depth_ == 0 && scriptHoldsMessage(window, message);
    if (users) {
        // The arrival of a new user message completes the held group; answers from here on belong
        // to the new one.
        if (held_)
            write(*held_);
        held_.reset();
        current_ = std::make_unique<Group>();
        // Taken before the procedure runs, since handling the message may itself resize a view.
        recordClientSizes(*current_);
        ScriptLine line;
        line.kind = ScriptLineKind::Message;
        line.window = window;
        line.message = message;
        line.wParam = wParam;
        line.lParam = lParam;
        // The dropped names are not in wParam or lParam, so they are fetched separately.
        if (message == ws::WM_DROPFILES)
            line.files = ws::DroppedFiles();
        current_->message = formatScriptLine(line);
    }
    // Counted for unrecorded messages too, so that what a timer or paint handler sends is not
    // taken for the user's.
    ++depth_;
    const int32_t result = proc(window, message, wParam, lParam);
    --depth_;
    if (users) {
        // Message A becomes held_ here; a later tick's message box still adds its answer to A, and
        // A is written when message B comes.
        held_ = std::move(current_);
    }
    return result;
}

void SessionRecorder::recordClientSizes(Group& group)
{
    // The replay's views must show the coordinates the real ones showed at each message.
    for (ws::Window view : {ws::Window::Top, ws::Window::Front, ws::Window::Side,
                            ws::Window::Perspective, ws::Window::Mapping}) {
        const ws::Size now = ws::GetClientSize(view);
        ws::Size& known = clientSizes_[static_cast<int>(view)];
        // Sizes start at 0 x 0, so the first message gets a line for each view with a real size;
        // later only a changed view gets one.
        if (now.width == known.width && now.height == known.height)
            continue;
        known = now;
        ScriptLine size;
        size.kind = ScriptLineKind::Size;
        size.window = view;
        size.width = now.width;
        size.height = now.height;
        group.before.push_back(std::make_shared<std::string>(formatScriptLine(size)));
    }
}

SessionRecorder::Group* SessionRecorder::answerGroup()
{
    // Null before the first user message: callers then drop the answer, so start-up boxes leave no
    // line.
    return current_ ? current_.get() : held_.get();
}

int SessionRecorder::dialogBox(const std::string& resource, ws::DialogProc& proc,
                               DialogBoxFunction realDialogBox)
{
    if (!active())
        return realDialogBox(resource, proc);
    // If dialog A opens dialog B, B closes and is filled in first, yet A's slot stays ahead,
    // matching the order in which the replay hands out its dialog lines.
    auto slot = std::make_shared<std::string>();
    if (Group* group = answerGroup())
        group->before.push_back(slot);
    RecordingDialogProc recording(resource, proc);
    const int result = realDialogBox(resource, recording);
    *slot = formatScriptLine(recording.line());
    return result;
}

int SessionRecorder::messageBox(ws::Window owner, const std::string& text,
                                const std::string& caption, unsigned style,
                                MessageBoxFunction realMessageBox)
{
    const int answer = realMessageBox(owner, text, caption, style);
    // No slot is reserved: the replay queues box answers apart from dialogs, so their order
    // relative to dialog lines does not matter.
    if (Group* group = active() ? answerGroup() : nullptr) {
        ScriptLine line;
        line.kind = ScriptLineKind::Answer;
        line.answer = answer;
        group->before.push_back(std::make_shared<std::string>(formatScriptLine(line)));
    }
    return answer;
}

std::optional<std::string> SessionRecorder::desktopFileDialog(bool save, const std::string& caption,
                                                              const std::string& filter,
                                                              const std::string& directory,
                                                              DesktopDialogFunction realDialog)
{
    std::optional<std::string> choice = realDialog(save, caption, filter, directory);
    if (Group* group = active() ? answerGroup() : nullptr) {
        ScriptLine line;
        line.kind = ScriptLineKind::Desktop;
        // A cancelled dialog is recorded as IDCANCEL with empty text; the replay turns it back
        // into no choice.
        line.answer = choice ? ws::IDOK : ws::IDCANCEL;
        line.text = choice.value_or("");
        group->before.push_back(std::make_shared<std::string>(formatScriptLine(line)));
    }
    return choice;
}

SessionRecorder sessionRecorder;

}  // namespace kestrix
