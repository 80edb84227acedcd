// Slidora: a sliding-block puzzle. The program is its main window: it starts
// by loading it and ends when it closes.

#include "engine/ModSlidora.h"
#include "help/ContextIDs.h"
#include "platform/Fonts.h"
#include "platform/HelpBridge.h"
#include "platform/Random.h"
#include "platform/Sound.h"
#include "ui/frmSlidora.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Slidora"));
    // Ties the game's windows to its desktop entry (app.slidora.Slidora.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("app.slidora.Slidora"));
    slidora::platform::InstallFontSubstitutions();

    slidora::ModSlidora mod;
    slidora::platform::SoundPlayer sound;
    slidora::platform::HelpBridge helpBridge;
    slidora::help::ContextIDs help(helpBridge);
    slidora::platform::Random random;
    slidora::ui::GameServices services{sound, help, helpBridge, random};

    slidora::ui::frmSlidora window(mod, services);
    window.show();
    return QApplication::exec();
}
