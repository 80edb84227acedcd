// Where a window's frame goes when it is centred on its screen: the design's arithmetic in twips.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace slidora::platform {

// A window centres itself on the screen, Top before Left, from its outer
// (frame) size. Sizes are in twips; the results are the frame's offsets
// from the screen's corner, in twips. Screens and frames measure whole
// pixels, so their twips are whole too.

// (screen - window) / 2, halves kept: 4447.5 stands.
double CentreKeepingHalfTwips(int screenTwips, int windowTwips);

// (screen - window) halved in whole numbers, the remainder dropped (towards zero).
int CentreOnWholeTwips(int screenTwips, int windowTwips);

enum class Centring { KeepHalfTwips, WholeTwips };

// The frame's top-left in pixels for a frame of framePixels centred on
// screenPixels by the given rule.
QPoint CentredFramePosition(const QRect& screenPixels, QSize framePixels, Centring rule);

// Where a frame of framePixels goes: centred on the screen by the rule, but
// never with its top-left corner outside the available area, so that a
// window larger than the screen keeps its title bar and menu bar in reach.
QPoint PlaceFrame(const QRect& screen, const QRect& available, QSize framePixels, Centring rule);

}  // namespace slidora::platform
