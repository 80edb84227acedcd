// Undoing what a window manager or compositor may do to the game's windows: sizes, hidden dialogs, placement.
#include "platform/display/WindowRules.h"

#include "platform/display/DisplayPlatform.h"
#include "platform/display/X11Frames.h"

#include <qpa/qplatformwindow.h>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace slidora::platform {
namespace {

bool IsDialog(const QWidget& window) { return window.windowType() == Qt::Dialog; }

bool IsMainKind(const QWidget& window) { return window.windowType() == Qt::Window; }

bool HasFixedSize(const QWidget& window) { return window.minimumSize() == window.maximumSize(); }

// Unmaps the window's surface and maps it again, without hiding the widget:
// hiding a dialog would end its exec(). A Wayland client cannot take a
// window out of the minimised state; a new surface is shown afresh. The new
// surface asks for the states the window holds, so they are cleared first:
// a surface that asks to be maximised and keeps its fixed size is a
// protocol error the compositor ends the game for.
void MapAgain(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->handle() == nullptr) return;
    handle->setWindowStates(Qt::WindowNoState);
    handle->handle()->setVisible(false);
    handle->handle()->setVisible(true);
    handle->requestActivate();
}

// A window manager tells an X11 client that its window was minimised, and
// takes it back out of that state when asked.
void Restore(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

}  // namespace

WindowRules::WindowRules(bool nativeWayland, QObject* parent) : QObject(parent), wayland_(nativeWayland) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused == nullptr) return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() == focused) OnActivate(*window);
        }
    });
    if (RunsOnX11()) {
        blockedWatcher_ = std::make_unique<X11WindowWatcher>(X11WindowNews::FocusOrPress, [this](quintptr id) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->testAttribute(Qt::WA_WState_Created) && window->winId() == id) {
                    // After the toolkit has had the event: it may open or close windows.
                    QTimer::singleShot(0, window, [this, window] { OnActivate(*window); });
                }
            }
        });
    }
}

// The rules are the application's child: when they go with it, it has
// already stopped being the instance.
WindowRules::~WindowRules() {
    if (QCoreApplication::instance() != nullptr) qApp->removeEventFilter(this);
}

void WindowRules::Install() { new WindowRules(RunsOnWayland(), qApp); }

bool WindowRules::eventFilter(QObject* watched, QEvent* event) {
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
void WindowRules::OnShow(QWidget& window) {
    if (IsMainKind(window) && mainWindow_ == nullptr) mainWindow_ = &window;
    if (!wayland_ || !IsDialog(window) || mainWindow_ == nullptr || mainWindow_ == &window) return;
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle->transientParent() == nullptr)
        handle->setTransientParent(mainWindow_->windowHandle());
}

// A compositor hands the keyboard to whichever surface it likes once a
// dialog goes; the player expects it back on the main window. X11 window
// managers do that themselves.
void WindowRules::OnHide(QWidget& window) {
    if (wayland_ && IsDialog(window)) ActivateMainWindowLater();
}

void WindowRules::ActivateMainWindowLater() {
    QTimer::singleShot(0, this, [this] {
        if (mainWindow_ == nullptr || !mainWindow_->isVisible() || QApplication::activeModalWidget() != nullptr) return;
        mainWindow_->raise();
        mainWindow_->activateWindow();
    });
}

// Maximising a fixed-size window makes a strict compositor end the client
// (its surface cannot match the maximised size) and leaves the board in a
// corner of a large frame elsewhere. The request reaches us only once the
// window system has carried it out, so undo it at once.
void WindowRules::OnStateChange(QWidget& window) {
    const bool fixedButSized = HasFixedSize(window) && (window.windowState() & kSizeStates);
    const bool hiddenModal = wayland_ && window.isModal() && (window.windowState() & Qt::WindowMinimized);
    if (!fixedButSized && !hiddenModal) return;
    // A compositor may take no notice of a request to leave the maximised
    // state that comes before the maximised surface was committed, and then
    // end the game at the dialog's next commit (a minimise redraws the title
    // bar): a dialog gets a new surface instead, which knows no such state.
    // The main window keeps its surface, and with it its place.
    const bool remap = wayland_ && (hiddenModal || IsDialog(window));
    QTimer::singleShot(0, &window, [target = &window, remap] {
        target->setWindowState(target->windowState() & ~(kSizeStates | Qt::WindowMinimized));
        if (remap) MapAgain(*target);
    });
}

// The sign of a hidden modal dialog is the player activating the window it
// blocks: a click on it, the task bar or Alt+Tab. Qt never tells a Wayland
// client that its window was minimised, so there the dialog is mapped again
// whatever its state.
void WindowRules::OnActivate(QWidget& window) {
    if (IsDialog(window)) return;
    if (IsMainKind(window)) mainWindow_ = &window;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == &window || !modal->isVisible()) return;
    if (wayland_) MapAgain(*modal);
    else Restore(*modal);
}

}  // namespace slidora::platform
