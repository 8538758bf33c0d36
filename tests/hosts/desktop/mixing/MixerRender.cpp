/*
 * Turns a timed list of plays into samples by alternating two steps: the driven device is mixed up
 * to the next play's moment, then the backend is told to start or stop sounds. The samples collect
 * in an Output, whose methods convert seconds to frames and measure the result. The backend
 * outlives each call, so renders share it and cannot overlap.
 */
#include "MixerRender.h"

#include "DrivenDevice.h"

#include "engine/audio/SdlMixerAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace test {

int Output::frameAt(double at) const
{
    return int(std::lround(at * rate));
}

std::pair<int, int> Output::heard() const
{
    int first = -1, last = -1;
    for (int f = 0; f < frames(); ++f)
        for (int c = 0; c < channels; ++c)
            if (samples[std::size_t(f * channels + c)] != 0) {
                if (first < 0)
                    first = f;
                last = f;
            }
    return {first, last};
}

double Output::power(double from, double to) const
{
    // Clamping keeps the window inside the samples; an empty or reversed window sums nothing and
    // gives 0 instead of dividing by zero.
    const int a = std::max(0, frameAt(from)), b = std::min(frames(), frameAt(to));
    double sum = 0;
    for (int i = a * channels; i < b * channels; ++i)
        sum += double(samples[std::size_t(i)]) * samples[std::size_t(i)];
    return b > a ? sum / ((b - a) * channels) : 0.0;
}

Output render(const std::vector<Play>& plays, double seconds)
{
    // One backend for every render, so that each file is decoded once: a stop of everything
    // leaves nothing of the last render behind (the clock goes on, and only times matter).
    static std::unique_ptr<engine::SdlMixerAudio> backend = [] {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        return std::make_unique<engine::SdlMixerAudio>();
    }();
    engine::SdlMixerAudio& audio = *backend;
    audio.stopAllEffects();
    Output out;
    EXPECT_TRUE(audio.isOpen() && device::isOpen());
    if (!audio.isOpen())
        return out;
    out.rate = device::rate();
    out.channels = device::channels();
    int mixed = 0;
    auto mixUntil = [&](double at) {
        // Capped at the render's end. Two plays at the same moment mix nothing between them, as
        // the frame is then not past mixed.
        const int frame = std::min(out.frameAt(seconds), out.frameAt(at));
        if (frame > mixed) {
            device::render(frame - mixed, out.samples);
            mixed = frame;
        }
    };
    for (const Play& play : plays) {
        if (play.at >= seconds)
            break;
        mixUntil(play.at);
        if (play.path.empty())
            audio.stopAllEffects();
        else
            EXPECT_GT(audio.playEffect(play.path, play.loop, 1.0f, 0.0f, play.gain), 0) << play.path;
    }
    mixUntil(seconds);
    return out;
}

double decibels(double a, double b)
{
    // Takes powers, so the factor is 10: 100 against 1 gives 20, and equal powers give 0.
    return 10 * std::log10(a / b);
}

} // namespace test
