// The two scroll bars of a program window: the range and position the program sets, and the
// user's steps, jumps and thumb moves as scroll messages.
#include "platform/qt/qtwindows.h"

#include "platform/qt/qtinternal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kestrix::ws::qt {

// Keeps a window's two scroll bars (0 horizontal, 1 vertical) at the position the program sets,
// and turns the user's actions on them into WM_HSCROLL and WM_VSCROLL. The setters write pos_; a
// step or drag by the user only sends messages, after which the bar goes back to pos_, which the
// program may have changed in answer. The event filter notes mouse press and release, which
// decides whether a scroll ends at once or with the release.
void ProgramWindow::setScrollRange(int bar, int minimum, int maximum)
{
    min_[bar] = minimum;
    max_[bar] = maximum;
    // The program may give the range backwards: min_ and max_ keep it as given, while the clamp
    // and Qt get it in ascending order. With 100 to 0, a position of 130 becomes 100.
    pos_[bar] = std::clamp(pos_[bar], std::min(minimum, maximum), std::max(minimum, maximum));
    {
        QSignalBlocker blocker(bars_[bar]);
        bars_[bar]->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
        // A tenth of the range but at least 1: 0 to 100 pages by 10, while 0 to 5 would otherwise
        // page by 0.
        bars_[bar]->setPageStep(std::max(1, std::abs(maximum - minimum) / 10));
        bars_[bar]->setValue(pos_[bar]);
    }
    // An empty range hides the bar.
    bool shown = minimum != maximum;
    // isHidden() gives the bar's own state even while the window is not on screen, when
    // isVisible() would be false. A bar that comes or goes changes the room for the client area,
    // so the layout runs before the picture is fitted to it.
    if (shown != !bars_[bar]->isHidden()) {
        bars_[bar]->setVisible(shown);
        layoutChildren();
        syncClient(false);
    }
}

// Clamps to the range in force, which is 0 to 0 until the program sets one, so the range has to
// come first. No scroll message results.
void ProgramWindow::setScrollPos(int bar, int position)
{
    pos_[bar] =
        std::clamp(position, std::min(min_[bar], max_[bar]), std::max(min_[bar], max_[bar]));
    QSignalBlocker blocker(bars_[bar]);
    bars_[bar]->setValue(pos_[bar]);
}

// Both bars share these codes: an adding step on the horizontal bar goes out as SB_LINEDOWN too.
int scrollCodeOf(int action)
{
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        default:
            return -1;
    }
}

// Qt reports an action after moving the slider position but before taking it over as the value, so
// a step can still be undone here.
void ProgramWindow::scrollAction(int bar, int action)
{
    QScrollBar* sb = bars_[bar];
    uint16_t code;
    int position = 0;
    if (action == QAbstractSlider::SliderMove) {
        position = sb->sliderPosition();
        tracked_[bar] = position;
        barMoved_[bar] = true;
        code = barDown_[bar] ? SB_THUMBTRACK : SB_THUMBPOSITION;
    } else {
        const int step = scrollCodeOf(action);
        if (step < 0)
            return;
        code = static_cast<uint16_t>(step);
    }
    if (action != QAbstractSlider::SliderMove) {
        // The thumb moves only when the program sets the position.
        sb->setSliderPosition(pos_[bar]);
    }
    sendScroll(bar, code, position);
    // Without a held button no release will follow, so the scroll ends here; otherwise the event
    // filter ends it.
    if (!barDown_[bar]) {
        barMoved_[bar] = false;
        sendScroll(bar, SB_ENDSCROLL, 0);
        QSignalBlocker blocker(sb);
        // Read after the messages went out, so a position the program set while handling them is
        // the one shown.
        sb->setValue(pos_[bar]);
    }
}

// The code travels in wParam and the position in the low half of lParam.
void ProgramWindow::sendScroll(int bar, uint16_t code, int position)
{
    deliverInput(window_, bar == 0 ? WM_HSCROLL : WM_VSCROLL, code, MAKELPARAM(position, 0));
}

// Runs before the bar sees the event, so barDown_ is already set when a press triggers its first
// action.
bool ProgramWindow::eventFilter(QObject* watched, QEvent* event)
{
    for (int bar = 0; bar < 2; ++bar) {
        if (watched != bars_[bar]) {
            continue;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // The keys a focused bar steps and jumps with are its own, not the menu's.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp ||
                key == Qt::Key_PageDown || key == Qt::Key_Left || key == Qt::Key_Right ||
                key == Qt::Key_Up || key == Qt::Key_Down) {
                event->accept();
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            barDown_[bar] = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            barDown_[bar] = false;
            // Let the bar finish its own handling of the release first.
            QMetaObject::invokeMethod(
                this,
                [this, bar] {
                    // A thumb dragged to 40 has sent SB_THUMBTRACK; the release sends
                    // SB_THUMBPOSITION with 40, then SB_ENDSCROLL. If the program left the
                    // position at 10, the thumb returns to 10.
                    if (barMoved_[bar]) {
                        barMoved_[bar] = false;
                        sendScroll(bar, SB_THUMBPOSITION, tracked_[bar]);
                    }
                    sendScroll(bar, SB_ENDSCROLL, 0);
                    QSignalBlocker blocker(bars_[bar]);
                    bars_[bar]->setValue(pos_[bar]);
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestrix::ws::qt

// ---- The window-system functions ------------------------------------------------------------

namespace kestrix::ws {

using qt::programWindow;

// The bar number is checked before it can index the per-bar arrays; a window without a
// ProgramWindow is ignored.
void SetScrollRange(Window window, int bar, int minimum, int maximum)
{
    if (bar != 0 && bar != 1) {
        qt::detail::fail("no such scroll bar", bar);
    }
    if (qt::ProgramWindow* pw = programWindow(window)) {
        pw->setScrollRange(bar, minimum, maximum);
    }
}

void SetScrollPos(Window window, int bar, int position)
{
    if (bar != 0 && bar != 1) {
        qt::detail::fail("no such scroll bar", bar);
    }
    if (qt::ProgramWindow* pw = programWindow(window)) {
        pw->setScrollPos(bar, position);
    }
}

// Gives the position last set, after clamping, not that of a thumb being dragged; 0 if there is no
// such window.
int GetScrollPos(Window window, int bar)
{
    if (bar != 0 && bar != 1) {
        qt::detail::fail("no such scroll bar", bar);
    }
    qt::ProgramWindow* pw = programWindow(window);
    return pw != nullptr ? pw->scrollPos(bar) : 0;
}

}  // namespace kestrix::ws
