// Feeding a window's placement with what the window system reports, and carrying out the moves it answers.
#include "platform/display/WindowCentring.h"

#include "platform/display/WindowRules.h"
#include "platform/display/X11Frames.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QtMath>

namespace slidora::platform {
namespace {

QMargins ToWindowPixels(const QMargins& device, qreal ratio) {
    const auto scaled = [ratio](int pixels) { return qCeil(pixels / ratio); };  // never less frame than there is
    return {scaled(device.left()), scaled(device.top()), scaled(device.right()), scaled(device.bottom())};
}

// The game's main window: a visible top-level window that is not a dialog.
const QWidget* MainWindowBesides(const QWidget& window) {
    for (const QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate != &window && candidate->windowType() == Qt::Window && candidate->isVisible()) return candidate;
    }
    return nullptr;
}

std::optional<QMargins> X11FrameInWindowPixels(const QWidget& window) {
    const auto extents = X11FrameExtents(window);
    if (!extents) return std::nullopt;
    return ToWindowPixels(*extents, window.devicePixelRatioF());
}

// How long after the last request the window system has surely said all it
// will of it, even on a loaded machine. Until then a window the player drags
// at once is left where it is, just not yet let go for good.
constexpr int kQuietAfterMs = 2000;

}  // namespace

WindowCentring::WindowCentring(QWidget& window, Centring rule) : QObject(&window), window_(window), placement_(rule) {
    window_.installEventFilter(this);
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietAfterMs);
    connect(&quiet_, &QTimer::timeout, this, [this] { Follow(Placement::Quiet{}); });
}

WindowCentring::~WindowCentring() = default;

void WindowCentring::Start() {
    if (!watcher_) {
        watcher_ = std::make_unique<X11WindowWatcher>(X11WindowNews::FrameOrState, [this](quintptr id) {
            if (window_.testAttribute(Qt::WA_WState_Created) && id == window_.winId()) OnX11News();
        });
    }
    CentreNow();
    // The answer comes as a property change; nothing waits for it.
    if (!frameKnown_) RequestX11FrameExtents(window_);
}

// Before the window is mapped: it appears where it belongs.
void WindowCentring::CentreNow() {
    const QMargins frame = KnownFrame();
    Follow(Placement::Shown{GameArea(), window_.size(), frame, frameKnown_}, Now);
}

// Dialogs stand over the game, on whichever monitor holds it.
Placement::Area WindowCentring::GameArea() const {
    const QWidget* game = MainWindowBesides(window_);
    const QScreen* screen = game != nullptr ? game->screen() : window_.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    return {screen->geometry(), screen->availableGeometry()};
}

// On X11, what the window manager last said of this window, or failing
// that of the main window, whose frame a new window most likely gets too;
// elsewhere, as the toolkit knows it.
QMargins WindowCentring::KnownFrame() {
    if (!RunsOnX11()) {
        frameKnown_ = true;
        return frame_ ? *frame_ : ToolkitFrame();
    }
    if (!frameKnown_) {
        if (auto own = X11FrameInWindowPixels(window_)) {
            frame_ = own;
            frameKnown_ = true;
        }
    }
    if (!frame_) {
        const QWidget* game = MainWindowBesides(window_);
        if (game != nullptr) frame_ = X11FrameInWindowPixels(*game);
    }
    return frame_ ? *frame_ : QMargins();
}

// While the window manager reparents the window, the toolkit's frame may
// read as smaller than the window itself: no frame yet.
QMargins WindowCentring::ToolkitFrame() const {
    const QRect frame = window_.frameGeometry();
    const QRect client = window_.geometry();
    if (frame.width() < client.width() || frame.height() < client.height()) return {};
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// Read as the property changes, in the order of the X server's events: a
// move that the new frame brings about comes after it.
void WindowCentring::OnX11News() {
    if (auto frame = X11FrameInWindowPixels(window_); frame && (frame != frame_ || !frameKnown_)) {
        frame_ = frame;
        frameKnown_ = true;
        Follow(Placement::Framed{*frame});
    }
    x11Held_ = X11HeldSized(window_);
    FollowHeld();
}

// The toolkit drops a maximised or full-screen state as soon as it is asked
// to, before the window manager has let the window go: the window manager's
// own word on the state counts too.
void WindowCentring::FollowHeld() {
    const bool held = (window_.windowState() & kSizeStates) || x11Held_;
    if (held == held_) return;
    held_ = held;
    Follow(Placement::Held{held});
}

// A move the window system's news brings about is carried out after the
// event being handled: the toolkit hears
// of a new frame only after the filters, and places the window by what it
// knows. The client area is placed, the toolkit asking the window manager to
// keep it where it is put (static gravity).
void WindowCentring::Follow(const Placement::Event& event, When when) {
    const std::optional<QPoint> client = placement_.Step(event);
    if (!client) return;
    quiet_.start();
    if (when == Now) return window_.setGeometry(QRect(*client, window_.size()));
    QMetaObject::invokeMethod(
        this, [this, place = *client] { window_.setGeometry(QRect(place, window_.size())); }, Qt::QueuedConnection);
}

bool WindowCentring::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return false;
    const bool toolkitFrame = !RunsOnX11();
    switch (event->type()) {
        case QEvent::Move:
            if (toolkitFrame && ToolkitFrame() != frame_) Follow(Placement::Framed{*(frame_ = ToolkitFrame())});
            Follow(Placement::Moved{window_.geometry().topLeft()});
            break;
        case QEvent::Resize:
            if (toolkitFrame && ToolkitFrame() != frame_) Follow(Placement::Framed{*(frame_ = ToolkitFrame())});
            Follow(Placement::Resized{window_.size()});
            break;
        case QEvent::WindowStateChange: FollowHeld(); break;
        default: break;
    }
    return false;
}

}  // namespace slidora::platform
