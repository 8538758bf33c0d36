// libFuzzer target for the lengths read from sound files (SoundLength.h), from WAV headers and MP3
// frames as a damaged or foreign file may hold them. Besides not crashing or reading outside the
// bytes: a length found is at most one second a byte, which no file can exceed by its format (a
// WAV data chunk holds at least a byte a frame at 1 Hz or more; an MP3 frame of at least four
// bytes holds at most 1,152 samples at 8 kHz or more).

#include "engine/audio/SoundLength.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto seconds = engine::soundSeconds(std::span<const std::uint8_t>(data, size));
    if (seconds) {
        if (!std::isfinite(*seconds) || *seconds < 0 || *seconds > double(size))
            std::abort();
    }
    return 0;
}
