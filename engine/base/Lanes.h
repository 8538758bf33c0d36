#pragma once
// Four floats worked on at once: SSE on x86-64, NEON on arm64, plain code where a target has
// neither. Each lane goes through the same IEEE operation that one float alone would, in the same
// order, and nothing is fused (the build contracts no multiply-add), so the results are the same
// to the bit as the code written a float at a time. For the few sums a frame takes for every node
// it moves or draws (a transform, a picture's corners).

#include <cstdint>
#include <cstring>

namespace engine::lanes {

typedef float F4 __attribute__((vector_size(16)));

namespace detail {
typedef std::uint64_t U2 __attribute__((vector_size(16)));
} // namespace detail

// Loads and stores take the floats at `p` and after it, in a row within one object: a Vec2 or a
// Size (two), a transform's a, b, c, d (four) or tx, ty (two), a quad's corners.

// Two floats into lanes 0 and 1, with 2 and 3 left 0: one 64-bit load.
inline F4 load2(const float* p)
{
    std::uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    return __builtin_bit_cast(F4, (detail::U2{bits, 0}));
}
inline F4 load4(const float* p)
{
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Lanes 0 and 1.
inline void store2(float* p, F4 v)
{
    const std::uint64_t bits = __builtin_bit_cast(detail::U2, v)[0];
    std::memcpy(p, &bits, sizeof bits);
}
inline void store4(float* p, F4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// (v0, v0, v1, v1)
inline F4 spread(F4 v)
{
    return __builtin_shufflevector(v, v, 0, 0, 1, 1);
}
// (v0, v1, v0, v1)
inline F4 twice(F4 v)
{
    return __builtin_shufflevector(v, v, 0, 1, 0, 1);
}
// (v2, v3, v2, v3)
inline F4 upperTwice(F4 v)
{
    return __builtin_shufflevector(v, v, 2, 3, 2, 3);
}
// (low0, low1, high2, high3)
inline F4 lowThenHigh(F4 low, F4 high)
{
    return __builtin_shufflevector(low, high, 0, 1, 6, 7);
}
// (a0, a1, b0, b1)
inline F4 lowsOf(F4 a, F4 b)
{
    return __builtin_shufflevector(a, b, 0, 1, 4, 5);
}

} // namespace engine::lanes
