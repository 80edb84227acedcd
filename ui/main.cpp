// Slidora: a sliding-block puzzle. The program is its main window: it starts
// by loading it and ends when it closes.

#include "InstallLayout.h"
#include "engine/ModSlidora.h"
#include "help/ContextIDs.h"
#include "platform/HelpBridge.h"
#include "platform/Random.h"
#include "platform/display/DisplayPlatform.h"
#include "platform/display/Fonts.h"
#include "platform/display/ProgramStart.h"
#include "platform/display/WindowRules.h"
#include "platform/sound/Sound.h"
#include "ui/frmSlidora.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Runs the game; every object of it is gone when this returns.
int RunGame(int argc, char** argv) {
    const auto app = slidora::platform::StartApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Slidora"));
    // Ties the game's windows to its desktop entry (named by the application id).
    QGuiApplication::setDesktopFileName(QLatin1String(slidora::install::kAppId));
    slidora::platform::InstallFontSubstitutions();
    slidora::platform::WindowRules::Install();

    slidora::engine::ModSlidora mod;
    slidora::platform::SoundPlayer sound;
    slidora::platform::HelpBridge helpBridge;
    slidora::help::ContextIDs help(helpBridge);
    slidora::platform::Random random;
    slidora::ui::GameServices services{sound, help, helpBridge, random};

    slidora::ui::frmSlidora window(mod, services);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    slidora::platform::KeepStandardStreamsOpen();
    if (!slidora::platform::ChooseDisplayPlatform("slidora")) return EXIT_FAILURE;
    const int exitCode = RunGame(argc, argv);
    // A search for the sound output may still be waiting on a hung server,
    // and the sound library's finalizers would run under that thread's feet.
    // Nothing is left to save, so leave at once.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
