/*
 * Chooses between Japanese and English and converts that choice to and from short codes. At
 * start-up the command-line option wins over the code kept in the settings file, and that over the
 * locale variables. An empty or unrecognised code counts as no answer, so the search goes on to
 * the next source, and the last one always gives a language.
 */
#include "shell/language.h"

#include "platform/profile.h"
#include "resources/commands.h"
#include "scenefile/scenesettings.h"

#include <cstdlib>
#include <string_view>

namespace kestrix {

namespace {

bool isJapaneseLocale(std::string_view name)
{
    // The prefix test takes in names such as "C.UTF-8".
    if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0)
        return true;
    // The character after "ja" must end the language part: "ja_JP.UTF-8" passes, a longer code
    // such as "jav" does not.
    return name.size() >= 2 && name.substr(0, 2) == "ja" &&
           (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

}  // namespace

ws::Language languageOfLocale(const char* language, const char* all, const char* messages,
                              const char* lang)
{
    for (const char* value : {language, all, messages, lang}) {
        if (value == nullptr || value[0] == '\0')
            continue;
        // The test below compares pointers, not text, so only the LANGUAGE argument is cut:
        // "en:ja" becomes "en".
        std::string_view name(value);
        // LANGUAGE lists languages by preference, separated by colons.
        if (value == language)
            name = name.substr(0, name.find(':'));
        // A LANGUAGE of ":ja" has an empty first entry, and the next variable decides.
        if (name.empty())
            continue;
        return isJapaneseLocale(name) ? ws::Language::Japanese : ws::Language::English;
    }
    return ws::Language::Japanese;
}

ws::Language languageOfEnvironment()
{
    return languageOfLocale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                            std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::optional<ws::Language> languageNamed(const std::string& name)
{
    if (name == "ja")
        return ws::Language::Japanese;
    if (name == "en")
        return ws::Language::English;
    return std::nullopt;
}

const char* nameOfLanguage(ws::Language language)
{
    return language == ws::Language::English ? "en" : "ja";
}

ws::Language startLanguage(const std::string& option, const std::string& settingsPath)
{
    if (const auto given = languageNamed(option))
        return *given;
    const std::string saved = platform::GetPrivateProfileString(
        SETTINGS_SECTION, kLanguageKey, "", SETTINGS_VALUE_BUFFER, settingsPath);
    if (const auto kept = languageNamed(saved))
        return *kept;
    return languageOfEnvironment();
}

void checkLanguageItems()
{
    const bool english = ws::GetLanguage() == ws::Language::English;
    ws::CheckMenuItem(commandId(Command::LanguageJapanese), !english);
    ws::CheckMenuItem(commandId(Command::LanguageEnglish), english);
}

}  // namespace kestrix
