// Centring a window at once by what is known of its frame, and again whenever its frame turns out different.
#include "platform/display/WindowCentring.h"

#include "platform/display/WindowRules.h"
#include "platform/display/X11Frames.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace slidora::platform {
namespace {

// How long a window may wait, before it is first mapped, for the window
// manager to say what frame it will get. A window manager that is slower
// than this frames the window later, and the window is centred again then.
constexpr int kFrameRequestWaitMs = 150;

QMargins ToWindowPixels(const QMargins& device, qreal ratio) {
    const auto scaled = [ratio](int pixels) { return qCeil(pixels / ratio); };  // never less frame than there is
    return {scaled(device.left()), scaled(device.top()), scaled(device.right()), scaled(device.bottom())};
}

}  // namespace

WindowCentring::WindowCentring(QWidget& window, Centring rule) : QObject(&window), window_(window), rule_(rule) {
    window_.installEventFilter(this);
}

WindowCentring::~WindowCentring() = default;

void WindowCentring::Start() {
    following_ = true;
    asked_.clear();
    if (!watcher_) {
        watcher_ = std::make_unique<X11WindowWatcher>(X11WindowNews::FrameOrState, [this](quintptr id) {
            if (window_.testAttribute(Qt::WA_WState_Created) && id == window_.winId()) OnFrameChanged();
        });
    }
    if (!X11FrameExtents(window_)) RequestX11FrameExtents(window_, kFrameRequestWaitMs);
    CentreNow();
}

// The frame as the window manager reports it on X11; elsewhere as the
// toolkit knows it. While the window manager reparents the window, the
// toolkit's frame may read as smaller than the window itself: no frame yet.
QMargins WindowCentring::Frame() const {
    // The window manager counts device pixels; the window, with a scale
    // factor, counts its own.
    if (auto extents = X11FrameExtents(window_)) return ToWindowPixels(*extents, window_.devicePixelRatioF());
    const QRect frame = window_.frameGeometry();
    const QRect client = window_.geometry();
    if (frame.width() < client.width() || frame.height() < client.height()) return {};
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void WindowCentring::CentreNow() {
    const QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    const QMargins frame = Frame();
    const QSize outer = window_.size().grownBy(frame);
    const QPoint target = PlaceFrame(screen->geometry(), screen->availableGeometry(), outer, rule_);
    const QPoint now = window_.geometry().topLeft() - QPoint(frame.left(), frame.top());
    centredFor_ = frame;
    centredSize_ = window_.size();
    placedAt_ = target;
    returning_ = false;
    movePending_ = now != target;
    // The client area's place, worked out here: the toolkit learns of the
    // frame only once the window is mapped, and asks the window manager to
    // keep the client area where it is put (static gravity).
    const QPoint client = target + QPoint(frame.left(), frame.top());
    asked_.push_back(client);
    window_.setGeometry(QRect(client, window_.size()));
}

// While a window manager holds the window maximised or full screen (until
// the rules undo it) its place and frame are the window manager's; once the
// window is back, it is centred again. The toolkit drops the state as soon as
// it is asked to, before the window manager has let the window go: the
// window manager's own word on the state counts too.
bool WindowCentring::Held() const { return (window_.windowState() & kSizeStates) || X11HeldSized(window_); }

bool WindowCentring::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || !following_) return false;
    if (event->type() == QEvent::Move && !Held()) OnMoved();
    // A window manager that frames the window late carries out the toolkit's
    // first size only then: the window may have been centred for another.
    if (event->type() == QEvent::Resize && !Held()) OnFrameChanged();
    if (event->type() == QEvent::WindowStateChange) OnFrameChanged(true);
    return false;
}

// Queued: the toolkit hears of the new frame only after this filter, and
// places the window by what it knows. A window still held waits for the
// window manager to let it go, which it tells by a change of state.
void WindowCentring::OnFrameChanged(bool always) {
    QMetaObject::invokeMethod(
        this,
        [this, always] {
            if (!following_) return;
            if (Held()) {
                returning_ = true;
                return;
            }
            if (always || returning_ || Frame() != centredFor_ || window_.size() != centredSize_) CentreNow();
        },
        Qt::QueuedConnection);
}

// A move that is not the one asked for, with the frame unchanged, is the
// player's (or the window manager's on the player's behalf): from then on
// the window stays where it is put.
void WindowCentring::OnMoved() {
    const QMargins frame = Frame();
    if (frame != centredFor_) return CentreNow();
    const QPoint client = window_.geometry().topLeft();
    if (client - QPoint(frame.left(), frame.top()) == placedAt_) {
        movePending_ = false;
        return;
    }
    if (movePending_) return;
    // The window system may still report a place asked for earlier, and a
    // window manager may carry out such a request late (one made for another
    // frame, on giving the window back): that place is wrong by now.
    if (std::find(asked_.begin(), asked_.end(), client) != asked_.end()) CentreNow();
    else following_ = false;
}

}  // namespace slidora::platform
