// Modal dialogs built from the dialog layouts; the user's actions reach the dialog procedure
// as the messages of the old dialog manager.
#include "platform/qt/qtdialog.h"

#include "platform/qt/qtinternal.h"
#include "platform/qt/qtsurface.h"
#include "platform/qt/qtwindows.h"
#include "resources/controlids.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace kestrix::ws::qt {

namespace {

// Enter and Escape press the layouts' OK and cancel buttons.
static_assert(IDOK == ID_OK && IDCANCEL == ID_CANCEL);

// The length is passed along, so a zero byte inside the text does not end it.
QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), text.size());
}

// The first maxChars bytes of the text, cut back to a whole character.
std::string firstBytes(const QString& text, int maxChars)
{
    if (maxChars <= 0) {
        return {};
    }
    std::string bytes = text.toStdString();
    if (bytes.size() <= static_cast<size_t>(maxChars)) {
        return bytes;
    }
    size_t cut = static_cast<size_t>(maxChars);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a lead byte.
    // For a text of characters of 1, 2 and 3 bytes and a limit of 4, the cut goes from 4 to 3 and
    // the first two characters remain.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return bytes.substr(0, cut);
}

// Shows the dialog's own drawing (the colour swatch) under the controls.
class Backdrop : public QWidget {
public:
    // Keeps a reference to the image, not a copy, so an update() shows whatever has been drawn
    // into the dialog's surface since.
    Backdrop(QWidget* parent, const QImage& image) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    const QImage& image_;
};

}  // namespace

// Creates the widgets but sends no message; the procedure first hears from the dialog in run.
// Layout positions and sizes are multiplied by kDialogUnitPixels.
QtDialog::QtDialog(const resources::DialogLayout& layout, DialogProc& proc, QWidget* parent)
    : QDialog(parent), proc_(proc)
{
    const int unit = resources::kDialogUnitPixels;
    setWindowTitle(detail::translated(layout.caption));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(layout.width * unit, layout.height * unit);
    // Takes the size fixed just above, so this must come after setFixedSize.
    surface_ = QImage(size(), QImage::Format_RGB32);
    surface_.fill(palette().color(QPalette::Window));
    backdrop_ = new Backdrop(this, surface_);
    backdrop_->setGeometry(rect());
    backdrop_->lower();
    for (const resources::ControlLayout& c : layout.controls) {
        QWidget* w = createControl(c);
        w->setGeometry(c.x * unit, c.y * unit, c.width * unit, c.height * unit);
        w->setObjectName(QString::number(c.id));
        // A control without an id is shown but cannot be reached through the item methods, which
        // look in these maps.
        if (c.id != resources::kNoId) {
            controls_[c.id] = w;
            kinds_[c.id] = c.kind;
        }
    }
}

// Makes the widget for a layout entry and connects its signals to command or scroll. For buttons
// and scroll bars the procedure owns the state: checked_ and positions_ hold what it last set, and
// the handlers put the widget back to that after Qt has changed it.
QWidget* QtDialog::createControl(const resources::ControlLayout& c)
{
    using K = resources::ControlKind;
    const QString text = detail::translated(c.text);
    const int id = c.id;
    switch (c.kind) {
        case K::Static: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case K::Edit: {
            auto* edit = new QLineEdit(text, this);
            // textEdited fires for the user's changes but not for setText, so SetDlgItemText
            // causes no EN_CHANGE.
            QObject::connect(edit, &QLineEdit::textEdited, this,
                             [this, id] { command(id, EN_CHANGE); });
            // The filter is installed on edits alone, so they are the controls that report
            // EN_SETFOCUS.
            edit->installEventFilter(this);
            return edit;
        }
        case K::HScroll:
        case K::VScroll: {
            auto* bar = new QScrollBar(c.kind == K::HScroll ? Qt::Horizontal : Qt::Vertical, this);
            bar->setRange(0, 0);
            // Qt emits actionTriggered after moving the slider position but before taking it over
            // as the value, which lets scrollAction put the position back.
            QObject::connect(bar, &QAbstractSlider::actionTriggered, this,
                             [this, id, bar](int action) { scrollAction(id, bar, action); });
            QObject::connect(bar, &QAbstractSlider::sliderReleased, this, [this, id, bar] {
                // The stored position is applied after both messages, so the procedure has had its
                // chance to set it. After a drag from 10 to 40 the thumb stays at 40 if
                // SetDlgScrollPos was called with 40, and otherwise returns to 10.
                scroll(id, SB_THUMBPOSITION, bar->sliderPosition());
                scroll(id, SB_ENDSCROLL, 0);
                QSignalBlocker blocker(bar);
                bar->setValue(positions_[id]);
            });
            return bar;
        }
        case K::PushButton:
        case K::DefaultButton:
        case K::ToggleButton: {
            auto* button = new QPushButton(text, this);
            // Without this, QDialog would make a focused button the default one.
            button->setAutoDefault(false);
            button->setDefault(c.kind == K::DefaultButton);
            button->setCheckable(c.kind == K::ToggleButton);
            QObject::connect(button, &QPushButton::clicked, this, [this, id, button] {
                if (button->isCheckable()) {
                    // The procedure checks the button itself.
                    QSignalBlocker blocker(button);
                    // Qt has already flipped the button when clicked arrives. The stored state is
                    // put back before the command, so the procedure starts from the state it set.
                    button->setChecked(checked_[id]);
                }
                command(id, BN_CLICKED);
            });
            return button;
        }
        case K::CheckBox:
        case K::RadioButton: {
            QAbstractButton* button;
            if (c.kind == K::CheckBox) {
                button = new QCheckBox(text, this);
            } else {
                auto* radio = new QRadioButton(text, this);
                // Qt would otherwise uncheck the other radio buttons of the same parent by itself,
                // although the groups are the procedure's to manage through CheckDlgButton.
                radio->setAutoExclusive(false);
                button = radio;
            }
            QObject::connect(button, &QAbstractButton::clicked, this, [this, id, button] {
                QSignalBlocker blocker(button);
                button->setChecked(checked_[id]);
                command(id, BN_CLICKED);
            });
            return button;
        }
        case K::GroupBox: {
            auto* group = new QGroupBox(text, this);
            // The group box is a sibling of the controls it surrounds and could cover those
            // created before it, so it goes to the bottom. That puts it beneath the backdrop too,
            // which must then be lowered again to keep the frame visible.
            group->lower();
            backdrop_->lower();
            return group;
        }
        case K::ListBox: {
            auto* list = new QListWidget(this);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // currentRowChanged also fires when code changes the row, so the list methods below
            // block the signals while they work.
            QObject::connect(list, &QListWidget::currentRowChanged, this,
                             [this, id] { command(id, LBN_SELCHANGE); });
            QObject::connect(list, &QListWidget::itemDoubleClicked, this,
                             [this, id] { command(id, LBN_DBLCLK); });
            return list;
        }
    }
    return new QWidget(this);
}

// WM_INITDIALOG goes out before the window is shown. If the procedure calls EndDialog there, exec
// is skipped and the window never appears. The result comes from EndDialog, not from exec.
int QtDialog::run()
{
    send(WM_INITDIALOG, 0, 0);
    if (!ended_) {
        Repaint();
        exec();
    }
    return result_;
}

bool QtDialog::send(uint16_t message, uint16_t wParam, int32_t lParam)
{
    // After EndDialog the procedure gets no further messages. If it ends the dialog on
    // SB_THUMBPOSITION, for example, the SB_ENDSCROLL that follows is dropped.
    if (ended_) {
        return false;
    }
    return proc_.handle(*this, message, wParam, lParam);
}

// The id travels twice, as wParam and in lParam beside the notification code.
void QtDialog::command(int id, uint16_t code)
{
    send(WM_COMMAND, static_cast<uint16_t>(id), MAKELPARAM(id, code));
}

void QtDialog::scroll(int id, uint16_t code, int position)
{
    // The message depends on the kind recorded at creation; an id that is not recorded counts as
    // horizontal.
    auto it = kinds_.find(id);
    bool vertical = it != kinds_.end() && it->second == resources::ControlKind::VScroll;
    send(vertical ? WM_VSCROLL : WM_HSCROLL, code, MAKELPARAM(position, id));
}

void QtDialog::scrollAction(int id, QScrollBar* bar, int action)
{
    if (action == QAbstractSlider::SliderMove) {
        // While the slider is held this is a drag in progress, and sliderReleased will send the
        // closing messages. A move without holding it, as by the mouse wheel, has no release, so
        // the final position and the end are sent at once.
        scroll(id, bar->isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION, bar->sliderPosition());
        if (!bar->isSliderDown()) {
            scroll(id, SB_ENDSCROLL, 0);
        }
        return;
    }
    // A negative code means the action has no scroll message, and it is ignored.
    const int code = scrollCodeOf(action);
    if (code < 0)
        return;
    // The thumb moves only when the procedure sets it.
    bar->setSliderPosition(positions_[id]);
    // Steps carry position 0, since no new position has been chosen yet. The procedure can read
    // the old one with GetDlgScrollPos and store its own with SetDlgScrollPos.
    scroll(id, static_cast<uint16_t>(code), 0);
    scroll(id, SB_ENDSCROLL, 0);
}

bool QtDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (const auto& [id, widget] : controls_) {
            if (widget == watched) {
                command(id, EN_SETFOCUS);
                break;
            }
        }
        // An edit that takes the focus other than by a click has its text selected (after the
        // procedure has set it), so what the user types replaces it, as in a dialog's own
        // focus moves.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit != nullptr && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
            // The call is queued, so it runs from the event loop after this focus event has been
            // handled in full.
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Sends the commands without QDialog's own key handling, which would click the default button or
// reject the dialog. Qt passes a key on to here when the focused control leaves it unhandled.
void QtDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        command(IDOK, BN_CLICKED);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        command(IDCANCEL, BN_CLICKED);
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog::reject is not called, so the window stays open until the procedure answers with
// EndDialog.
void QtDialog::reject()
{
    // Closing the dialog is the cancel button.
    command(IDCANCEL, BN_CLICKED);
}

// Null for an unknown id. The item methods rely on a cast of null giving null, so such an id is
// ignored rather than an error.
QWidget* QtDialog::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void QtDialog::SetCaption(const std::string& text)
{
    setWindowTitle(detail::translated(text));
}

// The text is shown as given, without the translation that SetCaption applies. The casts find the
// widget type, and a control of another type is left alone.
void QtDialog::SetDlgItemText(int id, const std::string& text)
{
    QWidget* w = control(id);
    QString t = fromUtf8(text);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(t);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(t);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(t);
    }
}

// The limit counts UTF-8 bytes. An unknown id, or a control that has no text, gives an empty
// string.
std::string QtDialog::GetDlgItemText(int id, int maxChars)
{
    QWidget* w = control(id);
    QString t;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        t = label->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        t = edit->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        t = button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        t = group->title();
    }
    return firstBytes(t, maxChars);
}

void QtDialog::SetDlgScrollRange(int id, int minimum, int maximum)
{
    if (auto* bar = qobject_cast<QScrollBar*>(control(id))) {
        QSignalBlocker blocker(bar);
        // The limits may come in either order: 100 and 0 give the range 0 to 100. The page step is
        // a tenth of the span but at least 1, so a span of 5 still moves.
        bar->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
        bar->setPageStep(std::max(1, std::abs(maximum - minimum) / 10));
        // Applied again because the bar clamps to its range. A position of 50 set while the range
        // was still 0 to 0 shows up once the range allows it.
        bar->setValue(positions_[id]);
    }
}

void QtDialog::SetDlgScrollPos(int id, int position)
{
    // Stored unclamped, and GetDlgScrollPos returns this number rather than the bar's value.
    positions_[id] = position;
    if (auto* bar = qobject_cast<QScrollBar*>(control(id))) {
        QSignalBlocker blocker(bar);
        bar->setValue(position);
    }
}

int QtDialog::GetDlgScrollPos(int id)
{
    return positions_[id];
}

void QtDialog::CheckDlgButton(int id, bool checked)
{
    // This is the state that IsDlgButtonChecked reports and that the click handlers restore, so it
    // is stored even if no button has the id.
    checked_[id] = checked;
    if (auto* button = qobject_cast<QAbstractButton*>(control(id))) {
        QSignalBlocker blocker(button);
        // A plain push button becomes checkable on first use. Its click handler asks isCheckable
        // at each click, so from then on it restores the stored state as well.
        if (!button->isCheckable()) {
            button->setCheckable(true);
        }
        button->setChecked(checked);
    }
}

bool QtDialog::IsDlgButtonChecked(int id)
{
    return checked_[id];
}

void QtDialog::EnableDlgItem(int id, bool enabled)
{
    if (QWidget* w = control(id)) {
        w->setEnabled(enabled);
    }
}

bool QtDialog::IsDlgItemEnabled(int id)
{
    QWidget* w = control(id);
    // Enabled relative to the dialog: a dialog that is itself disabled does not make its controls
    // count as disabled.
    return w != nullptr && w->isEnabledTo(this);
}

void QtDialog::SetDlgFocus(int id)
{
    if (QWidget* w = control(id)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->selectAll();
        }
    }
}

void QtDialog::ListReset(int id)
{
    if (auto* list = qobject_cast<QListWidget*>(control(id))) {
        // Clearing changes the current row, which would otherwise reach the procedure as
        // LBN_SELCHANGE.
        QSignalBlocker blocker(list);
        list->clear();
    }
}

void QtDialog::ListAdd(int id, const std::string& line)
{
    if (auto* list = qobject_cast<QListWidget*>(control(id))) {
        QSignalBlocker blocker(list);
        list->addItem(fromUtf8(line));
    }
}

int QtDialog::ListCount(int id)
{
    auto* list = qobject_cast<QListWidget*>(control(id));
    return list != nullptr ? list->count() : 0;
}

int QtDialog::ListGetCurSel(int id)
{
    auto* list = qobject_cast<QListWidget*>(control(id));
    // Qt keeps the current row apart from the selection, so a row can be current without being
    // selected. That counts as no selection here.
    if (list == nullptr || list->currentRow() < 0 || list->selectedItems().isEmpty()) {
        return -1;
    }
    return list->currentRow();
}

void QtDialog::ListSetCurSel(int id, int index)
{
    if (auto* list = qobject_cast<QListWidget*>(control(id))) {
        QSignalBlocker blocker(list);
        if (index >= 0 && index < list->count()) {
            list->setCurrentRow(index);
        } else {
            // An index outside the list, such as -1, removes the selection. The current row and
            // the selection are separate in Qt, so both are cleared.
            list->setCurrentRow(-1);
            list->clearSelection();
        }
    }
}

std::string QtDialog::ListGetText(int id, int index)
{
    auto* list = qobject_cast<QListWidget*>(control(id));
    if (list == nullptr || index < 0 || index >= list->count()) {
        return {};
    }
    return list->item(index)->text().toStdString();
}

// Clears the surface, lets the procedure draw on it during WM_PAINT, then schedules the backdrop
// to show the result. Once the dialog has ended, send delivers nothing and the surface stays
// blank.
void QtDialog::Repaint()
{
    surface_.fill(palette().color(QPalette::Window));
    send(WM_PAINT, 0, 0);
    backdrop_->update();
}

std::unique_ptr<DC> QtDialog::GetDialogDC()
{
    // The DC is given pointers to the backdrop and the surface, both owned by the dialog, so it
    // must not be used after the dialog is gone.
    return makeImageDC({backdrop_, &surface_, nullptr});
}

void QtDialog::EndDialog(int result)
{
    // Set before the window closes, so signals raised while it closes send nothing to the
    // procedure.
    ended_ = true;
    result_ = result;
    // Not visible yet during WM_INITDIALOG: there is no event loop to leave then, and run sees
    // ended_ instead.
    if (isVisible()) {
        done(result);
    }
}

}  // namespace kestrix::ws::qt

namespace kestrix::ws {

int DialogBox(const std::string& resource, DialogProc& proc)
{
    const resources::DialogLayout* layout = resources::findDialogLayout(resource);
    // An unknown resource name returns -1 before a dialog is made, so the procedure gets no
    // message.
    if (layout == nullptr) {
        return -1;
    }
    qt::QtDialog dialog(*layout, proc, &qt::frame());
    // Covers the whole run, WM_INITDIALOG included, and is destroyed before the dialog because it
    // is declared after it.
    qt::ModalScope modal;
    return dialog.run();
}

}  // namespace kestrix::ws
