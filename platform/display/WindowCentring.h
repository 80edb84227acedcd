// Centring a top-level window on the game's screen by its frame, whenever the window manager makes the frame known.
#pragma once

#include "platform/display/Centring.h"
#include "platform/display/Placement.h"

#include <QMargins>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QWidget;

namespace slidora::platform {

class X11WindowWatcher;

// Keeps a top-level window centred by its outer (frame) size on the screen
// that holds the game's main window (its own screen for the main window),
// following what the window system reports (see Placement) until the player
// moves the window. Nothing here waits for the window manager: on X11 the
// frame is asked for before the window is mapped and arrives as a property
// change, which places the window again; until then the window stands by
// the best guess, the main window's frame.
class WindowCentring : public QObject {
public:
    WindowCentring(QWidget& window, Centring rule);
    ~WindowCentring() override;

    // Call from the window's showEvent: the window exists, not yet mapped.
    void Start();
    // Places the window now by what is known of its frame and screen.
    void CentreNow();

    Placement::State state() const { return placement_.state(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Placement::Area GameArea() const;
    QMargins KnownFrame();
    QMargins ToolkitFrame() const;
    void OnX11News();
    enum When { Now, Later };
    void Follow(const Placement::Event& event, When when = Later);
    void FollowHeld();

    QWidget& window_;
    Placement placement_;
    std::unique_ptr<X11WindowWatcher> watcher_;
    std::optional<QMargins> frame_;  // as the window manager last reported it, or guessed
    bool frameKnown_ = false;        // the window manager has said
    bool x11Held_ = false;           // as the window manager last reported it
    bool held_ = false;
    QTimer quiet_;
};

}  // namespace slidora::platform
