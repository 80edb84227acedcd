// Trimming blanks off text, the one way for the help code. Standard C++ only.
#pragma once

#include <string_view>

namespace slidora::help {

// Blanks are spaces and tabs unless the caller names others.
inline constexpr std::string_view kBlanks = " \t";

constexpr std::string_view TrimStart(std::string_view text, std::string_view blanks = kBlanks) {
    const auto first = text.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

constexpr std::string_view TrimEnd(std::string_view text, std::string_view blanks = kBlanks) {
    const auto last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

constexpr std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks) {
    return TrimEnd(TrimStart(text, blanks), blanks);
}

}  // namespace slidora::help
