#pragma once
// How long a sound file plays, read from the file itself without decoding it: a WAV file's header
// and its data chunk, an MP3 file's frames counted one by one (a Xing or Info frame at the start
// is no sound; the encoder's silence at the ends that its tag names is taken off, as decoders
// take it off). For a backend whose player plays the files itself and cannot be asked how long
// they are, while the voice rule needs every line's length when it is asked for.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace engine {

// Seconds of sound in the bytes of a WAV or MP3 file; nullopt when they are neither, or too
// damaged to tell (a WAV data chunk cut short counts what is there).
std::optional<double> soundSeconds(std::span<const std::uint8_t> bytes);

// The same for a file; nullopt also when it cannot be read, or is larger than any sound here
// (kMaxSoundFileBytes).
constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;
std::optional<double> soundFileSeconds(const std::filesystem::path& file);

} // namespace engine
