#pragma once

// A QApplication on the offscreen platform for the Qt tests, and a fresh window system for
// every test.

#include "platform/qt/qtwindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace kestrix::ws::qt::testing {

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "test_platform_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Never destroyed: the input devices it owns must not outlive the platform at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs the event loop until the condition holds or a second has passed.
inline bool pumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// Acts on the modal widget (a dialog or a message box) as soon as it is up.
inline void whenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

inline void pump()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        resetWindowSystem();
    }
    void TearDown() override { resetWindowSystem(); }
};

}  // namespace kestrix::ws::qt::testing
