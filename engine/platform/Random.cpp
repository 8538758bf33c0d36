#include "engine/platform/Random.h"

namespace engine::random {
namespace {
// splitmix64: tiny, fast and good enough for game randomness; same sequence on every platform.
std::uint64_t state = 0x9E3779B97F4A7C15ull;

std::uint64_t nextRaw()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void seed(std::uint64_t value) { state = value; }
int next() { return static_cast<int>(nextRaw() >> 33); }
float unit() { return static_cast<float>(nextRaw() >> 40) / static_cast<float>(1ull << 24); }
float symmetric() { return unit() * 2.0f - 1.0f; }

} // namespace engine::random
