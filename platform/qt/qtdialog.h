#pragma once

// A modal dialog built from a dialog layout, implementing the dialog host on its widgets.

#include "platform/surface.h"
#include "platform/windowsystem.h"
#include "resources/dialoglayouts.h"

#include <QDialog>
#include <QImage>

#include <map>

class QScrollBar;

namespace kestrix::ws::qt {

class QtDialog : public QDialog, public DialogHost {
public:
    QtDialog(const resources::DialogLayout& layout, DialogProc& proc, QWidget* parent);

    // WM_INITDIALOG, then the modal loop until the procedure ends the dialog; its result.
    int run();
    // The widget of a control id (its object name is the id as well), or null.
    QWidget* control(int id) const;
    bool ended() const { return ended_; }

    void SetCaption(const std::string& text) override;
    void SetDlgItemText(int id, const std::string& text) override;
    std::string GetDlgItemText(int id, int maxChars) override;
    void SetDlgScrollRange(int id, int minimum, int maximum) override;
    void SetDlgScrollPos(int id, int position) override;
    int GetDlgScrollPos(int id) override;
    void CheckDlgButton(int id, bool checked) override;
    bool IsDlgButtonChecked(int id) override;
    void EnableDlgItem(int id, bool enabled) override;
    bool IsDlgItemEnabled(int id) override;
    void SetDlgFocus(int id) override;
    void ListReset(int id) override;
    void ListAdd(int id, const std::string& line) override;
    int ListCount(int id) override;
    int ListGetCurSel(int id) override;
    void ListSetCurSel(int id, int index) override;
    std::string ListGetText(int id, int index) override;
    void Repaint() override;
    std::unique_ptr<DC> GetDialogDC() override;
    void EndDialog(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createControl(const resources::ControlLayout& c);
    bool send(uint16_t message, uint16_t wParam, int32_t lParam);
    void command(int id, uint16_t code);
    void scroll(int id, uint16_t code, int position);
    void scrollAction(int id, QScrollBar* bar, int action);

    DialogProc& proc_;
    std::map<int, QWidget*> controls_;
    std::map<int, resources::ControlKind> kinds_;
    std::map<int, bool> checked_;
    std::map<int, int> positions_;
    QImage surface_;
    QWidget* backdrop_ = nullptr;
    bool ended_ = false;
    int result_ = -1;
};

}  // namespace kestrix::ws::qt
