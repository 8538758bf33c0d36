#include "engine/audio/SoundLength.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool hasTag(Bytes bytes, std::size_t at, const char (&tag)[5])
{
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

std::uint32_t le16(Bytes b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}

std::uint32_t le32(Bytes b, std::size_t at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// --- WAV: "RIFF" size "WAVE", then chunks (id, size, body padded to an even size) ---------------

std::optional<double> wavSeconds(Bytes bytes)
{
    constexpr std::uint32_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xfffe;
    std::uint32_t format = 0, rate = 0, byteRate = 0, blockAlign = 0;
    bool haveFormat = false;
    std::uint64_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint64_t size = le32(bytes, at + 4), body = at + 8;
        const std::uint64_t there = std::min<std::uint64_t>(size, bytes.size() - body);
        if (hasTag(bytes, at, "fmt ") && there >= 16) {
            format = le16(bytes, body);
            rate = le32(bytes, body + 4);
            byteRate = le32(bytes, body + 8);
            blockAlign = le16(bytes, body + 12);
            haveFormat = true;
        } else if (hasTag(bytes, at, "data") && haveFormat) {
            // A file cut short (or written while streaming, its size unknown) has what is there.
            const bool framed = format == kPcm || format == kFloat || format == kALaw || format == kMuLaw ||
                                format == kExtensible;
            if (framed && blockAlign > 0 && rate > 0)
                return double(there / blockAlign) / rate;
            if (byteRate > 0)
                return double(there) / byteRate;
            return std::nullopt;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// --- MP3: frames, each with a header that says its size, rate and number of samples --------------

struct Frame {
    std::size_t bytes;
    int samples;
    int rate;
    bool xingPlace; // where a Xing or Info tag would sit in it (layer III)
    std::size_t tagAt;
};

// The frame whose header starts at `at`, if it is one and fits in the bytes.
std::optional<Frame> frameAt(Bytes b, std::size_t at)
{
    if (at + 4 > b.size() || b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0)
        return std::nullopt;
    const int version = (b[at + 1] >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (b[at + 1] >> 1) & 3;   // 1: III, 2: II, 3: I
    const bool crc = (b[at + 1] & 1) == 0;
    const int bitrateIndex = b[at + 2] >> 4, rateIndex = (b[at + 2] >> 2) & 3;
    const int padding = (b[at + 2] >> 1) & 1;
    const bool mono = (b[at + 3] >> 6) == 3;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt; // reserved values; free-format frames say no size
    const bool mpeg1 = version == 3;
    // kbit/s by [MPEG-1?][layer I, II, III][index]
    static constexpr std::array<std::array<std::array<short, 15>, 3>, 2> kBitrates{{
        {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
          {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
          {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}},
        {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
          {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
          {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}},
    }};
    static constexpr std::array<int, 3> kRates{44100, 48000, 32000};
    const int layerIndex = 3 - layer; // 0: I, 1: II, 2: III
    const int bitrate = kBitrates[mpeg1][std::size_t(layerIndex)][std::size_t(bitrateIndex)] * 1000;
    const int rate = kRates[std::size_t(rateIndex)] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    Frame frame{};
    frame.rate = rate;
    if (layerIndex == 0) {
        frame.samples = 384;
        frame.bytes = std::size_t((12 * bitrate / rate + padding) * 4);
    } else {
        frame.samples = layerIndex == 2 && !mpeg1 ? 576 : 1152;
        frame.bytes = std::size_t(frame.samples / 8 * bitrate / rate + padding);
    }
    if (frame.bytes < 4 || at + frame.bytes > b.size())
        return std::nullopt;
    frame.xingPlace = layerIndex == 2;
    const std::size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    frame.tagAt = at + 4 + (crc ? 2 : 0) + sideInfo;
    return frame;
}

// A frame that the next one follows (or that ends the bytes): a lone sync pattern in other data
// rarely passes this.
std::optional<Frame> linkedFrameAt(Bytes b, std::size_t at)
{
    const auto frame = frameAt(b, at);
    if (!frame)
        return std::nullopt;
    const std::size_t next = at + frame->bytes;
    if (next == b.size() || frameAt(b, next))
        return frame;
    return std::nullopt;
}

std::optional<std::size_t> findFrame(Bytes b, std::size_t from, std::size_t limit)
{
    for (std::size_t at = from; at < b.size() && at < limit; ++at)
        if (b[at] == 0xff && linkedFrameAt(b, at))
            return at;
    return std::nullopt;
}

// A Xing or Info frame at the start is no sound; the encoder's tag after it (LAME's, which
// ffmpeg writes too) says how many samples of silence the encoder put before and after the sound,
// which a decoder drops.
struct Info {
    int delay = 0, padding = 0;
};

std::optional<Info> infoOf(Bytes b, std::size_t at, const Frame& frame)
{
    if (!frame.xingPlace)
        return std::nullopt;
    if (hasTag(b, at + 36, "VBRI"))
        return Info{};
    if (!hasTag(b, frame.tagAt, "Xing") && !hasTag(b, frame.tagAt, "Info"))
        return std::nullopt;
    const std::size_t end = at + frame.bytes;
    std::size_t field = frame.tagAt + 8;
    if (field > end)
        return Info{};
    const std::uint8_t flags = b[frame.tagAt + 7];
    field += (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    constexpr std::size_t kDelayAt = 21; // after the encoder's name and its gains
    if (field + kDelayAt + 3 > end ||
        !(hasTag(b, field, "LAME") || hasTag(b, field, "Lavc") || hasTag(b, field, "Lavf")))
        return Info{};
    const std::size_t d = field + kDelayAt;
    return Info{b[d] << 4 | b[d + 1] >> 4, (b[d + 1] & 0x0f) << 8 | b[d + 2]};
}

std::optional<double> mp3Seconds(Bytes bytes)
{
    std::size_t at = 0;
    if (hasTag(bytes, 0, "ID3\x03") || hasTag(bytes, 0, "ID3\x04") || hasTag(bytes, 0, "ID3\x02")) {
        if (bytes.size() < 10)
            return std::nullopt;
        const std::size_t size = std::size_t(bytes[6] & 0x7f) << 21 | std::size_t(bytes[7] & 0x7f) << 14 |
                                 std::size_t(bytes[8] & 0x7f) << 7 | std::size_t(bytes[9] & 0x7f);
        at = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
    }
    // The first frame comes soon after the tag; sound found only far into the bytes is no MP3.
    constexpr std::size_t kSearch = 64 << 10;
    auto first = findFrame(bytes, at, at + kSearch);
    if (!first)
        return std::nullopt;
    at = *first;
    double seconds = 0, trimmed = 0;
    bool any = false, atFirst = true;
    while (at < bytes.size()) {
        auto frame = frameAt(bytes, at);
        if (!frame) {
            // Damage or a tag at the end: go on at the next frame that is followed by another.
            auto next = findFrame(bytes, at + 1, bytes.size());
            if (!next)
                break;
            at = *next;
            continue;
        }
        const auto info = atFirst ? infoOf(bytes, at, *frame) : std::nullopt;
        if (info) {
            trimmed = double(info->delay + info->padding) / frame->rate;
        } else {
            seconds += double(frame->samples) / frame->rate;
            any = true;
        }
        atFirst = false;
        at += frame->bytes;
    }
    if (!any)
        return std::nullopt;
    return std::max(0.0, seconds - trimmed);
}

} // namespace

std::optional<double> soundSeconds(std::span<const std::uint8_t> bytes)
{
    if (hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "WAVE"))
        return wavSeconds(bytes);
    return mp3Seconds(bytes);
}

std::optional<double> soundFileSeconds(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxSoundFileBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return std::nullopt;
    return soundSeconds(bytes);
}

} // namespace engine
