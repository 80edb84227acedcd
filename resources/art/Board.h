// The board picture: green field in a wooden frame with the exit on the right.
#pragma once

#include "Image.h"

namespace slidora::art {

inline constexpr int kBoardPixels = 377;  // at scale 1
inline constexpr Rgb kFieldGreen{24, 99, 24};

// At `scale` every region lands on exactly `scale` times its pixel places
// (the one-pixel black edge becomes `scale` pixels wide); the wood is
// sampled at the finer grid.
IndexedImage DrawBoard(int scale);

}  // namespace slidora::art
