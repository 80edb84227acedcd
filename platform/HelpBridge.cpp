// Turns the game's WinHelpA calls into requests for the help viewer's transport.
#include "platform/HelpBridge.h"

#include "platform/HelpViewerProcess.h"

namespace slidora::platform {

HelpBridge::HelpBridge() : ownTransport_(std::make_unique<HelpViewerProcess>()), transport_(*ownTransport_) {}

HelpBridge::HelpBridge(HelpTransport& transport) : transport_(transport) {}

HelpBridge::~HelpBridge() = default;

bool HelpBridge::WinHelpA(std::uint32_t /*owner*/, const std::string& file, std::uint32_t command, HelpData data) {
    // Only the release of the viewer makes sense without a help file.
    if (file.empty() && command != HELP_QUIT) return false;
    const auto* bytes = std::get_if<std::string>(&data);
    if (file.size() > kMaxHelpFileArgument || (bytes && bytes->size() > kMaxHelpDataBytes)) return false;
    transport_.Deliver({file, command, std::move(data)});
    return true;
}

}  // namespace slidora::platform
