#pragma once
// The board picture: green field in a wooden frame with the exit on the right.

#include "Image.h"

namespace artgen {

inline constexpr int boardSize = 377;
inline constexpr Rgb fieldGreen{24, 99, 24};

IndexedImage drawBoard();

}  // namespace artgen
