// Message boxes, the beep and the cursors on Qt.
#include "platform/qt/qtcursors.h"

#include "platform/qt/qtinternal.h"
#include "platform/qt/qtwindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>

namespace kestrix::ws::qt {

namespace {

// A widget application is running (not so in a command-line run).
bool haveWidgets()
{
    // Before an application object exists instance() is null, and the cast of null is null too. A
    // QCoreApplication without widgets also fails the cast.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

// Each character of a row is one pixel: '#' is black, 'o' is white, and other characters stay
// transparent.
QImage cursorImage(const resources::CursorImage& cursor)
{
    QImage image(cursor.width, cursor.height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the loop writes only the coloured ones, so the
    // background must be cleared first.
    image.fill(Qt::transparent);
    for (int y = 0; y < cursor.height; ++y) {
        const char* row = cursor.rows[y];
        // A row shorter than the width ends at its terminator, and the rest of it stays
        // transparent.
        for (int x = 0; x < cursor.width && row[x] != '\0'; ++x) {
            if (row[x] == '#') {
                image.setPixel(x, y, qRgba(0, 0, 0, 255));
            } else if (row[x] == 'o') {
                image.setPixel(x, y, qRgba(255, 255, 255, 255));
            }
        }
    }
    return image;
}

QImage iconImage(const resources::IconImage& icon)
{
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < icon.height; ++y) {
        const char* row = icon.rows[y];
        for (int x = 0; x < icon.width && row[x] != '\0'; ++x) {
            // The first palette entry with the character's key gives the colour. A character with
            // no entry leaves the pixel transparent.
            for (const resources::PaletteEntry& e : icon.palette) {
                if (e.key == row[x]) {
                    image.setPixel(x, y, qRgba(e.red, e.green, e.blue, 255));
                    break;
                }
            }
        }
    }
    return image;
}

QIcon programIcon()
{
    // Built on the first call and shared afterwards. A QPixmap needs a running GUI application, so
    // the first call must come after that exists.
    static const QIcon icon(QPixmap::fromImage(iconImage(resources::programIcon())));
    return icon;
}

QCursor cursorFor(Cursor cursor)
{
    switch (cursor) {
        case Cursor::Arrow:
            return QCursor(Qt::ArrowCursor);
        case Cursor::IBeam:
            return QCursor(Qt::IBeamCursor);
        case Cursor::Cross:
            return QCursor(Qt::CrossCursor);
        case Cursor::Wait:
            return QCursor(Qt::WaitCursor);
        default:
            break;
    }
    // The program's cursors are found by their distance from Cursor::Proj1: the kind two after
    // Proj1 takes image 2. The enumerators from Proj1 on must therefore keep the order of
    // programCursors(). A kind outside that range falls back to the arrow.
    int index = static_cast<int>(cursor) - static_cast<int>(Cursor::Proj1);
    auto cursors = resources::programCursors();
    if (index < 0 || index >= static_cast<int>(cursors.size())) {
        return QCursor(Qt::ArrowCursor);
    }
    const resources::CursorImage& image = cursors[static_cast<size_t>(index)];
    return QCursor(QPixmap::fromImage(cursorImage(image)), image.hotX, image.hotY);
}

void restoreClassCursor()
{
    if (!qt::haveWidgets()) {
        return;
    }
    // Qt keeps override cursors on a stack, so a single restore could uncover an earlier one. The
    // loop empties the stack, whoever pushed the entries.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace kestrix::ws::qt

namespace kestrix::ws {

// The low four bits of style choose the buttons and the next four the icon, so the two are masked
// and switched on separately. The answer is returned as one of the ID constants, whichever Qt
// buttons were shown.
int MessageBox(Window owner, const std::string& text, const std::string& caption, unsigned style)
{
    if (!qt::haveWidgets()) {
        // Without windows (a command-line run) the text goes to standard error and the box
        // answers with its first button.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        if ((style & 0x000F) == MB_YESNOCANCEL)
            return IDNO;  // nothing to save into without a window
        return (style & 0x000F) == MB_YESNO ? IDYES : IDOK;
    }
    QWidget* parent = &qt::frame();
    if (owner != Window::None && owner != Window::Main) {
        parent = qt::frame().subWindow(owner);
    }
    QMessageBox box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(qt::detail::translated(caption));
    box.setText(qt::detail::translated(text));
    // Plain text keeps Qt from reading a message that contains '<' as markup.
    box.setTextFormat(Qt::PlainText);
    switch (style & 0x00F0) {
        case MB_ICONHAND:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONASTERISK:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    switch (style & 0x000F) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MB_YESNOCANCEL:
            // The yes and no of this style appear as Save and Discard. The switch after exec maps
            // them back to IDYES and IDNO, so callers see the usual answers.
            box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Save);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
    }
    qt::ModalScope modal;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button the default case answers: IDNO for a yes/no box, which has no cancel
    // to report, and IDCANCEL for the other styles.
    switch (clicked != nullptr ? box.standardButton(clicked) : QMessageBox::NoButton) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
        case QMessageBox::Save:
            return IDYES;
        case QMessageBox::No:
        case QMessageBox::Discard:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            return (style & 0x000F) == MB_YESNO ? IDNO : IDCANCEL;
    }
}

// The sound kind is ignored, and without widgets the call does nothing.
void MessageBeep(unsigned)
{
    if (qt::haveWidgets()) {
        QApplication::beep();
    }
}

void SetCursor(Cursor cursor)
{
    if (!qt::haveWidgets()) {
        return;
    }
    // The arrow is shown by removing the overrides rather than by adding one, so widgets with a
    // cursor of their own show it again.
    if (cursor == Cursor::Arrow) {
        qt::restoreClassCursor();
        return;
    }
    QCursor shape = qt::cursorFor(cursor);
    // Changing the top entry instead of pushing another keeps repeated calls from deepening Qt's
    // stack.
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
    }
}

}  // namespace kestrix::ws
