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
// window is mapped (_NET_REQUEST_FRAME_EXTENTS), and waits up to waitMs for
// the answer. Returns the extents; nothing where the window manager does not
// offer the request or does not answer in time.
std::optional<QMargins> RequestX11FrameExtents(const QWidget& window, int waitMs);

// Asks the window manager to activate the window for a request the player
// made at userTime (an X server time, e.g. of a key press in another of the
// player's windows): _NET_ACTIVE_WINDOW from an application. A window
// manager that prevents focus stealing activates a window of a process the
// player is not typing in only with such a recent time. False off X11.
bool ActivateX11Window(const QWidget& window, std::uint32_t userTime);

// Tells whenever the window manager changes a window's frame extents, or
// its state (maximised, full screen).
// Install it on the application; it lives until deleted.
class FrameExtentsWatcher : public QAbstractNativeEventFilter {
public:
    explicit FrameExtentsWatcher(std::function<void(quintptr window)> changed);
    ~FrameExtentsWatcher() override;
    FrameExtentsWatcher(const FrameExtentsWatcher&) = delete;
    FrameExtentsWatcher& operator=(const FrameExtentsWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(quintptr)> changed_;
    std::uint32_t extentsAtom_ = 0;
    std::uint32_t stateAtom_ = 0;
};

// Tells whenever one of the application's windows gets the keyboard focus
// or a mouse press from the X server, including windows that a modal dialog
// blocks: the toolkit hands those on to the dialog, or drops them.
class FocusAndPressWatcher : public QAbstractNativeEventFilter {
public:
    explicit FocusAndPressWatcher(std::function<void(quintptr window)> touched);
    ~FocusAndPressWatcher() override;
    FocusAndPressWatcher(const FocusAndPressWatcher&) = delete;
    FocusAndPressWatcher& operator=(const FocusAndPressWatcher&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(quintptr)> touched_;
};

}  // namespace slidora::platform
