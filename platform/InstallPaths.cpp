// Works out where the help viewer, the sound output module and the help file lie, from the game's folder.
#include "platform/InstallPaths.h"

#include "InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace slidora::platform {
namespace {

// The folder of the running program, as the file system names it.
QByteArray GameFolderName() {
    std::array<char, 4096> target{};
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return {};
    const QByteArray program(target.data(), length);
    return program.left(program.lastIndexOf('/'));
}

QString GameFolder() {
    // Opened once, for as long as the program runs.
    static const QString folder = FolderPath(GameFolderName());
    return folder;
}

}  // namespace

QString FolderPath(const QByteArray& name) {
    const QString decoded = QFile::decodeName(name);
    if (QFile::encodeName(decoded) == name) return decoded;
    // A name that is not valid in the file system's encoding has no QString
    // that leads back to it: the folder is reached through a descriptor
    // instead, by a path under /proc that this program's help viewer can
    // follow too.
    const int fd = ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return decoded;
    return QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
}

QString FileForGame(const QString& gameFolder, const QString& relativeDir, const QString& name) {
    const QString installed = QDir::cleanPath(gameFolder + '/' + relativeDir + '/' + name);
    if (QFileInfo::exists(installed)) return installed;
    const QString beside = QDir::cleanPath(gameFolder + '/' + name);
    return QFileInfo::exists(beside) ? beside : installed;
}

QString HelpViewerProgram() {
    return FileForGame(GameFolder(), QLatin1String(install::kPrivateDirFromGame),
                       QLatin1String(install::kHelpViewerName));
}

QString SoundOutputModule() {
    return FileForGame(GameFolder(), QLatin1String(install::kPrivateDirFromGame),
                       QLatin1String(install::kSoundOutputModuleName));
}

QString HelpFileFolder() {
    const QString file =
        FileForGame(GameFolder(), QLatin1String(install::kHelpDirFromGame), QLatin1String(install::kHelpFileName));
    return QFileInfo(file).path();
}

}  // namespace slidora::platform
