// Colour conversions, measuring a picture's tones, and fitting a texture's colours onto given tones.
#include "Tones.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace slidora::art {

Colour ToColour(Rgb rgb) { return {double(rgb.r), double(rgb.g), double(rgb.b)}; }

Rgb ToRgb(Colour colour) {
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return {byte(colour.r), byte(colour.g), byte(colour.b)};
}

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scaled(Colour colour, double factor) { return {colour.r * factor, colour.g * factor, colour.b * factor}; }

namespace {

Colour MeanOf(const std::vector<Colour>& pixels, std::vector<std::size_t>::const_iterator first,
              std::vector<std::size_t>::const_iterator last) {
    Colour sum;
    for (auto it = first; it != last; ++it)
        for (int c = 0; c < 3; ++c) sum.Channel(c) += pixels[*it].Channel(c);
    return Scaled(sum, 1.0 / static_cast<double>(last - first));
}

// Pixel indices from darkest to lightest by luma.
std::vector<std::size_t> ByLuma(const std::vector<Colour>& pixels) {
    std::vector<std::size_t> order(pixels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pixels[a].Luma() < pixels[b].Luma(); });
    return order;
}

}  // namespace

ToneStats MeasureTones(const std::vector<Colour>& pixels) {
    const auto order = ByLuma(pixels);
    const auto tenth = static_cast<std::ptrdiff_t>(std::max<std::size_t>(1, pixels.size() / 10));
    return {MeanOf(pixels, order.begin(), order.end()), MeanOf(pixels, order.begin(), order.begin() + tenth),
            MeanOf(pixels, order.end() - tenth, order.end())};
}

double ToneError(const ToneStats& a, const ToneStats& b) {
    double worst = 0;
    for (int c = 0; c < 3; ++c) {
        worst = std::max(worst, std::abs(a.average.Channel(c) - b.average.Channel(c)));
        worst = std::max(worst, std::abs(a.dark.Channel(c) - b.dark.Channel(c)));
        worst = std::max(worst, std::abs(a.light.Channel(c) - b.light.Channel(c)));
    }
    return worst;
}

namespace {

// A straight map per channel that sends the current dark and light means
// onto the wanted ones.
void MatchEnds(std::vector<Colour>& pixels, const ToneStats& now, const ToneStats& target) {
    for (int c = 0; c < 3; ++c) {
        const double spreadNow = now.light.Channel(c) - now.dark.Channel(c);
        const double spreadWanted = target.light.Channel(c) - target.dark.Channel(c);
        const double gain = spreadNow > 0.5 ? std::clamp(spreadWanted / spreadNow, 0.05, 20.0) : 1.0;
        for (auto& p : pixels) p.Channel(c) = target.dark.Channel(c) + (p.Channel(c) - now.dark.Channel(c)) * gain;
    }
}

// Bends one channel with a power curve between its extremes, which moves its
// mean while leaving the extremes in place; the exponent is found by bisection.
void MatchMean(std::vector<Colour>& pixels, int c, double wanted) {
    double low = 1e9, high = -1e9;
    for (const auto& p : pixels) {
        low = std::min(low, p.Channel(c));
        high = std::max(high, p.Channel(c));
    }
    if (high - low < 1.0) return;
    auto bentMean = [&](double exponent) {
        double sum = 0;
        for (const auto& p : pixels)
            sum += low + (high - low) * std::pow((p.Channel(c) - low) / (high - low), exponent);
        return sum / static_cast<double>(pixels.size());
    };
    // A larger exponent lowers the mean.
    double lo = std::log(0.25), hi = std::log(4.0);
    for (int step = 0; step < 30; ++step) {
        const double midpoint = 0.5 * (lo + hi);
        (bentMean(std::exp(midpoint)) > wanted ? lo : hi) = midpoint;
    }
    const double exponent = std::exp(0.5 * (lo + hi));
    for (auto& p : pixels) p.Channel(c) = low + (high - low) * std::pow((p.Channel(c) - low) / (high - low), exponent);
}

void ClampAll(std::vector<Colour>& pixels) {
    for (auto& p : pixels)
        for (int c = 0; c < 3; ++c) p.Channel(c) = std::clamp(p.Channel(c), 0.0, 255.0);
}

}  // namespace

double FitTones(std::vector<Colour>& pixels, const ToneStats& target) {
    double error = ToneError(MeasureTones(pixels), target);
    for (int round = 0; round < 40 && error > 0.3; ++round) {
        MatchEnds(pixels, MeasureTones(pixels), target);
        ClampAll(pixels);
        for (int c = 0; c < 3; ++c) MatchMean(pixels, c, target.average.Channel(c));
        error = ToneError(MeasureTones(pixels), target);
    }
    return error;
}

}  // namespace slidora::art
