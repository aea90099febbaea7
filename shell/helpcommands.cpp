// The help menu and the language: the guide, the about box, and the language the program
// speaks, chosen from the menu and kept in the settings file.

#include "shell/commandset.h"

#include "platform/windowsystem.h"
#include "resources/texts.h"
#include "shell/language.h"
#include "ui/refresh.h"
#include "ui/uistate.h"

#include <cstdio>
#include <string>

namespace kestrix::commands {

void guideCommand()
{
    ws::ShowGuide();
}

std::string aboutText()
{
    char text[512];
    std::snprintf(text, sizeof text, ws::tr(texts::kAboutFormat).c_str(), KESTRIX_VERSION,
                  KESTRIX_BUILD, ws::tr(texts::kLicenceLine).c_str());
    return text;
}

void aboutCommand()
{
    ws::MessageBox(ws::GetFocus(), aboutText(), texts::kAboutCaption,
                   ws::MB_ICONASTERISK | ws::MB_OK);
}

void languageCommand(ws::Language language)
{
    ui.flags.languageChosen = language == ws::Language::English ? 2 : 1;
    ws::SetLanguage(language);
    checkLanguageItems();
    // The texts the program formats itself are written again in the new language.
    refreshAllViews();
}

}  // namespace kestrix::commands
