// Message boxes and dialogs built from their layouts, driven as a user would.
#include "qtfixture.h"

#include "platform/qt/qtdialog.h"
#include "platform/qt/qtwindows.h"
#include "platform/windowsystem.h"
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

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kestrix::ws {
namespace {

using qt::testing::QtWindowTest;
using qt::testing::whenModal;

// The event goes straight to the widget through sendEvent, so it has been handled by the time the
// call returns, whichever widget holds the keyboard focus. It carries no text, which suits Return
// and Escape but would not type a character.
void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

class MessageBoxes : public QtWindowTest {};

TEST_F(MessageBoxes, ButtonsFollowTheStyleAndTheAnswerIsTheButtonPressed)
{
    // A set, because the test cares which buttons are present and not in which order the box lists
    // them.
    std::set<QMessageBox::StandardButton> shown;
    // The handler is handed over before MessageBox is called, because that call does not return
    // until the box has been answered.
    whenModal([&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed ASSERT inside a lambda leaves the lambda, not the test, so the lines below it
        // never see a null box.
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) {
            shown.insert(box->standardButton(b));
        }
        EXPECT_EQ(box->windowTitle().toStdString(), "Caution_Message");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        // The click comes last because it closes the box; title, icon and buttons have to be read
        // before it.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox(Window::Top, "削除してもよろしいでしょうか？", "Caution_Message",
                         MB_YESNO | MB_ICONEXCLAMATION),
              IDNO);
    EXPECT_EQ(shown, (std::set<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No}));

    // The keyboard answers too: Escape stands for Cancel in a box that has that button, and Return
    // presses OK.
    whenModal([](QWidget* modal) { pressKey(modal, Qt::Key_Escape); });
    EXPECT_EQ(MessageBox(Window::Main, "?", "MESSAGE", MB_OKCANCEL), IDCANCEL);
    whenModal([](QWidget* modal) { pressKey(modal, Qt::Key_Return); });
    EXPECT_EQ(MessageBox(Window::None, "!!!", "ﾒｯｾ-ｼﾞ", MB_OK | MB_ICONHAND), IDOK);
}

// A small procedure for the one-value dialog: the edit and the bar follow each other.
class OneValue : public DialogProc {
public:
    // Returns true for the three messages it handles and false for the others. The message is
    // recorded before the switch, so a refused one is in the list as well.
    bool handle(DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override
    {
        messages.push_back(message);
        switch (message) {
            case WM_INITDIALOG:
                host.SetCaption("ｽﾌﾟﾗｲﾝﾃﾞ-ﾀ入力");
                host.SetDlgItemText(500, std::to_string(value));
                // The range goes in before the position, so that the starting value 9 already lies
                // between the limits 2 and 10 when it is set.
                host.SetDlgScrollRange(502, 2, 10);
                host.SetDlgScrollPos(502, value);
                host.SetDlgFocus(500);
                return true;
            case WM_HSCROLL:
                // The position is not taken from the message: the procedure works out the new
                // value itself and clamps it. From 9, one step down gives 10, and a second gives
                // min(11, 10) = 10.
                if (wParam == SB_LINEDOWN && HIWORD_Y(lParam) == 502) {
                    value = std::min(value + 1, 10);
                } else if (wParam == SB_PAGEUP) {
                    // A page is three units, with 2 as the floor: 10 becomes 7, and 4 would become
                    // 2.
                    value = std::max(value - 3, 2);
                }
                // Edit and bar are both written from the same value, which is what keeps them in
                // step after a scroll.
                host.SetDlgItemText(500, std::to_string(value));
                host.SetDlgScrollPos(502, value);
                return true;
            case WM_COMMAND:
                // For a command wParam holds the control id and lParam the notification. The edit
                // is read with a limit of three characters, so "1234" is taken as 123; an empty
                // edit gives 0.
                if (NOTIFY_CODE(lParam) == EN_CHANGE && wParam == 500) {
                    value = std::atoi(host.GetDlgItemText(500, 3).c_str());
                    host.SetDlgScrollPos(502, value);
                } else if (wParam == 1) {
                    // The value is read from the edit again on acceptance, so the result is the
                    // typed number and not the position at which the bar came to rest.
                    value = std::atoi(host.GetDlgItemText(500, 3).c_str());
                    host.EndDialog(1);
                } else if (wParam == 2) {
                    // Cancelling leaves value as it stands and makes DialogBox return 0.
                    host.EndDialog(0);
                }
                return true;
            default:
                return false;
        }
    }

    // Starts one below the upper limit, so that the second single step in the test runs into the
    // clamp.
    int value = 9;
    std::vector<uint16_t> messages;
};

class Dialogs : public QtWindowTest {};

TEST_F(Dialogs, OneValueDialogEndToEnd)
{
    OneValue proc;
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<qt::QtDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "ｽﾌﾟﾗｲﾝﾃﾞ-ﾀ入力");
        auto* bar = qobject_cast<QScrollBar*>(dialog->control(502));
        auto* edit = qobject_cast<QLineEdit*>(dialog->control(500));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(bar->value(), 9);
        // Triggering the bar's actions sends the steps through the procedure, as clicks on the
        // arrows would. Two steps from 9 end at 10, and the page step below takes 10 to 7.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(edit->text().toStdString(), "10");
        EXPECT_EQ(bar->value(), 10);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(edit->text().toStdString(), "7");
        // Typing is an EN_CHANGE; the procedure reads at most three characters.
        edit->setText("");
        edit->insert("1234");
        // The procedure asks for position 123, but the bar's range ends at 10, so it stands there
        // while value keeps 123.
        EXPECT_EQ(bar->value(), 10);
        pressKey(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(DialogBox("DATA_IN1", proc), 1);
    // The 123 comes from the edit, reread when Return was pressed; the bar would have given 10.
    EXPECT_EQ(proc.value, 123);
    ASSERT_FALSE(proc.messages.empty());
    // The controls are filled on WM_INITDIALOG, so it has to arrive ahead of the notifications
    // that read them.
    EXPECT_EQ(proc.messages.front(), WM_INITDIALOG);
}

TEST_F(Dialogs, EscapeIsCancelAndUnknownResourcesFail)
{
    OneValue proc;
    whenModal([](QWidget* modal) { pressKey(modal, Qt::Key_Escape); });
    EXPECT_EQ(DialogBox("DATA_IN1", proc), 0);
    // An unknown layout name gives -1, which differs from the 0 and 1 with which this procedure
    // ends its dialog.
    EXPECT_EQ(DialogBox("NO_SUCH_DIALOG", proc), -1);
}

// Check boxes and lists report to the procedure, which alone decides their state.
class Toggles : public DialogProc {
public:
    bool handle(DialogHost& host, uint16_t message, uint16_t wParam, int32_t lParam) override
    {
        if (message == WM_INITDIALOG) {
            // One procedure serves both runs of the test, so these list calls are also made for
            // DATA2, which is opened for its check box.
            host.ListAdd(519, "[..]");
            host.ListAdd(519, "MODEL.PAT");
            // Row 0 is selected at the start, so that choosing row 1 later is a real change of
            // selection.
            host.ListSetCurSel(519, 0);
            return true;
        }
        if (message != WM_COMMAND) {
            return false;
        }
        uint16_t code = NOTIFY_CODE(lParam);
        if (wParam == 630 && code == BN_CLICKED) {
            ++clicks;
            // The first click is counted and nothing more; the second sets the check mark. That
            // lets the test tell a box that toggles itself from one that waits for the procedure.
            if (clicks == 2) {
                host.CheckDlgButton(630, true);
            }
        } else if (wParam == 519 && code == LBN_SELCHANGE) {
            // The text is copied into the object while the dialog is open, so the test can read it
            // after the list is gone.
            selected = host.ListGetText(519, host.ListGetCurSel(519));
        } else if (wParam == 519 && code == LBN_DBLCLK) {
            host.EndDialog(5);
        }
        return true;
    }
    int clicks = 0;
    std::string selected;
};

TEST_F(Dialogs, ButtonsAndListsAskTheProcedure)
{
    Toggles proc;
    // DATA2 has the check box; a list is borrowed from F_DLOAD's layout by a second run.
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<qt::QtDialog*>(modal);
        auto* box = qobject_cast<QCheckBox*>(dialog->control(630));
        ASSERT_NE(box, nullptr);
        box->click();
        // A plain QCheckBox would be checked after one click; here it stays clear because the
        // procedure has not called CheckDlgButton yet.
        EXPECT_FALSE(box->isChecked());
        box->click();
        EXPECT_TRUE(box->isChecked());
        // Toggles ends a dialog on a double click in the list, so this run is ended from the test.
        dialog->EndDialog(1);
    });
    EXPECT_EQ(DialogBox("DATA2", proc), 1);
    EXPECT_EQ(proc.clicks, 2);

    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<qt::QtDialog*>(modal);
        auto* list = qobject_cast<QListWidget*>(dialog->control(519));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(dialog->ListGetCurSel(519), 0);
        list->setCurrentRow(1);
        // The signal is emitted directly instead of sending mouse events; the procedure answers
        // the double click with EndDialog(5). The selection was moved first, which is what stored
        // "MODEL.PAT".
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
            // Controls without an id share kNoId and may repeat. For the others, insert reports
            // false in second when the id is already in the set.
            if (c.id != resources::kNoId) {
                EXPECT_TRUE(ids.insert(c.id).second) << d.name << " " << c.id;
            }
            EXPECT_GE(c.x, 0) << d.name << " " << c.id;
            EXPECT_GE(c.y, 0) << d.name << " " << c.id;
            // Equality is allowed: a control may end exactly on the dialog's edge.
            EXPECT_LE(c.x + c.width, d.width) << d.name << " " << c.id;
            EXPECT_LE(c.y + c.height, d.height) << d.name << " " << c.id;
        }
    }
    struct Wanted {
        const char* dialog;
        std::vector<int> ids;
    };
    // The ids each dialog must at least have. A layout may hold further controls, since the search
    // below looks for these ids and does not compare whole lists.
    const Wanted wanted[] = {
        {"DATA_IN1", {500, 502, 1, 2}},
        {"SC_DATA", {500, 502, 1, 2}},
        {"DATA_IN2", {500, 501, 502, 503, 506, 507, 1, 2}},
        {"P_SELECT", {502, 504, 505, 506, 515, 516, 1, 2}},
        {"F_DSAVE", {519, 520, 521, 1, 2}},
        {"F_DLOAD", {519, 520, 1, 2}},
        {"DATA2", {612, 617, 618, 623, 624, 629, 630, 1, 2}},
        {"COLOR", {633, 634, 635, 639, 640, 641, 1, 2}},
        {"D_LIGHT", {652, 661, 662, 671, 672, 681, 682, 691, 1, 2}},
        {"W_MAPPING", {500, 501, 502, 503, 519, 520, 521, 646, 648, 649, 650, 651, 2}},
    };
    for (const Wanted& w : wanted) {
        const resources::DialogLayout* d = resources::findDialogLayout(w.dialog);
        ASSERT_NE(d, nullptr) << w.dialog;
        for (int id : w.ids) {
            bool found = false;
            for (const resources::ControlLayout& c : d->controls) {
                found = found || c.id == id;
            }
            EXPECT_TRUE(found) << w.dialog << " " << id;
        }
    }
    // The colour swatch, drawn at pixels (336, 9) to (376, 117), is clear of the controls.
    const int unit = resources::kDialogUnitPixels;
    // Layouts are kept in dialog units and the swatch in pixels, so each control is multiplied by
    // the unit before the two are compared. The swatch ends before x = 336 + 40 = 376 and y = 9 +
    // 108 = 117.
    QRect swatch(336, 9, 40, 108);
    for (const resources::ControlLayout& c : resources::findDialogLayout("COLOR")->controls) {
        QRect r(c.x * unit, c.y * unit, c.width * unit, c.height * unit);
        EXPECT_FALSE(r.intersects(swatch)) << c.id;
    }
}

}  // namespace
}  // namespace kestrix::ws
