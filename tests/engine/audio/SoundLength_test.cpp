/*
 * Checks the length in seconds that soundSeconds finds in WAV and MP3 data built byte by byte in
 * memory. Small builders write chunks, frames and tags, some of them wrong or cut short on
 * purpose, and tables pair the bytes with the expected time, or with no value where no length can
 * be told. Expected MP3 times come from the number of frames put in, not from any count written in
 * the bytes. The last test takes the same route through a file on disk with soundFileSeconds.
 */
#include "engine/audio/SoundLength.h"

#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF files store numbers: 22050, which is 0x5622, becomes 0x22 0x56.
void put16(Bytes& b, unsigned v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(tag[i]));
}
// The left side is taken by value, so the caller's bytes stay as they were and a chain of + can
// build a file from its parts.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.reserve(a.size() + b.size());
    for (std::uint8_t byte : b)
        a.push_back(byte);
    return a;
}
// Meant for cutting: a count above the size would append zeros instead.
Bytes firstBytes(Bytes b, std::size_t count)
{
    b.resize(count);
    return b;
}

// --- WAV --------------------------------------------------------------------------------------

struct Wav {
    unsigned format = 1, channels = 1;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    std::uint32_t dataBytes = 0;                          // present in the file
    // Lets the header claim a size that differs from the bytes written, as in a file cut short or
    // a stream whose end was not known.
    std::optional<std::uint32_t> saysData = std::nullopt; // the data chunk's size, when not dataBytes
    bool withFormat = true;
    bool listFirst = false; // an odd-sized chunk before the format
    std::optional<std::uint32_t> byteRate = std::nullopt;
    std::optional<unsigned> blockAlign = std::nullopt;
};

Bytes wavFile(const Wav& w)
{
    Bytes b;
    putTag(b, "RIFF");
    put32(b, 0); // filled in below
    putTag(b, "WAVE");
    if (w.listFirst) {
        putTag(b, "LIST");
        // The size says 3 but four bytes follow, because RIFF chunks start on even offsets and the
        // pad byte is not counted. A reader that skips just 3 would look for the next chunk one
        // byte too early.
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0}); // its pad byte
    }
    if (w.withFormat) {
        // Bytes in one frame over all channels: 2 channels of 16 bits give 4. With 4 bits and one
        // channel the whole-number division gives 0, so the compressed case has only its byte rate
        // to go by.
        const unsigned align = w.blockAlign.value_or(w.channels * w.bits / 8);
        putTag(b, "fmt ");
        put32(b, 16);
        put16(b, w.format);
        put16(b, w.channels);
        put32(b, w.rate);
        put32(b, w.byteRate.value_or(w.rate * align));
        put16(b, align);
        put16(b, w.bits);
    }
    putTag(b, "data");
    put32(b, w.saysData.value_or(w.dataBytes));
    b.resize(b.size() + w.dataBytes, 0);
    // The RIFF size leaves out the 8 bytes of its own tag and size field, and is known only now.
    // It is taken from the real bytes even when the data chunk claims another size: 100 data bytes
    // after a plain 44-byte header give 136.
    const std::uint32_t riff = std::uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + std::size_t(i)] = std::uint8_t(riff >> (8 * i));
    return b;
}

struct WavCase {
    const char* name;
    Wav wav;
    std::optional<double> seconds;
};

void PrintTo(const WavCase& c, std::ostream* os)
{
    *os << c.name;
}

// For plain samples the time is whole frames over the rate: 44101 bytes at 2 bytes a frame are
// 22050 frames, 1.0 s at 22050 Hz, and the odd byte is dropped. Where the frame size is 0 the byte
// rate decides instead, 5000 / 10000 = 0.5. A data size larger than the file gives way to the
// bytes that are there.
const WavCase kWavs[] = {
    {"MonoSixteenBits", {.dataBytes = 22050 * 2}, 1.0},
    {"StereoAtFortyFourKilohertz", {.channels = 2, .rate = 44100, .dataBytes = 44100 * 2}, 0.5},
    {"EightBitsStereo", {.channels = 2, .rate = 8000, .bits = 8, .dataBytes = 8000 * 2 * 3}, 3.0},
    {"AChunkOfOddSizeBeforeTheFormat", {.dataBytes = 22050, .listFirst = true}, 0.5},
    {"DataCutShortCountsWhatIsThere", {.dataBytes = 22050, .saysData = 22050 * 8}, 0.5},
    {"StreamedDataOfUnknownSize", {.dataBytes = 11025 * 2, .saysData = 0xffffffff}, 0.5},
    {"AnOddByteOfAFrameIsNoFrame", {.dataBytes = 22050 * 2 + 1}, 1.0},
    {"CompressedByItsByteRate", {.format = 0x11, .bits = 4, .dataBytes = 5000, .byteRate = 10000}, 0.5},
    {"NoFormatBeforeTheData", {.dataBytes = 100, .withFormat = false}, std::nullopt},
    {"NoRateAndNoByteRate", {.rate = 0, .dataBytes = 100, .byteRate = 0}, std::nullopt},
    {"NoFrameSizeFallsBackOnTheByteRate", {.dataBytes = 44100, .byteRate = 44100, .blockAlign = 0}, 1.0},
};

class WavLength : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavLength, ComesFromTheHeaderAndTheDataChunk)
{
    const WavCase& c = GetParam();
    const auto seconds = soundSeconds(wavFile(c.wav));
    // An assertion that ends the test, since the lines after it read the value and may do so only
    // when both sides have one.
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
    if (c.seconds) {
        EXPECT_DOUBLE_EQ(*seconds, *c.seconds);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WavLength, ::testing::ValuesIn(kWavs),
                         [](const auto& tested) { return std::string(tested.param.name); });

// --- MP3 --------------------------------------------------------------------------------------

struct Kind {
    int version; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer;   // 1, 2 or 3
    int bitrateIndex, rateIndex;
    bool mono;
    std::size_t bytes; // of one frame without padding, as the format's tables give it
    int samples;
    int rate;
};

// MPEG-2 layer III 48 kbit/s 22,050 Hz mono is what the game's sounds are.
constexpr Kind kGameSound{2, 3, 6, 0, true, 156, 576, 22050};
// 144 * 128000 / 44100 is 417.96, cut down to 417 bytes; the lost fraction is what padding makes
// up for.
constexpr Kind kMpeg1Layer3{3, 3, 9, 0, false, 417, 1152, 44100};
constexpr Kind kMpeg1Layer2{3, 2, 10, 1, false, 576, 1152, 48000};
constexpr Kind kMpeg1Layer1{3, 1, 1, 0, false, 32, 384, 44100};
constexpr Kind kMusic{2, 3, 7, 0, true, 182, 576, 22050};       // the game's music: 56 kbit/s
constexpr Kind kMpeg25Layer3{0, 3, 8, 2, true, 576, 576, 8000}; // 64 kbit/s at 8 kHz

Bytes frame(const Kind& k, bool padded = false, const char* tag = nullptr)
{
    Bytes b(k.bytes + (padded ? (k.layer == 1 ? 4 : 1) : 0), 0x55);
    b[0] = 0xff;
    // Three sync bits, two of version, two of layer counted backwards, and the no-CRC bit. For
    // kGameSound this is 0xe0 | 0x10 | 0x02 | 1 = 0xf3.
    b[1] = std::uint8_t(0xe0 | k.version << 3 | (4 - k.layer) << 1 | 1); // no CRC
    b[2] = std::uint8_t(k.bitrateIndex << 4 | k.rateIndex << 2 | (padded ? 2 : 0));
    b[3] = std::uint8_t(k.mono ? 0xc0 : 0x00);
    if (tag) {
        // The tag sits behind the 4 header bytes and the side information, whose size depends on
        // version and channels. For a mono MPEG-2 frame that is 4 + 9 = 13.
        const std::size_t at = 4 + (k.version == 3 ? (k.mono ? 17 : 32) : (k.mono ? 9 : 17));
        std::copy(tag, tag + 4, b.begin() + std::ptrdiff_t(at));
    }
    return b;
}

// A Xing or Info frame with all four fields, then an encoder's tag naming its silence at the ends.
Bytes infoFrame(const Kind& k, const char* encoder, int delay, int padding)
{
    Bytes b = frame(k, false, "Info");
    const std::size_t tag = 4 + (k.version == 3 ? (k.mono ? 17 : 32) : (k.mono ? 9 : 17));
    // Clears the filler from the flags, so that the 15 below marks exactly the four fields as
    // present. The fields keep their filler, so the frame count written here is nonsense and the
    // expected times must come from the frames that follow.
    std::fill(b.begin() + std::ptrdiff_t(tag + 4), b.begin() + std::ptrdiff_t(tag + 8), 0);
    b[tag + 7] = 15;
    // Skips tag and flags, then frame count, byte count, the 100-byte seek table and quality. For
    // mono MPEG-2 the name is at 133 and the last byte written at 156, so the frame needs at least
    // 157 bytes: kMusic has 182, kGameSound one too few.
    const std::size_t name = tag + 8 + 4 + 4 + 100 + 4;
    std::copy(encoder, encoder + 4, b.begin() + std::ptrdiff_t(name));
    // Two 12-bit numbers share three bytes, so neither may exceed 4095. A delay of 576 (0x240) and
    // a padding of 720 (0x2d0) become 0x24 0x02 0xd0.
    b[name + 21] = std::uint8_t(delay >> 4);
    b[name + 22] = std::uint8_t((delay & 15) << 4 | padding >> 8);
    b[name + 23] = std::uint8_t(padding);
    return b;
}

Bytes frames(const Kind& k, int count)
{
    Bytes b;
    for (int i = 0; i < count; ++i)
        b = b + frame(k, i % 3 == 1); // padding comes and goes as an encoder keeps the rate
    return b;
}

Bytes id3(std::size_t size)
{
    Bytes b{'I', 'D', '3', 4, 0, 0};
    // The size is spread over four bytes of 7 bits each, so no size byte has its top bit set, and
    // it leaves out the 10 header bytes. 300 is 2 * 128 + 44, written 0 0 2 44.
    b.push_back(std::uint8_t(size >> 21 & 0x7f));
    b.push_back(std::uint8_t(size >> 14 & 0x7f));
    b.push_back(std::uint8_t(size >> 7 & 0x7f));
    b.push_back(std::uint8_t(size & 0x7f));
    b.resize(b.size() + size, 0xff); // a tag's bytes may look like a frame's start
    return b;
}

Bytes id3v1()
{
    Bytes b{'T', 'A', 'G'};
    b.resize(128, 'x');
    return b;
}

double secondsOf(const Kind& k, int count)
{
    // The cast comes first so that the division is not done in whole numbers: 40 frames of 576
    // samples at 22050 Hz are about 1.045 s.
    return double(count) * k.samples / k.rate;
}

struct Mp3Case {
    const char* name;
    Bytes bytes;
    std::optional<double> seconds;
};

void PrintTo(const Mp3Case& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<Mp3Case>& mp3Cases()
{
    // Built on the first call and kept. The lone sync pattern fails because no second header
    // stands 156 bytes after it, while a single frame that ends with the data counts. With encoder
    // silence, 30 * 576 - 576 - 720 leaves 15984 samples, about 0.725 s.
    static const std::vector<Mp3Case> cases = {
        {"TheGamesKind", frames(kGameSound, 40), secondsOf(kGameSound, 40)},
        {"Mpeg1LayerThree", frames(kMpeg1Layer3, 30), secondsOf(kMpeg1Layer3, 30)},
        {"Mpeg1LayerTwo", frames(kMpeg1Layer2, 30), secondsOf(kMpeg1Layer2, 30)},
        {"Mpeg1LayerOne", frames(kMpeg1Layer1, 30), secondsOf(kMpeg1Layer1, 30)},
        {"Mpeg25", frames(kMpeg25Layer3, 30), secondsOf(kMpeg25Layer3, 30)},
        {"OneFrame", frame(kGameSound), secondsOf(kGameSound, 1)},
        {"AfterATag", id3(300) + frames(kGameSound, 20), secondsOf(kGameSound, 20)},
        {"AnInfoFrameIsNoSound", frame(kGameSound, false, "Info") + frames(kGameSound, 20),
         secondsOf(kGameSound, 20)},
        {"AXingFrameIsNoSound", frame(kMpeg1Layer3, false, "Xing") + frames(kMpeg1Layer3, 20),
         secondsOf(kMpeg1Layer3, 20)},
        {"TheEncodersSilenceAtTheEndsIsTakenOff", infoFrame(kMusic, "LAME", 576, 720) + frames(kMusic, 30),
         secondsOf(kMusic, 30) - (576 + 720) / 22050.0},
        {"AsAnotherEncoderWritesIt", infoFrame(kMusic, "Lavc", 1105, 100) + frames(kMusic, 30),
         secondsOf(kMusic, 30) - 1205 / 22050.0},
        {"AnUnknownEncodersTagIsNotRead", infoFrame(kMusic, "XYZW", 1105, 100) + frames(kMusic, 30),
         secondsOf(kMusic, 30)},
        {"AnOldTagAtTheEnd", frames(kGameSound, 20) + id3v1(), secondsOf(kGameSound, 20)},
        {"DamageBetweenFrames", frames(kGameSound, 10) + Bytes(77, 0x12) + frames(kGameSound, 10),
         secondsOf(kGameSound, 20)},
        {"ALastFrameCutShortIsNotCounted", frames(kGameSound, 10) + firstBytes(frame(kGameSound), 60),
         secondsOf(kGameSound, 10)},
        {"AFewBytesBeforeTheFirstFrame", Bytes(13, 0) + frames(kGameSound, 10), secondsOf(kGameSound, 10)},
        {"Nothing", {}, std::nullopt},
        {"NotASound", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, std::nullopt},
        {"ALoneSyncPatternInOtherBytes", Bytes(50, 0) + Bytes{0xff, 0xf3, 0x60, 0xc4} + Bytes(500, 0),
         std::nullopt},
        {"ReservedSampleRate",
         [] {
             // Index 3 is reserved in the header, so no rate and no frame length follow from it,
             // however many such frames there are.
             Kind k = kGameSound;
             k.rateIndex = 3;
             return frames(k, 10);
         }(),
         std::nullopt},
        {"OnlyAnInfoFrame", frame(kGameSound, false, "Info"), std::nullopt},
        {"ARiffThatIsNoWave",
         [] {
             Bytes b{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
             return b;
         }(),
         std::nullopt},
    };
    return cases;
}

class Mp3Length : public ::testing::TestWithParam<Mp3Case> {};

TEST_P(Mp3Length, IsItsFramesCounted)
{
    const Mp3Case& c = GetParam();
    const auto seconds = soundSeconds(c.bytes);
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << (seconds ? *seconds : -1);
    if (c.seconds) {
        EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Mp3Length, ::testing::ValuesIn(mp3Cases()),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(SoundFileLength, ReadsTheFileAndFailsOnOneThatIsNotThere)
{
    test::TempDir dir;
    // 22050 bytes of 16-bit mono are 11025 frames, half a second at the default rate.
    const Bytes wav = wavFile({.dataBytes = 22050});
    test::writeFile(dir / "a.wav", std::string(wav.begin(), wav.end()));
    const auto seconds = soundFileSeconds(dir / "a.wav");
    ASSERT_TRUE(seconds);
    EXPECT_DOUBLE_EQ(*seconds, 0.5);
    EXPECT_FALSE(soundFileSeconds(dir / "missing.wav"));
    EXPECT_FALSE(soundFileSeconds(dir.path())); // a folder
}

} // namespace
} // namespace engine
