#pragma once
// The look of each piece: a lightness field over the lying picture, about 0
// for its darkest grain to 1 for its lightest. Colours come later, from the
// piece's tones.

#include "Noise.h"

namespace artgen {

class PieceTexture {
public:
    explicit PieceTexture(int index);
    // Lightness at (x, y); x runs along the bar (0 to 160), y across it (0 to 48).
    double lightness(double x, double y) const;

    struct Noises {
        GradientNoise grain;
        GradientNoise warp;
        GradientNoise detail;
    };

private:
    int index_;
    Noises noises_;
};

}  // namespace artgen
