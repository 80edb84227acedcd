// The two sounds the build synthesises, read back from the generated files
// and measured on their samples.
#include "wave_analysis.h"

#include <gtest/gtest.h>

#include <string>

namespace slidora::testing {
namespace {

std::vector<std::uint8_t> ReadWave(int id) {
    return ReadBytes(std::string(SLIDORA_GENERATED_DIR) + "/res/wave/" + std::to_string(id) + ".wav");
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

struct ExpectedHeader {
    int id;
    std::uint32_t rate;
    std::uint32_t bits;
    std::uint32_t dataBytes;
};

class WaveHeader : public ::testing::TestWithParam<ExpectedHeader> {};

// The canonical layout: RIFF header, a 16-byte "fmt " chunk, then "data".
TEST_P(WaveHeader, IsCanonicalMonoPcm) {
    const ExpectedHeader want = GetParam();
    const std::vector<std::uint8_t> b = ReadWave(want.id);
    ASSERT_EQ(b.size(), 44u + want.dataBytes);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    EXPECT_EQ(LittleEndian(b, 4, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(LittleEndian(b, 16, 4), 16u);
    EXPECT_EQ(LittleEndian(b, 20, 2), 1u) << "PCM";
    EXPECT_EQ(LittleEndian(b, 22, 2), 1u) << "channels";
    EXPECT_EQ(LittleEndian(b, 24, 4), want.rate);
    EXPECT_EQ(LittleEndian(b, 28, 4), want.rate * want.bits / 8) << "byte rate";
    EXPECT_EQ(LittleEndian(b, 32, 2), want.bits / 8) << "block align";
    EXPECT_EQ(LittleEndian(b, 34, 2), want.bits);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(LittleEndian(b, 40, 4), want.dataBytes);
}

INSTANTIATE_TEST_SUITE_P(Sounds, WaveHeader,
                         ::testing::Values(ExpectedHeader{101, 7418, 8, 15232},     // 2.05 s
                                           ExpectedHeader{102, 22050, 16, 12814}),  // 6407 samples
                         [](const auto& info) { return info.param.id == 101 ? "Win" : "Move"; });

Samples SamplesOf(int id, int bits) {
    const std::vector<std::uint8_t> b = ReadWave(id);
    if (b.size() <= 44) return {};
    return DecodePcm(std::span(b).subspan(44), bits);
}

// ---- the win sound: applause --------------------------------------------------

class WinSound : public ::testing::Test {
protected:
    static constexpr double kRate = 7418;
    static constexpr double kEnd = 15232 / kRate;
    static constexpr double kFadeStart = kEnd - 0.15;
    Samples s = SamplesOf(101, 8);
};

TEST_F(WinSound, IsLoudWithPeaksNearFullScale) {
    ASSERT_EQ(s.size(), 15232u);
    // Close to full scale, with room left for the peaks between samples
    // that playback brings out (playback_test.sh checks none clip).
    EXPECT_GE(Peak(s), 0.85);
    EXPECT_GE(Rms(Slice(s, kRate, 0.0, kFadeStart)), 0.15);
}

TEST_F(WinSound, ClapsOnWithoutLetUpUntilTheFade) {
    const std::vector<double> levels = WindowRms(s, kRate, 0.0, kFadeStart, 0.1);
    const double typical = Median(levels);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_GE(levels[i], 0.4 * typical) << "a lull at " << 0.1 * static_cast<double>(i) << " s";
    }
    EXPECT_GE(Rms(Slice(s, kRate, 0.0, 0.03)), 0.3 * typical) << "starts at once";
}

TEST_F(WinSound, IsARunOfIrregularBurstsAFewHundredthsApart) {
    const std::vector<double> onsets = Onsets(Slice(s, kRate, 0.0, kFadeStart), kRate, 2.0);
    ASSERT_GE(onsets.size(), 25u) << "too few separate claps";
    std::vector<double> gaps;
    for (std::size_t i = 1; i < onsets.size(); ++i) gaps.push_back(onsets[i] - onsets[i - 1]);
    const double typicalGap = Median(gaps);
    EXPECT_GE(typicalGap, 0.015);
    EXPECT_LE(typicalGap, 0.08);
    // Irregular: the gaps spread widely rather than ticking like a clock.
    const auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_GE(*longest, 2.0 * *shortest);
}

TEST_F(WinSound, HasNoSteadyPitch) {
    // No period between 2 and 25 ms (40 to 500 Hz) stands out, and none
    // between 0.3 and 2 ms either: noise, not a tone.
    const Samples body = Slice(s, kRate, 0.2, 1.8);
    EXPECT_LT(StrongestPeriodicity(body, kRate, 0.002, 0.025), 0.2);
    EXPECT_LT(StrongestPeriodicity(body, kRate, 0.0003, 0.002), 0.3);
}

TEST_F(WinSound, DiesAwayInItsLastTenthsOfASecond) {
    const double body = Rms(Slice(s, kRate, 0.0, kFadeStart));
    EXPECT_GE(Rms(Slice(s, kRate, kFadeStart - 0.15, kFadeStart)), 0.6 * body) << "fades too early";
    const double firstHalf = Rms(Slice(s, kRate, kFadeStart, kFadeStart + 0.075));
    const double secondHalf = Rms(Slice(s, kRate, kFadeStart + 0.075, kEnd));
    EXPECT_LT(secondHalf, 0.6 * firstHalf);
    EXPECT_LT(Rms(Slice(s, kRate, kEnd - 0.02, kEnd)), 0.1 * body);
    EXPECT_LT(Peak(Slice(s, kRate, kEnd - 0.005, kEnd)), 0.05) << "ends in silence, without a click";
}

// ---- the move sound: a block sliding on felt ----------------------------------

class MoveSound : public ::testing::Test {
protected:
    static constexpr double kRate = 22050;
    Samples s = SamplesOf(102, 16);
    double HissRms() const { return Rms(Slice(s, kRate, 0.02, 0.18)); }
};

TEST_F(MoveSound, IsSoftPeakingNearAFifthOfFullScale) {
    ASSERT_EQ(s.size(), 6407u);
    EXPECT_GE(Peak(s), 0.15);
    EXPECT_LE(Peak(s), 0.25);
}

TEST_F(MoveSound, HissesEvenlyForAboutAFifthOfASecond) {
    const double hiss = HissRms();
    EXPECT_GE(hiss, 0.02) << "audible";
    for (double level : WindowRms(s, kRate, 0.02, 0.18, 0.02)) {
        EXPECT_GT(level, 0.7 * hiss);
        EXPECT_LT(level, 1.4 * hiss);
    }
    EXPECT_GE(Rms(Slice(s, kRate, 0.0, 0.02)), 0.3 * hiss) << "starts at once";
    // A hiss, not a hum: no period between 1 and 20 ms stands out.
    EXPECT_LT(StrongestPeriodicity(Slice(s, kRate, 0.02, 0.18), kRate, 0.001, 0.02), 0.3);
}

TEST_F(MoveSound, EndsInASmallClickThenAFaintTail) {
    const double clickAt = static_cast<double>(PeakIndex(s)) / kRate;
    EXPECT_GE(clickAt, 0.18);
    EXPECT_LE(clickAt, 0.22);
    const double hiss = HissRms();
    EXPECT_GT(Peak(s), 1.3 * Peak(Slice(s, kRate, 0.0, clickAt - 0.01))) << "the click stands out of the hiss";
    EXPECT_GT(Rms(Slice(s, kRate, clickAt - 0.002, clickAt + 0.003)), 1.5 * hiss);
    const double tail = Rms(Slice(s, kRate, clickAt + 0.03, 6407 / kRate));
    EXPECT_LT(tail, 0.15 * hiss) << "the tail is faint";
    EXPECT_GT(tail, 0.002 * hiss) << "but there is one";
}

}  // namespace
}  // namespace slidora::testing
