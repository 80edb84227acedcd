// The look of each piece: a lightness field over the lying picture.
#pragma once
// About 0 for its darkest grain to 1 for its lightest. Colours come later, from the piece's tones.

#include "Noise.h"

namespace slidora::art {

class PieceTexture {
public:
    explicit PieceTexture(int index);
    // Lightness of a pixel `pixelSize` wide centred on (x, y); x runs along
    // the bar (0 to 160), y across it (0 to 48), pixelSize is 1 at the
    // natural size and 0.5 for a picture drawn twice as fine.
    double Lightness(double x, double y, double pixelSize) const;

    struct Noises {
        GradientNoise grain;
        GradientNoise warp;
        GradientNoise detail;
    };

private:
    int index_;
    Noises noises_;
};

}  // namespace slidora::art
