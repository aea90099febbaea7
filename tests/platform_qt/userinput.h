#pragma once

// A user at the keyboard and the mouse. The events enter Qt where the window system's own input
// enters (the entry Qt's test library uses too), so Qt finds the widget under the pointer, moves
// the focus on a click, keeps the buttons held and makes double clicks from the timestamps, as
// it does for real input.

#include <QApplication>
#include <QPointF>
#include <QString>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace kestrix::ws::qt::testing {

class User {
public:
    // Positions are in the widget's own (logical) coordinates.
    void press(QWidget* widget, Qt::MouseButton button, QPointF at,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        held_ |= button;
        mouse(widget, at, button, QEvent::MouseButtonPress, modifiers);
    }

    void release(QWidget* widget, Qt::MouseButton button, QPointF at,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        held_ &= ~Qt::MouseButtons(button);
        mouse(widget, at, button, QEvent::MouseButtonRelease, modifiers);
        // Far enough apart that the next press is not a double click.
        clock() += 1000;
    }

    void click(QWidget* widget, Qt::MouseButton button, QPointF at,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(widget, button, at, modifiers);
        release(widget, button, at, modifiers);
    }

    // Two clicks close enough together to make a double click.
    void doubleClick(QWidget* widget, Qt::MouseButton button, QPointF at)
    {
        press(widget, button, at);
        held_ &= ~Qt::MouseButtons(button);
        mouse(widget, at, button, QEvent::MouseButtonRelease, Qt::NoModifier);
        press(widget, button, at);
        release(widget, button, at);
    }

    void move(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(widget, at, Qt::NoButton, QEvent::MouseMove, modifiers);
    }

    // The wheel turned by `notches` (away from the user positive) over the widget. Qt's
    // window-system entry for the wheel is private, so the event goes to the widget itself.
    void wheel(QWidget* widget, QPointF at, int notches,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), held_,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
    }

    // A key pressed and released in the window that has the keyboard focus.
    void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString())
    {
        QWindow* window = widget->window()->windowHandle();
        qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text, false, 1);
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text, false, 1);
        QApplication::processEvents();
    }

private:
    static int& clock()
    {
        static int milliseconds = 1000;
        return milliseconds;
    }

    void mouse(QWidget* widget, QPointF at, Qt::MouseButton button, QEvent::Type type,
               Qt::KeyboardModifiers modifiers)
    {
        QWidget* top = widget->window();
        const QPointF local = widget->mapTo(top, at);
        const QPointF global = widget->mapToGlobal(at);
        clock() += 1;
        qt_handleMouseEvent(top->windowHandle(), local, global, held_, button, type, modifiers,
                            clock());
        QApplication::processEvents();
    }

    Qt::MouseButtons held_;
};

}  // namespace kestrix::ws::qt::testing
