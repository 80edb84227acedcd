// The sixteen piece pictures: a rounded bar of wood or marble on the field's green, 161 x 49 lying down.
#pragma once
// The upright ones are turned from these.

#include "Image.h"
#include "Tones.h"

namespace slidora::art {

inline constexpr int kPieceLength = 161;  // at scale 1
inline constexpr int kPieceThickness = 49;
inline constexpr int kPieceCount = 16;

// How far the green corner reaches in from each end, by pixel row counted
// inwards from a long edge; rows past the table are all bar.
inline constexpr std::array<int, 11> kCornerReach{38, 23, 16, 12, 8, 6, 4, 3, 2, 1, 1};

// (x, y) in natural-size pixels.
bool IsCorner(int x, int y);

// The colours each piece's bar is matched to.
ToneStats PieceTones(int index);

// At `scale` the corners cover exactly `scale` times their pixel places and
// the texture and shading are sampled at the finer grid; the bar is fitted
// to the same tones.
IndexedImage DrawPiece(int index, int scale);

// A quarter turn counter-clockwise: the right end becomes the top.
IndexedImage TurnCounterClockwise(const IndexedImage& image);

}  // namespace slidora::art
