// The program-wide services every window is handed: sound, help, the help bridge and the random numbers.
#pragma once

namespace slidora::platform {
class SoundPlayer;
class Random;
class HelpBridge;
}  // namespace slidora::platform

namespace slidora::help {
class ContextIDs;
}

namespace slidora::ui {

// The program-wide services the application creates once, before the main
// window, and hands to the windows by reference.
struct GameServices {
    platform::SoundPlayer& sound;
    help::ContextIDs& help;
    platform::HelpBridge& helpBridge;
    platform::Random& random;
};

}  // namespace slidora::ui
