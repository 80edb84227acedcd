// Choosing the window system at start-up from the platform plugins installed, and telling which one runs.
#include "platform/display/DisplayPlatform.h"

#include <qpa/qplatformintegrationplugin.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace slidora::platform {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// With an X server reachable (XWayland gives one to every GNOME and KDE
// Wayland session) the game runs on X11, where it can centre its windows and
// keep their fixed frames; Qt alone would pick native Wayland whenever its
// Wayland plugin is installed. Wayland stays the fallback should the X
// server refuse the connection.
QStringList WantedPlatforms(const char* qpaPlatform, const char* display) {
    if (IsSet(qpaPlatform)) return QString::fromLocal8Bit(qpaPlatform).split(u';', Qt::SkipEmptyParts);
    if (IsSet(display)) return {QStringLiteral("xcb"), QStringLiteral("wayland")};
    return {QStringLiteral("wayland")};
}

// An entry may carry the platform's options after its name ("xcb:nograb").
QString PlatformName(const QString& entry) { return entry.section(u':', 0, 0).toLower(); }

}  // namespace

QString ChooseDisplay(const char* qpaPlatform, const char* display, const QStringList& installed) {
    QStringList usable;
    for (const QString& entry : WantedPlatforms(qpaPlatform, display)) {
        if (installed.contains(PlatformName(entry))) usable << entry;
    }
    return usable.join(u';');
}

QStringList PlatformPluginFolders() {
    QStringList folders;
    const QString platformFolder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platformFolder.isEmpty()) folders << platformFolder;
    const QString pluginPath = qEnvironmentVariable("QT_PLUGIN_PATH");
    for (const QString& folder : pluginPath.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// Qt itself recognises a platform plugin by its interface id and finds it
// by the keys in its metadata; the metadata is read from the file, which
// is not loaded.
QStringList InstalledPlatforms(const QStringList& folders) {
    QStringList names;
    for (const QString& folder : folders) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName())) continue;
            const QJsonObject metaData = QPluginLoader(file.filePath()).metaData();
            if (metaData.value(QLatin1String("IID")) != QLatin1String(QPlatformIntegrationFactoryInterface_iid))
                continue;
            for (const QJsonValue key : metaData.value(QLatin1String("MetaData"))[QLatin1String("Keys")].toArray())
                names << key.toString().toLower();
        }
    }
    names.removeDuplicates();
    return names;
}

namespace {

// One line a player can act on: what was wanted, where it was looked for,
// and which package brings the Wayland plugin.
void ReportNoPlatform(const char* programName, const QStringList& wanted, const QStringList& folders) {
    const bool wantsWayland = std::any_of(wanted.begin(), wanted.end(), [](const QString& entry) {
        return PlatformName(entry) == QLatin1String("wayland");
    });
    std::fprintf(stderr, "%s: cannot open a window: Qt has no platform plugin for %s in %s%s\n", programName,
                 qPrintable(wanted.join(QStringLiteral(" or "))), qPrintable(folders.join(QStringLiteral(", "))),
                 wantsWayland ? "; Wayland needs the package qt6-wayland" : "");
}

// Where libwayland looks for the compositor: a socket handed over, or
// WAYLAND_DISPLAY (by default "wayland-0"), as a path or a name in
// XDG_RUNTIME_DIR.
bool WaylandSocketReachable() {
    if (IsSet(std::getenv("WAYLAND_SOCKET"))) return true;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const QByteArray socket = IsSet(name) ? QByteArray(name) : QByteArrayLiteral("wayland-0");
    if (socket.startsWith('/')) return QFileInfo::exists(QFile::decodeName(socket));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return IsSet(runtime) && QFileInfo::exists(QFile::decodeName(QByteArray(runtime) + '/' + socket));
}

}  // namespace

// Qt, given only platforms whose plugin is missing, ends the program with
// an abort; asking only for installed ones leaves it nothing to miss.
bool ChooseDisplayPlatform(const char* programName) {
    const char* qpaPlatform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    const QStringList folders = PlatformPluginFolders();
    const QString platforms = ChooseDisplay(qpaPlatform, display, InstalledPlatforms(folders));
    if (platforms.isEmpty()) {
        ReportNoPlatform(programName, WantedPlatforms(qpaPlatform, display), folders);
        return false;
    }
    // With no display at all, Qt's Wayland client library would add lines
    // of its own to the one the program says.
    if (!IsSet(qpaPlatform) && !IsSet(display) && !WaylandSocketReachable()) {
        std::fprintf(stderr, "%s: cannot open the display: DISPLAY is not set and there is no Wayland socket\n",
                     programName);
        return false;
    }
    ::setenv("QT_QPA_PLATFORM", platforms.toLocal8Bit().constData(), 1);
    return true;
}

bool RunsOnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace slidora::platform
