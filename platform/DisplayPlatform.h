// Which window system the game and its help viewer run on, and what their windows need under Wayland.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace slidora::platform {

// What QT_QPA_PLATFORM should hold for this environment (nullptr: unset),
// given the names of the platforms whose plugins are installed: the wanted
// platforms in the order Qt should try them, separated by ';', without those
// that have no plugin. Empty when none of them has one.
//  - The user's own QT_QPA_PLATFORM is what is wanted, when set.
//  - With an X server reachable, X11 and then Wayland.
//  - Otherwise Wayland: without DISPLAY, X11 cannot start.
QString ChooseDisplay(const char* qpaPlatform, const char* display, const QStringList& installed);

// The folders Qt looks for platform plugins in, first to last: the one in
// QT_QPA_PLATFORM_PLUGIN_PATH, "platforms" in each folder of QT_PLUGIN_PATH
// and in Qt's own plugin folder.
QStringList PlatformPluginFolders();

// The names (keys, in lower case) of the platforms whose plugins lie in
// these folders, read from each plugin's metadata without loading it.
QStringList InstalledPlatforms(const QStringList& folders);

// Applies ChooseDisplay to this process's environment. Call it first thing
// in main, before the QApplication exists. False, after one line on
// standard error that names the missing plugins, when no wanted platform
// has its plugin installed: the program should then end.
bool ChooseDisplayPlatform(const char* programName);

// True when the application runs as a native Wayland client.
bool RunsOnWayland();

// Window rules for a native Wayland session, watching every window of the
// application. A Wayland client cannot place its windows, and Qt draws the
// title bar itself with minimise and maximise buttons that ignore the
// window flags, so:
//  - a dialog without an owner gets the main window as its transient parent
//    (the compositor places it over the main window and keeps it above);
//  - when a dialog closes, the main window is activated again;
//  - a fixed-size window that ends up maximised or full screen is put back
//    on the next turn of the event loop (the request cannot be refused);
//  - a modal dialog the compositor minimised (hidden, with the main window
//    locked behind it) is mapped again when the main window is activated.
// The main window is the last top-level window that was active and is not a
// dialog.
class WaylandWindowRules : public QObject {
public:
    explicit WaylandWindowRules(QObject* parent = nullptr);
    ~WaylandWindowRules() override;

    // Installs the rules on the application when it runs on Wayland; does
    // nothing elsewhere. The rules live as long as the application.
    static void InstallIfNeeded();

    QWidget* mainWindow() const { return mainWindow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnShow(QWidget& window);
    void OnHide(QWidget& window);
    void OnStateChange(QWidget& window);
    void OnActivate(QWidget& window);
    void ActivateMainWindowLater();

    QPointer<QWidget> mainWindow_;
};

}  // namespace slidora::platform
