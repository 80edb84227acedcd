// Centring a window at once, and again whenever its frame turns out different, for half a second.
#include "platform/WindowCentring.h"

#include <QScreen>
#include <QWidget>

namespace slidora::platform {

WindowCentring::WindowCentring(QWidget& window, Centring rule) : QObject(&window), window_(window), rule_(rule) {
    watch_.setInterval(10);
    connect(&watch_, &QTimer::timeout, this, &WindowCentring::Watch);
}

void WindowCentring::Start() {
    CentreNow();
    ticks_ = 0;
    watch_.start();
}

void WindowCentring::CentreNow() {
    const QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    // While the window manager reparents the window, its frame may read as
    // smaller than the window itself: that is no frame yet.
    const QSize frame = window_.frameGeometry().size().expandedTo(window_.size());
    window_.move(CentredFramePosition(screen->geometry(), frame, rule_));
    centredForFrame_ = frame;
}

void WindowCentring::Watch() {
    // Without a window manager (or offscreen) the frame never differs from
    // the client area, and the watch simply runs out.
    constexpr int kMaxTicks = 50;
    const QSize frame = window_.frameGeometry().size().expandedTo(window_.size());
    if (frame != centredForFrame_) CentreNow();
    if (frame != window_.size() || ++ticks_ >= kMaxTicks) watch_.stop();
}

}  // namespace slidora::platform
