// Reduces a picture's colours to a palette: median cut, then a few rounds of nearest-colour refinement.
#pragma once
// Deterministic.

#include "Tones.h"

#include <cstdint>
#include <vector>

namespace slidora::art {

struct Quantised {
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> indices;  // one per input colour
};

Quantised Quantise(const std::vector<Colour>& colours, int maxColours);

}  // namespace slidora::art
