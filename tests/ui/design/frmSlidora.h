// The main window as its design gives it: client area, background, the board picture and the four labels.
#pragma once

#include "DesignTable.h"

#include <array>

namespace slidora::testing::design {

inline constexpr Font kMainLabelFont{"Times New Roman", 12, true, true};
inline constexpr QRgb kLightGrey = qRgb(224, 224, 224);

// clang-format off
inline constexpr std::array<Control, 5> kMainWindowControls{{
    // name        kind           in       Left  Top  Width Height text      font            colour
    {"lblMoves",  Kind::Label,   nullptr, 4560, 240,  975,  375, "",       kMainLabelFont, kLightGrey},
    {"Label2",    Kind::Label,   nullptr, 3720, 240,  855,  375, "Moves:", kMainLabelFont, kLightGrey},
    {"Label3",    Kind::Label,   nullptr,  600, 240,  855,  375, "Game:",  kMainLabelFont, kLightGrey},
    {"lblLevel",  Kind::Label,   nullptr, 1440, 240, 2295,  375, "",       kMainLabelFont, kLightGrey},
    {"imgBoard",  Kind::Picture, nullptr,  120, 240, 5685, 5685, nullptr,  {},             std::nullopt},
}};
// clang-format on

inline constexpr Window kMainWindow{"Slidora", qRgb(255, 255, 192), 5955, 6150, kMainWindowControls};

}  // namespace slidora::testing::design
