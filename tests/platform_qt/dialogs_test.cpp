// Message boxes and dialogs built from their layouts, driven as a user would.
#include "qtfixture.h"

#include "platform/qt/qtdialog.h"
#include "platform/qt/qtwindows.h"
#include "platform/windowsystem.h"
#include "resources/controlids.h"
#include "resources/dialoglayouts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kestrix::ws {
namespace {

using qt::testing::QtWindowTest;
using qt::testing::whenModal;

// Delivers the press straight to the widget and returns after it has been handled, whichever
// widget has the focus. sendEvent does not take ownership, so the event can live on the stack.
void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

class MessageBoxes : public QtWindowTest {};

TEST_F(MessageBoxes, ButtonsFollowTheStyleAndTheAnswerIsTheButtonPressed)
{
    std::set<QMessageBox::StandardButton> shown;
    // Registered before MessageBox is called, since that call blocks until the box is closed. The
    // callback therefore has to close the box itself, here by clicking No.
    whenModal([&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // Collected in a set because Qt orders the buttons of a message box by platform; only
        // which buttons exist matters.
        for (QAbstractButton* b : box->buttons()) {
            shown.insert(box->standardButton(b));
        }
        EXPECT_EQ(box->windowTitle().toStdString(), "Caution_Message");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox(Window::Top, "削除してもよろしいでしょうか？", "Caution_Message",
                         MB_YESNO | MB_ICONEXCLAMATION),
              IDNO);
    EXPECT_EQ(shown, (std::set<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));

    // Escape counts as the Cancel button, and Return below as the default button, so both keys
    // have to come back as the matching Windows answer.
    whenModal([](QWidget* modal) { pressKey(modal, Qt::Key_Escape); });
    EXPECT_EQ(MessageBox(Window::Main, "?", "MESSAGE", MB_OKCANCEL), IDCANCEL);
    whenModal([](QWidget* modal) { pressKey(modal, Qt::Key_Return); });
    EXPECT_EQ(MessageBox(Window::None, "!!!", "ﾒｯｾ-ｼﾞ", MB_OK | MB_ICONHAND), IDOK);
}

// A small procedure for the one-value dialog: the edit and the bar follow each other.
class OneValue : public DialogProc {
public:
    bool handle(DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override
    {
        messages.push_back(message);
        switch (message) {
            case WM_INITDIALOG:
                host.SetCaption("ｽﾌﾟﾗｲﾝﾃﾞ-ﾀ入力");
                host.SetDlgItemText(EDIT_1, std::to_string(value));
                // The range is set before the position because a Qt scroll bar limits its value to
                // the range in force at that moment.
                host.SetDlgScrollRange(SCROLL_1, 2, 10);
                host.SetDlgScrollPos(SCROLL_1, value);
                host.SetDlgFocus(EDIT_1);
                return true;
            case WM_HSCROLL:
                if (wParam == SB_LINEDOWN && HIWORD_Y(lParam) == SCROLL_1) {
                    // The procedure moves the value itself and writes it back to both controls;
                    // the scroll message only says which way. The limits repeat the range 2 to 10
                    // set above, so a step down from 10 stays at 10.
                    value = std::min(value + 1, 10);
                } else if (wParam == SB_PAGEUP) {
                    value = std::max(value - 3, 2);
                }
                host.SetDlgItemText(EDIT_1, std::to_string(value));
                host.SetDlgScrollPos(SCROLL_1, value);
                return true;
            case WM_COMMAND:
                if (NOTIFY_CODE(lParam) == EN_CHANGE && wParam == EDIT_1) {
                    // Reads at most three characters, and atoi gives 0 for an empty edit. The
                    // value is not limited to the bar's range here: 123 is kept as typed, while
                    // the bar stops at 10.
                    value = std::atoi(host.GetDlgItemText(EDIT_1, 3).c_str());
                    host.SetDlgScrollPos(SCROLL_1, value);
                } else if (wParam == ID_OK) {
                    // Reads the edit again rather than relying on an earlier EN_CHANGE, so the
                    // result is what the edit shows when OK is pressed.
                    value = std::atoi(host.GetDlgItemText(EDIT_1, 3).c_str());
                    host.EndDialog(1);
                } else if (wParam == ID_CANCEL) {
                    host.EndDialog(0);
                }
                // Reports each command as handled, including notifications that none of the
                // branches picks out, such as a focus change.
                return true;
            default:
                return false;
        }
    }

    int value = 9;
    // Every message in order of arrival, so that a test can check that WM_INITDIALOG came first.
    std::vector<uint16_t> messages;
};

class Dialogs : public QtWindowTest {};

TEST_F(Dialogs, OneValueDialogEndToEnd)
{
    OneValue proc;
    // Runs while DialogBox below is blocked in the open dialog. Each action on a widget goes
    // through the procedure, so the checks after it see the procedure's answer and not just Qt's
    // own behaviour.
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<qt::QtDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "ｽﾌﾟﾗｲﾝﾃﾞ-ﾀ入力");
        auto* bar = qobject_cast<QScrollBar*>(dialog->control(SCROLL_1));
        auto* edit = qobject_cast<QLineEdit*>(dialog->control(EDIT_1));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(bar->value(), 9);
        // The first step takes 9 to 10, and the second is held at 10 by the procedure.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(edit->text().toStdString(), "10");
        EXPECT_EQ(bar->value(), 10);
        // A page is 3 in the procedure, so 10 becomes 7.
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(edit->text().toStdString(), "7");
        // Typing is an EN_CHANGE; the procedure reads at most three characters.
        edit->setText("");
        edit->insert("1234");
        // Four digits are in the edit, but the procedure reads 123 and asks for that position; the
        // bar ends at its maximum, 10.
        EXPECT_EQ(bar->value(), 10);
        // Return acts as OK, which ends the dialog with 1 and lets DialogBox return.
        pressKey(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(DialogBox("DATA_IN1", proc), 1);
    // The first three characters of "1234", not the 10 that the bar shows.
    EXPECT_EQ(proc.value, 123);
    ASSERT_FALSE(proc.messages.empty());
    EXPECT_EQ(proc.messages.front(), WM_INITDIALOG);
}

TEST_F(Dialogs, EscapeIsCancelAndUnknownResourcesFail)
{
    OneValue proc;
    whenModal([](QWidget* modal) { pressKey(modal, Qt::Key_Escape); });
    EXPECT_EQ(DialogBox("DATA_IN1", proc), 0);
    // No callback is registered for this call, because no dialog opens: an unknown name returns -1
    // at once.
    EXPECT_EQ(DialogBox("NO_SUCH_DIALOG", proc), -1);
}

// Check boxes and lists report to the procedure, which alone decides their state.
class Toggles : public DialogProc {
public:
    bool handle(DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override
    {
        if (message == WM_INITDIALOG) {
            host.ListAdd(FILE_LIST, "[..]");
            host.ListAdd(FILE_LIST, "MODEL.PAT");
            host.ListSetCurSel(FILE_LIST, 0);
            return true;
        }
        if (message != WM_COMMAND) {
            return false;
        }
        uint16_t code = NOTIFY_CODE(lParam);
        if (wParam == SMOOTHLY_CHECK && code == BN_CLICKED) {
            ++clicks;
            // Checks the box on the second click only, so a box that toggled by itself would be
            // caught after the first.
            if (clicks == 2) {
                host.CheckDlgButton(SMOOTHLY_CHECK, true);
            }
        } else if (wParam == FILE_LIST && code == LBN_SELCHANGE) {
            // Reads the text back through the host, which shows that the new selection is already
            // in place when LBN_SELCHANGE arrives.
            selected = host.ListGetText(FILE_LIST, host.ListGetCurSel(FILE_LIST));
        } else if (wParam == FILE_LIST && code == LBN_DBLCLK) {
            host.EndDialog(5);
        }
        return true;
    }
    int clicks = 0;
    std::string selected;
};

TEST_F(Dialogs, ButtonsAndListsAskTheProcedure)
{
    // The same object serves both runs: `clicks` is filled by the first and `selected` by the
    // second.
    Toggles proc;
    // DATA2 has the check box; a list is borrowed from F_DLOAD's layout by a second run.
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<qt::QtDialog*>(modal);
        auto* box = qobject_cast<QCheckBox*>(dialog->control(SMOOTHLY_CHECK));
        ASSERT_NE(box, nullptr);
        box->click();
        // A QCheckBox clicked by the user would normally be checked now. It stays clear because
        // the procedure has not called CheckDlgButton yet.
        EXPECT_FALSE(box->isChecked());
        box->click();
        EXPECT_TRUE(box->isChecked());
        // The procedure has no OK branch, so the callback ends the dialog itself through the host
        // interface.
        dialog->EndDialog(1);
    });
    EXPECT_EQ(DialogBox("DATA2", proc), 1);
    EXPECT_EQ(proc.clicks, 2);

    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<qt::QtDialog*>(modal);
        auto* list = qobject_cast<QListWidget*>(dialog->control(FILE_LIST));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(dialog->ListGetCurSel(FILE_LIST), 0);
        // Changing the row reports LBN_SELCHANGE, which stores "MODEL.PAT". The signal emitted
        // next stands for the mouse's double click and makes the procedure end the dialog with 5.
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
    });
    EXPECT_EQ(DialogBox("F_DLOAD", proc), 5);
    EXPECT_EQ(proc.selected, "MODEL.PAT");
}

// Every layout names its controls once, stays inside the dialog, and has the ids the
// procedures address.
TEST(DialogLayouts, ControlsAreUniqueAndInside)
{
    for (const resources::DialogLayout& d : resources::dialogLayouts()) {
        std::set<int> ids;
        for (const resources::ControlLayout& c : d.controls) {
            // Controls without an id of their own share kNoId, so they are left out of the
            // uniqueness check but still have to fit inside the dialog.
            if (c.id != resources::kNoId) {
                EXPECT_TRUE(ids.insert(c.id).second) << d.name << " " << c.id;
            }
            EXPECT_GE(c.x, 0) << d.name << " " << c.id;
            EXPECT_GE(c.y, 0) << d.name << " " << c.id;
            // A control may touch the right or bottom edge: x + width equal to the dialog's width
            // still fits.
            EXPECT_LE(c.x + c.width, d.width) << d.name << " " << c.id;
            EXPECT_LE(c.y + c.height, d.height) << d.name << " " << c.id;
        }
    }
    // What the procedures address, with the kind they take it for; a run of `count` controls
    // from `first` on.
    using K = resources::ControlKind;
    struct Run {
        int first;
        K kind;
        // Most entries name a single control and leave this at 1. A larger count asks for
        // consecutive ids, all of the same kind.
        int count = 1;
    };
    struct Wanted {
        const char* dialog;
        std::vector<Run> runs;
    };
    // Shared by the dialogs with an ordinary OK button. W_MAPPING lists MAP_OK as a push button in
    // place of `ok`, in keeping with its layout.
    const Run ok{ID_OK, K::DefaultButton};
    const Run cancel{ID_CANCEL, K::PushButton};
    const Wanted wanted[] = {
        {"DATA_IN1", {{EDIT_1, K::Edit}, {SCROLL_1, K::HScroll}, ok, cancel}},
        {"SC_DATA", {{EDIT_1, K::Edit}, {SCROLL_1, K::HScroll}, ok, cancel}},
        {"DATA_IN2",
         {{EDIT_1, K::Edit},
          {EDIT_2, K::Edit},
          {SCROLL_1, K::HScroll},
          {SCROLL_2, K::HScroll},
          {LABEL_1, K::Static},
          {LABEL_2, K::Static},
          ok,
          cancel}},
        {"P_SELECT",
         {{SELECT_PAGE_SCROLL, K::VScroll},
          {RADIO_MULTIPLE, K::RadioButton},
          {RADIO_SINGLE, K::RadioButton},
          {FIRST_FIGURE_BUTTON, K::CheckBox, FIGURE_BUTTONS},
          {SHOW_BUTTON, K::PushButton},
          ok,
          cancel}},
        {"F_DSAVE",
         {{FILE_LIST, K::ListBox},
          {FILE_DIRECTORY, K::Static},
          {FILE_NAME_EDIT, K::Edit},
          ok,
          cancel}},
        {"F_DLOAD", {{FILE_LIST, K::ListBox}, {FILE_DIRECTORY, K::Static}, ok, cancel}},
        {"DATA2",
         {{MATERIAL_LABEL, K::Static, MATERIAL_ROWS},
          {MATERIAL_SCROLL, K::HScroll, MATERIAL_ROWS},
          {MATERIAL_EDIT, K::Edit, MATERIAL_ROWS},
          {SMOOTHLY_CHECK, K::CheckBox},
          ok,
          cancel}},
        {"COLOR",
         {{COLOR_SCROLL, K::HScroll, COLOR_ROWS}, {COLOR_EDIT, K::Edit, COLOR_ROWS}, ok, cancel}},
        {"D_LIGHT",
         {{LIGHT_EDIT, K::Edit, LIGHT_ROWS},
          {LIGHT_SWITCH, K::ToggleButton, LIGHT_ROWS},
          {LIGHT_SCROLL, K::HScroll, LIGHT_ROWS},
          {LIGHT_POSITION, K::PushButton, LIGHT_ROWS},
          ok,
          cancel}},
        {"W_MAPPING",
         {{MAP_ENTRY_EDIT, K::Edit},
          {MAP_FIGURE_TEXT, K::Static},
          {MAP_ENTRY_SCROLL, K::HScroll},
          {MAP_FIGURE_SCROLL, K::HScroll},
          {MAP_FILE_LIST, K::ListBox},
          {MAP_DIRECTORY_TEXT, K::Static},
          {MAP_FILE_TEXT, K::Static},
          {MAP_POSITION, K::PushButton},
          {MAP_KIND_NONE, K::RadioButton},
          {MAP_KIND_PART, K::RadioButton},
          {MAP_KIND_WHOLE, K::RadioButton},
          {MAP_OK, K::PushButton},
          cancel}},
    };
    for (const Wanted& w : wanted) {
        const resources::DialogLayout* d = resources::findDialogLayout(w.dialog);
        // Ends the test on a missing layout, because d is dereferenced in the loop below; the
        // ASSERT on c protects its use in the same way.
        ASSERT_NE(d, nullptr) << w.dialog;
        for (const Run& run : w.runs) {
            // Looks up each id of the run separately, so a gap in the numbering fails with the
            // exact id that is missing.
            for (int id = run.first; id < run.first + run.count; ++id) {
                const auto c = std::find_if(
                    d->controls.begin(), d->controls.end(),
                    [id](const resources::ControlLayout& control) { return control.id == id; });
                ASSERT_NE(c, d->controls.end()) << w.dialog << " " << id;
                EXPECT_EQ(c->kind, run.kind) << w.dialog << " " << id;
            }
        }
    }
    // The colour swatch, drawn at pixels (336, 9) to (376, 117), is clear of the controls.
    const int unit = resources::kDialogUnitPixels;
    // QRect takes a width and height, not a second corner: 376 - 336 = 40 and 117 - 9 = 108.
    QRect swatch(336, 9, 40, 108);
    for (const resources::ControlLayout& c : resources::findDialogLayout("COLOR")->controls) {
        // Layouts are in dialog units and the swatch is in pixels, so the control is scaled before
        // the two are compared.
        QRect r(c.x * unit, c.y * unit, c.width * unit, c.height * unit);
        // Two QRects intersect only when they share a pixel. The swatch's last column is 375, so a
        // control that starts at 376 is still clear of it.
        EXPECT_FALSE(r.intersects(swatch)) << c.id;
    }
}

}  // namespace
}  // namespace kestrix::ws
