// The render menu's settings: the live preview of the perspective view, and how many rays a
// pixel a render of the program traces.

#include "shell/commandset.h"

#include "platform/windowsystem.h"
#include "views/livepreview.h"
#include "views/viewstate.h"

namespace kestrix::commands {

namespace {

constexpr Command kSampleItems[] = {Command::Samples1, Command::Samples2, Command::Samples3,
                                    Command::Samples4};

}  // namespace

void livePreviewCommand()
{
    setLivePreview(views.livePreview == 0);
    ws::CheckMenuItem(commandId(Command::LivePreview), views.livePreview != 0);
}

void samplesCommand(int n)
{
    views.renderSamples = static_cast<int16_t>(n);
    for (int k = 1; k <= 4; ++k)
        ws::CheckMenuItem(commandId(kSampleItems[k - 1]), k == n);
}

}  // namespace kestrix::commands
