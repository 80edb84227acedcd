// The rules the game's windows keep whatever a window manager or compositor asks of them.
#pragma once

#include "platform/display/WaylandRequests.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>

class QWidget;
class QWindow;

namespace slidora::platform {

class X11WindowWatcher;

// The states that give a window another size than its own: a fixed-size
// window in one of them is put back.
inline constexpr Qt::WindowStates kSizeStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// One set of rules for X11 and Wayland, watching every window of the
// application. Window managers and compositors offer minimise, maximise and
// full screen on any window, whatever the window's flags say, so:
//  - a fixed-size window that ends up maximised or full screen is put back
//    on the next turn of the event loop (the request cannot be refused);
//  - a modal dialog that was minimised (hidden, with the main window locked
//    behind it) comes back when the main window is activated, which is also
//    what clicking it does.
// Natively on Wayland, where a client cannot place its windows and Qt draws
// the title bar itself, also:
//  - a maximise (or full-screen) request that Qt's title bar sends for a
//    fixed-size window is taken back before it leaves the program, so the
//    compositor never makes the window a size it cannot take (weston ends a
//    client whose surface does not match a maximised state it was given);
//  - a dialog without an owner gets the main window as its transient parent
//    (the compositor places it over the main window and keeps it above), and
//    a modal dialog is marked modal before its first frame (mutter places
//    only dialogs so marked over their parent);
//  - when a dialog closes, the main window is activated again;
//  - a modal dialog minimised through Qt's own title bar is mapped again at
//    once: Qt hears of no other minimise there.
// The main window is the last top-level window that was active and is not a
// dialog.
class WindowRules : public QObject {
public:
    // nativeWayland: the rules that only a native Wayland client needs apply
    // as well (Install() asks the running platform). requests: what those
    // rules ask of the compositor; by default the running Wayland platform.
    explicit WindowRules(bool nativeWayland, QObject* parent = nullptr,
                         std::unique_ptr<CompositorRequests> requests = nullptr);
    ~WindowRules() override;

    // Installs the rules on the application; they live as long as it does.
    static void Install();

    QWidget* mainWindow() const { return mainWindow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnShow(QWidget& window);
    void OnHide(QWidget& window);
    void OnStateChange(QWidget& window);
    void OnActivate(QWidget& window);
    void OnExpose(QWindow& handle);
    void OnWindowStates();
    void MapAgain(QWidget& window);
    void ActivateMainWindowLater();

    bool wayland_;
    std::unique_ptr<CompositorRequests> requests_;
    QPointer<QWidget> mainWindow_;
    // Shown, with a surface of their own but no frame on it yet: a modal
    // dialog among them is marked when its first frame is due.
    QSet<QWindow*> awaitingFirstFrame_;
    // On X11 the toolkit keeps a blocked window's activation and presses
    // to itself: they are watched at the source.
    std::unique_ptr<X11WindowWatcher> blockedWatcher_;
};

}  // namespace slidora::platform
