// The game's help calls: the help file beside the program, and each request handed to the help bridge.
#include "help/ContextIDs.h"

#include "InstallLayout.h"
#include "help/format/Text.h"
#include "platform/InstallPaths.h"

namespace slidora::help {
namespace {

HelpData ContextNumber(std::int32_t contextId) { return static_cast<std::uint32_t>(contextId); }

// A text as the viewer receives it: its bytes and the terminating NUL.
HelpData Text(std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\0');
    return bytes;
}

}  // namespace

std::string HelpFilePath(const std::string& programFolder) {
    // Blanks here are spaces only: a tab is part of the folder's name.
    const std::string_view trimmed = help::Trim(programFolder, " ");
    const bool endsWithSeparator = !trimmed.empty() && trimmed.back() == '/';
    return programFolder + (endsWithSeparator ? "" : "/") + install::kHelpFileName;
}

void ContextIDs::InitHelp(std::uint32_t owner) {
    helpOwner = owner;
    const std::string folder = platform::HelpFileFolder().toLocal8Bit().toStdString();
    bridge_.SetHelpFile(HelpFilePath(folder));
}

void ContextIDs::QuitHelp() {
    // Four NUL characters as a text: five zero bytes with its terminator.
    Request(bridge_.HelpFile(), HELP_QUIT, Text(std::string(4, '\0')));
}

void ContextIDs::ShowHelpContext(std::int32_t contextId) {
    Request(bridge_.HelpFile(), HELP_CONTEXT, ContextNumber(contextId));
}

void ContextIDs::ShowHelpPopup(std::int32_t contextId) {
    Request(bridge_.HelpFile(), HELP_CONTEXTPOPUP, ContextNumber(contextId));
}

void ContextIDs::ShowHelpOnHelp() { Request(bridge_.HelpFile(), HELP_HELPONHELP, 0u); }

void ContextIDs::ShowHelpTopic64000() { Request(bridge_.HelpFile(), HELP_CONTEXT, 64000u); }

void ContextIDs::ShowHelpFinder() { Request(bridge_.HelpFile(), HELP_FINDER, 0u); }

void ContextIDs::ShowHelpContents() { Request(bridge_.HelpFile(), HELP_CONTENTS, 0u); }

void ContextIDs::ShowHelpContextWnd03(std::int32_t contextId) {
    Request(bridge_.HelpFile() + ">HlpWnd03", HELP_CONTEXT, ContextNumber(contextId));
}

void ContextIDs::ShowHelpContextWnd02(std::int32_t contextId) {
    Request(bridge_.HelpFile() + ">HlpWnd02", HELP_CONTEXT, ContextNumber(contextId));
}

void ContextIDs::RunHelpMacro(std::string_view macro) { Request(bridge_.HelpFile(), HELP_COMMAND, Text(macro)); }

void ContextIDs::Request(const std::string& file, std::uint32_t command, HelpData data) {
    bridge_.WinHelpA(helpOwner, file, command, std::move(data));
}

}  // namespace slidora::help
