// Works out where the help viewer, the sound output module and the help file lie, from the game's folder.
#include "platform/InstallPaths.h"

#include "platform/InstallLayout.h"
#include "platform/SoundOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace slidora::platform {
namespace {

QString GameFolder() { return QCoreApplication::applicationDirPath(); }

}  // namespace

QString FileForGame(const QString& gameFolder, const QString& relativeDir, const QString& name) {
    const QString installed = QDir::cleanPath(gameFolder + '/' + relativeDir + '/' + name);
    if (QFileInfo::exists(installed)) return installed;
    const QString beside = QDir::cleanPath(gameFolder + '/' + name);
    return QFileInfo::exists(beside) ? beside : installed;
}

QString HelpViewerProgram() {
    return FileForGame(GameFolder(), QLatin1String(layout::kPrivateDirFromGame), QStringLiteral("slidora-help"));
}

QString SoundOutputModule() {
    return FileForGame(GameFolder(), QLatin1String(layout::kPrivateDirFromGame), QLatin1String(kSoundOutputModule));
}

QString HelpFileFolder() {
    const QString file =
        FileForGame(GameFolder(), QLatin1String(layout::kHelpDirFromGame), QStringLiteral("Slidora.HLP"));
    return QFileInfo(file).path();
}

}  // namespace slidora::platform
