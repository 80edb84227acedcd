// Which window system the game and its help viewer run on: chosen before Qt starts, and told afterwards.
#pragma once

#include <QString>
#include <QStringList>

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

}  // namespace slidora::platform
