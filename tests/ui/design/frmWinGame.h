// The win dialog as its design gives it.
#pragma once

#include "DesignTable.h"

#include <array>

namespace slidora::testing::design {

inline constexpr Font kGreetingFont{"Times New Roman", 14.25, true, true};
inline constexpr Font kScoreFont{"Times New Roman", 24, true, false};
inline constexpr Font kWinButtonFont{"Times New Roman", 9.75, true, false};

// The score is written at load from the moves and the par.
// clang-format off
inline constexpr std::array<Control, 10> kWinControls{{
    // name         kind           in       Left  Top  Width Height text                  font            colour
    {"Image2",     Kind::Picture, nullptr,    0,    0, 4125, 1920, nullptr,              {},             std::nullopt},
    {"Label1",     Kind::Label,   nullptr,  600,  240, 2175,  375, "Congratulations!",   kGreetingFont,  std::nullopt},
    {"Label2",     Kind::Label,   nullptr, 1200,  600, 2175,  375, "You Solved It!",     kGreetingFont,  std::nullopt},
    {"Label15",    Kind::Label,   nullptr, 1560,  960, 2295,  375, "Here's Your Score!", kGreetingFont,  std::nullopt},
    {"Image1",     Kind::Picture, nullptr, 3000, 1680, 2445, 2580, nullptr,              {},             std::nullopt},
    {"lblScore",   Kind::Label,   nullptr, 4080, 2400,  960,  495, nullptr,              kScoreFont,     qRgb(0, 0, 0)},
    {"btnOption0", Kind::Button,  nullptr,  120, 2160, 2295,  375, "Go To Next Level",   kWinButtonFont, std::nullopt},
    {"btnOption1", Kind::Button,  nullptr,  120, 2640, 2295,  375, "Replay Same Level",  kWinButtonFont, std::nullopt},
    {"btnOption2", Kind::Button,  nullptr,  120, 3120, 2295,  375, "Choose New Level",   kWinButtonFont, std::nullopt},
    {"btnOption3", Kind::Button,  nullptr,  120, 3720,  855,  375, "Close",              kWinButtonFont, std::nullopt},
}};
// clang-format on

inline constexpr Window kWinDialog{"You Win!!", qRgb(192, 192, 255), 5625, 4290, kWinControls};

}  // namespace slidora::testing::design
