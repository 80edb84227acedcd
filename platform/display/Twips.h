// Converting the design's twips to Qt's logical pixels and back.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>

namespace slidora::platform {

// Twips are 1/1440 inch: 15 to a pixel at 96 dots per inch. Qt's logical
// pixels are 96-dpi pixels at any device pixel ratio, so the ratio is fixed.
constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(double twips) {
    // Round half away from zero, so 7.5 px lands on 8 and -7.5 on -8.
    const double pixels = twips / kTwipsPerPixel;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

inline QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

inline QSize TwipsSize(int width, int height) { return {TwipsToPixels(width), TwipsToPixels(height)}; }

}  // namespace slidora::platform
