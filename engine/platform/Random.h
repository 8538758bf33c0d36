#pragma once
// The game's one random source, seeded by the host so that a run can be replayed.

#include <cstdint>

namespace engine::random {

void seed(std::uint64_t value);
// A non-negative pseudo-random integer (0 .. 2^31-1), like the C library's rand().
int next();
// Uniform in [0, 1).
float unit();
// Uniform in [-1, 1).
float symmetric();

} // namespace engine::random
