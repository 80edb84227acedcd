// Choosing the window system at start-up, and the Wayland rules each window gets as it shows.
#include "platform/DisplayPlatform.h"

#include <qpa/qplatformintegrationplugin.h>
#include <qpa/qplatformwindow.h>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace slidora::platform {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

bool IsDialog(const QWidget& window) { return window.windowType() == Qt::Dialog; }

bool IsMainKind(const QWidget& window) { return window.windowType() == Qt::Window; }

bool HasFixedSize(const QWidget& window) { return window.minimumSize() == window.maximumSize(); }

constexpr Qt::WindowStates kSizeStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Unmaps the window's surface and maps it again, without hiding the widget:
// hiding a dialog would end its exec(). A Wayland client cannot take a
// window out of the minimised state; a new surface is shown afresh.
void MapAgain(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->handle() == nullptr) return;
    handle->handle()->setVisible(false);
    handle->handle()->setVisible(true);
    handle->requestActivate();
}

}  // namespace

namespace {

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
    ::setenv("QT_QPA_PLATFORM", platforms.toLocal8Bit().constData(), 1);
    return true;
}

bool RunsOnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

WaylandWindowRules::WaylandWindowRules(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused == nullptr) return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() == focused) OnActivate(*window);
        }
    });
}

WaylandWindowRules::~WaylandWindowRules() { qApp->removeEventFilter(this); }

void WaylandWindowRules::InstallIfNeeded() {
    if (RunsOnWayland()) new WaylandWindowRules(qApp);
}

bool WaylandWindowRules::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow()) return false;
    switch (event->type()) {
        case QEvent::Show: OnShow(*window); break;
        case QEvent::Hide: OnHide(*window); break;
        case QEvent::WindowStateChange: OnStateChange(*window); break;
        default: break;
    }
    return false;
}

// The widget's Show comes before its surface is mapped: a transient parent
// set here goes out with the new surface.
void WaylandWindowRules::OnShow(QWidget& window) {
    if (IsMainKind(window) && mainWindow_ == nullptr) mainWindow_ = &window;
    if (!IsDialog(window) || mainWindow_ == nullptr || mainWindow_ == &window) return;
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle->transientParent() == nullptr)
        handle->setTransientParent(mainWindow_->windowHandle());
}

// The compositor hands the keyboard to whichever surface it likes once a
// dialog goes; the player expects it back on the main window.
void WaylandWindowRules::OnHide(QWidget& window) {
    if (IsDialog(window)) ActivateMainWindowLater();
}

void WaylandWindowRules::ActivateMainWindowLater() {
    QTimer::singleShot(0, this, [this] {
        if (mainWindow_ == nullptr || !mainWindow_->isVisible() || QApplication::activeModalWidget() != nullptr) return;
        mainWindow_->raise();
        mainWindow_->activateWindow();
    });
}

// Maximising a fixed-size window makes a strict compositor end the client
// (its surface cannot match the maximised size), and a minimised modal
// dialog locks the game behind a window the player cannot see. Neither
// request reaches us before the compositor has it, so undo it at once.
void WaylandWindowRules::OnStateChange(QWidget& window) {
    const bool fixedButSized = HasFixedSize(window) && (window.windowState() & kSizeStates);
    const bool hiddenModal = window.isModal() && (window.windowState() & Qt::WindowMinimized);
    if (!fixedButSized && !hiddenModal) return;
    QTimer::singleShot(0, &window, [target = &window, hiddenModal] {
        target->setWindowState(target->windowState() & ~(kSizeStates | Qt::WindowMinimized));
        if (hiddenModal) MapAgain(*target);
    });
}

// Qt never tells a Wayland client that its window was minimised: the sign of
// a hidden modal dialog is the player activating the window it blocks.
void WaylandWindowRules::OnActivate(QWidget& window) {
    if (IsDialog(window)) return;
    if (IsMainKind(window)) mainWindow_ = &window;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != &window && modal->isVisible()) MapAgain(*modal);
}

}  // namespace slidora::platform
