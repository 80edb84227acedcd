// Reading the PCM format and samples out of a RIFF WAVE image in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace slidora::platform {

// What a RIFF WAVE image holds that playback needs: uncompressed PCM, its
// format and its samples. `pcm` is a view into the image that was parsed.
struct RiffWave {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
    std::span<const std::uint8_t> pcm;
};

// Reads a complete RIFF WAVE image from memory. Answers nothing for an image
// that is truncated, malformed or in a format other than PCM of 8 or 16 bits;
// never reads outside `image`.
std::optional<RiffWave> ParseRiffWave(std::span<const std::uint8_t> image);

}  // namespace slidora::platform
