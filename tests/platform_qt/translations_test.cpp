// The English face: every Japanese text of resources/ has its translation in the translation
// built into the program, with the same printf conversions and, in the menus, access keys
// that do not clash; and in English every label of every dialog fits its control at the
// dialog's font.

#include "dialogs/dialogs.h"
#include "platform/qt/qtapplication.h"
#include "platform/qt/qtdialog.h"
#include "qtfixture.h"
#include "resources/controlids.h"
#include "resources/dialoglayouts.h"
#include "resources/menu.h"
#include "resources/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace kestrix::ws::qt::testing {
namespace {

namespace fs = std::filesystem;

// Three steps up from this source, as from tests/platform_qt/ to tests/ to the root, then down
// into resources/. The tests read the sources while they run, so the path the compiler put in
// __FILE__ must still lead to them.
const fs::path kResources =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources";

// The string literals of a C++ source outside its comments, adjacent literals joined.
std::vector<std::string> literals(const std::string& text)
{
    std::vector<std::string> found;
    // True while nothing but white space and comments has followed the last string literal. Both
    // comment branches continue without touching it, so literals with a comment between them still
    // join, as they do for the compiler.
    bool joinable = false;
    for (size_t i = 0; i < text.size();) {
        // The line break stays to be read as white space. On a last line without one, find gives
        // npos, which is past the size and ends the loop.
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            continue;
        }
        if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i) + 2;
            continue;
        }
        const char c = text[i];
        // Character literals are walked too, though their value is dropped; otherwise the quote in
        // '"' would open a string that is not there.
        if (c == '"' || c == '\'') {
            std::string value;
            size_t j = i + 1;
            for (; text[j] != c; ++j) {
                // The result must equal the string the program holds at run time, since it is the
                // key of the lookup. \n and \t become their characters; any other escape gives the
                // character after the backslash, which is right for \" and \\.
                if (text[j] == '\\') {
                    ++j;
                    value += text[j] == 'n' ? '\n' : text[j] == 't' ? '\t' : text[j];
                } else {
                    value += text[j];
                }
            }
            // "ab" "cd" is one text to the program and to the translation, so the second piece
            // extends the first: one entry, "abcd".
            if (c == '"' && joinable)
                found.back() += value;
            else if (c == '"')
                found.push_back(value);
            joinable = c == '"';
            i = j + 1;
            continue;
        }
        // Anything else, such as the comma between two table fields, ends the joining, so
        // neighbouring fields stay separate texts.
        if (c != ' ' && c != '\n' && c != '\t')
            joinable = false;
        ++i;
    }
    return found;
}

bool beyondAscii(const std::string& text)
{
    // The bytes are taken as unsigned because plain char may be signed; the bytes of a Japanese
    // character in UTF-8 would then be negative and never exceed 127.
    for (unsigned char c : text) {
        if (c > 127)
            return true;
    }
    return false;
}

// Declared ahead because programTexts, which starts from this list, is defined first.
std::vector<std::string> japaneseTexts();

// Counts ASCII letters only. An empty text, or one of digits and signs alone, has nothing to
// translate and is left out by the callers.
bool hasLetter(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z'))
            return true;
    }
    return false;
}

// Keeps the first occurrence and its place, so a text used in several dialogs is checked and
// reported once.
void addText(std::vector<std::string>& texts, const std::string& text)
{
    if (std::find(texts.begin(), texts.end(), text) == texts.end())
        texts.push_back(text);
}

void addMenuTexts(std::vector<std::string>& texts, std::span<const resources::MenuEntry> entries)
{
    for (const resources::MenuEntry& entry : entries) {
        // A submenu's own text is added here like an item's, before its children are walked.
        if (entry.kind != resources::MenuEntryKind::Separator && hasLetter(entry.text))
            addText(texts, entry.text);
        if (entry.kind == resources::MenuEntryKind::Submenu)
            addMenuTexts(texts, entry.children);
    }
}

// Every text of resources/ the user reads: those in Japanese, and the words of the menus, the
// dialogs and the strip written in Latin letters.
std::vector<std::string> programTexts()
{
    // The scan of the sources drops literals that are pure ASCII, so the tables are walked as well
    // for texts such as "MIRROR". A text with both scripts, such as "新規作成(&N)", can arrive both
    // ways, and addText keeps one.
    std::vector<std::string> texts = japaneseTexts();
    for (const resources::MenuTitle& title : resources::menuTitles())
        addMenuTexts(texts, title.entries);
    for (const resources::DialogLayout& layout : resources::dialogLayouts()) {
        for (const resources::ControlLayout& c : layout.controls) {
            if (hasLetter(c.text))
                addText(texts, c.text);
        }
    }
    for (const resources::ControlLayout& c : resources::mainWindowControls()) {
        if (hasLetter(c.text))
            addText(texts, c.text);
    }
    return texts;
}

// Every text of resources/ the user reads in Japanese.
std::vector<std::string> japaneseTexts()
{
    std::vector<std::string> texts;
    // The iterator does not descend, so only files directly in resources/ are read, not those of
    // resources/translations. The order of the files is unspecified, and so is the order of the
    // texts.
    for (const auto& entry : fs::directory_iterator(kResources)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp")
            continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        for (const std::string& literal : literals(text.str())) {
            if (beyondAscii(literal) &&
                std::find(texts.begin(), texts.end(), literal) == texts.end())
                texts.push_back(literal);
        }
    }
    return texts;
}

// The printf conversions of a text in order ("%d", "%s", "%06d"); "%%" is none.
std::vector<std::string> conversions(const std::string& text)
{
    std::vector<std::string> found;
    // For "%06d", end passes '0' and '6' and stops at 'd', so four characters are taken. For "%%"
    // it stops at the second sign, records nothing and goes on behind it, so "%%d" gives no
    // conversion. A lone '%' at the end of the text records nothing either.
    for (size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i)) {
        size_t end = i + 1;
        while (end < text.size() &&
               std::string("0123456789.-+ #").find(text[end]) != std::string::npos)
            ++end;
        if (end < text.size() && text[end] != '%')
            found.push_back(text.substr(i, end - i + 1));
        i = end + 1;
    }
    return found;
}

class BuiltInTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        // An assertion that fails here keeps the test body from running. Without the file every
        // lookup would be empty, and the test of the conversions would pass without comparing
        // anything.
        ASSERT_TRUE(translator.load(QStringLiteral(":/translations/kestrix_en.qm")));
    }
    // Asks this translator directly, under the context "kestrix", with the whole source text as
    // the key. The result is empty when there is no translation; the tests below rely on that to
    // tell a missing one.
    std::string english(const std::string& source) const
    {
        return translator.translate("kestrix", source.c_str()).toStdString();
    }
    QTranslator translator;
};

TEST_F(BuiltInTranslation, EveryTextOfTheResourcesHasOne)
{
    const std::vector<std::string> texts = programTexts();
    // The walk finds the texts of all three kinds of resource, not a few by chance.
    ASSERT_GT(texts.size(), 150u);
    // The two in plain ASCII, "UNDO(&U)" and "MIRROR", can only come from the walks over the
    // tables; the half-width kana text shows that the source scan works.
    for (const char* known :
         {texts::kFileCannotOpen, "新規作成(&N)", "ﾏｯﾋﾟﾝｸﾞ番号", "UNDO(&U)", "MIRROR"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), known), texts.end()) << known;

    // Gathered into one message, so a single run names every missing text.
    std::string missing;
    for (const std::string& text : texts) {
        if (english(text).empty())
            missing += "\n  \"" + text + "\"";
    }
    EXPECT_TRUE(missing.empty())
        << "without an English translation in resources/translations/kestrix_en.ts (run "
           "scripts/update-translations, which adds the Japanese ones, then write the English):"
        << missing;
}

TEST_F(BuiltInTranslation, KeepsEveryPrintfConversionInOrder)
{
    for (const std::string& text : programTexts()) {
        const std::string translated = english(text);
        // A text without a translation is left to the test above, so it is not reported twice. The
        // order matters because the program's arguments are fixed: with "%s %d" turned into "%d
        // %s", snprintf would read a pointer as a number.
        if (!translated.empty()) {
            EXPECT_EQ(conversions(translated), conversions(text)) << text << " -> " << translated;
        }
    }
}

// The access key of each English menu entry differs from the others of its menu.
void expectDistinctKeys(std::span<const resources::MenuEntry> entries, const std::string& menu,
                        const BuiltInTranslation& test,
                        const std::function<std::string(const char*)>& english)
{
    // Holds the keys of one level only. The call for a submenu starts with a map of its own, so a
    // key may return there without a clash.
    std::map<QChar, std::string> keys;
    for (const resources::MenuEntry& entry : entries) {
        if (entry.kind == resources::MenuEntryKind::Separator)
            continue;
        const QString text = QString::fromStdString(english(entry.text));
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        // The first '&' marks the key. An entry without one, or with it as the last character, has
        // no key and cannot clash.
        if (amp >= 0 && amp + 1 < text.size()) {
            // Case is ignored: "&Save" and "&send" would both claim 's'.
            const QChar key = text[amp + 1].toLower();
            EXPECT_EQ(keys.count(key), 0u)
                << menu << ": " << text.toStdString() << " and " << keys[key] << " share the key "
                << QString(key).toStdString();
            // The later entry takes the place of the earlier one, so a third with the same key is
            // reported against the second.
            keys[key] = text.toStdString();
        }
        if (entry.kind == resources::MenuEntryKind::Submenu)
            expectDistinctKeys(entry.children, entry.text, test, english);
    }
    (void)test;
}

TEST_F(BuiltInTranslation, MenusKeepTheirAccessKeysApart)
{
    // An entry without a translation is checked by its source text, so the N of "新規作成(&N)" still
    // counts against the others. The member needs this->, because the lambda's own name hides it.
    const auto english = [this](const char* text) {
        const std::string translated = this->english(text);
        return translated.empty() ? std::string(text) : translated;
    };
    std::vector<resources::MenuEntry> titles;
    for (const resources::MenuTitle& title : resources::menuTitles()) {
        expectDistinctKeys(title.entries, title.text, *this, english);
        // The titles are dressed as plain items so that the same check serves the menu bar. As
        // items they are not descended into; their entries were checked just before.
        titles.push_back({resources::MenuEntryKind::Item, 0, title.text, false, {}, "", false});
    }
    expectDistinctKeys(titles, "the menu bar", *this, english);
}

// ---- Labels that fit, in English ---------------------------------------------------------------

class Silent : public DialogProc {
public:
    // Does nothing on any message, so no procedure changes the texts while they are measured.
    bool handle(DialogHost&, uint16_t, uint16_t, int32_t) override { return false; }
};

// The width the text needs in the control, its frame, indicator and margins included.
int neededWidth(const QWidget* w, const QString& shown)
{
    QString text = shown;
    // The '&' is shown as an underline, not as a character, and would make the text seem wider
    // than it is drawn.
    text.remove(QLatin1Char('&'));
    const QFontMetrics metrics = w->fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    const QStyle* style = w->style();
    // The style is asked for its own sizes, so the result follows the style in use: an indicator
    // of 13 and a spacing of 6 with a text of 80 need 99 pixels.
    if (qobject_cast<const QCheckBox*>(w) != nullptr) {
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) + width;
    }
    if (qobject_cast<const QRadioButton*>(w) != nullptr) {
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) + width;
    }
    if (qobject_cast<const QPushButton*>(w) != nullptr)
        return 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) + width;
    // A fixed allowance beside the title: one 50 pixels wide needs a box of at least 66. A label,
    // which reaches the last return, needs just its text.
    if (qobject_cast<const QGroupBox*>(w) != nullptr)
        return 16 + width;
    return width;
}

// Push buttons, check boxes and radio buttons all come through QAbstractButton. Other widgets,
// such as edit fields, give an empty text, which the callers take as nothing to check.
QString shownText(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    return {};
}

void expectFits(const QWidget* w, const std::string& where)
{
    const QString text = shownText(w);
    if (text.isEmpty())
        return;
    EXPECT_LE(neededWidth(w, text), w->width())
        << where << ": \"" << text.toStdString() << "\" is cut off (" << w->width() << " px)";
    // A group box is left out because its title takes only a strip at the top; the height of the
    // box says nothing about whether the title fits.
    if (qobject_cast<const QGroupBox*>(w) == nullptr) {
        EXPECT_LE(w->fontMetrics().height(), w->height())
            << where << ": \"" << text.toStdString() << "\" is taller than its control";
    }
}

class EnglishDialogs : public QtWindowTest {
protected:
    void SetUp() override
    {
        QtWindowTest::SetUp();
        // The font belongs to the whole application, so it is saved before the preparation and put
        // back in TearDown; otherwise a change would reach the tests that run later in the same
        // process.
        savedFont = QApplication::font();
        prepareApplication(application());
        ASSERT_TRUE(installLanguage(Language::English));
    }
    void TearDown() override
    {
        QApplication::setFont(savedFont);
        QtWindowTest::TearDown();
    }
    QFont savedFont;
};

TEST_F(EnglishDialogs, EveryLabelFitsItsControlAtTheDialogsFont)
{
    int checked = 0;
    for (const resources::DialogLayout& layout : resources::dialogLayouts()) {
        // Declared before the dialog, so it is destroyed after it and the dialog's reference to it
        // stays valid.
        Silent proc;
        QtDialog dialog(layout, proc, &frame());
        for (const resources::ControlLayout& c : layout.controls) {
            // Controls without an id have one widget each, in the layout's order.
            const QString name = QString::number(c.id);
            // The widgets are found by object name, which is the id in decimal. Controls sharing
            // an id are all found each time: three of them are measured nine times, so the count
            // below is of checks, not of distinct labels.
            for (const QWidget* w :
                 dialog.findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
                expectFits(w, std::string(layout.name) + " control " + std::to_string(c.id));
                checked += shownText(w).isEmpty() ? 0 : 1;
            }
        }
    }
    // Guards against an empty pass: if the names no longer matched, the loops would find no widget
    // and nothing could fail.
    EXPECT_GT(checked, 40);
}

// The texts the procedures give the controls: the number dialogs' labels with every caption
// and label the commands use, the widest figure button, the lights' switches.
TEST_F(EnglishDialogs, TheTextsTheProceduresSetFitToo)
{
    struct Asked {
        const char* dialog;
        const char* caption;
        const char* label1;
        const char* label2;
    };
    const Asked asked[] = {
        {"DATA_IN1", texts::kSplineDataCaption, "", ""},
        {"DATA_IN1", texts::kPolygonDataCaption, "", ""},
        {"DATA_IN1", texts::kSweepDataCaption, "", ""},
        {"SC_DATA", texts::kScreenDataCaption, "", ""},
        {"DATA_IN2", texts::kRevolveDataCaption, texts::kRevolveDivisionLabel,
         texts::kRevolveAngleLabel},
        {"DATA_IN2", texts::kConeDataCaption, texts::kCornerCountLabel, texts::kBaseRatioLabel},
        {"DATA_IN2", texts::kCylinderDataCaption, texts::kCornerCountLabel, texts::kBaseRatioLabel},
    };
    for (const Asked& a : asked) {
        DialogParams params;
        params.caption = a.caption;
        params.label1 = a.label1;
        params.label2 = a.label2;
        DLGBOXPROC one(params);
        DLGBOXPROC2 two(params);
        // The casts give both branches one type, which the conditional needs. Both procedures are
        // built from the same parameters, but only the chosen one is used.
        DialogProc& proc = std::string(a.dialog) == "DATA_IN2" ? static_cast<DialogProc&>(two)
                                                               : static_cast<DialogProc&>(one);
        QtDialog dialog(*resources::findDialogLayout(a.dialog), proc, &frame());
        // The procedure gets the message directly, so it puts its texts into the controls before
        // they are measured.
        proc.handle(dialog, WM_INITDIALOG, 0, 0);
        for (int id : {LABEL_1, LABEL_2}) {
            // A dialog may lack one of the two labels; the null pointer skips it.
            if (QWidget* w = dialog.control(id)) {
                EXPECT_FALSE(shownText(w).isEmpty()) << a.dialog << " " << a.caption;
                EXPECT_NE(shownText(w).toStdString(), a.caption) << "not in English";
                expectFits(w, std::string(a.dialog) + " " + a.caption);
            }
        }
    }

    Silent silent;
    QtDialog select(*resources::findDialogLayout("P_SELECT"), silent, &frame());
    char number[16];
    char detail[48];
    // The translated text is itself the format, so it must take these arguments in this order. The
    // buffers must hold the whole result: snprintf cuts what does not fit, and a shortened text
    // would measure too narrow.
    std::snprintf(number, sizeof number, tr(texts::kFigureButtonFormat).c_str(), 100);
    std::snprintf(detail, sizeof detail, tr(texts::kFigureDetailFormat).c_str(),
                  tr(texts::kKindSurface).c_str(), 2560);
    select.SetDlgItemText(FIRST_FIGURE_BUTTON, std::string(number) + detail);
    expectFits(select.control(FIRST_FIGURE_BUTTON), "P_SELECT figure button");

    QtDialog lights(*resources::findDialogLayout("D_LIGHT"), silent, &frame());
    // Both states are tried because either word may be the wider one in English.
    for (const char* state : {texts::kLightOn, texts::kLightOff}) {
        lights.SetDlgItemText(LIGHT_SWITCH, tr(state));
        expectFits(lights.control(LIGHT_SWITCH), "D_LIGHT switch");
    }
}

// The strip's buttons and the selection beside the status line, at their widest.
TEST_F(EnglishDialogs, TheStripsButtonsAndSelectionFit)
{
    MainFrame& f = frame();
    for (int id : {BUTTON_OK, BUTTON_CANCEL})
        expectFits(f.control(id), "strip button " + std::to_string(id));
    char selection[32];
    // Three digits in both places stand for the widest case. At most 31 bytes fit, so a longer
    // translation needs a larger buffer to be measured in full.
    std::snprintf(selection, sizeof selection, tr(texts::kSelectionFormat).c_str(), 100, 100);
    SetControlText(CONTROL_SELECTION, selection);
    expectFits(f.control(CONTROL_SELECTION), "the selection");
}

}  // namespace
}  // namespace kestrix::ws::qt::testing
