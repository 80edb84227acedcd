// Parsing a link's or a topic's macros into the few harmless moves the viewer runs.
#include "help/viewer/Macros.h"

#include "help/format/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace slidora::help {
namespace {

using help::Trim;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::vector<std::string_view> SplitOutsideQuotes(std::string_view text) {
    std::vector<std::string_view> pieces;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && (text[i] == ';' || text[i] == ':')) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::optional<std::uint32_t> Number(std::string_view text) {
    std::uint32_t value = 0;
    const auto end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<MacroAction> ParseOne(std::string_view macro) {
    const auto open = macro.find('(');
    if (open == std::string_view::npos || macro.back() != ')') return std::nullopt;
    const std::string name = Lower(Trim(macro.substr(0, open)));
    const std::string_view argument = Trim(macro.substr(open + 1, macro.size() - open - 2));
    if (argument.empty()) {
        if (name == "contents" || name == "jumpcontents") return MacroAction{MacroKind::Contents};
        if (name == "back") return MacroAction{MacroKind::Back};
        if (name == "search" || name == "finder") return MacroAction{MacroKind::Search};
    } else if (name == "jumpcontext" || name == "jc") {
        if (const auto topic = Number(argument)) return MacroAction{MacroKind::JumpContext, *topic};
    }
    return std::nullopt;
}

}  // namespace

MacroList ParseMacros(std::string_view text) {
    MacroList list;
    for (const std::string_view piece : SplitOutsideQuotes(text)) {
        const std::string_view macro = Trim(piece);
        if (macro.empty()) continue;
        if (const auto action = ParseOne(macro)) list.actions.push_back(*action);
        else list.ignored.emplace_back(macro);
    }
    return list;
}

}  // namespace slidora::help
