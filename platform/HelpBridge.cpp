// Turns the game's WinHelpA calls into requests for the help viewer's transport.
#include "platform/HelpBridge.h"

#include "platform/HelpViewerProcess.h"
#include "platform/display/DisplayPlatform.h"
#include "platform/display/WaylandRequests.h"

#include <QCoreApplication>
#include <QInputEvent>

namespace slidora::platform {

// Watches the application's input for the time of the player's last press.
// Events the program posts itself (How to Play's F1) carry no time.
class PlayerInputClock : public QObject {
public:
    PlayerInputClock() {
        if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(this);
    }
    std::uint32_t Last() const { return last_; }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // A shortcut (F1) fires before its key press is delivered, but after
        // the override that asks the focused widget first.
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                if (const auto time = static_cast<QInputEvent*>(event)->timestamp(); time != 0)
                    last_ = static_cast<std::uint32_t>(time);
                break;
            default: break;
        }
        return false;
    }

private:
    std::uint32_t last_ = 0;
};

namespace {

std::unique_ptr<WaylandRequests> WaylandIfNative() {
    return RunsOnWayland() ? std::make_unique<WaylandRequests>() : nullptr;
}

}  // namespace

HelpBridge::HelpBridge()
    : inputClock_(std::make_unique<PlayerInputClock>()),
      wayland_(WaylandIfNative()),
      ownTransport_(std::make_unique<HelpViewerProcess>()),
      transport_(*ownTransport_) {}

HelpBridge::HelpBridge(HelpTransport& transport)
    : inputClock_(std::make_unique<PlayerInputClock>()), wayland_(WaylandIfNative()), transport_(transport) {}

HelpBridge::~HelpBridge() = default;

bool HelpBridge::WinHelpA(std::uint32_t /*owner*/, const std::string& file, std::uint32_t command,
                          help::HelpData data) {
    // Only the release of the viewer makes sense without a help file.
    if (file.empty() && command != help::HELP_QUIT) return false;
    const auto* bytes = std::get_if<std::string>(&data);
    if (file.size() > help::kMaxHelpFileArgument || (bytes && bytes->size() > help::kMaxHelpDataBytes)) return false;
    // The token is asked for now, while the press that asked for help is
    // still the player's last: a compositor honours it for that press alone.
    std::string token;
    if (wayland_ != nullptr && command != help::HELP_QUIT) token = wayland_->ActivationToken();
    if (token.size() > help::kMaxActivationTokenBytes) token.clear();
    transport_.Deliver({file, command, std::move(data), inputClock_->Last(), std::move(token)});
    return true;
}

}  // namespace slidora::platform
