// The four icons: the miniature board (groups 1 and 401) and the pointers for horizontal and vertical pieces.
#pragma once

#include "Image.h"

namespace slidora::art {

// Indices into the standard 16-colour palette.
enum StandardColour : std::uint8_t {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
};

Icon16 DrawBoardIcon();
Icon16 DrawHorizontalPointer();
Icon16 DrawVerticalPointer();

}  // namespace slidora::art
