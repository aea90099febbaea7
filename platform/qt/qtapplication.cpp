/*
 * Gives the Qt application its name, window icon and default font at start-up.
 */
#include "platform/qt/qtapplication.h"

#include "platform/qt/qtcursors.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace kestrix::ws::qt {

void prepareApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("kestrix"));
    app.setWindowIcon(programIcon());
    const QStringList families = QFontDatabase::families();
    // The names are in order of preference: the first installed family becomes the application
    // font and ends the search; with none installed, the current font stays.
    for (const char* name : {"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic", "VL Gothic"}) {
        if (families.contains(QString::fromLatin1(name))) {
            QFont font(QString::fromLatin1(name));
            font.setPointSize(9);
            QApplication::setFont(font);
            break;
        }
    }
}

}  // namespace kestrix::ws::qt
