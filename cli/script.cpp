/*
 * Turns one line of session script text into a ScriptLine and writes a ScriptLine back as text.
 * Reading goes from splitWords to a choice on the first word, then to a parser that fills in the
 * window, message and parameters, or the fields of a line that is no message. Writing goes through
 * formatScriptLine, which hands messages to formatMessage and dialog steps to formatAction. Both
 * directions look words up in the same constant tables, so a change to a table changes what is
 * read and what is written together. A failed parse returns nothing and leaves its reason in the
 * caller's error string.
 */
#include "cli/script.h"

#include "model/decimal.h"
#include "platform/quotedtext.h"
#include "resources/commands.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace kestrix {
namespace {

// The table of these is searched both ways: by name in parseCommand, by id in scriptCommandName.
// If two entries had the same id, both names would be read but only the earlier would be written.
// RecentFile2 to RecentFile8 take their ids by counting on from RecentFile1, so RecentFile4 is
// that id plus 3 and the eight ids must stay consecutive.
struct CommandName {
    const char* name;
    Command command;
};

// Every command by the name it has in the program's code.
constexpr CommandName kCommandNames[] = {
    {"SavePattern", Command::SavePattern},
    {"LoadPattern", Command::LoadPattern},
    {"SaveImage", Command::SaveImage},
    {"SavePartialImage", Command::SavePartialImage},
    {"SaveWholeImage", Command::SaveWholeImage},
    {"LoadImage", Command::LoadImage},
    {"Exit", Command::Exit},
    {"NewModel", Command::NewModel},
    {"Sound", Command::Sound},
    {"Line", Command::Line},
    {"Spline", Command::Spline},
    {"Polygon", Command::Polygon},
    {"Connect", Command::Connect},
    {"Commit", Command::Commit},
    {"Sweep", Command::Sweep},
    {"Revolve", Command::Revolve},
    {"Slice", Command::Slice},
    {"MoveFigure", Command::MoveFigure},
    {"MovePoint", Command::MovePoint},
    {"Copy", Command::Copy},
    {"Rotate", Command::Rotate},
    {"Scale", Command::Scale},
    {"Delete", Command::Delete},
    {"Execute", Command::Execute},
    {"Undo", Command::Undo},
    {"ContinuePointMove", Command::ContinuePointMove},
    {"ColourSetting", Command::ColourSetting},
    {"LightSetting", Command::LightSetting},
    {"ViewpointSetting", Command::ViewpointSetting},
    {"ViewpointPicked", Command::ViewpointPicked},
    {"ViewpointDisplay", Command::ViewpointDisplay},
    {"ScreenTop", Command::ScreenTop},
    {"ScreenFront", Command::ScreenFront},
    {"ScreenSide", Command::ScreenSide},
    {"ScreenPerspective", Command::ScreenPerspective},
    {"FieldOfView", Command::FieldOfView},
    {"GridNone", Command::GridNone},
    {"MaterialSetting", Command::MaterialSetting},
    {"MappingSetting", Command::MappingSetting},
    {"RayTrace", Command::RayTrace},
    {"CoordinateDisplay", Command::CoordinateDisplay},
    {"ClearImage", Command::ClearImage},
    {"Sphere", Command::Sphere},
    {"Cone", Command::Cone},
    {"Cylinder", Command::Cylinder},
    {"Tetrahedron", Command::Tetrahedron},
    {"Hexahedron", Command::Hexahedron},
    {"Octahedron", Command::Octahedron},
    {"Dodecahedron", Command::Dodecahedron},
    {"Icosahedron", Command::Icosahedron},
    {"ScreenUnify", Command::ScreenUnify},
    {"SelectForCreate", Command::SelectForCreate},
    {"SelectForEdit", Command::SelectForEdit},
    {"ButtonUp", Command::ButtonUp},
    {"ButtonDown", Command::ButtonDown},
    {"ButtonOk", Command::ButtonOk},
    {"ButtonCancel", Command::ButtonCancel},
    {"FitAll", Command::FitAll},
    {"FitSelection", Command::FitSelection},
    {"ZoomIn", Command::ZoomIn},
    {"ZoomOut", Command::ZoomOut},
    {"SelectAll", Command::SelectAll},
    {"SelectNone", Command::SelectNone},
    {"PlaceAtPointer", Command::PlaceAtPointer},
    {"SceneDisplay", Command::SceneDisplay},
    {"UndoStep", Command::UndoStep},
    {"RedoStep", Command::RedoStep},
    {"SaveAllFigures", Command::SaveAllFigures},
    {"SceneWithModel", Command::SceneWithModel},
    {"RecentFile1", Command::RecentFile1},
    {"RecentFile2", static_cast<Command>(commandId(Command::RecentFile1) + 1)},
    {"RecentFile3", static_cast<Command>(commandId(Command::RecentFile1) + 2)},
    {"RecentFile4", static_cast<Command>(commandId(Command::RecentFile1) + 3)},
    {"RecentFile5", static_cast<Command>(commandId(Command::RecentFile1) + 4)},
    {"RecentFile6", static_cast<Command>(commandId(Command::RecentFile1) + 5)},
    {"RecentFile7", static_cast<Command>(commandId(Command::RecentFile1) + 6)},
    {"RecentFile8", static_cast<Command>(commandId(Command::RecentFile1) + 7)},
    {"RecentNone", Command::RecentNone},
    {"DesktopFileDialog", Command::DesktopFileDialog},
    {"OpenDropped", Command::OpenDropped},
    {"LoadDroppedPicture", Command::LoadDroppedPicture},
    {"LivePreview", Command::LivePreview},
    {"Samples1", Command::Samples1},
    {"Samples2", Command::Samples2},
    {"Samples3", Command::Samples3},
    {"Samples4", Command::Samples4},
};

// A window left out of this table cannot be named in a script: scriptWindowName gives an empty
// string for it and scriptHoldsMessage refuses its messages.
constexpr std::pair<const char*, ws::Window> kWindowNames[] = {
    {"main", ws::Window::Main},       {"title", ws::Window::Title},
    {"top", ws::Window::Top},         {"front", ws::Window::Front},
    {"side", ws::Window::Side},       {"perspective", ws::Window::Perspective},
    {"mapping", ws::Window::Mapping},
};

// The mouse messages by the word of their line, in message order from WM_MOUSEMOVE.
constexpr std::array<const char*, 10> kMouseWords = {
    "move", "ldown", "lup", "ldouble", "rdown", "rup", "rdouble", "mdown", "mup", "mdouble"};

// The index of a word is the scroll code itself, in the order of the Windows SB_ constants (lineup
// 0, thumbtrack 5, endscroll 8), so entries must not be reordered.
constexpr std::array<const char*, 9> kScrollCodes = {"lineup",   "linedown",      "pageup",
                                                     "pagedown", "thumbposition", "thumbtrack",
                                                     "top",      "bottom",        "endscroll"};

// The most files one drop line names.
constexpr size_t kMostDroppedFiles = 64;

// Words of an answer line with the button id each stands for; formatScriptLine searches the same
// pairs by id.
constexpr std::pair<const char*, int> kAnswers[] = {
    {"ok", ws::IDOK}, {"cancel", ws::IDCANCEL}, {"yes", ws::IDYES}, {"no", ws::IDNO}};

// Splits a line into words: a word in double quotes may hold spaces, \" and \\, and any byte
// as \xHH but NUL; a ';' outside quotes is a word of its own; '#' outside quotes starts a
// comment. A control byte of the line itself (but a tab, or the CR of a CR LF) is refused.
bool splitWords(const std::string& text, std::vector<std::string>& words, std::string& error)
{
    // The whole line is checked before any word is taken, comments included. The first two
    // characters of the returned text are cut off so that the rest can follow \x in the message.
    const std::string control = controlByteOf(text);
    if (!control.empty()) {
        error = "the line holds the control byte " + control + " (write it in quotes as \\x" +
                control.substr(2) + ")";
        return false;
    }
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // The CR of a CR LF ending counts as a blank here, so it never sticks to the last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == ';') {
            words.emplace_back(";");
            ++i;
        } else if (c == '"') {
            // Nothing else in this branch moves i, so the loop relies on readQuoted to carry it
            // past the quoted text.
            std::string word;
            if (!readQuoted(text, i, word, error, "text"))
                return false;
            // A quoted word keeps a mark, so that "" stays a word and is never a keyword.
            words.push_back("\"" + word);
        } else {
            // A plain word also ends at ';', '#' or a quote, without a blank between: 12;click
            // gives the three words 12, ; and click. With no such character left, end is npos and
            // substr takes the rest of the line.
            const size_t end = text.find_first_of(" \t\r;#\"", i);
            words.push_back(text.substr(i, end == std::string::npos ? end : end - i));
            i = end == std::string::npos ? text.size() : end;
        }
    }
    return true;
}

// Tests for the mark that splitWords puts in front. A plain word cannot start with a quote, so the
// first character is enough to tell the two apart.
bool isQuoted(const std::string& word)
{
    return !word.empty() && word[0] == '"';
}

// Takes off only the leading mark, as splitWords stores no closing quote. Plain words come back
// unchanged, which lets error messages use this on either sort.
std::string unquoted(const std::string& word)
{
    return isQuoted(word) ? word.substr(1) : word;
}

std::string quoted(const std::string& text)
{
    return quotedText(text);
}

// A number in quotes is refused, so "5" with its quotes is text and never passes for the number 5.
bool parseInt(const std::string& word, int minimum, int maximum, int& out)
{
    return !isQuoted(word) && wholeInteger(word, minimum, maximum, out);
}

// Gives the position of the word in the table, or -1. The comparison is exact, so case matters,
// and a quoted word fails on its mark even when its text is in the table.
template <typename Table>
int indexIn(const Table& table, const std::string& word)
{
    for (size_t i = 0; i < std::size(table); ++i) {
        if (word == table[i])
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<ws::Window> windowNamed(const std::string& word)
{
    for (const auto& [name, window] : kWindowNames) {
        if (word == name)
            return window;
    }
    return std::nullopt;
}

// The words after the first, checked for their count.
struct Words {
    // Both members refer to objects of the caller, so a Words must not outlive them. As error is a
    // reference, the const methods can still write to it.
    const std::vector<std::string>& all;
    std::string& error;

    size_t size() const { return all.size(); }
    const std::string& operator[](size_t i) const { return all[i]; }
    // The limits include the first word while the message leaves it out: count(2, 3) on a command
    // line reports "command takes 1 to 2 words after it". Call it before indexing, since
    // operator[] checks nothing. It reads all[0] on failure, so the list must not be empty;
    // parseScriptLine returns earlier for a line without words.
    bool count(size_t minimum, size_t maximum) const
    {
        if (all.size() < minimum || all.size() > maximum) {
            error = minimum == maximum ? all[0] + " takes " + std::to_string(minimum - 1) +
                                             (minimum == 2 ? " word after it" : " words after it")
                                       : all[0] + " takes " + std::to_string(minimum - 1) + " to " +
                                             std::to_string(maximum - 1) + " words after it";
            return false;
        }
        return true;
    }
    // The index must already be covered by a count check. On failure the message gives the
    // accepted range and the word without its quote mark.
    bool number(size_t i, int minimum, int maximum, int& out) const
    {
        if (parseInt(all[i], minimum, maximum, out))
            return true;
        error = "expected a number from " + std::to_string(minimum) + " to " +
                std::to_string(maximum) + ", not " + unquoted(all[i]);
        return false;
    }
    bool window(size_t i, ws::Window& out) const
    {
        if (const auto w = windowNamed(all[i])) {
            out = *w;
            return true;
        }
        error = "no window is named " + unquoted(all[i]);
        return false;
    }
};

// Form: command NAME-or-ID [LPARAM]. The name table is tried first and a plain number second, so
// commands without a name can still be sent. An id that has a name is written back by name, even
// if the script gave the number.
bool parseCommand(const Words& w, ScriptLine& line)
{
    if (!w.count(2, 3))
        return false;
    int id = 0;
    const auto named = std::find_if(std::begin(kCommandNames), std::end(kCommandNames),
                                    [&](const CommandName& c) { return w[1] == c.name; });
    if (named != std::end(kCommandNames)) {
        id = commandId(named->command);
    } else if (!parseInt(w[1], 0, 65535, id)) {
        w.error = "no command is named " + unquoted(w[1]);
        return false;
    }
    int lParam = 0;
    // Without a third word lParam stays 0, and formatMessage leaves a 0 out again.
    if (w.size() == 3 && !w.number(2, INT32_MIN, INT32_MAX, lParam))
        return false;
    line.window = ws::Window::Main;
    line.message = ws::WM_COMMAND;
    // The cast loses nothing for a numeric id, as parseInt held it to 0 to 65535.
    line.wParam = static_cast<uint16_t>(id);
    line.lParam = lParam;
    return true;
}

// Form: mouse WINDOW ACTION X Y [FLAGS], where the action wheel takes its notches between Y and
// the flags.
bool parseMouse(const Words& w, ScriptLine& line)
{
    // The upper limit of 11 is the five fixed words, the notches of a wheel line and one each of
    // the five flags.
    if (!w.count(5, 11) || !w.window(1, line.window))
        return false;
    const bool wheel = w[2] == "wheel";
    // The 0 for a wheel line only gets it past the check below; the message is chosen by wheel,
    // not by this index.
    const int action = wheel ? 0 : indexIn(kMouseWords, w[2]);
    if (action < 0) {
        w.error = "no mouse action is named " + unquoted(w[2]);
        return false;
    }
    int x = 0;
    int y = 0;
    // Both coordinates are held to the signed 16-bit range because they share one lParam, half
    // each. Negative values are allowed.
    if (!w.number(3, -32768, 32767, x) || !w.number(4, -32768, 32767, y))
        return false;
    int notches = 0;
    size_t firstFlag = 5;
    if (wheel) {
        // The first count check lets a five-word line through, so a wheel line is counted again
        // before word 5 is read as its notches.
        if (!w.count(6, 11) || !w.number(5, -127, 127, notches))
            return false;
        firstFlag = 6;
    }
    uint16_t flags = 0;
    // Flags may come in any order, and a repeated one changes nothing because the bits are
    // combined with OR.
    for (size_t i = firstFlag; i < w.size(); ++i) {
        if (w[i] == "left") {
            flags |= ws::MK_LBUTTON;
        } else if (w[i] == "right") {
            flags |= ws::MK_RBUTTON;
        } else if (w[i] == "middle") {
            flags |= ws::MK_MBUTTON;
        } else if (w[i] == "shift") {
            flags |= ws::MK_SHIFT;
        } else if (w[i] == "ctrl") {
            flags |= ws::MK_CONTROL;
        } else {
            w.error =
                "a mouse line takes left, right, middle, shift and ctrl, not " + unquoted(w[i]);
            return false;
        }
    }
    // The table index is the distance from WM_MOUSEMOVE: ldown is at index 1 and becomes
    // WM_MOUSEMOVE + 1. For a wheel, wParam carries the notches as well as the flags, so
    // formatMessage has to take them apart.
    line.message = wheel ? ws::WM_MOUSEWHEEL : static_cast<uint16_t>(ws::WM_MOUSEMOVE + action);
    line.wParam = wheel ? ws::MAKEWHEELPARAM(flags, notches) : flags;
    line.lParam = ws::MAKELPARAM(x, y);
    return true;
}

// Form: key WINDOW KEY [alt], with the key as a number. The word alt changes the message to
// WM_SYSKEYDOWN, which is how Windows reports a key pressed while Alt is held.
bool parseKey(const Words& w, ScriptLine& line)
{
    if (!w.count(3, 4) || !w.window(1, line.window))
        return false;
    int key = 0;
    if (!w.number(2, 0, 65535, key))
        return false;
    line.message = ws::WM_KEYDOWN;
    if (w.size() == 4) {
        if (w[3] != "alt") {
            w.error = "a key line takes alt after the key, not " + unquoted(w[3]);
            return false;
        }
        line.message = ws::WM_SYSKEYDOWN;
    }
    line.wParam = static_cast<uint16_t>(key);
    // In a Windows key message the low word of lParam is the repeat count, so this is a single
    // press.
    line.lParam = 1;
    return true;
}

// Shared by scroll lines and the scroll action of dialog lines, so both accept the same words. On
// failure code is left at -1, which callers must not use.
bool parseScrollCode(const Words& w, size_t i, int& code)
{
    code = indexIn(kScrollCodes, w[i]);
    if (code >= 0)
        return true;
    w.error = "no scroll code is named " + unquoted(w[i]);
    return false;
}

// Form: scroll WINDOW h-or-v CODE [POSITION]. The position goes into the low half of lParam, where
// formatMessage reads it, and is 0 when not given.
bool parseScroll(const Words& w, ScriptLine& line)
{
    if (!w.count(4, 5) || !w.window(1, line.window))
        return false;
    if (w[2] != "h" && w[2] != "v") {
        w.error = "a scroll line names its bar h or v, not " + unquoted(w[2]);
        return false;
    }
    int code = 0;
    int position = 0;
    if (!parseScrollCode(w, 3, code) || (w.size() == 5 && !w.number(4, -32768, 32767, position)))
        return false;
    line.message = w[2] == "h" ? ws::WM_HSCROLL : ws::WM_VSCROLL;
    line.wParam = static_cast<uint16_t>(code);
    line.lParam = ws::MAKELPARAM(position, 0);
    return true;
}

// One action of a dialog line, words[begin, end).
bool parseDialogAction(const Words& w, size_t begin, size_t end, DialogAction& action)
{
    // The range must not be empty; parseDialog refuses an empty action before calling.
    const std::string& verb = w[begin];
    // The count includes the verb, so an action of a verb and an ID has n equal to 2.
    const size_t n = end - begin;
    using Kind = DialogAction::Kind;
    // Returns false itself, so a branch can set the message and leave in one statement.
    const auto wrong = [&](const char* form) {
        w.error = std::string("a dialog action is ") + form;
        return false;
    };
    if (verb == "type") {
        // The text must be quoted, even a single word. An empty pair of quotes is accepted and
        // gives an empty text.
        if (n != 3 || !isQuoted(w[begin + 2]))
            return wrong("type ID \"TEXT\"");
        action.kind = Kind::Type;
        action.text = unquoted(w[begin + 2]);
    } else if (verb == "click" || verb == "focus") {
        if (n != 2)
            return wrong("click ID or focus ID");
        action.kind = verb == "click" ? Kind::Click : Kind::Focus;
    } else if (verb == "select" || verb == "double") {
        if (n != 3)
            return wrong("select ID LINE or double ID LINE");
        action.kind = verb == "select" ? Kind::Select : Kind::DoubleClick;
        if (!w.number(begin + 2, 0, 32767, action.value))
            return false;
    } else if (verb == "scroll") {
        if (n < 3 || n > 5)
            return wrong("scroll ID CODE [THUMB] [v]");
        action.kind = Kind::Scroll;
        if (!parseScrollCode(w, begin + 2, action.code))
            return false;
        // THUMB and v are each optional, so i walks over what is there. In scroll 12 thumbtrack 40
        // v, the 40 becomes the value and i moves on to v; in scroll 12 linedown v, the number is
        // skipped and the value keeps its default.
        size_t i = begin + 3;
        if (i < end && w[i] != "v") {
            if (!w.number(i, -32768, 32767, action.value))
                return false;
            ++i;
        }
        if (i < end) {
            // The second test refuses words after v, such as a thumb position given in the wrong
            // order.
            if (w[i] != "v" || i + 1 != end)
                return wrong("scroll ID CODE [THUMB] [v]");
            action.vertical = true;
        }
    } else {
        w.error = "no dialog action is named " + unquoted(verb);
        return false;
    }
    // The ID is read last for every verb. Each branch has made sure of at least two words, so
    // begin + 1 lies inside the action. A line with both a wrong form and a wrong ID therefore
    // reports the form.
    return w.number(begin + 1, 0, 65535, action.id);
}

// Form: dialog NAME [ACTION; ACTION...]. The name must be a plain word, since formatScriptLine
// writes it without quotes. A line with no actions is accepted and leaves the list empty.
bool parseDialog(const Words& w, ScriptLine& line)
{
    if (w.size() < 2 || isQuoted(w[1]) || w[1] == ";") {
        w.error = "a dialog line names its dialog";
        return false;
    }
    line.text = w[1];
    size_t begin = 2;
    while (begin < w.size()) {
        size_t end = begin;
        // Only a bare ';' separates. One inside quotes still has its mark in front and stays part
        // of the typed text.
        while (end < w.size() && w[end] != ";")
            ++end;
        // Catches a ';' straight after the name or two in a row.
        if (end == begin) {
            w.error = "an empty dialog action";
            return false;
        }
        DialogAction action;
        if (!parseDialogAction(w, begin, end, action))
            return false;
        line.actions.push_back(action);
        begin = end + 1;
        // Catches a ';' at the end of the line, which the loop condition would otherwise let pass.
        // In dialog NAME click 1 ; there are five words and end is 4, so end + 1 equals the size.
        // After a last action without ';', end is the size itself and the test fails.
        if (end + 1 == w.size()) {
            w.error = "an empty dialog action";
            return false;
        }
    }
    return true;
}

}  // namespace

// An empty result means failure, with the reason in error. A line that is empty, blank or only a
// comment is a success and returns a ScriptLine with its default values, so callers must tell the
// two apart.
std::optional<ScriptLine> parseScriptLine(const std::string& text, std::string& error)
{
    std::vector<std::string> words;
    if (!splitWords(text, words, error))
        return std::nullopt;
    ScriptLine line;
    if (words.empty())
        return line;
    const Words w{words, error};
    const std::string& kind = words[0];
    // Stays false unless a branch succeeds, so an unknown first word ends in the same failure
    // return as a bad argument.
    bool good = false;
    if (kind == "command") {
        line.kind = ScriptLineKind::Message;
        good = parseCommand(w, line);
    } else if (kind == "mouse") {
        line.kind = ScriptLineKind::Message;
        good = parseMouse(w, line);
    } else if (kind == "key") {
        line.kind = ScriptLineKind::Message;
        good = parseKey(w, line);
    } else if (kind == "scroll") {
        line.kind = ScriptLineKind::Message;
        good = parseScroll(w, line);
    } else if (kind == "focus") {
        line.kind = ScriptLineKind::Message;
        line.message = ws::WM_SETFOCUS;
        good = w.count(2, 2) && w.window(1, line.window);
    } else if (kind == "drop") {
        line.kind = ScriptLineKind::Message;
        line.window = ws::Window::Main;
        line.message = ws::WM_DROPFILES;
        // One is added because count includes the word drop: 64 files make 65 words.
        good = w.count(2, kMostDroppedFiles + 1);
        for (size_t i = 1; good && i < words.size(); ++i) {
            line.files.push_back(unquoted(words[i]));
            // A bare ';' is refused, but a file of that name can be given in quotes. The two are
            // told apart by words[i], as the mark is already gone from the stored name.
            if (line.files.back().empty() || words[i] == ";") {
                error = "drop takes file names";
                good = false;
            }
        }
    } else if (kind == "size") {
        line.kind = ScriptLineKind::Size;
        // The && chain matters: count must pass before the other calls index the words.
        good = w.count(4, 4) && w.window(1, line.window) && w.number(2, 0, 32767, line.width) &&
               w.number(3, 0, 32767, line.height);
        // Width and height are kept as fields for writing the line back and also packed into
        // lParam, the way WM_SIZE carries them. Their limit of 32767 lets each fit its half.
        line.message = ws::WM_SIZE;
        line.lParam = ws::MAKELPARAM(line.width, line.height);
    } else if (kind == "screen") {
        line.kind = ScriptLineKind::Screen;
        // The least value is 1 because a mainHeight of 0 stands for not given, and
        // formatScriptLine then leaves it out.
        good = w.count(3, 4) && w.number(1, 1, 32767, line.width) &&
               w.number(2, 1, 32767, line.height) &&
               (words.size() == 3 || w.number(3, 1, 32767, line.mainHeight));
    } else if (kind == "settings" || kind == "file" || kind == "model") {
        line.kind = kind == "file"       ? ScriptLineKind::File
                    : kind == "settings" ? ScriptLineKind::Settings
                                         : ScriptLineKind::Model;
        good = w.count(2, 2);
        // words[1] exists only if the count passed, hence the empty string otherwise. The name may
        // be plain or quoted; quotes are needed for blanks, ';' or '#'.
        line.text = good ? unquoted(words[1]) : std::string();
        if (good && line.text.empty()) {
            error = kind + " takes a file name";
            good = false;
        }
    } else if (kind == "desktop") {
        line.kind = ScriptLineKind::Desktop;
        good = w.count(2, 2);
        // The quotes decide the meaning: desktop "cancel" picks a file of that name, while desktop
        // cancel dismisses the dialog.
        if (good && isQuoted(words[1]) && !unquoted(words[1]).empty()) {
            line.text = unquoted(words[1]);
            line.answer = ws::IDOK;
        } else if (good && words[1] == "cancel") {
            line.answer = ws::IDCANCEL;
        } else if (good) {
            error = "desktop takes a file name in quotes or cancel";
            good = false;
        }
    } else if (kind == "answer") {
        line.kind = ScriptLineKind::Answer;
        good = w.count(2, 2);
        if (good) {
            const auto it = std::find_if(std::begin(kAnswers), std::end(kAnswers),
                                         [&](const auto& a) { return words[1] == a.first; });
            good = it != std::end(kAnswers);
            if (good)
                line.answer = it->second;
            else
                error = "an answer is ok, cancel, yes or no, not " + unquoted(words[1]);
        }
    } else if (kind == "dialog") {
        line.kind = ScriptLineKind::Dialog;
        good = parseDialog(w, line);
    } else {
        error = "no line starts with " + unquoted(kind);
    }
    if (!good)
        return std::nullopt;
    return line;
}

// Returns an empty string for a window without a script name, which scriptHoldsMessage uses as its
// test.
std::string scriptWindowName(ws::Window window)
{
    for (const auto& [name, w] : kWindowNames) {
        if (w == window)
            return name;
    }
    return {};
}

// Returns an empty string for an id without a name; formatMessage then writes the number, which
// parseCommand also reads.
std::string scriptCommandName(uint16_t id)
{
    for (const CommandName& c : kCommandNames) {
        if (commandId(c.command) == id)
            return c.name;
    }
    return {};
}

// Tells whether a message to this window can be written as a message line. WM_SIZE is not among
// them, since size is a line kind of its own.
bool scriptHoldsMessage(ws::Window window, uint16_t message)
{
    if (scriptWindowName(window).empty())
        return false;
    // A command line has no word for its window, and parseCommand always sets Main, so a command
    // to another window could not be expressed. The same holds for drop below.
    if (message == ws::WM_COMMAND)
        return window == ws::Window::Main;
    if (message == ws::WM_SETFOCUS)
        return window != ws::Window::Main;
    if (message == ws::WM_DROPFILES)
        return window == ws::Window::Main;
    // The mouse range covers the ten words of kMouseWords and, directly after them, the wheel.
    // Formatting uses the same range, so the two must change together.
    return (message >= ws::WM_MOUSEMOVE && message <= ws::WM_MOUSEWHEEL) ||
           message == ws::WM_KEYDOWN || message == ws::WM_SYSKEYDOWN || message == ws::WM_HSCROLL ||
           message == ws::WM_VSCROLL;
}

namespace {

// Writes one action in the form parseDialogAction reads, without the separator, which
// formatScriptLine adds.
std::string formatAction(const DialogAction& a)
{
    const std::string id = std::to_string(a.id);
    switch (a.kind) {
        case DialogAction::Kind::Type:
            return "type " + id + " " + quoted(a.text);
        case DialogAction::Kind::Click:
            return "click " + id;
        case DialogAction::Kind::Focus:
            return "focus " + id;
        case DialogAction::Kind::Select:
            return "select " + id + " " + std::to_string(a.value);
        case DialogAction::Kind::DoubleClick:
            return "double " + id + " " + std::to_string(a.value);
        case DialogAction::Kind::Scroll: {
            // at() throws std::out_of_range for a code outside the table, so an action built
            // elsewhere must hold a code from 0 to 8.
            std::string text = "scroll " + id + " " + kScrollCodes.at(static_cast<size_t>(a.code));
            // A thumb value of 0 is left out, which reads back the same if the field's default is
            // 0. The v has to come last, as the parser accepts nothing after it.
            if (a.value != 0)
                text += " " + std::to_string(a.value);
            return a.vertical ? text + " v" : text;
        }
    }
    return {};
}

// Chooses the line form by message and reads the parameters back from where the parsers packed
// them. It does not check that the window has a name; scriptHoldsMessage answers that.
std::string formatMessage(const ScriptLine& line)
{
    const std::string window = scriptWindowName(line.window);
    const uint16_t m = line.message;
    if (m == ws::WM_COMMAND) {
        const std::string name = scriptCommandName(line.wParam);
        std::string text = "command " + (name.empty() ? std::to_string(line.wParam) : name);
        return line.lParam != 0 ? text + " " + std::to_string(line.lParam) : text;
    }
    if (m >= ws::WM_MOUSEMOVE && m <= ws::WM_MOUSEWHEEL) {
        const bool wheel = m == ws::WM_MOUSEWHEEL;
        // The table is indexed only when this is not a wheel message, whose distance from
        // WM_MOUSEMOVE is 10, one past the last entry.
        std::string text = "mouse " + window + " " +
                           (wheel ? "wheel" : kMouseWords.at(m - ws::WM_MOUSEMOVE)) + " " +
                           std::to_string(ws::LOWORD_X(line.lParam)) + " " +
                           std::to_string(ws::HIWORD_Y(line.lParam));
        if (wheel)
            text += " " + std::to_string(ws::WHEEL_NOTCHES(line.wParam));
        // A wheel's wParam also holds the notches, so its flags must be extracted before the bits
        // are tested.
        const uint16_t keys = wheel ? ws::WHEEL_KEYS(line.wParam) : line.wParam;
        // Flags are written in this order whatever order the script used: ctrl left comes back as
        // left ctrl.
        constexpr std::pair<uint16_t, const char*> flags[] = {{ws::MK_LBUTTON, "left"},
                                                              {ws::MK_RBUTTON, "right"},
                                                              {ws::MK_MBUTTON, "middle"},
                                                              {ws::MK_SHIFT, "shift"},
                                                              {ws::MK_CONTROL, "ctrl"}};
        for (const auto& [bit, word] : flags) {
            if ((keys & bit) != 0)
                text += std::string(" ") + word;
        }
        return text;
    }
    if (m == ws::WM_DROPFILES) {
        std::string text = "drop";
        for (const std::string& file : line.files)
            text += " " + quoted(file);
        return text;
    }
    if (m == ws::WM_SETFOCUS)
        return "focus " + window;
    if (m == ws::WM_KEYDOWN || m == ws::WM_SYSKEYDOWN)
        return "key " + window + " " + std::to_string(line.wParam) +
               (m == ws::WM_SYSKEYDOWN ? " alt" : "");
    if (m == ws::WM_HSCROLL || m == ws::WM_VSCROLL) {
        const int position = ws::LOWORD_X(line.lParam);
        std::string text = "scroll " + window + (m == ws::WM_HSCROLL ? " h " : " v ") +
                           (line.wParam < kScrollCodes.size() ? kScrollCodes[line.wParam] : "?");
        return position != 0 ? text + " " + std::to_string(position) : text;
    }
    // Any other message becomes a comment, so the line reads back as one that does nothing.
    return "# message " + std::to_string(m);
}

}  // namespace

// Writes a line in a form parseScriptLine understands, though not always the original spelling:
// comments and extra blanks are gone, names are put in quotes and optional zeros are dropped.
std::string formatScriptLine(const ScriptLine& line)
{
    switch (line.kind) {
        case ScriptLineKind::Blank:
            return {};
        case ScriptLineKind::Screen:
            return "screen " + std::to_string(line.width) + " " + std::to_string(line.height) +
                   (line.mainHeight != 0 ? " " + std::to_string(line.mainHeight) : "");
        case ScriptLineKind::Settings:
            return "settings " + quoted(line.text);
        case ScriptLineKind::Model:
            return "model " + quoted(line.text);
        case ScriptLineKind::Message:
            return formatMessage(line);
        case ScriptLineKind::Size:
            return "size " + scriptWindowName(line.window) + " " + std::to_string(line.width) +
                   " " + std::to_string(line.height);
        case ScriptLineKind::Dialog: {
            std::string text = "dialog " + line.text;
            // The first action follows the name after a blank and later ones after "; ", so no ';'
            // stands at either end, where parseDialog would refuse it.
            for (size_t i = 0; i < line.actions.size(); ++i)
                text += (i == 0 ? " " : "; ") + formatAction(line.actions[i]);
            return text;
        }
        case ScriptLineKind::Answer:
            for (const auto& [word, answer] : kAnswers) {
                if (answer == line.answer)
                    return std::string("answer ") + word;
            }
            // Reached only when the answer is none of the four in kAnswers.
            return "answer ok";
        case ScriptLineKind::File:
            return "file " + quoted(line.text);
        case ScriptLineKind::Desktop:
            // Every answer other than IDOK is written as cancel, and the file name is then left
            // out.
            return line.answer == ws::IDOK ? "desktop " + quoted(line.text) : "desktop cancel";
    }
    return {};
}

}  // namespace kestrix
