// Parsing a RIFF WAVE image: its chunks and PCM format, never reading past the image.
#include "platform/sound/RiffWave.h"

#include <string_view>

namespace slidora::platform {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kPcmFormatSize = 16;
constexpr std::uint16_t kPcmTag = 1;
constexpr int kMaxChannels = 8;

std::uint32_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return Read16(b, at) | (Read16(b, at + 2) << 16);
}

bool HasTag(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
    }
    return true;
}

struct Format {
    std::uint32_t tag, channels, rate, byteRate, blockAlign, bits;
};

std::optional<Format> ReadFormat(std::span<const std::uint8_t> body) {
    if (body.size() < kPcmFormatSize) return std::nullopt;
    return Format{Read16(body, 0), Read16(body, 2),  Read32(body, 4),
                  Read32(body, 8), Read16(body, 12), Read16(body, 14)};
}

bool IsPlayable(const Format& f) {
    const bool bitsOk = f.bits == 8 || f.bits == 16;
    return f.tag == kPcmTag && bitsOk && f.channels >= 1 && f.channels <= kMaxChannels && f.rate >= 1000 &&
           f.rate <= 384000 && f.blockAlign == f.channels * f.bits / 8;
}

}  // namespace

std::optional<RiffWave> ParseRiffWave(std::span<const std::uint8_t> image) {
    constexpr std::size_t kHeaderSize = 12;
    if (image.size() < kHeaderSize || !HasTag(image, 0, "RIFF") || !HasTag(image, 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF size counts from the form type on; a larger claim than the
    // image holds means the image was cut short.
    const std::uint64_t riffEnd = std::uint64_t{Read32(image, 4)} + 8;
    if (riffEnd > image.size() || riffEnd < kHeaderSize) return std::nullopt;
    const auto form = image.first(static_cast<std::size_t>(riffEnd));

    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = kHeaderSize;
    while (form.size() - at >= kChunkHeaderSize) {
        const std::uint32_t size = Read32(form, at + 4);
        const std::size_t bodyAt = at + kChunkHeaderSize;
        if (size > form.size() - bodyAt) return std::nullopt;
        const auto body = form.subspan(bodyAt, size);
        if (HasTag(form, at, "fmt ")) {
            if (format) return std::nullopt;
            format = ReadFormat(body);
            if (!format) return std::nullopt;
        } else if (HasTag(form, at, "data")) {
            if (data) return std::nullopt;
            data = body;
        }
        // Chunks start on even offsets: an odd-sized body is followed by a pad
        // byte, which a writer may leave out of the very last chunk.
        at = bodyAt + size + (size & 1u);
        if (at > form.size()) at = form.size();
    }
    if (!format || !data || !IsPlayable(*format)) return std::nullopt;
    // Only whole sample frames are played.
    const std::size_t frames = data->size() / format->blockAlign;
    return RiffWave{static_cast<int>(format->channels), static_cast<int>(format->rate), static_cast<int>(format->bits),
                    data->first(frames * format->blockAlign)};
}

}  // namespace slidora::platform
