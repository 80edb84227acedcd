// The About dialog as its design gives it.
#pragma once

#include "DesignTable.h"

#include <array>

namespace slidora::testing::design {

inline constexpr Font kAboutTitleFont{"Comic Sans MS", 12, true, false};
inline constexpr Font kAboutButtonFont{"Comic Sans MS", 9.75, true, false};

// The title is empty at design; the load writes "Slidora" into it.
// clang-format off
inline constexpr std::array<Control, 4> kAboutControls{{
    // name       kind           in       Left  Top  Width Height text       font              colour
    {"imgIcon1", Kind::Picture, nullptr,  120,  240,  480,  480, nullptr,   {},               std::nullopt},
    {"lblTitle", Kind::Label,   nullptr,  840,  240, 2175,  375, "Slidora", kAboutTitleFont,  qRgb(0, 0, 255)},
    {"imgIcon2", Kind::Picture, nullptr, 3240,  240,  480,  480, nullptr,   {},               std::nullopt},
    {"btnOK",    Kind::Button,  nullptr, 1440, 1560,  975,  495, "OK",      kAboutButtonFont, std::nullopt},
}};
// clang-format on

inline constexpr Window kAboutDialog{"About Slidora", qRgb(255, 255, 128), 3840, 2190, kAboutControls};

}  // namespace slidora::testing::design
