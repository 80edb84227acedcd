// The game's string table, compiled into the program from strings.txt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace slidora::resources {

// Returns nullopt for an id the table does not hold.
std::optional<std::string_view> FindString(int id);

// The same, as an owned string: the shape in which the game reads its texts.
inline std::optional<std::string> LoadString(int id) {
    const auto text = FindString(id);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

}  // namespace slidora::resources
