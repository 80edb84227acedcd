// What the game asks of a Wayland compositor beyond what Qt 6.4 asks for it, on the toolkit's own connection.
#pragma once

#include <Qt>

#include <memory>
#include <string>

class QWindow;

namespace slidora::platform {

// The requests the window rules make of a compositor, apart from the toolkit.
// Tests put a recording one in place of the real one.
class CompositorRequests {
public:
    virtual ~CompositorRequests() = default;

    // Takes back size states (maximised, full screen) that the toolkit has
    // just asked the compositor for on window's behalf. Sent before the
    // toolkit's request leaves the program, the two go out together: weston
    // then never answers the first, mutter answers both and the toolkit takes
    // only the last answer. Either way no configuration in the state reaches
    // the window, which could not take the size it brings.
    virtual void WithdrawSizeStates(QWindow& window, Qt::WindowStates states) = 0;

    // Tells the compositor that window, shown for its transient parent, is a
    // modal dialog. Sent before the window's first frame: mutter then places
    // it over its parent rather than beside it. Once for each time the window
    // is shown (the toolkit makes a new surface each time).
    virtual void MarkModal(QWindow& window) = 0;
};

// The requests on the connection of the running Wayland platform. Where the
// program runs on another platform, or the compositor offers no way to make
// a request, the request is not made (and the call says so where it can).
class WaylandRequests : public CompositorRequests {
public:
    WaylandRequests();
    ~WaylandRequests() override;
    WaylandRequests(const WaylandRequests&) = delete;
    WaylandRequests& operator=(const WaylandRequests&) = delete;

    void WithdrawSizeStates(QWindow& window, Qt::WindowStates states) override;
    void MarkModal(QWindow& window) override;

    // A token that lets a window of another program come forward
    // (xdg-activation-v1): asked for the window that has the keyboard, with
    // the serial of the player's last key or button, and waited for. Empty
    // where the compositor offers no activation or no window has the focus.
    std::string ActivationToken();

    // Asks the compositor to bring window forward and give it the keyboard,
    // with a token another program obtained. False where that cannot be asked.
    bool Activate(QWindow& window, const std::string& token);

private:
    struct Globals;
    // The compositor's globals the requests need, bound on the first request.
    Globals& Bound();

    std::unique_ptr<Globals> globals_;
};

}  // namespace slidora::platform
