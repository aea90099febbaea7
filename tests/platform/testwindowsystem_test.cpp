#include "platform/testing/testwindowsystem.h"

#include "resources/controlids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ws = kestrix::ws;
using ws::testing::ScriptedDialog;
using ws::testing::testWindowSystem;
using namespace kestrix;  // the control ids

namespace {

// A dialog procedure that keeps a log of what it was sent and ends on OK / Cancel.
class LoggingProc : public ws::DialogProc {
public:
    // A nonzero listId makes the procedure put two lines, "a" and "b", into that list at
    // WM_INITDIALOG, so that line indexes 0 and 1 exist for a script to select.
    explicit LoggingProc(int listId = 0) : listId_(listId) {}

    bool handle(ws::DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override
    {
        // Logged before anything is acted on, so the message that ends the dialog is in the log
        // too.
        log.push_back({message, wParam, lParam});
        if (message == ws::WM_INITDIALOG) {
            host.SetCaption("caption");
            if (listId_ != 0) {
                host.ListAdd(listId_, "a");
                host.ListAdd(listId_, "b");
            }
            if (endAtInit) {
                host.EndDialog(7);
            }
        }
        // 11 for OK and 0 for Cancel let a test tell from DialogBox's result which of the two
        // reached the procedure.
        if (message == ws::WM_COMMAND && (wParam == ID_OK || wParam == ID_CANCEL)) {
            host.EndDialog(wParam == ID_OK ? 11 : 0);
        }
        return true;
    }
    struct Entry {
        uint16_t message;
        uint16_t wParam;
        int32_t lParam;
    };
    std::vector<Entry> log;
    // Set before the dialog runs, this ends it with 7 from inside WM_INITDIALOG, before a script
    // gets its turn.
    bool endAtInit = false;

private:
    int listId_;
};

// The window procedures are free functions with no object to write to, so what they see goes into
// these two globals. SetUp clears both; otherwise deliveries of an earlier test would be counted
// again.
int32_t gLastPaintOf = 0;
std::vector<std::pair<ws::Window, uint16_t>> gDelivered;

int32_t recordingProc(ws::Window window, uint16_t message, uint16_t, int32_t)
{
    gDelivered.emplace_back(window, message);
    if (message == ws::WM_PAINT) {
        gLastPaintOf = static_cast<int32_t>(window);
    }
    // A nonzero answer, so that SendMessage's result shows whether this procedure ran: a window
    // without a procedure gives 0.
    return 42;
}

// The window system outlives each test, so queued scripts, posted messages and window procedures
// would leak into the next one without this reset. Tests outside this fixture have to call reset()
// themselves when they use the shared object.
class TestWindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testWindowSystem().reset();
        gDelivered.clear();
        gLastPaintOf = 0;
    }
};

TEST_F(TestWindowSystemTest, ScriptedDialogSendsTheMessagesOfRealControls)
{
    LoggingProc proc(MAP_FILE_LIST);
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog& d) {
        // The caption is set during WM_INITDIALOG, so finding it here shows that the script starts
        // after the procedure has handled that message.
        EXPECT_EQ(d.caption(), "caption");
        d.type(MAP_ENTRY_EDIT, "name");
        d.scroll(MAP_FIGURE_SCROLL, ws::SB_PAGEDOWN, 17);
        d.doubleClickLine(MAP_FILE_LIST, 1);
        d.click(ID_OK);  // Enter: the layout has no button of its own for it
    });
    EXPECT_EQ(ws::DialogBox("W_MAPPING", proc), 11);

    // type() gives the edit the focus first; the double click selects the line before it
    // reports the double click; the notification code is the high word of lParam.
    struct Expected {
        uint16_t message;
        uint16_t wParam;
        int32_t lParam;
    };
    // The two kinds of message pack their lParam differently. A WM_COMMAND has the control id in
    // wParam and again in the low word. A scroll message has the scroll code in wParam, the
    // position in the low word and the id in the high word, so 17 is the position here.
    const std::vector<Expected> expected = {
        {ws::WM_INITDIALOG, 0, 0},
        {ws::WM_COMMAND, MAP_ENTRY_EDIT, ws::MAKELPARAM(MAP_ENTRY_EDIT, ws::EN_SETFOCUS)},
        {ws::WM_COMMAND, MAP_ENTRY_EDIT, ws::MAKELPARAM(MAP_ENTRY_EDIT, ws::EN_CHANGE)},
        {ws::WM_HSCROLL, ws::SB_PAGEDOWN, ws::MAKELPARAM(17, MAP_FIGURE_SCROLL)},
        {ws::WM_COMMAND, MAP_FILE_LIST, ws::MAKELPARAM(MAP_FILE_LIST, ws::LBN_SELCHANGE)},
        {ws::WM_COMMAND, MAP_FILE_LIST, ws::MAKELPARAM(MAP_FILE_LIST, ws::LBN_DBLCLK)},
        {ws::WM_COMMAND, ID_OK, ws::MAKELPARAM(ID_OK, ws::BN_CLICKED)},
    };
    // Stops the test on a different length, since the loop below indexes both vectors by the same
    // i.
    ASSERT_EQ(proc.log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(proc.log[i].message, expected[i].message) << "message " << i;
        EXPECT_EQ(proc.log[i].wParam, expected[i].wParam) << "message " << i;
        EXPECT_EQ(proc.log[i].lParam, expected[i].lParam) << "message " << i;
    }
    EXPECT_EQ(ws::NOTIFY_CODE(proc.log[2].lParam), ws::EN_CHANGE);

    // A vertical bar's scroll, and Escape.
    LoggingProc select;
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog& d) {
        // The last argument makes the bar a vertical one: the message becomes WM_VSCROLL, with its
        // words packed as for WM_HSCROLL.
        d.scroll(SELECT_PAGE_SCROLL, ws::SB_THUMBTRACK, 5, true);
        d.click(ID_CANCEL);
    });
    EXPECT_EQ(ws::DialogBox("P_SELECT", select), 0);
    // WM_INITDIALOG, the scroll and the click on Cancel.
    ASSERT_EQ(select.log.size(), 3u);
    EXPECT_EQ(select.log[1].message, ws::WM_VSCROLL);
    EXPECT_EQ(select.log[1].wParam, ws::SB_THUMBTRACK);
    EXPECT_EQ(select.log[1].lParam, ws::MAKELPARAM(5, SELECT_PAGE_SCROLL));

    EXPECT_EQ(testWindowSystem().dialogsRun, (std::vector<std::string>{"W_MAPPING", "P_SELECT"}));
    EXPECT_EQ(testWindowSystem().unfinishedDialogs, 0);
}

// Covers both ways of not finishing: no script at all, and a script that types but never ends the
// dialog. Each returns IDCANCEL and adds one to unfinishedDialogs, which makes 2 at the end.
TEST_F(TestWindowSystemTest, DialogWithoutScriptOrLeftOpenEndsWithCancelAndIsCounted)
{
    LoggingProc proc;
    EXPECT_EQ(ws::DialogBox("DATA_IN1", proc), ws::IDCANCEL);
    ASSERT_EQ(proc.log.size(), 1u);  // only WM_INITDIALOG: nothing is sent on the user's behalf
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog& d) { d.type(EDIT_1, "3"); });
    EXPECT_EQ(ws::DialogBox("DATA_IN1", proc), ws::IDCANCEL);
    EXPECT_EQ(testWindowSystem().unfinishedDialogs, 2);
    // The script that left its dialog open has been used up all the same and will not run for a
    // later dialog.
    EXPECT_TRUE(testWindowSystem().dialogScripts.empty());
}

// A script is taken from the queue only when its dialog is still open after WM_INITDIALOG. Here
// the dialog ends with 7 first, so the one queued script stays for the next dialog.
TEST_F(TestWindowSystemTest, DialogEndedAtInitKeepsItsScriptAndTakesNoMoreMessages)
{
    LoggingProc proc;
    proc.endAtInit = true;
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog&) {});
    EXPECT_EQ(ws::DialogBox("P_SELECT", proc), 7);
    EXPECT_EQ(testWindowSystem().dialogScripts.size(), 1u);

    LoggingProc open;
    // Built directly, without DialogBox, the dialog has sent the procedure nothing yet, not even
    // WM_INITDIALOG. That is why the log can still be empty after the refused send below.
    ScriptedDialog d("DATA_IN1", open);
    d.EndDialog(3);
    // Once EndDialog has been called, send() returns false and does not reach the procedure.
    EXPECT_FALSE(d.send(ws::WM_COMMAND, ID_OK, 0));
    EXPECT_TRUE(open.log.empty());
}

// What a row does to a dialog's control: an action of the user, a look at its state, or a
// call of the procedure through the host.
struct ControlUse {
    const char* name;
    const char* dialog;
    int list;     // the list the procedure fills, or 0
    int known;    // a control of the dialog's layout
    int unknown;  // an id its layout does not have: that of another dialog's control
    bool sends;   // the use sends the procedure a message from the control
    // A plain function pointer, so the lambdas in the table must not capture anything; dialog and
    // id come in as arguments.
    void (*use)(ScriptedDialog& d, int id);
};

const ControlUse kControlUses[] = {
    {"type", "DATA_IN1", 0, EDIT_1, EDIT_2, true,
     [](ScriptedDialog& d, int id) { d.type(id, "7"); }},
    {"focus", "F_DSAVE", 0, FILE_NAME_EDIT, MAP_ENTRY_EDIT, true,
     [](ScriptedDialog& d, int id) { d.focus(id); }},
    {"click", "P_SELECT", 0, SHOW_BUTTON, MAP_POSITION, true,
     [](ScriptedDialog& d, int id) { d.click(id); }},
    {"command", "DATA2", 0, SMOOTHLY_CHECK, RADIO_SINGLE, true,
     [](ScriptedDialog& d, int id) { d.command(id, ws::BN_CLICKED); }},
    {"scroll", "DATA_IN2", 0, SCROLL_2, COLOR_SCROLL, true,
     [](ScriptedDialog& d, int id) { d.scroll(id, ws::SB_LINEDOWN); }},
    {"select a line", "F_DLOAD", FILE_LIST, FILE_LIST, FILE_NAME_EDIT, true,
     [](ScriptedDialog& d, int id) { d.selectLine(id, 1); }},
    {"double-click a line", "W_MAPPING", MAP_FILE_LIST, MAP_FILE_LIST, LIGHT_EDIT, true,
     [](ScriptedDialog& d, int id) { d.doubleClickLine(id, 0); }},
    {"text", "F_DLOAD", 0, FILE_DIRECTORY, FILE_NAME_EDIT, false,
     [](ScriptedDialog& d, int id) { EXPECT_EQ(d.text(id), ""); }},
    {"scroll position", "COLOR", 0, COLOR_SCROLL + 2, MATERIAL_SCROLL, false,
     [](ScriptedDialog& d, int id) { EXPECT_EQ(d.scrollPos(id), 0); }},
    {"checked", "D_LIGHT", 0, LIGHT_SWITCH + 9, MAP_KIND_WHOLE, false,
     [](ScriptedDialog& d, int id) { EXPECT_FALSE(d.checked(id)); }},
    {"enabled", "D_LIGHT", 0, LIGHT_POSITION, MAP_POSITION, false,
     [](ScriptedDialog& d, int id) { EXPECT_TRUE(d.enabled(id)); }},
    {"lines", "F_DSAVE", FILE_LIST, FILE_LIST, MAP_KIND_NONE, false,
     [](ScriptedDialog& d, int id) { EXPECT_EQ(d.lines(id).size(), 2u); }},
    {"the procedure sets a text", "DATA_IN1", 0, EDIT_1, LABEL_2, false,
     [](ScriptedDialog& d, int id) { d.SetDlgItemText(id, "a"); }},
    {"the procedure checks a button", "P_SELECT", 0, RADIO_SINGLE, SMOOTHLY_CHECK, false,
     [](ScriptedDialog& d, int id) { d.CheckDlgButton(id, true); }},
    {"the procedure sets a bar", "SC_DATA", 0, SCROLL_1, SCROLL_2, false,
     [](ScriptedDialog& d, int id) { d.SetDlgScrollPos(id, 3); }},
    {"the procedure fills a list", "W_MAPPING", 0, MAP_FILE_LIST, MATERIAL_SCROLL, false,
     [](ScriptedDialog& d, int id) { d.ListAdd(id, "c"); }},
};

// The control a logged message came from.
int sender(const LoggingProc::Entry& e)
{
    const bool scroll = e.message == ws::WM_HSCROLL || e.message == ws::WM_VSCROLL;
    return scroll ? ws::HIWORD_Y(e.lParam) : e.wParam;
}

// Addressing a control the layout does not have is the caller's fault: whichever way, the
// process stops with a message naming the dialog and the id. The same use of a control of
// the layout works.
TEST(ScriptedDialogDeathTest, AControlTheLayoutDoesNotHaveStopsTheProcess)
{
    for (const ControlUse& c : kControlUses) {
        SCOPED_TRACE(c.name);
        LoggingProc known(c.list);
        ScriptedDialog dialog(c.dialog, known);
        // The constructor sends no WM_INITDIALOG, so it is sent by hand; without it the list rows
        // would find their list empty.
        dialog.send(ws::WM_INITDIALOG, 0, 0);
        c.use(dialog, c.known);
        if (c.sends) {
            // WM_INITDIALOG is the first entry, so at least one more must come from the use. Only
            // the last one is checked for its sender, as a use may send several: a double click
            // sends a selection change first.
            ASSERT_GE(known.log.size(), 2u);
            EXPECT_EQ(sender(known.log.back()), c.known);
        }

        LoggingProc unknown(c.list);
        // A fresh dialog and procedure, so that nothing the first use did, such as a changed text
        // or selection, affects the second.
        ScriptedDialog other(c.dialog, unknown);
        other.send(ws::WM_INITDIALOG, 0, 0);
        // The statement runs in a child process, so the stop does not end the test run. The
        // expected text is a pattern looked for in what the child writes to stderr.
        EXPECT_DEATH(c.use(other, c.unknown), std::string("dialog ") + c.dialog +
                                                  " has no control " + std::to_string(c.unknown));
    }
}

TEST(ScriptedDialogDeathTest, OkAndCancelAreClickedInEveryDialogAndAResourceNeedsALayout)
{
    // W_MAPPING's layout has no button 1: Enter presses it all the same.
    LoggingProc proc;
    ScriptedDialog mapping("W_MAPPING", proc);
    // hasControl() answers from the layout alone, while canClick() also accepts OK and Cancel
    // without a button for them. Other ids still need a control, as the third check shows.
    EXPECT_FALSE(mapping.hasControl(ID_OK));
    EXPECT_TRUE(mapping.canClick(ID_OK));
    EXPECT_FALSE(mapping.canClick(FILE_NAME_EDIT + 1));
    mapping.click(ID_OK);
    EXPECT_EQ(mapping.result(), 11);
    ScriptedDialog escaped("W_MAPPING", proc);
    escaped.click(ID_CANCEL);
    EXPECT_EQ(escaped.result(), 0);
    // Only the click: the button has no state to look at.
    EXPECT_DEATH(ScriptedDialog("W_MAPPING", proc).text(ID_OK),
                 "dialog W_MAPPING has no control 1");

    // As on the screen, a dialog without a layout is not created, and a script cannot act on
    // one.
    testWindowSystem().reset();
    testWindowSystem().dialogScripts.push_back([](ScriptedDialog&) {});
    // The failure shows as -1. The dialog is not listed in dialogsRun and the queued script is not
    // used up.
    EXPECT_EQ(ws::DialogBox("NO_SUCH_DIALOG", proc), -1);
    EXPECT_TRUE(testWindowSystem().dialogsRun.empty());
    EXPECT_EQ(testWindowSystem().dialogScripts.size(), 1u);
    // Here the constructor itself stops the process, before there is a dialog to act on.
    EXPECT_DEATH(ScriptedDialog("NO_SUCH_DIALOG", proc), "no dialog NO_SUCH_DIALOG");
}

// Five messages are queued, and only the WM_MOUSEMOVE and WM_RBUTTONDOWN of Perspective qualify.
// The paint and key messages are of the wrong kind, and the button message of Top is for the wrong
// window.
TEST_F(TestWindowSystemTest, PeekTakesOnlyTheFirstMouseMessageOfThatWindow)
{
    ws::PostMessage(ws::Window::Perspective, ws::WM_PAINT, 0, 0);
    ws::PostMessage(ws::Window::Top, ws::WM_RBUTTONDOWN, 1, 2);
    ws::PostMessage(ws::Window::Perspective, ws::WM_MOUSEMOVE, 3, ws::MAKELPARAM(10, 20));
    ws::PostMessage(ws::Window::Perspective, ws::WM_RBUTTONDOWN, 4, 5);
    ws::PostMessage(ws::Window::Perspective, ws::WM_KEYDOWN, 6, 7);

    uint16_t wParam = 0;
    int32_t lParam = 0;
    // Peeking removes the message it returns, which is why the same call gives the button message
    // next and then 0. The paint message queued ahead of it is passed over.
    EXPECT_EQ(ws::PeekMouseMessage(ws::Window::Perspective, &wParam, &lParam), ws::WM_MOUSEMOVE);
    EXPECT_EQ(wParam, 3);
    EXPECT_EQ(ws::LOWORD_X(lParam), 10);
    EXPECT_EQ(ws::HIWORD_Y(lParam), 20);
    EXPECT_EQ(ws::PeekMouseMessage(ws::Window::Perspective, &wParam, &lParam), ws::WM_RBUTTONDOWN);
    EXPECT_EQ(ws::PeekMouseMessage(ws::Window::Perspective, &wParam, &lParam), 0);
    // With no message to report, both out pointers may be null.
    EXPECT_EQ(ws::PeekMouseMessage(ws::Window::Front, nullptr, nullptr), 0);

    // What was not a mouse message of that window stays queued, in order.
    const auto& queue = testWindowSystem().queue;
    ASSERT_EQ(queue.size(), 3u);
    // An entry is a tuple with the window at index 0 and the message at index 1.
    EXPECT_EQ(std::get<1>(queue[0]), ws::WM_PAINT);
    EXPECT_EQ(std::get<0>(queue[1]), ws::Window::Top);
    EXPECT_EQ(std::get<1>(queue[2]), ws::WM_KEYDOWN);
}

TEST_F(TestWindowSystemTest, PumpRunsPostedMessagesInOrderThenPaintsInvalidWindows)
{
    ws::SetWindowProc(ws::Window::Top, recordingProc);
    ws::SetWindowProc(ws::Window::Front, recordingProc);
    // Invalidated before anything is posted, yet painted last: this only marks the window, and
    // pump() turns to marked windows once the queue is empty.
    ws::InvalidateRect(ws::Window::Front, true);
    ws::PostMessage(ws::Window::Top, ws::WM_COMMAND, 1, 0);
    ws::PostMessage(ws::Window::Front, ws::WM_COMMAND, 2, 0);
    EXPECT_TRUE(gDelivered.empty());  // posting only queues

    testWindowSystem().pump();
    const std::vector<std::pair<ws::Window, uint16_t>> expected = {
        {ws::Window::Top, ws::WM_COMMAND},
        {ws::Window::Front, ws::WM_COMMAND},
        {ws::Window::Front, ws::WM_PAINT},
    };
    EXPECT_EQ(gDelivered, expected);
    EXPECT_FALSE(testWindowSystem().window(ws::Window::Front).invalid);
    // One invalidation gives one paint, and the mark is gone afterwards, so another pump would
    // have nothing to paint here.
    EXPECT_EQ(testWindowSystem().window(ws::Window::Front).paints, 1);
    EXPECT_TRUE(testWindowSystem().queue.empty());
    // `sent` is the record of SendMessage calls; messages delivered from the queue do not appear
    // in it.
    EXPECT_TRUE(testWindowSystem().sent.empty());
}

// Passes the wParam of WM_CLOSE on as the exit code, so the test can choose what RunMessageLoop
// returns. Each delivery is logged under Main, whichever window it came for.
int32_t quittingProc(ws::Window, uint16_t message, uint16_t wParam, int32_t)
{
    gDelivered.emplace_back(ws::Window::Main, message);
    if (message == ws::WM_CLOSE) {
        ws::PostQuitMessage(wParam);
    }
    return 0;
}

TEST_F(TestWindowSystemTest, MessageLoopEndsAtTheQuitMessage)
{
    ws::SetWindowProc(ws::Window::Main, quittingProc);
    ws::PostMessage(ws::Window::Main, ws::WM_CLOSE, 3, 0);
    ws::PostMessage(ws::Window::Main, ws::WM_COMMAND, 100, 0);
    // The loop stops as soon as WM_CLOSE has asked to quit, with its wParam 3 as the result. The
    // WM_COMMAND posted after it is not delivered and stays in the queue, hence one delivery and
    // one message left.
    EXPECT_EQ(ws::RunMessageLoop(), 3);
    EXPECT_EQ(gDelivered.size(), 1u);
    EXPECT_EQ(testWindowSystem().queue.size(), 1u);
}

TEST_F(TestWindowSystemTest, SendRunsNowAndUpdateWindowPaintsOnlyWhenInvalid)
{
    ws::SetWindowProc(ws::Window::Side, recordingProc);
    EXPECT_EQ(ws::SendMessage(ws::Window::Side, ws::WM_COMMAND, 114, 9), 42);
    EXPECT_EQ(ws::SendMessage(ws::Window::Mapping, ws::WM_COMMAND, 114, 9), 0);  // no procedure
    // Both sends are recorded, including the one to a window without a procedure.
    EXPECT_EQ(testWindowSystem().sent.size(), 2u);
    ws::UpdateWindow(ws::Window::Side);
    // Nothing has invalidated the window yet, so the first UpdateWindow does not paint. After
    // InvalidateRect the same call does, without a pump.
    EXPECT_EQ(testWindowSystem().window(ws::Window::Side).paints, 0);
    ws::InvalidateRect(ws::Window::Side, false);
    ws::UpdateWindow(ws::Window::Side);
    EXPECT_EQ(testWindowSystem().window(ws::Window::Side).paints, 1);
    EXPECT_EQ(gLastPaintOf, static_cast<int32_t>(ws::Window::Side));
}

// The first SetFocus has no earlier owner to notify after the reset. The second tells the old
// window before the new one. The third names the window that already has the focus and sends
// nothing.
TEST_F(TestWindowSystemTest, FocusChangeTellsBothWindows)
{
    ws::SetWindowProc(ws::Window::Top, recordingProc);
    ws::SetWindowProc(ws::Window::Front, recordingProc);
    ws::SetFocus(ws::Window::Top);
    ws::SetFocus(ws::Window::Front);
    ws::SetFocus(ws::Window::Front);
    const std::vector<std::pair<ws::Window, uint16_t>> expected = {
        {ws::Window::Top, ws::WM_SETFOCUS},
        {ws::Window::Top, ws::WM_KILLFOCUS},
        {ws::Window::Front, ws::WM_SETFOCUS},
    };
    EXPECT_EQ(gDelivered, expected);
    EXPECT_EQ(ws::GetFocus(), ws::Window::Front);
}

TEST_F(TestWindowSystemTest, MessageBoxesAnswerFromTheScriptThenByDefault)
{
    // Answers are used up one for each box. With the single one gone, the second box gives IDOK
    // and the yes/no box IDYES.
    testWindowSystem().messageBoxAnswers = {ws::IDCANCEL};
    EXPECT_EQ(ws::MessageBox(ws::Window::Top, "t", "c", ws::MB_OKCANCEL), ws::IDCANCEL);
    EXPECT_EQ(ws::MessageBox(ws::Window::Top, "t", "c", ws::MB_OKCANCEL), ws::IDOK);
    EXPECT_EQ(ws::MessageBox(ws::Window::None, "q", "c", ws::MB_YESNO | ws::MB_ICONQUESTION),
              ws::IDYES);
    // Boxes are recorded whether their answer was scripted or the default, so all three are here
    // in the order they were shown.
    const auto& boxes = testWindowSystem().messageBoxes;
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].result, ws::IDCANCEL);
    EXPECT_EQ(boxes[2].text, "q");
    EXPECT_EQ(boxes[2].style, ws::MB_YESNO | ws::MB_ICONQUESTION);
}

TEST_F(TestWindowSystemTest, ContextRecordsCallsWithTheirStateAndMapping)
{
    auto dc = ws::GetDC(ws::Window::Top);
    dc->SetMapMode(ws::MM_ISOTROPIC);
    dc->SetWindowOrg(0, 0);
    // Windows expects the window extent before the viewport extent in MM_ISOTROPIC, and the calls
    // keep to that order.
    dc->SetWindowExt(230, 230);
    dc->SetViewportOrg(240, 207);
    dc->SetViewportExt(240, -207);  // reduced to (207, -207): one unit the same both ways
    dc->SetROP2(ws::R2_XORPEN);
    dc->SelectPen({{255, 0, 0}, ws::PenStyle::Dot});
    dc->MoveTo(1, 2);
    dc->LineTo(3, 4);
    dc.reset();

    const auto top = testWindowSystem().drawingOf(ws::Window::Top);
    // The calls above leave just two records. The LineTo carries everything needed to judge it
    // alone: the start point left by MoveTo, the raster mode, the pen and the mapping.
    ASSERT_EQ(top.size(), 2u);
    const ws::testing::DrawRecord& line = top[1];
    EXPECT_EQ(line.op, "LineTo");
    EXPECT_FALSE(line.inPaint);
    EXPECT_EQ(line.points, (std::vector<ws::Point>{{1, 2}, {3, 4}}));
    EXPECT_EQ(line.rop, ws::R2_XORPEN);
    EXPECT_EQ(line.pen.style, ws::PenStyle::Dot);
    EXPECT_EQ(ws::effectiveViewportExt(line.mapping), (ws::Point{207, -207}));
    // With 207 pixels for 230 units, x is 240 + 230 * 207 / 230 = 447 and y is 207 - 207 = 0, as
    // the negative extent makes y grow upwards. The opposite corner gives 240 - 207 = 33 and 207 +
    // 207 = 414.
    EXPECT_EQ(ws::testing::toDevice(line.mapping, {230, 230}), (ws::Point{447, 0}));
    EXPECT_EQ(ws::testing::toDevice(line.mapping, {-230, -230}), (ws::Point{33, 414}));
}

TEST_F(TestWindowSystemTest, PixelsComeBackAtTheirDevicePosition)
{
    auto dc = ws::BeginPaint(ws::Window::Perspective);
    dc->SetPixel(5, 6, {1, 2, 3});
    const uint8_t picture[] = {10, 11, 12, 20, 21, 22};  // 2 x 1
    // Two source pixels stretched to 4 x 2 make blocks of 2 x 2. The first covers x 100 to 101 and
    // the second x 102 to 103, both at y 50 to 51, so x 104 is just outside and still white.
    dc->StretchPicture(picture, 2, 1, 100, 50, 4, 2);
    EXPECT_EQ(dc->GetPixel(5, 6), (ws::Colour{1, 2, 3}));
    EXPECT_EQ(dc->GetPixel(6, 6), (ws::Colour{255, 255, 255}));
    EXPECT_EQ(dc->GetPixel(101, 51), (ws::Colour{10, 11, 12}));
    EXPECT_EQ(dc->GetPixel(102, 50), (ws::Colour{20, 21, 22}));
    EXPECT_EQ(dc->GetPixel(104, 50), (ws::Colour{255, 255, 255}));
    // Another window's pixels are its own.
    EXPECT_EQ(ws::GetDC(ws::Window::Top)->GetPixel(5, 6), (ws::Colour{255, 255, 255}));
    // The context came from BeginPaint; one from GetDC leaves inPaint false.
    EXPECT_TRUE(testWindowSystem().drawing[0].inPaint);
}

TEST_F(TestWindowSystemTest, SoundCallsAreLoggedInOrderAndResetClearsEverything)
{
    ws::OpenSound();
    ws::SetVoiceAccent(1, 200, 16, 0, 83);
    ws::SetVoiceNote(1, 47, 32, 4);
    ws::StartSound();
    EXPECT_EQ(ws::WaitSoundState(0), 0);
    // The log holds the names of the calls without their arguments, and the wait counts as a call
    // like the others.
    EXPECT_EQ(testWindowSystem().soundLog,
              (std::vector<std::string>{"OpenSound", "SetVoiceAccent", "SetVoiceNote", "StartSound",
                                        "WaitSoundState"}));
    EXPECT_EQ(testWindowSystem().soundCalls, 5);
    // Changes state of three other kinds, so that the checks after reset() cover more than sound.
    // Controls go back to visible and menu items to unchecked.
    ws::MessageBeep(0);
    ws::CheckMenuItem(108, true);
    ws::ShowControl(BUTTON_OK, false);
    testWindowSystem().reset();
    EXPECT_EQ(testWindowSystem().soundCalls, 0);
    EXPECT_EQ(testWindowSystem().beeps, 0);
    EXPECT_FALSE(ws::IsMenuItemChecked(108));
    EXPECT_TRUE(ws::IsControlVisible(BUTTON_OK));
}

TEST_F(TestWindowSystemTest, MoveWindowResizesTheClientAreaAndReportsTheSize)
{
    ws::SetWindowProc(ws::Window::Perspective, recordingProc);
    ws::MoveWindow(ws::Window::Perspective, {480, 276, 160, 138}, true);
    // The client area gets the full width and height of the rectangle, with nothing taken off for
    // a frame.
    EXPECT_EQ(ws::GetClientSize(ws::Window::Perspective).width, 160);
    EXPECT_EQ(ws::GetClientSize(ws::Window::Perspective).height, 138);
    EXPECT_EQ(ws::GetWindowRect(ws::Window::Perspective).y, 276);
    // WM_SIZE arrives during MoveWindow itself, without a pump. The repaint asked for with `true`
    // only marks the window, so no WM_PAINT has been delivered yet.
    ASSERT_EQ(gDelivered.size(), 1u);
    EXPECT_EQ(gDelivered[0].second, ws::WM_SIZE);
    EXPECT_TRUE(testWindowSystem().window(ws::Window::Perspective).invalid);
}

}  // namespace
