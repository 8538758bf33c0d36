#pragma once
// Plays sounds through the desktop backend (SdlMixerAudio) at given moments and returns what its
// mixer put out, from the driven device: the game's sounds heard as the desktop hears them, in
// a buffer, in no time.

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct Play {
    double at;        // seconds
    std::string path; // empty: stop every effect
    bool loop = false;
    float gain = 1.0f; // 0 keeps the sound in the mix's timing but out of what is heard
};

struct Output {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved, from the render's start

    int frames() const { return channels ? int(samples.size()) / channels : 0; }
    double seconds(int frame) const { return double(frame) / rate; }
    int frameAt(double seconds) const;
    // First and last frame with any sample not zero ({-1, -1}: silent).
    std::pair<int, int> heard() const;
    // Mean square of the samples in [from, to) seconds.
    double power(double from, double to) const;
};

// A fresh backend on the driven device plays `plays` (in time order) and the first `seconds` of
// its output are kept.
Output render(const std::vector<Play>& plays, double seconds);

// 10 log10(a / b).
double decibels(double a, double b);

} // namespace test
