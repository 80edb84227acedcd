// Measurements on sound samples for the sound tests: levels over time, onsets, and how tonal a stretch is.
#pragma once
// Samples are floats in [-1, 1].

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace slidora::testing {

using Samples = std::vector<double>;

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// 8-bit samples are unsigned around 128, 16-bit ones signed little-endian.
inline Samples DecodePcm(std::span<const std::uint8_t> pcm, int bits) {
    Samples out;
    if (bits == 8) {
        for (std::uint8_t b : pcm) out.push_back((b - 128) / 128.0);
    } else {
        for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
            out.push_back(static_cast<std::int16_t>(LittleEndian(pcm, i, 2)) / 32768.0);
        }
    }
    return out;
}

inline Samples Slice(const Samples& s, double rate, double from, double to) {
    const auto begin = static_cast<std::size_t>(std::clamp(from * rate, 0.0, static_cast<double>(s.size())));
    const auto end = static_cast<std::size_t>(std::clamp(to * rate, 0.0, static_cast<double>(s.size())));
    return Samples(s.begin() + static_cast<std::ptrdiff_t>(begin),
                   s.begin() + static_cast<std::ptrdiff_t>(std::max(begin, end)));
}

inline double Peak(const Samples& s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

inline double Rms(const Samples& s) {
    if (s.empty()) return 0.0;
    double sum = 0.0;
    for (double v : s) sum += v * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

inline std::size_t PeakIndex(const Samples& s) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > std::abs(s[at])) at = i;
    }
    return at;
}

// RMS of consecutive windows of `seconds` each, from `from` to `to`.
inline std::vector<double> WindowRms(const Samples& s, double rate, double from, double to, double seconds) {
    std::vector<double> levels;
    for (double t = from; t + seconds <= to + 1e-9; t += seconds) levels.push_back(Rms(Slice(s, rate, t, t + seconds)));
    return levels;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Times (s) where the level jumps: the 4 ms RMS rises to at least `rise`
// times the quietest of the 12 ms before it. Onsets closer than 15 ms merge.
inline std::vector<double> Onsets(const Samples& s, double rate, double rise) {
    const std::vector<double> env = WindowRms(s, rate, 0.0, static_cast<double>(s.size()) / rate, 0.004);
    std::vector<double> onsets;
    for (std::size_t i = 3; i < env.size(); ++i) {
        const double before = std::min({env[i - 1], env[i - 2], env[i - 3]});
        const double t = static_cast<double>(i) * 0.004;
        if (env[i] > rise * before && (onsets.empty() || t - onsets.back() > 0.015)) onsets.push_back(t);
    }
    return onsets;
}

// The strongest normalised autocorrelation over lags from `minLag` to
// `maxLag` seconds: near 1 for a steady pitch in that range, near 0 for noise.
inline double StrongestPeriodicity(const Samples& s, double rate, double minLag, double maxLag) {
    double energy = 0.0;
    for (double v : s) energy += v * v;
    if (energy == 0.0) return 0.0;
    double strongest = 0.0;
    const auto first = static_cast<std::size_t>(minLag * rate);
    const auto last = std::min(static_cast<std::size_t>(maxLag * rate), s.size() - 1);
    for (std::size_t lag = first; lag <= last; ++lag) {
        double sum = 0.0;
        for (std::size_t i = 0; i + lag < s.size(); ++i) sum += s[i] * s[i + lag];
        strongest = std::max(strongest, sum / energy);
    }
    return strongest;
}

}  // namespace slidora::testing
