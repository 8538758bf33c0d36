#include "DrivenDevice.h"

#include <SDL.h>

#include <cassert>

namespace {

struct Device {
    bool open = false;
    SDL_AudioSpec spec{};
};

Device opened;
constexpr SDL_AudioDeviceID kId = 7;

} // namespace

// SDL_mixer's calls to the device land here.
extern "C" {

SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int)
{
    if (iscapture || opened.open || !desired)
        return 0;
    opened.spec = *desired;
    opened.spec.silence = 0;
    opened.spec.size = Uint32(desired->samples) * desired->channels * SDL_AUDIO_BITSIZE(desired->format) / 8;
    if (obtained)
        *obtained = opened.spec;
    opened.open = true;
    return kId;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID id)
{
    if (id == kId)
        opened.open = false;
}

// Mixing runs on the caller's thread only, so there is nothing to lock or pause.
void SDL_PauseAudioDevice(SDL_AudioDeviceID, int) {}
void SDL_LockAudioDevice(SDL_AudioDeviceID) {}
void SDL_UnlockAudioDevice(SDL_AudioDeviceID) {}

} // extern "C"

namespace test::device {

bool isOpen()
{
    return opened.open;
}
int rate()
{
    return opened.spec.freq;
}
int channels()
{
    return opened.spec.channels;
}

void render(int frames, std::vector<std::int16_t>& into)
{
    assert(opened.open && opened.spec.format == AUDIO_S16SYS);
    const std::size_t first = into.size();
    into.resize(first + std::size_t(frames) * opened.spec.channels);
    // Blocks no longer than the device's own, as a sound card would ask.
    int done = 0;
    while (done < frames) {
        const int count = std::min(frames - done, int(opened.spec.samples));
        auto* stream =
            reinterpret_cast<Uint8*>(into.data() + first + std::size_t(done) * opened.spec.channels);
        opened.spec.callback(opened.spec.userdata, stream,
                             count * opened.spec.channels * int(sizeof(std::int16_t)));
        done += count;
    }
}

} // namespace test::device
