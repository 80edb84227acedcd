// Undoing what a window manager or compositor may do to the game's windows: sizes, hidden dialogs, placement.
#include "platform/display/WindowRules.h"

#include "platform/display/DisplayPlatform.h"
#include "platform/display/WaylandRequests.h"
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

QWidget* WidgetOf(const QWindow* handle) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowHandle() == handle) return window;
    }
    return nullptr;
}

// A window manager tells an X11 client that its window was minimised, and
// takes it back out of that state when asked.
void Restore(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

}  // namespace

WindowRules::WindowRules(bool nativeWayland, QObject* parent, std::unique_ptr<CompositorRequests> requests)
    : QObject(parent), wayland_(nativeWayland), requests_(std::move(requests)) {
    if (wayland_ && requests_ == nullptr) requests_ = std::make_unique<WaylandRequests>();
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
    if (event->type() == QEvent::Expose) {
        if (auto* handle = qobject_cast<QWindow*>(watched)) OnExpose(*handle);
        return false;
    }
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

// The widget's Show comes before its surface is made: a transient parent
// set here goes out with the new surface. The title bar's requests are
// watched from the first show on, at the window itself: they reach the
// compositor before the widget hears of them, if it ever does.
void WindowRules::OnShow(QWidget& window) {
    if (IsMainKind(window) && mainWindow_ == nullptr) mainWindow_ = &window;
    QWindow* handle = window.windowHandle();
    if (!wayland_ || handle == nullptr) return;
    connect(handle, &QWindow::windowStateChanged, this, &WindowRules::OnWindowStates, Qt::UniqueConnection);
    awaitingFirstFrame_.insert(handle);
    if (IsDialog(window) && mainWindow_ != nullptr && mainWindow_ != &window && handle->transientParent() == nullptr)
        handle->setTransientParent(mainWindow_->windowHandle());
}

// The first frame follows the surface's first exposure: a mark that the
// compositor places windows by must come before it.
void WindowRules::OnExpose(QWindow& handle) {
    if (!handle.isExposed() || !awaitingFirstFrame_.remove(&handle)) return;
    if (handle.modality() != Qt::NonModal && handle.transientParent() != nullptr) requests_->MarkModal(handle);
}

// Qt's own title bar changes the window's states directly, and the request
// is on its way to the compositor by the time the window tells of it. On a
// fixed-size window the request is taken back at once, in the same turn, so
// that both leave together; the window's idea of its states follows on the
// next turn (setting them sooner would ask Qt again from inside its request).
void WindowRules::OnWindowStates() {
    auto* handle = qobject_cast<QWindow*>(sender());
    const QWidget* window = handle == nullptr ? nullptr : WidgetOf(handle);
    if (window == nullptr || !HasFixedSize(*window)) return;
    const Qt::WindowStates asked = handle->windowStates() & kSizeStates;
    if (!asked) return;
    requests_->WithdrawSizeStates(*handle, asked);
    QTimer::singleShot(0, handle, [handle] { handle->setWindowStates(handle->windowStates() & ~kSizeStates); });
}

// A compositor hands the keyboard to whichever surface it likes once a
// dialog goes; the player expects it back on the main window. X11 window
// managers do that themselves.
void WindowRules::OnHide(QWidget& window) {
    awaitingFirstFrame_.remove(window.windowHandle());
    if (wayland_ && IsDialog(window)) ActivateMainWindowLater();
}

void WindowRules::ActivateMainWindowLater() {
    QTimer::singleShot(0, this, [this] {
        if (mainWindow_ == nullptr || !mainWindow_->isVisible() || QApplication::activeModalWidget() != nullptr) return;
        mainWindow_->raise();
        mainWindow_->activateWindow();
    });
}

// Maximised or full screen, a fixed-size window shows the board in a corner
// of a large frame: a window manager or compositor that carries out such a
// request of its own (an X11 title bar, a compositor's window menu) is asked
// to leave the state again. The window system tells us only once it is done.
// On Wayland, a modal dialog minimised through Qt's title bar is mapped anew.
void WindowRules::OnStateChange(QWidget& window) {
    const bool fixedButSized = HasFixedSize(window) && (window.windowState() & kSizeStates);
    const bool hiddenModal = wayland_ && window.isModal() && (window.windowState() & Qt::WindowMinimized);
    if (!fixedButSized && !hiddenModal) return;
    QTimer::singleShot(0, &window, [this, target = &window, hiddenModal] {
        target->setWindowState(target->windowState() & ~(kSizeStates | Qt::WindowMinimized));
        if (hiddenModal) MapAgain(*target);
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

// Unmaps the window's surface and maps it again, without hiding the widget:
// hiding a dialog would end its exec(). A Wayland client cannot take a
// window out of the minimised state; a new surface is shown afresh, and is
// marked anew before its first frame. It asks for the states the window
// holds, so they are cleared first.
void WindowRules::MapAgain(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->handle() == nullptr) return;
    handle->setWindowStates(Qt::WindowNoState);
    awaitingFirstFrame_.insert(handle);
    handle->handle()->setVisible(false);
    handle->handle()->setVisible(true);
    handle->requestActivate();
}

}  // namespace slidora::platform
