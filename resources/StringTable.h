#pragma once

#include <optional>
#include <string_view>

namespace slidora::resources {

// The game's string table, compiled into the program from strings.txt.
// Returns nullopt for an id the table does not hold.
std::optional<std::string_view> FindString(int id);

}  // namespace slidora::resources
