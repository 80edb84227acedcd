// The placement's transitions: centring by the frame, following the window manager, and letting go for the player.
#include "platform/display/Placement.h"

#include <algorithm>

namespace slidora::platform {

std::optional<QPoint> Placement::Step(const Event& event) {
    return std::visit([this](const auto& happened) { return On(happened); }, event);
}

QMargins Placement::BoundedFrame(QMargins frame, QSize size, const QRect& available) {
    const auto bound = [](int extent, int room) { return std::clamp(extent, 0, std::max(room, 0)); };
    const int wide = available.width() - size.width();
    const int high = available.height() - size.height();
    const int left = bound(frame.left(), wide);
    const int top = bound(frame.top(), high);
    return {left, top, bound(frame.right(), wide - left), bound(frame.bottom(), high - top)};
}

std::optional<QPoint> Placement::Place() {
    const QMargins frame = BoundedFrame(frame_, size_, area_.available);
    const QPoint outer = PlaceFrame(area_.screen, area_.available, size_.grownBy(frame), rule_);
    target_ = outer + QPoint(frame.left(), frame.top());
    placedFor_ = frame_;
    placedSize_ = size_;
    asked_.push_back(target_);
    state_ = State::Placing;
    return target_;
}

std::optional<QPoint> Placement::On(const Shown& event) {
    area_ = event.area;
    size_ = event.size;
    frame_ = event.frame;
    frameKnown_ = event.frameKnown;
    reported_.reset();
    asked_.clear();
    return Place();
}

std::optional<QPoint> Placement::On(const Framed& event) {
    frame_ = event.frame;
    frameKnown_ = true;
    if (Following() && frame_ != placedFor_) return Place();
    // The guess was right, and the window already stands where it was asked.
    if (state_ == State::Placing && reported_ == target_) state_ = State::Settled;
    return std::nullopt;
}

// A window manager that frames the window late carries out the toolkit's
// first size only then: the window may have been placed for another.
std::optional<QPoint> Placement::On(const Resized& event) {
    size_ = event.size;
    if (Following() && size_ != placedSize_) return Place();
    return std::nullopt;
}

bool Placement::Asked(QPoint client) const { return std::find(asked_.begin(), asked_.end(), client) != asked_.end(); }

std::optional<QPoint> Placement::On(const Moved& event) {
    reported_ = event.client;
    if (state_ == State::Placing && frameKnown_) {
        if (event.client == target_) state_ = State::Settled;
        else if (Asked(event.client)) return target_;
    } else if (state_ == State::Settled && event.client != target_) {
        // A window system reporting an earlier request late, or carrying it
        // out late (one made for another frame, or before it held the
        // window): that place is wrong by now.
        if (!Asked(event.client)) {
            state_ = State::Released;
            return std::nullopt;
        }
        state_ = State::Placing;
        return target_;
    }
    return std::nullopt;
}

std::optional<QPoint> Placement::On(const Quiet&) {
    if (Following()) {
        state_ = State::Settled;
        asked_.assign(1, target_);
    }
    return std::nullopt;
}

// While the window is held maximised or full screen its place and frame are
// the window manager's; once it is let go, it is placed again.
std::optional<QPoint> Placement::On(const Held& event) {
    if (event.held && Following()) {
        state_ = State::Held;
    } else if (!event.held && state_ == State::Held) {
        return Place();
    }
    return std::nullopt;
}

}  // namespace slidora::platform
