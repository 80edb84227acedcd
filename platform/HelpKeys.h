// F1 in the game's windows: each window asks for its own help topic.
#pragma once

#include <cstdint>

class QWidget;

namespace slidora::platform {

class HelpBridge;

// F1 anywhere in window (whichever child has the focus) asks the viewer for
// topic contextId of the application's help file, read at the moment of the
// key. The bridge must outlive the window.
void InstallHelpContext(QWidget& window, std::int32_t contextId, HelpBridge& bridge);

// Posts the F1 key to the active window (the modal dialog, if one is open)
// and returns at once; the key is handled when the event loop next runs.
void PostHelpKey();

}  // namespace slidora::platform
