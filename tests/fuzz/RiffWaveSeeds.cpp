// WAVE images built byte by byte: the layouts a writer may produce, the
// formats the player refuses, and damaged copies of the good ones.
#include "Corpus.h"

#include <optional>
#include <string>

namespace slidora::fuzz {
namespace {

struct Chunk {
    std::string tag;
    Bytes body;
    bool pad = true;  // a writer may leave out the last chunk's pad byte
};

void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

void PutTag(Bytes& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

struct Format {
    std::uint32_t channels;
    std::uint32_t rate;
    std::uint32_t bits;
    std::uint32_t tag = 1;                    // 1 is PCM
    std::optional<std::uint32_t> blockAlign;  // else channels x bits / 8
    std::uint32_t extraBytes = 0;             // for 18- and 40-byte fmt chunks
};

Chunk Fmt(const Format& f) {
    Chunk chunk{"fmt ", {}};
    const std::uint32_t align = f.blockAlign.value_or(f.channels * f.bits / 8);
    Put16(chunk.body, f.tag);
    Put16(chunk.body, f.channels);
    Put32(chunk.body, f.rate);
    Put32(chunk.body, f.rate * align);
    Put16(chunk.body, align);
    Put16(chunk.body, f.bits);
    if (f.extraBytes > 0) Put16(chunk.body, f.extraBytes - 2);
    chunk.body.resize(chunk.body.size() + (f.extraBytes > 2 ? f.extraBytes - 2 : 0));
    return chunk;
}

// Mono 8-bit at the move sound's rate.
Chunk Fmt() { return Fmt({1, 11025, 8, 1, std::nullopt, 0}); }

Chunk Data(std::size_t bytes) {
    Chunk chunk{"data", {}};
    for (std::size_t i = 0; i < bytes; ++i) chunk.body.push_back(static_cast<std::uint8_t>(128 + (i * 37) % 64));
    return chunk;
}

Bytes Image(const std::vector<Chunk>& chunks, std::string_view riff = "RIFF", std::string_view form = "WAVE") {
    Bytes out;
    PutTag(out, riff);
    Put32(out, 0);  // filled in below
    PutTag(out, form);
    for (const Chunk& chunk : chunks) {
        PutTag(out, chunk.tag);
        Put32(out, static_cast<std::uint32_t>(chunk.body.size()));
        out.insert(out.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.pad && chunk.body.size() % 2 != 0) out.push_back(0);
    }
    const auto size = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return out;
}

std::vector<Bytes> GoodImages() {
    Chunk oddLast = Data(33);
    oddLast.pad = false;
    return {
        Image({Fmt(), Data(101)}),
        Image({Fmt({2, 44100, 16, 1, std::nullopt, 0}), Data(128)}),
        Image({Chunk{"LIST", {'I', 'N', 'F', 'O', 'x'}}, Fmt(), Data(64)}),
        Image({Fmt({1, 22050, 16, 1, std::nullopt, 2}), Data(40)}),
        Image({Fmt({2, 7418, 16, 1, std::nullopt, 24}), Data(63)}),
        Image({Data(20), Fmt({8, 384000, 16, 1, std::nullopt, 0})}),
        Image({Fmt({1, 1000, 8, 1, std::nullopt, 0}), oddLast}),
        Image({Fmt(), Data(0)}),
    };
}

std::vector<Bytes> RefusedImages() {
    return {
        Bytes{},
        Image({Fmt({1, 11025, 32, 3, std::nullopt, 0}), Data(16)}),
        Image({Fmt({1, 11025, 24, 1, std::nullopt, 0}), Data(18)}),
        Image({Fmt({0, 11025, 8, 1, std::nullopt, 0}), Data(8)}),
        Image({Fmt({9, 11025, 16, 1, std::nullopt, 0}), Data(36)}),
        Image({Fmt({1, 999, 8, 1, std::nullopt, 0}), Data(8)}),
        Image({Fmt({1, 384001, 8, 1, std::nullopt, 0}), Data(8)}),
        Image({Fmt({2, 11025, 16, 1, 2, 0}), Data(8)}),
        Image({Fmt(), Fmt(), Data(8)}),
        Image({Fmt(), Data(8), Data(8)}),
        Image({Fmt()}),
        Image({Data(8)}),
        Image({Chunk{"fmt ", {1, 0, 1, 0}}, Data(8)}),
        Image({Fmt(), Data(8)}, "RIFX"),
        Image({Fmt(), Data(8)}, "RIFF", "AVI "),
    };
}

// Damaged copies: cut short, and with each size field made wrong.
std::vector<Bytes> Damaged(const Bytes& image) {
    std::vector<Bytes> copies;
    for (std::size_t cut : {4, 8, 11, 12, 16, 20, 24, 36, 43, 44}) {
        if (cut < image.size()) copies.emplace_back(image.begin(), image.begin() + static_cast<long>(cut));
    }
    copies.emplace_back(image.begin(), image.end() - 1);
    for (std::size_t field : {std::size_t{4}, std::size_t{16}, std::size_t{40}}) {
        if (field + 4 > image.size()) continue;
        for (std::uint32_t value : {0u, 1u, 0x7fffffffu, 0xffffffffu}) {
            Bytes copy = image;
            for (int i = 0; i < 4; ++i)
                copy[field + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
            copies.push_back(copy);
        }
    }
    return copies;
}

}  // namespace

std::vector<Bytes> RiffWaveSeeds() {
    std::vector<Bytes> seeds = GoodImages();
    for (const Bytes& image : GoodImages()) {
        for (Bytes& copy : Damaged(image)) seeds.push_back(std::move(copy));
    }
    for (Bytes& image : RefusedImages()) seeds.push_back(std::move(image));
    return seeds;
}

}  // namespace slidora::fuzz
