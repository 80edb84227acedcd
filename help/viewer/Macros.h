// The few help macros the viewer runs: harmless moves between topics.
#pragma once

// Any other macro is ignored, whatever it asks for; none ever runs a program.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slidora::help {

enum class MacroKind { Contents, JumpContext, Back, Search };

struct MacroAction {
    MacroKind kind = MacroKind::Contents;
    std::uint32_t topic = 0;  // only for JumpContext
    bool operator==(const MacroAction&) const = default;
};

struct MacroList {
    std::vector<MacroAction> actions;
    std::vector<std::string> ignored;  // the macros left alone, as written
};

// Macros are separated by ";" or ":" outside quotes. Known forms, names in
// any case: Contents(), JumpContents(), JumpContext(n), JC(n), Back(),
// Search(), Finder().
MacroList ParseMacros(std::string_view text);

}  // namespace slidora::help
