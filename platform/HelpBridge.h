// The game's way to the help viewer: WinHelpA hands a request to a viewer program and returns at once.
#pragma once

// The bridge also keeps the application's help file, the one setting of this
// layer: every help request and F1 read it.

#include "help/protocol/HelpProtocol.h"

#include <cstdint>
#include <memory>
#include <string>

namespace slidora::platform {

class PlayerInputClock;
class WaylandRequests;

// Where requests go. The game's transport talks to the viewer program;
// tests put a recording one in its place.
class HelpTransport {
public:
    virtual ~HelpTransport() = default;
    // Takes the request and returns at once, whatever becomes of it.
    virtual void Deliver(const help::HelpRequest& request) = 0;
};

class HelpBridge {
public:
    // Talks to the viewer program beside the game. Create it once, after the
    // QApplication and before the windows, and keep it until they are gone.
    HelpBridge();
    explicit HelpBridge(HelpTransport& transport);
    ~HelpBridge();
    HelpBridge(const HelpBridge&) = delete;
    HelpBridge& operator=(const HelpBridge&) = delete;

    // Hands the request over and returns at once. True when it was handed
    // over; false for a request without a help file (nothing to show) or
    // with a path or text too long for the viewer to take.
    // The owner window is part of the call as the game makes it; our viewer
    // opens windows of its own and has no use for it, so it goes no further.
    // The request carries the time of the player's last key or mouse press,
    // which lets the viewer bring its window in front of the game's; natively
    // on Wayland, an activation token from the compositor instead.
    bool WinHelpA(std::uint32_t owner, const std::string& file, std::uint32_t command, help::HelpData data);

    void SetHelpFile(std::string path) { helpFile_ = std::move(path); }
    const std::string& HelpFile() const { return helpFile_; }

private:
    std::unique_ptr<PlayerInputClock> inputClock_;  // the time each request carries
    std::unique_ptr<WaylandRequests> wayland_;      // natively on Wayland: the tokens
    std::unique_ptr<HelpTransport> ownTransport_;
    HelpTransport& transport_;
    std::string helpFile_;
};

}  // namespace slidora::platform
