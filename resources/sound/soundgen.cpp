// Synthesises the game's two sounds and writes them as RIFF WAVE files:
//   <outdir>/res/wave/<win>.wav   the win sound: a small crowd applauding
//   <outdir>/res/wave/<move>.wav  the move sound: a block sliding on felt
// under the numbers of ResourceIds.h.
// Everything comes from the shared engine with a fixed seed, so every build
// writes the same bytes.
#include "GeneratorRandom.h"
#include "ResourceIds.h"
#include "WriteFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

using slidora::resources::Random;
using slidora::resources::WriteFile;

using Samples = std::vector<double>;

// One-pole filters; `a` is the pole, 0 < a < 1.
struct LowPass {
    double a;
    double y = 0.0;
    double operator()(double x) { return y = (1.0 - a) * x + a * y; }
};
struct HighPass {
    double a;
    double y = 0.0;
    double previous = 0.0;
    double operator()(double x) {
        y = a * (y + x - previous);
        previous = x;
        return y;
    }
};

// Second-order low-pass, Butterworth (Q = 1/sqrt 2).
class Biquad {
public:
    Biquad(double cutoffHz, double rate) {
        const double w = 2.0 * std::numbers::pi * cutoffHz / rate;
        const double alpha = std::sin(w) / std::numbers::sqrt2;
        const double a0 = 1.0 + alpha;
        b0_ = (1.0 - std::cos(w)) / 2.0 / a0;
        b1_ = 2.0 * b0_;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * (x + x2_) + b1_ * x1_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

double PoleFor(double cutoffHz, double rate) { return std::exp(-2.0 * std::numbers::pi * cutoffHz / rate); }

double Peak(const Samples& s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

void ScaleToPeak(Samples& s, double peak) {
    const double gain = peak / Peak(s);
    for (double& v : s) v *= gain;
}

// The highest level the waveform reaches, between samples too, as a
// resampler on the way to the speakers reconstructs it: windowed-sinc
// interpolation at four points per sample.
double TruePeak(const Samples& s) {
    constexpr int kSteps = 4;
    constexpr int kReach = 16;
    const auto count = static_cast<long>(s.size());
    double peak = Peak(s);
    for (long i = 0; i + 1 < count; ++i) {
        for (int step = 1; step < kSteps; ++step) {
            const double x = static_cast<double>(i) + static_cast<double>(step) / kSteps;
            double v = 0.0;
            for (long n = std::max(0L, i - kReach + 1); n <= std::min(count - 1, i + kReach); ++n) {
                const double d = std::numbers::pi * (x - static_cast<double>(n));
                const double window = 0.5 + 0.5 * std::cos(d / kReach);
                v += s[static_cast<std::size_t>(n)] * std::sin(d) / d * window;
            }
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

// ---- the win sound --------------------------------------------------------

constexpr int kWinRate = 7418;
constexpr int kWinSamples = 15232;
constexpr double kWinFade = 0.15;

// One clap: a burst of coloured noise with a sharp attack and a fast decay.
void AddClap(Samples& out, Random& random, int start, double loudness) {
    const double rate = kWinRate;
    LowPass body{PoleFor(random.Between(900.0, 3000.0), rate)};
    HighPass thin{PoleFor(random.Between(150.0, 600.0), rate)};
    const double attack = random.Between(0.0008, 0.002) * rate;
    const double decay = random.Between(0.006, 0.016) * rate;
    const int length = static_cast<int>(decay * 7.0);
    for (int i = 0; i < length && start + i < kWinSamples; ++i) {
        const double rise = std::min(1.0, i / attack);
        const double envelope = rise * std::exp(-i / decay);
        out[static_cast<std::size_t>(start + i)] += loudness * envelope * thin(body(random.Between(-1.0, 1.0)));
    }
}

// Each clapper claps at a steady pace of their own, never exactly on time.
void AddClapper(Samples& out, Random& random, double firstClap, double endSeconds, double loudness) {
    const double period = random.Between(0.18, 0.32);
    double t = firstClap;
    while (t < endSeconds) {
        AddClap(out, random, static_cast<int>(t * kWinRate), loudness * random.Between(0.6, 1.0));
        t += period * random.Between(0.8, 1.2);
    }
}

Samples SynthesiseApplause(Random& random) {
    Samples out(kWinSamples, 0.0);
    const double duration = static_cast<double>(kWinSamples) / kWinRate;
    // Someone near starts at once; the others join within a quarter second.
    constexpr int kNearClappers = 14;
    AddClapper(out, random, 0.0, duration, 1.0);
    for (int c = 1; c < kNearClappers; ++c) {
        AddClapper(out, random, random.Between(0.0, 0.25), duration, random.Between(0.35, 1.0));
    }
    // Further back, many softer hands fill the gaps between the near claps.
    constexpr int kFarClappers = 30;
    for (int c = 0; c < kFarClappers; ++c) {
        AddClapper(out, random, random.Between(0.0, 0.3), duration, random.Between(0.06, 0.15));
    }
    // The crowd stops over the last 0.15 s.
    const int fadeStart = kWinSamples - static_cast<int>(kWinFade * kWinRate);
    for (int i = fadeStart; i < kWinSamples; ++i) {
        const double x = static_cast<double>(i - fadeStart) / (kWinSamples - fadeStart);
        out[static_cast<std::size_t>(i)] *= std::pow(1.0 - x, 1.5);
    }
    // Clapping is loud: squeeze the peaks so the whole crowd sits near full scale.
    ScaleToPeak(out, 1.0);
    for (double& v : out) v = std::tanh(3.0 * v);
    // Playback resamples the sound, which brings out peaks between the
    // samples: the top of the band is taken off, and the level set by those
    // peaks, so the speakers never clip.
    Biquad first(2400.0, kWinRate), second(2400.0, kWinRate);
    for (double& v : out) v = second(first(v));
    const double gain = 0.98 / TruePeak(out);
    for (double& v : out) v *= gain;
    return out;
}

// ---- the move sound -------------------------------------------------------

constexpr int kMoveRate = 22050;
constexpr int kMoveSamples = 6407;

double Rms(const Samples& s) {
    double sum = 0.0;
    for (double v : s) sum += v * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// The hiss: felt-softened noise, level from end to end.
Samples Hiss(Random& random, int length) {
    const double rate = kMoveRate;
    LowPass felt{PoleFor(2200.0, rate)};
    HighPass air{PoleFor(200.0, rate)};
    Samples hiss(static_cast<std::size_t>(length));
    for (double& v : hiss) v = air(felt(random.Between(-1.0, 1.0)));
    const double gain = 0.045 / Rms(hiss);
    const double edge = 0.012 * rate;
    for (int i = 0; i < length; ++i) {
        const double fade = std::min({1.0, i / edge, (length - i) / edge});
        hiss[static_cast<std::size_t>(i)] *= gain * fade;
    }
    return hiss;
}

// The click: the block knocks against its stop, a short ring with a faint
// rattle that dies away after it.
void AddKnock(Samples& out, Random& random, int at) {
    const double rate = kMoveRate;
    LowPass rattle{PoleFor(3000.0, rate)};
    for (int i = 0; at + i < kMoveSamples; ++i) {
        const double t = i / rate;
        const double ring = std::sin(2.0 * std::numbers::pi * 1500.0 * t) * std::exp(-t / 0.003);
        const double tail = 0.03 * rattle(random.Between(-1.0, 1.0)) * std::exp(-t / 0.04);
        out[static_cast<std::size_t>(at + i)] += 0.19 * ring + tail;
    }
}

Samples SynthesiseSlide(Random& random) {
    const int hissLength = static_cast<int>(0.2 * kMoveRate);
    Samples out = Hiss(random, hissLength);
    out.resize(kMoveSamples, 0.0);
    AddKnock(out, random, hissLength - static_cast<int>(0.004 * kMoveRate));
    ScaleToPeak(out, 0.2);
    return out;
}

// ---- the file -------------------------------------------------------------

void PutTag(std::vector<std::uint8_t>& b, std::string_view tag) { b.insert(b.end(), tag.begin(), tag.end()); }
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

std::vector<std::uint8_t> EncodePcm(const Samples& s, int bits) {
    std::vector<std::uint8_t> pcm;
    for (double v : s) {
        const double clamped = std::clamp(v, -1.0, 1.0);
        if (bits == 8) {
            pcm.push_back(static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * clamped)));
        } else {
            const auto value = static_cast<std::int16_t>(std::lround(32767.0 * clamped));
            Put16(pcm, static_cast<std::uint16_t>(value));
        }
    }
    return pcm;
}

std::vector<std::uint8_t> RiffWave(const Samples& s, int rate, int bits) {
    const std::vector<std::uint8_t> pcm = EncodePcm(s, bits);
    const auto dataSize = static_cast<std::uint32_t>(pcm.size());
    const unsigned blockAlign = static_cast<unsigned>(bits / 8);
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<std::uint32_t>(rate));
    Put32(b, static_cast<std::uint32_t>(rate) * blockAlign);
    Put16(b, blockAlign);
    Put16(b, static_cast<unsigned>(bits));
    PutTag(b, "data");
    Put32(b, dataSize);
    b.insert(b.end(), pcm.begin(), pcm.end());
    if (dataSize & 1) b.push_back(0);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: slidora_soundgen <outdir>\n";
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "res" / "wave";
    Random random(0x51D0'2A5E'C0FF'EEull);
    const Samples win = SynthesiseApplause(random);
    const Samples move = SynthesiseSlide(random);
    const auto path = [&dir](int id) { return dir / (std::to_string(id) + ".wav"); };
    if (!WriteFile(path(slidora::resources::kWinWave), RiffWave(win, kWinRate, 8)) ||
        !WriteFile(path(slidora::resources::kMoveWave), RiffWave(move, kMoveRate, 16))) {
        std::cerr << "slidora_soundgen: cannot write to " << dir << "\n";
        return 1;
    }
    return 0;
}
