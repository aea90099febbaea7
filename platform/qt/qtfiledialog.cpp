// The desktop's own file dialog, for those who prefer it to the program's.

#include "platform/qt/qtinternal.h"
#include "platform/qt/qtwindows.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QFileDialog>
#include <QString>

namespace kestrix::ws {

namespace {

// A widget application is running (not so in a command-line run).
bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

bool HasDesktopFileDialog()
{
    return haveWidgets();
}

std::optional<std::string> DesktopFileDialog(bool save, const std::string& caption,
                                             const std::string& filter,
                                             const std::string& directory)
{
    if (!haveWidgets())
        return std::nullopt;
    // "*.PAT" offered in both cases, as the program's own dialog lists them.
    const QString patterns =
        qt::detail::fromUtf8(filter) + QLatin1Char(' ') + qt::detail::fromUtf8(filter).toLower();
    const QString title = qt::detail::translated(caption);
    const QString start = qt::detail::fromUtf8(directory);
    qt::ModalScope modal;
    const QString chosen = save
                               ? QFileDialog::getSaveFileName(&qt::frame(), title, start, patterns)
                               : QFileDialog::getOpenFileName(&qt::frame(), title, start, patterns);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

}  // namespace kestrix::ws
