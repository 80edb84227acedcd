// Where a window stands while it is placed centred on its screen: the states, and what each event does to them.
#pragma once

#include "platform/display/Centring.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <variant>
#include <vector>

namespace slidora::platform {

// The window's place, as the game keeps it centred by its frame until the
// player moves it. Pure logic: the window reports what the window system
// did, and carries out the moves it is told to make.
//
//   Idle ──Shown──▶ Placing ──Moved to the place asked, in a known frame──▶ Settled
//   Placing ──Quiet──▶ Settled (the window system has had its say)
//   Placing, Settled ──Framed or Resized differently──▶ Placing (placed again)
//   Placing, Settled ──Moved to a place asked before──▶ Placing (asked again)
//   Placing, Settled ──Held──▶ Held ──let go──▶ Placing (placed again)
//   Settled ──Moved anywhere else──▶ Released (the player's move)
//   Released: nothing moves the window again; Shown starts afresh.
//
// While Placing, a report of a place never asked for is the window system's
// on the way (reparenting, a place before the request was carried out), and
// so is every report before the window manager has said what frame the
// window has: until then the frame is a guess, and the window manager may
// move the client area as it frames it. Quiet, some time after the last
// request, ends that: from then on such a report is the player's move. A
// report of a place asked before is a window system catching up late (or
// carrying out an old request late) until Quiet; after it, the list of
// places asked is forgotten, and any place the player chooses is theirs.
// Places and sizes are the window's own pixels; the frame is what the
// window manager puts round the client area.
class Placement {
public:
    enum class State { Idle, Placing, Settled, Held, Released };

    // The area to centre on: the screen, and the part of it free of panels.
    struct Area {
        QRect screen;
        QRect available;
    };

    // The window is about to be shown on this area, with this size and this
    // frame: the window manager's word, or else a guess.
    struct Shown {
        Area area;
        QSize size;
        QMargins frame;
        bool frameKnown = true;
    };
    // The window manager gave the window this frame.
    struct Framed {
        QMargins frame;
    };
    struct Resized {
        QSize size;
    };
    // The window system reports the client area's top-left here.
    struct Moved {
        QPoint client;
    };
    // Whether the window manager or the toolkit holds the window maximised
    // or full screen.
    struct Held {
        bool held;
    };
    // No request for a while: whatever the window system was to report of
    // the requests has come.
    struct Quiet {};
    using Event = std::variant<Shown, Framed, Resized, Moved, Held, Quiet>;

    explicit Placement(Centring rule) : rule_(rule) {}

    // The one transition function: the new state follows from the event,
    // and the answer is where to put the client area, if anywhere.
    std::optional<QPoint> Step(const Event& event);

    State state() const { return state_; }

    // No frame extent larger than leaves the window on the available area:
    // a window manager's word is bounded by the screen.
    static QMargins BoundedFrame(QMargins frame, QSize size, const QRect& available);

private:
    std::optional<QPoint> On(const Shown& event);
    std::optional<QPoint> On(const Framed& event);
    std::optional<QPoint> On(const Resized& event);
    std::optional<QPoint> On(const Moved& event);
    std::optional<QPoint> On(const Held& event);
    std::optional<QPoint> On(const Quiet& event);
    bool Asked(QPoint client) const;
    std::optional<QPoint> Place();
    bool Following() const { return state_ == State::Placing || state_ == State::Settled; }

    Centring rule_;
    State state_ = State::Idle;
    Area area_;
    QSize size_;
    QMargins frame_;
    bool frameKnown_ = false;
    std::optional<QPoint> reported_;  // where the window system last reported the client area
    QMargins placedFor_;              // the frame and size the last place was worked out for
    QSize placedSize_;
    QPoint target_;              // the client area's place last asked for
    std::vector<QPoint> asked_;  // every place asked for since the window was shown
};

}  // namespace slidora::platform
