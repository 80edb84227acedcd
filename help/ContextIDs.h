// The game's side of help: the owner window, the help file beside the program, and the viewer's release.
#pragma once

// It also offers the further help calls the game does not make itself.

#include "platform/HelpBridge.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace slidora::help {

// Help topics, by context number: F1 in each window opens its own.
constexpr std::int32_t kMainWindowHelpId = 10;
constexpr std::int32_t kOptionsHelpId = 20;
constexpr std::int32_t kAboutHelpId = 240;
constexpr std::int32_t kWinHelpId = 250;

// The help file in the given program folder: "Slidora.HLP" straight after a
// folder that ends with "/" (ignoring blanks around it), else after a "/".
// The folder is joined as given, blanks and all.
std::string HelpFilePath(const std::string& programFolder);

// Created once by the application and handed by reference to the windows.
class ContextIDs {
public:
    explicit ContextIDs(platform::HelpBridge& bridge) : bridge_(bridge) {}

    // Records owner, the game's main window, as the owner of help and makes
    // the help file beside the program the application's help file. Does not
    // look for the file. The viewer is a program of its own that needs none
    // of the game's windows, so requests do not carry the owner.
    void InitHelp(std::uint32_t owner);
    // Tells the viewer the game needs it no longer.
    void QuitHelp();

    void ShowHelpContext(std::int32_t contextId);
    void ShowHelpPopup(std::int32_t contextId);
    void ShowHelpOnHelp();
    void ShowHelpTopic64000();
    void ShowHelpFinder();
    void ShowHelpContents();
    void ShowHelpContextWnd03(std::int32_t contextId);
    void ShowHelpContextWnd02(std::int32_t contextId);
    void RunHelpMacro(std::string_view macro);

    std::uint32_t HelpOwner() const { return helpOwner; }

private:
    void Request(const std::string& file, std::uint32_t command, HelpData data);

    platform::HelpBridge& bridge_;
    std::uint32_t helpOwner = 0;
};

}  // namespace slidora::help
