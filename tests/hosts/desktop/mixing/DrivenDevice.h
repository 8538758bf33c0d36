#pragma once
// An audio device that the test drives: this program's own SDL_OpenAudioDevice and its fellows
// stand in for SDL's (the dynamic linker takes the program's definitions before the library's),
// so SDL_mixer opens it as it would a sound card, and its mixing runs only when render() asks,
// on the test's thread, for exactly the frames asked. What SDL_mixer mixes is then a plain
// function of what was played when.

#include <cstdint>
#include <vector>

namespace test::device {

bool isOpen();
int rate();
int channels();
// Mixes `frames` more frames through the opened mixer and appends them (interleaved 16-bit).
void render(int frames, std::vector<std::int16_t>& into);

} // namespace test::device
