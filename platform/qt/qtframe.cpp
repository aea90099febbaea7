// The main window: the menu bar and the strip of controls over the MDI area that stands for the
// screen, with the program's windows in it; the pixel scale; the state of the window system,
// created with the main window and torn down with it; the window-system functions of the
// screen and the strip's controls.
#include "platform/qt/qtwindows.h"

#include "platform/qt/qtapplication.h"
#include "platform/qt/qtcursors.h"
#include "platform/qt/qtinternal.h"
#include "resources/dialoglayouts.h"
#include "resources/texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kestrix::ws::qt {

namespace detail {

// The single State that the frame, input, guide and window functions share, built on first use.
// resetWindowSystem() assigns a fresh State to the same object, so a reference stays valid but its
// contents start over.
State& windowSystemState()
{
    static State s;
    return s;
}

// Being noreturn, it lets a caller such as indexOf() check a value and go on without an error path
// of its own.
[[noreturn]] void fail(const char* what, int value)
{
    std::fprintf(stderr, "window system: %s (%d)\n", what, value);
    std::abort();
}

// The per-window arrays (subs_, windows_, procs) are indexed through here, so a value outside 0 to
// kWindowCount - 1 aborts instead of reading past them.
int indexOf(Window window)
{
    int index = static_cast<int>(window);
    if (index < 0 || index >= kWindowCount) {
        fail("no such window", index);
    }
    return index;
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), text.size());
}

}  // namespace detail

namespace detail {

// Gives the source text, which the caller passes through translated(). Windows without a caption
// here get an empty string, not null.
const char* defaultCaption(Window window)
{
    switch (window) {
        case Window::Top:
            return texts::kTopViewCaption;
        case Window::Front:
            return texts::kFrontViewCaption;
        case Window::Side:
            return texts::kSideViewCaption;
        case Window::Perspective:
            return texts::kPerspectiveViewCaption;
        default:
            return "";
    }
}

}  // namespace detail

namespace {

// Keeps the sub-windows open: the program's windows live as long as the main window.
class CloseBlocker : public QObject {
protected:
    // Both steps are needed: returning true keeps the event from the sub-window, and ignore()
    // tells Qt that the close was refused. An event left accepted would still hide the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// ---- Pixel scale ----------------------------------------------------------------------------

int PixelScale::logical(int program) const
{
    // One program pixel covers factor device pixels, and Qt's logical unit is ratio device pixels.
    // At ratio 1.5 and factor 2, 480 program pixels become 480 * 2 / 1.5 = 640 logical ones.
    return static_cast<int>(std::lround(program * factor / ratio));
}

int PixelScale::program(qreal logical) const
{
    return static_cast<int>(std::lround(logical * ratio / factor));
}

// Rounds down, so that every point inside a program pixel names that pixel: at ratio 2 and factor
// 2, 10.5 gives 10, where program() would give 11. A point just left of the origin gives -1, not
// 0.
int PixelScale::pixelAt(qreal logical) const
{
    // A hair more, so that a position Qt computed from whole device pixels is not rounded down
    // a pixel too far.
    return static_cast<int>(std::floor(logical * ratio / factor + 1e-6));
}

PixelScale pixelScaleOf(const QWidget* widget)
{
    // The factor is the ratio rounded to a whole number of at least 1, so program pixels cover
    // whole device pixels: 1.25 gives 1, 1.5 gives 2.
    const qreal ratio = widget->devicePixelRatioF();
    return {ratio, std::max(1, static_cast<int>(std::lround(ratio)))};
}

PixelScale pixelScale()
{
    return pixelScaleOf(&frame());
}

int16_t clampTo16(int value)
{
    // Holds at the limits instead of wrapping: 40000 becomes 32767, where a bare cast would give
    // -25536.
    return static_cast<int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
}

// ---- The main window ------------------------------------------------------------------------

Strip::Strip()
{
    setFixedHeight(kStripHeight);
    // The strip holds Qt's keyboard focus on behalf of Window::Main, so it must be able to take
    // it.
    setFocusPolicy(Qt::ClickFocus);
}

void Strip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const PixelScale scale = pixelScaleOf(this);
        const QPointF p = event->position();
        // Goes through deliverInput(), so a press that comes while a message is running is kept
        // and has its turn later. Coordinates are program pixels from the strip's own corner.
        deliverInput(Window::Main,
                     event->button() == Qt::LeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                     detail::mouseFlags(event->buttons(), event->modifiers()),
                     MAKELPARAM(scale.pixelAt(p.x()), scale.pixelAt(p.y())));
    }
    QWidget::mousePressEvent(event);
}

void Strip::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // focusArrived() drops the event while focusGuard is raised, so focus that moveFocus() sets
    // itself is not reported a second time.
    focusArrived(Window::Main);
}

MainFrame::MainFrame() : strip_(new Strip), area_(new QMdiArea)
{
    // The windows built below already reach the frame through frame().
    detail::windowSystemState().frame = this;
    setWindowTitle(detail::translated(texts::kMainWindowTitle));
    setWindowIcon(programIcon());
    // The menu bar must stay inside the window, because topHeight() counts its height above the
    // area.
    menuBar()->setNativeMenuBar(false);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip_);
    layout->addWidget(area_, 1);
    setCentralWidget(central);
    createMenus();
    createControls();
    createWindows();
    setAcceptDrops(true);

    // The program's screen of 1024 x 768 pixels, or the available screen when that is smaller.
    const PixelScale scale = pixelScaleOf(this);
    QSize size(scale.logical(kScreenWidth), scale.logical(kScreenHeight));
    if (QScreen* screen = this->screen()) {
        // Width and height are limited separately, both in logical pixels. At ratio 1.5 the wanted
        // size is 1365 x 1024; with 900 available in height, only the height shrinks.
        size = size.boundedTo(screen->availableSize());
    }
    resize(size);
}

// A kind other than Static or Edit becomes a push button. Fields and buttons both report to
// Window::Main as WM_COMMAND with their id, which has to fit in 16 bits.
void MainFrame::createControls()
{
    for (const resources::ControlLayout& c : resources::mainWindowControls()) {
        QWidget* widget;
        if (c.kind == resources::ControlKind::Static) {
            auto* label = new QLabel(detail::translated(c.text), strip_);
            // Keeps Qt from reading a text with angle brackets as markup.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            widget = label;
        } else if (c.kind == resources::ControlKind::Edit) {
            // Typed text; Enter sends the field's id. The layout's text shows while it is empty.
            auto* edit = new QLineEdit(strip_);
            edit->setPlaceholderText(detail::translated(c.text));
            const int id = c.id;
            QObject::connect(edit, &QLineEdit::returnPressed, edit, [id] {
                deliverInput(Window::Main, WM_COMMAND, static_cast<uint16_t>(id), 0);
            });
            widget = edit;
        } else {
            auto* button = new QPushButton(detail::translated(c.text), strip_);
            // A click on a button must not take the keyboard focus from the window that has it.
            button->setFocusPolicy(Qt::NoFocus);
            const int id = c.id;
            QObject::connect(button, &QPushButton::clicked, button, [id] {
                deliverInput(Window::Main, WM_COMMAND, static_cast<uint16_t>(id), 0);
            });
            widget = button;
        }
        // The strip has no Qt layout; the positions are used as logical pixels, without the pixel
        // scale.
        widget->setGeometry(c.x, c.y, c.width, c.height);
        controls_[c.id] = widget;
    }
}

void MainFrame::createWindows()
{
    // One filter serves all sub-windows, and being static it outlives any main window that is torn
    // down and built again.
    static CloseBlocker blocker;
    const Window windows[] = {Window::Title, Window::Top,         Window::Front,
                              Window::Side,  Window::Perspective, Window::Mapping};
    for (Window w : windows) {
        // The two popups have no frame and start hidden. The views get a title bar with a maximize
        // button but no close button.
        bool popup = w == Window::Title || w == Window::Mapping;
        auto* pw = new ProgramWindow(w, w == Window::Mapping);
        Qt::WindowFlags flags = Qt::SubWindow;
        if (popup) {
            flags |= Qt::FramelessWindowHint;
        } else {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint;
        }
        QMdiSubWindow* sub = area_->addSubWindow(pw, flags);
        // addSubWindow() sets this attribute on the sub-window it creates. It is cleared because
        // subs_ and windows_ keep plain pointers.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->installEventFilter(&blocker);
        sub->setWindowTitle(detail::translated(detail::defaultCaption(w)));
        sub->setWindowIcon(programIcon());
        // An explicit minimum overrides the one from Qt's size hints, so the program can make a
        // window as small as it likes.
        sub->setMinimumSize(1, 1);
        subs_[detail::indexOf(w)] = sub;
        windows_[detail::indexOf(w)] = pw;
        if (popup) {
            sub->hide();
        }
    }
    // The default arrangement of a 640 x 480 screen, until the program places the windows.
    const PixelScale scale = pixelScaleOf(this);
    // Takes program pixels. The three small views stack beside the top view: 3 * 138 = 414, its
    // height, and 480 + 160 = 640, the full width.
    auto place = [this, &scale](Window w, int x, int y, int width, int height) {
        subs_[detail::indexOf(w)]->setGeometry(scale.logical(x), scale.logical(y),
                                               scale.logical(width), scale.logical(height));
    };
    place(Window::Title, 160, 120, 320, 240);
    place(Window::Top, 0, 0, 480, 414);
    place(Window::Front, 480, 0, 160, 138);
    place(Window::Side, 480, 138, 160, 138);
    place(Window::Perspective, 480, 276, 160, 138);
    place(Window::Mapping, 160, 40, 300, 300);
    for (ProgramWindow* pw : windows_) {
        // Windows not built above, such as Main, have no entry.
        if (pw != nullptr) {
            pw->syncClient(false);
        }
    }
}

QWidget* MainFrame::control(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Takes the source text and shows its translation. For a field this changes the placeholder, never
// what was typed. An unknown id matches no cast and does nothing.
void MainFrame::setControlLabel(int id, const std::string& source)
{
    QWidget* w = control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(detail::translated(source));
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(detail::translated(source));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setPlaceholderText(detail::translated(source));
    }
}

QMdiSubWindow* MainFrame::subWindow(Window window) const
{
    return subs_[detail::indexOf(window)];
}
ProgramWindow* MainFrame::programWindow(Window window) const
{
    return windows_[detail::indexOf(window)];
}

int MainFrame::topHeight() const
{
    // Taken once, so that positions given and positions read back agree for the whole run.
    detail::State& s = detail::windowSystemState();
    // A negative value means not yet measured. The height is in logical pixels and lives in the
    // State, so a reset has it measured anew.
    if (s.topHeight < 0) {
        s.topHeight = menuBar()->sizeHint().height() + kStripHeight;
    }
    return s.topHeight;
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // Qt never closes the window by itself: the request goes to the program as WM_CLOSE, or ends
    // the message loop when Main has no procedure to ask.
    event->ignore();
    if (!menuBar()->isEnabled()) {
        // A disabled main window cannot be closed, as during a render.
        return;
    }
    if (detail::windowSystemState().procs[detail::indexOf(Window::Main)] == nullptr) {
        PostQuitMessage(0);
        return;
    }
    deliverInput(Window::Main, WM_CLOSE, 0, 0);
}

namespace {

// Keeps the order of the drop and skips URLs that are not local files; null data gives an empty
// list.
std::vector<std::string> localFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    }
    return files;
}

}  // namespace

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt sends no drop event for the drag.
    if (menuBar()->isEnabled() && !localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    std::vector<std::string> files = localFiles(event->mimeData());
    // A disabled main window (a render, a modal dialog) takes nothing.
    if (files.empty() || !menuBar()->isEnabled() ||
        detail::windowSystemState().procs[detail::indexOf(Window::Main)] == nullptr)
        return;
    event->acceptProposedAction();
    // Stored before the message goes out, since deliverInput() may run the procedure at once and
    // WM_DROPFILES carries no list. DroppedFiles() hands it out until the next drop replaces it.
    detail::windowSystemState().dropped = std::move(files);
    deliverInput(Window::Main, WM_DROPFILES, 0, 0);
}

// ---- Shared helpers -------------------------------------------------------------------------

MainFrame& frame()
{
    detail::State& s = detail::windowSystemState();
    // Created on first use. The poster and the timer come first, because building the windows may
    // already use the State; the constructor sets s.frame too, so nested calls to frame() do not
    // build a second one.
    if (s.frame == nullptr) {
        if (QApplication::instance() == nullptr) {
            detail::fail("the window system needs a QApplication", 0);
        }
        QApplication::setQuitOnLastWindowClosed(false);
        s.poster = new detail::Poster;
        // PeekMouseMessage() pumps events only once this timer is valid.
        s.lastPump.start();
        s.frame = new MainFrame;
    }
    return *s.frame;
}

bool frameExists()
{
    // Unlike frame(), this asks without creating the main window.
    return detail::windowSystemState().frame != nullptr;
}

ProgramWindow* programWindow(Window window)
{
    if (window == Window::None || window == Window::Main) {
        return nullptr;
    }
    return frame().programWindow(window);
}

void resetWindowSystem()
{
    detail::State& s = detail::windowSystemState();
    // Deleting the frame takes its child widgets along, the guide included. Until the State is
    // replaced at the end, s.frame still holds the old address, so nothing added in between may
    // call frame().
    delete s.frame;
    delete s.poster;
    restoreClassCursor();
    resetLanguage();
    s = detail::State();
}

}  // namespace kestrix::ws::qt

// ---- The window-system functions ------------------------------------------------------------

namespace kestrix::ws {

using qt::frame;

Size GetScreenSize()
{
    // The area of the views below the menu bar and the strip, as it is laid out now (also
    // before the main window is first shown).
    qt::MainFrame& f = frame();
    f.layout()->activate();
    f.centralWidget()->layout()->activate();
    const qt::PixelScale scale = qt::pixelScale();
    const QSize area = f.area()->size();
    // The program's screen includes the menu bar and strip: with 60 program pixels of those and an
    // area of 700, the height is 760. A partly visible pixel at the edge is not counted.
    return {qt::clampTo16(scale.pixelAt(area.width())),
            qt::clampTo16(GetMainWindowHeight() + scale.pixelAt(area.height()))};
}

std::vector<std::string> DroppedFiles()
{
    return qt::detail::windowSystemState().dropped;
}

int16_t GetMainWindowHeight()
{
    // From logical to program pixels: 80 at ratio 1.5 and factor 2 gives 60.
    return qt::clampTo16(qt::pixelScale().program(frame().topHeight()));
}

void ShowControl(int id, bool shown)
{
    if (QWidget* w = frame().control(id)) {
        w->setVisible(shown);
    }
}

bool IsControlVisible(int id)
{
    QWidget* w = frame().control(id);
    // isHidden() tells the control's own state; isVisible() would also be false while the main
    // window is not shown.
    return w != nullptr && !w->isHidden();
}

void SetControlText(int id, const std::string& text)
{
    // A field's text is the user's, as typed.
    if (auto* edit = qobject_cast<QLineEdit*>(frame().control(id))) {
        edit->setText(qt::detail::fromUtf8(text));
        return;
    }
    // The source text is kept beside the translated label, so GetControlText() returns what was
    // set and not its translation.
    qt::detail::windowSystemState().controlTexts[id] = text;
    frame().setControlLabel(id, text);
}

// A field answers with its typed text. Otherwise a text given through SetControlText() comes
// first, then the label as shown, already translated from the layout. An id with neither gives an
// empty string.
std::string GetControlText(int id)
{
    if (auto* edit = qobject_cast<QLineEdit*>(frame().control(id)))
        return edit->text().toStdString();
    const auto& given = qt::detail::windowSystemState().controlTexts;
    if (const auto found = given.find(id); found != given.end())
        return found->second;
    QWidget* w = frame().control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text().toStdString();
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        return button->text().toStdString();
    }
    return {};
}

}  // namespace kestrix::ws
