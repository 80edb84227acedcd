// The level options dialog as its design gives it.
#pragma once

#include "DesignTable.h"

#include <array>

namespace slidora::testing::design {

inline constexpr Font kOptionsCaptionFont{"Times New Roman", 12, true, true};
inline constexpr Font kOptionsSmallFont{"Times New Roman", 9.75, true, false};
inline constexpr Font kOptionsButtonFont{"Times New Roman", 12, true, false};

// Places inside a frame are measured from the frame's corner. The level
// name follows the game's state; the game number shows "1" at design.
// clang-format off
inline constexpr std::array<Control, 10> kOptionsControls{{
    // name            kind              in               Left  Top  Width Height text                 font                 colour
    {"Frame1",        Kind::Frame,      nullptr,          120,  240, 2055, 1575, "Select a level:",    kOptionsCaptionFont, std::nullopt},
    {"hscrLevelVal",  Kind::HScrollBar, "Frame1",         240,  480, 1575,  255, nullptr,              {},                  std::nullopt},
    {"lblLevelName",  Kind::Label,      "Frame1",         240,  960, 1575,  375, nullptr,              kOptionsCaptionFont, std::nullopt},
    {"fraDifficulty", Kind::Frame,      nullptr,         2520,  240, 2055, 1575, "Select difficulty:", kOptionsCaptionFont, std::nullopt},
    {"lblGameVal",    Kind::Label,      "fraDifficulty",  420,  360,  255,  255, "1",                  kOptionsSmallFont,   std::nullopt},
    {"hscrGameVal",   Kind::HScrollBar, "fraDifficulty",  240,  720, 1455,  255, nullptr,              {},                  std::nullopt},
    {"lblEasier",     Kind::Label,      "fraDifficulty",  120, 1080,  615,  255, "Easier",             kOptionsSmallFont,   qRgb(0, 0, 255)},
    {"lblHarder",     Kind::Label,      "fraDifficulty", 1200, 1080,  615,  255, "Harder",             kOptionsSmallFont,   qRgb(255, 0, 0)},
    {"btnOK",         Kind::Button,     nullptr,          120, 2040,  855,  375, "OK",                 kOptionsButtonFont,  std::nullopt},
    {"btnRandomGame", Kind::Button,     nullptr,         2880, 2040, 1695,  375, "Random Level",       kOptionsButtonFont,  std::nullopt},
}};
// clang-format on

inline constexpr Window kOptionsDialog{"Level Options", qRgb(255, 224, 192), 4695, 2610, kOptionsControls};

}  // namespace slidora::testing::design
