// What the game asks of an X11 window manager directly: a window's frame extents, and activating a window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace slidora::platform {

// True when the application talks to an X server (XWayland included).
bool RunsOnX11();

// The frame the window manager has put, or is going to put, around the
// window (_NET_FRAME_EXTENTS); nothing while it has not said, or off X11.
std::optional<QMargins> X11FrameExtents(const QWidget& window);

// True while the window manager holds the window maximised or full screen
// (_NET_WM_STATE), which it may still do after the toolkit has been told to
// take the state away; false off X11.
bool X11HeldSized(const QWidget& window);

// Asks the window manager to set the window's frame extents before the
// window is mapped (_NET_REQUEST_FRAME_EXTENTS), and returns at once: the
// answer is a change of the window's property. A window manager that does
// not offer the request takes no notice of it.
void RequestX11FrameExtents(const QWidget& window);

// Asks the window manager to activate the window for a request the player
// made at userTime (an X server time, e.g. of a key press in another of the
// player's windows): _NET_ACTIVE_WINDOW from an application. A window
// manager that prevents focus stealing activates a window of a process the
// player is not typing in only with such a recent time. False off X11.
bool ActivateX11Window(const QWidget& window, std::uint32_t userTime);

// What an X11WindowWatcher reports of one of the application's windows.
enum class X11WindowNews {
    // The window manager changed its frame extents or its state (maximised,
    // full screen).
    FrameOrState,
    // It got the keyboard focus or a mouse press from the X server, also
    // while a modal dialog blocks it: the toolkit hands those on to the
    // dialog, or drops them.
    FocusOrPress,
};

// Tells of one kind of news of the application's windows, by window id.
// Lives until deleted; does nothing off X11.
class X11WindowWatcher : public QAbstractNativeEventFilter {
public:
    X11WindowWatcher(X11WindowNews news, std::function<void(quintptr window)> told);
    ~X11WindowWatcher() override;
    X11WindowWatcher(const X11WindowWatcher&) = delete;
    X11WindowWatcher& operator=(const X11WindowWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11WindowNews news_;
    std::function<void(quintptr)> told_;
};

}  // namespace slidora::platform
