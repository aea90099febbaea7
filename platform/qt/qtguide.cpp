// The guide: one window beside the main window, showing the guide of the language in force.
#include "platform/qt/qtinternal.h"
#include "platform/qt/qtwindows.h"
#include "resources/texts.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kestrix::ws::qt {

namespace {

QString guideResource()
{
    return GetLanguage() == Language::English ? QStringLiteral(":/guide/guide.en.html")
                                              : QStringLiteral(":/guide/guide.ja.html");
}

}  // namespace

QWidget* guideWindow()
{
    return detail::windowSystemState().guide;
}

bool guideIsActive()
{
    const QWidget* guide = guideWindow();
    return guide != nullptr && guide->isVisible() && guide->isActiveWindow();
}

}  // namespace kestrix::ws::qt

namespace kestrix::ws {

void ShowGuide()
{
    qt::detail::State& s = qt::detail::windowSystemState();
    if (s.guide == nullptr) {
        // A window of its own, closed with the main window.
        s.guide = new QWidget(&qt::frame(), Qt::Window);
        s.guide->setObjectName(QStringLiteral("guide"));
        auto* layout = new QVBoxLayout(s.guide);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browser = new QTextBrowser(s.guide);
        browser->setOpenExternalLinks(true);
        layout->addWidget(browser);
        s.guide->resize(640, 600);
    }
    auto* browser = s.guide->findChild<QTextBrowser*>();
    QFile file(qt::guideResource());
    if (file.open(QIODevice::ReadOnly))
        browser->setHtml(QString::fromUtf8(file.readAll()));
    s.guide->setWindowTitle(qt::detail::translated(texts::kGuideCaption));
    s.guide->show();
    s.guide->raise();
    s.guide->activateWindow();
}

}  // namespace kestrix::ws
