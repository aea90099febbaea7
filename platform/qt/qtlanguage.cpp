// The user's language: the program's translation (built into the program, or installed beside
// it) and the toolkit's own, installed on the application, and the texts shown through them.
#include "platform/qt/qtapplication.h"
#include "platform/qt/qtinternal.h"
#include "platform/qt/qtwindows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace kestrix::ws::qt {

namespace {

// The context every text of the translation sources has.
constexpr const char* kContext = "kestrix";

struct LanguageState {
    Language language = Language::Japanese;
    QTranslator* program = nullptr;
    QTranslator* toolkit = nullptr;
};

LanguageState& languageState()
{
    static LanguageState s;
    return s;
}

void removeTranslator(QTranslator*& translator)
{
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
}

// The program's translation into English: the installed one beside the program, else the one
// built into it.
QTranslator* loadProgramTranslation()
{
    auto* translator = new QTranslator;
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../share/kestrix/translations/kestrix_en.qm");
    if ((QFileInfo::exists(installed) && translator->load(installed)) ||
        translator->load(QStringLiteral(":/translations/kestrix_en.qm"))) {
        return translator;
    }
    delete translator;
    return nullptr;
}

}  // namespace

bool installLanguage(Language language)
{
    LanguageState& s = languageState();
    removeTranslator(s.program);
    removeTranslator(s.toolkit);
    s.language = language;
    bool loaded = true;
    if (language == Language::English) {
        s.program = loadProgramTranslation();
        loaded = s.program != nullptr;
    } else {
        // The program's texts are Japanese already; the toolkit's buttons become Japanese too.
        auto* toolkit = new QTranslator;
        if (toolkit->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            s.toolkit = toolkit;
        } else {
            delete toolkit;
            loaded = false;
        }
    }
    if (s.program != nullptr)
        QCoreApplication::installTranslator(s.program);
    if (s.toolkit != nullptr)
        QCoreApplication::installTranslator(s.toolkit);
    return loaded;
}

void resetLanguage()
{
    LanguageState& s = languageState();
    removeTranslator(s.program);
    removeTranslator(s.toolkit);
    s.language = Language::Japanese;
}

namespace detail {

QString translated(const std::string& source)
{
    return QCoreApplication::translate(kContext, source.c_str());
}

}  // namespace detail

}  // namespace kestrix::ws::qt

namespace kestrix::ws {

std::string tr(const char* source)
{
    return QCoreApplication::translate(qt::kContext, source).toStdString();
}

void SetLanguage(Language language)
{
    qt::installLanguage(language);
    if (qt::frameExists())
        qt::frame().retranslate();
}

Language GetLanguage()
{
    return qt::languageState().language;
}

}  // namespace kestrix::ws
