// Colours in floating point, the piece pictures' tone statistics, and fitting a texture onto them.
#pragma once

#include "Image.h"

#include <vector>

namespace slidora::art {

struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;

    double& Channel(int c) { return c == 0 ? r : (c == 1 ? g : b); }
    double Channel(int c) const { return c == 0 ? r : (c == 1 ? g : b); }
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

Colour ToColour(Rgb rgb);
Rgb ToRgb(Colour colour);  // rounded and clamped
Colour Mix(Colour a, Colour b, double t);
Colour Scaled(Colour colour, double factor);

// The average colour, and the mean colours of the darkest and of the
// lightest tenth of the pixels by luma.
struct ToneStats {
    Colour average;
    Colour dark;
    Colour light;
};

ToneStats MeasureTones(const std::vector<Colour>& pixels);

// Largest difference in any channel between two sets of statistics.
double ToneError(const ToneStats& a, const ToneStats& b);

// Reshapes the pixels' tones, channel by channel and keeping their order,
// until their statistics match `target`; returns the remaining error.
double FitTones(std::vector<Colour>& pixels, const ToneStats& target);

}  // namespace slidora::art
