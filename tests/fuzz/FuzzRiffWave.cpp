// libFuzzer entry for the WAVE parser: any bytes parse to nothing or to a
// playable format whose samples lie inside the image, whole frames only;
// bytes after an image that parses change nothing.
#include "platform/sound/RiffWave.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

using slidora::platform::ParseRiffWave;
using slidora::platform::RiffWave;

void Require(bool condition) {
    if (!condition) std::abort();
}

bool Playable(const RiffWave& wave) {
    const bool bits = wave.bitsPerSample == 8 || wave.bitsPerSample == 16;
    const int frame = wave.channels * wave.bitsPerSample / 8;
    return bits && wave.channels >= 1 && wave.channels <= 8 && wave.sampleRate >= 1000 && wave.sampleRate <= 384000 &&
           wave.pcm.size() % static_cast<std::size_t>(frame) == 0;
}

std::size_t OffsetIn(std::span<const std::uint8_t> samples, const std::uint8_t* image) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(samples.data()) -
                                    reinterpret_cast<std::uintptr_t>(image));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto wave = ParseRiffWave({data, size});
    if (!wave) return 0;
    Require(Playable(*wave));
    // The same image with bytes after it, as when it sits in a larger block.
    std::vector<std::uint8_t> padded(data, data + size);
    padded.insert(padded.end(), {'d', 'a', 't', 'a', 0xff, 0xff});
    const auto again = ParseRiffWave(padded);
    Require(again.has_value());
    const std::size_t offset = wave->pcm.empty() ? 0 : OffsetIn(wave->pcm, data);
    Require(offset <= size && wave->pcm.size() <= size - offset);
    Require(again->channels == wave->channels && again->sampleRate == wave->sampleRate &&
            again->bitsPerSample == wave->bitsPerSample && again->pcm.size() == wave->pcm.size());
    Require(wave->pcm.empty() || OffsetIn(again->pcm, padded.data()) == offset);
    // Touch every sample so the sanitizers see any read outside the image.
    volatile unsigned sum = std::accumulate(wave->pcm.begin(), wave->pcm.end(), 0u);
    static_cast<void>(sum);
    return 0;
}
