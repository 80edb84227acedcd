// Help on using the help viewer itself, in the help file format.
#pragma once

// It is part of the viewer, so it shows even when a game's help file is missing.

#include <string_view>

namespace slidora::help {

std::string_view HelpOnHelpText();

}  // namespace slidora::help
