// The RIFF WAVE parser: well-formed images in their variety, and damaged
// ones, which it must refuse without reading past their end. Every image is
// handed over in a buffer of exactly its size, so a read beyond it shows
// under AddressSanitizer.
#include "platform/sound/RiffWave.h"
#include "wave_analysis.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace slidora::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void PutTag(Bytes& b, const std::string& tag) { b.insert(b.end(), tag.begin(), tag.end()); }

struct Chunk {
    std::string id;
    Bytes body;
    std::optional<std::uint32_t> declaredSize = std::nullopt;  // what the header claims
    bool pad = true;                                           // whether an odd body is followed by its pad byte
};

// The chunk with a header that claims SIZE bytes, whatever its body holds.
Chunk Claiming(Chunk chunk, std::uint32_t size) {
    chunk.declaredSize = size;
    return chunk;
}

Chunk Fmt(std::uint32_t tag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
          std::optional<std::uint32_t> blockAlign = std::nullopt) {
    const std::uint32_t align = blockAlign.value_or(channels * bits / 8);
    Bytes b;
    Put(b, tag, 2);
    Put(b, channels, 2);
    Put(b, rate, 4);
    Put(b, rate * align, 4);
    Put(b, align, 2);
    Put(b, bits, 2);
    return {"fmt ", b};
}

Chunk Data(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return {"data", b};
}

Bytes Image(const std::vector<Chunk>& chunks, std::optional<std::uint32_t> riffSize = std::nullopt,
            const std::string& riff = "RIFF", const std::string& form = "WAVE") {
    Bytes body;
    PutTag(body, form);
    for (const Chunk& c : chunks) {
        PutTag(body, c.id);
        Put(body, c.declaredSize.value_or(static_cast<std::uint32_t>(c.body.size())), 4);
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.pad && c.body.size() % 2 == 1) body.push_back(0);
    }
    Bytes image;
    PutTag(image, riff);
    Put(image, riffSize.value_or(static_cast<std::uint32_t>(body.size())), 4);
    image.insert(image.end(), body.begin(), body.end());
    return image;
}

Chunk Mono8() { return Fmt(1, 1, 7418, 8); }

// Where in `image` the parsed samples lie, or -1 if they are not inside it.
std::ptrdiff_t PcmOffset(const Bytes& image, const RiffWave& wave) {
    const std::uint8_t* begin = image.data();
    const std::uint8_t* end = begin + image.size();
    if (wave.pcm.data() < begin || wave.pcm.data() + wave.pcm.size() > end) return -1;
    return wave.pcm.data() - begin;
}

struct FormatCase {
    std::uint32_t channels, rate, bits;
};

class ParsesPcm : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ParsesPcm, FormatAndSamples) {
    const auto [channels, rate, bits] = GetParam();
    const Bytes image = Image({Fmt(1, channels, rate, bits), Data(channels * bits / 8 * 10)});
    const auto wave = ParseRiffWave(image);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, static_cast<int>(channels));
    EXPECT_EQ(wave->sampleRate, static_cast<int>(rate));
    EXPECT_EQ(wave->bitsPerSample, static_cast<int>(bits));
    EXPECT_EQ(PcmOffset(image, *wave), 44);
    EXPECT_EQ(wave->pcm.size(), channels * bits / 8 * 10);
}

INSTANTIATE_TEST_SUITE_P(Formats, ParsesPcm,
                         ::testing::Values(FormatCase{1, 7418, 8}, FormatCase{1, 22050, 16}, FormatCase{2, 44100, 16},
                                           FormatCase{2, 11025, 8}));

TEST(RiffWave, FindsItsChunksInAnyOrderAmongOthers) {
    const Chunk list{"LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 0}};  // odd, padded
    const Chunk fact{"fact", Bytes{6, 0, 0, 0}};
    // Where the samples start: the RIFF header takes 12 bytes, each chunk
    // 8 and its body, "fmt " 24, "fact" 12, the padded "LIST" 24.
    const struct {
        const char* name;
        std::vector<Chunk> chunks;
        std::ptrdiff_t pcmAt;
    } cases[] = {
        {"data before fmt", {Data(6), Mono8()}, 12 + 8},
        {"extra chunks after data", {Mono8(), Data(6), fact, list, list}, 12 + 24 + 8},
        {"odd chunk before fmt", {list, Mono8(), Data(6)}, 12 + 24 + 24 + 8},
        {"data between others", {fact, Mono8(), list, Data(6)}, 12 + 12 + 24 + 24 + 8},
    };
    for (const auto& c : cases) {
        const Bytes image = Image(c.chunks);
        const auto wave = ParseRiffWave(image);
        ASSERT_TRUE(wave) << c.name;
        EXPECT_EQ(PcmOffset(image, *wave), c.pcmAt) << c.name;
        EXPECT_EQ(wave->pcm.size(), 6u) << c.name;
        EXPECT_EQ(wave->pcm[0], 1) << c.name;
    }
}

TEST(RiffWave, TakesOddSizesAndWholeFramesOnly) {
    // An odd data chunk, padded, then a chunk after it.
    Bytes image = Image({Mono8(), Data(7), Chunk{"fact", Bytes{1, 0, 0, 0}}});
    auto wave = ParseRiffWave(image);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->pcm.size(), 7u);

    // The last chunk's pad byte left out, and counted out of the RIFF size.
    Chunk unpadded = Data(7);
    unpadded.pad = false;
    image = Image({Mono8(), unpadded});
    wave = ParseRiffWave(image);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->pcm.size(), 7u);

    // 16-bit samples: a stray last byte is not half a sample to play.
    image = Image({Fmt(1, 1, 22050, 16), Data(9)});
    wave = ParseRiffWave(image);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->pcm.size(), 8u);
}

TEST(RiffWave, RefusesEveryTruncation) {
    const Bytes whole = Image({Chunk{"LIST", Bytes(5, 'x')}, Fmt(1, 1, 22050, 16), Data(10)});
    ASSERT_TRUE(ParseRiffWave(whole));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(ParseRiffWave(cut)) << "cut to " << length;
        // The same, with a RIFF size that agrees with the cut: now the
        // chunk sizes alone tell that the image is short.
        if (length >= 8) {
            Bytes consistent = cut;
            const auto size = static_cast<std::uint32_t>(length - 8);
            for (int i = 0; i < 4; ++i)
                consistent[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
            EXPECT_FALSE(ParseRiffWave(consistent)) << "cut to " << length << ", RIFF size fixed up";
        }
    }
}

TEST(RiffWave, RefusesSizesBeyondTheImage) {
    const std::uint32_t huge = 0xFFFFFFFF;
    const std::uint32_t wraps = 0xFFFFFFF8;  // wraps round when the header is added
    const Chunk data = Data(8);
    const Chunk fmt = Mono8();
    const Chunk extra{"junk", Bytes(4)};
    const struct {
        const char* name;
        Bytes image;
    } cases[] = {
        {"data one byte too long", Image({fmt, Claiming(data, 9)})},
        {"data huge", Image({fmt, Claiming(data, huge)})},
        {"data wraps", Image({fmt, Claiming(data, wraps)})},
        {"fmt huge", Image({Claiming(fmt, huge), data})},
        {"fmt wraps", Image({Claiming(fmt, wraps), data})},
        {"other chunk huge", Image({Claiming(extra, huge), fmt, data})},
        {"other chunk past the end", Image({fmt, Claiming(extra, 100), data})},
        {"RIFF size too large", Image({fmt, data}, 4 + 24 + 16 + 1)},
        {"RIFF size huge", Image({fmt, data}, huge)},
        {"RIFF size too small for the form type", Image({fmt, data}, 2)},
        {"RIFF size cuts the data short", Image({fmt, data}, 4 + 24 + 12)},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseRiffWave(c.image)) << c.name;
}

TEST(RiffWave, RefusesWrongMagicAndMissingChunks) {
    const struct {
        const char* name;
        Bytes image;
    } cases[] = {
        {"empty", Bytes{}},
        {"header only", Image({}, std::nullopt)},
        {"big-endian RIFX", Image({Mono8(), Data(4)}, std::nullopt, "RIFX")},
        {"not a WAVE form", Image({Mono8(), Data(4)}, std::nullopt, "RIFF", "AVI ")},
        {"no fmt", Image({Data(4)})},
        {"no data", Image({Mono8()})},
        {"fmt too short",
         [] {
             Chunk f = Mono8();
             f.body.resize(14);
             return Image({f, Data(4)});
         }()},
        {"two fmt chunks", Image({Mono8(), Mono8(), Data(4)})},
        {"two data chunks", Image({Mono8(), Data(4), Data(4)})},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseRiffWave(c.image)) << c.name;
}

TEST(RiffWave, RefusesFormatsItCannotPlay) {
    const struct {
        const char* name;
        Chunk fmt;
    } cases[] = {
        {"IEEE float", Fmt(3, 1, 22050, 32)},
        {"ADPCM", Fmt(2, 1, 22050, 4, 256)},
        {"24-bit", Fmt(1, 1, 22050, 24)},
        {"no channels", Fmt(1, 0, 22050, 16, 2)},
        {"block align disagrees", Fmt(1, 1, 22050, 16, 4)},
        {"no sample rate", Fmt(1, 1, 0, 16)},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseRiffWave(Image({c.fmt, Data(8)}))) << c.name;
}

TEST(RiffWave, RandomDamageIsRefusedOrReadInBounds) {
    const Bytes original =
        Image({Chunk{"LIST", Bytes(3, 'x')}, Fmt(1, 1, 22050, 16), Data(12), Chunk{"fact", Bytes(4)}});
    std::mt19937 random(1234);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        Bytes image = original;
        const int hits = 1 + static_cast<int>(random() % 4);
        for (int h = 0; h < hits; ++h) image[random() % image.size()] = static_cast<std::uint8_t>(random());
        image.resize(image.size() - random() % 3);
        const auto wave = ParseRiffWave(image);
        if (!wave) continue;
        ++accepted;
        ASSERT_GE(PcmOffset(image, *wave), 0) << "round " << round;
        ASSERT_TRUE(wave->bitsPerSample == 8 || wave->bitsPerSample == 16);
        ASSERT_EQ(wave->pcm.size() % static_cast<std::size_t>(wave->channels * wave->bitsPerSample / 8), 0u);
    }
    EXPECT_GT(accepted, 0) << "some damage (in the samples, say) leaves the image readable";
}

TEST(RiffWave, ReadsTheGamesOwnSounds) {
    const auto win = testing::ReadBytes(std::string(SLIDORA_GENERATED_DIR) + "/res/wave/101.wav");
    const auto move = testing::ReadBytes(std::string(SLIDORA_GENERATED_DIR) + "/res/wave/102.wav");
    const auto winWave = ParseRiffWave(win);
    const auto moveWave = ParseRiffWave(move);
    ASSERT_TRUE(winWave);
    ASSERT_TRUE(moveWave);
    EXPECT_EQ(winWave->sampleRate, 7418);
    EXPECT_EQ(winWave->bitsPerSample, 8);
    EXPECT_EQ(winWave->pcm.size(), 15232u);
    EXPECT_EQ(moveWave->sampleRate, 22050);
    EXPECT_EQ(moveWave->bitsPerSample, 16);
    EXPECT_EQ(moveWave->pcm.size(), 12814u);
}

}  // namespace
}  // namespace slidora::platform
