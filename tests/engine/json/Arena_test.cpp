// The documents' arena: what it hands out is aligned as asked, never overlaps, comes from the lent
// block while it lasts, and starts from that block again after a release.

#include "engine/json/Arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Ask {
    std::size_t bytes, alignment;
};

bool inside(const void* p, const std::byte* block, std::size_t size)
{
    const auto* b = static_cast<const std::byte*>(p);
    return b >= block && b < block + size;
}

TEST(Arena, HandsOutAlignedMemoryThatNeverOverlapsFromTheLentBlockFirst)
{
    const std::vector<std::vector<Ask>> sequences = {
        {{1, 1}, {8, 8}, {3, 1}, {16, 16}, {24, 8}},
        {{100, 8}, {100, 8}, {100, 8}},           // past the lent block of 256
        {{5000, 8}, {1, 1}, {70000, 16}, {7, 4}}, // larger than any block so far
        {{0, 8}, {0, 1}, {1, 8}},
    };
    for (const auto& sequence : sequences) {
        alignas(16) std::byte lent[256];
        Arena arena(lent, sizeof lent);
        std::vector<std::pair<std::uintptr_t, std::size_t>> given;
        std::size_t fromLent = 0;
        for (const Ask& ask : sequence) {
            void* p = arena.allocate(ask.bytes, ask.alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % ask.alignment, 0u);
            std::memset(p, 0x5a, ask.bytes); // all of it is writable
            if (inside(p, lent, sizeof lent)) {
                EXPECT_LE(static_cast<std::byte*>(p) + ask.bytes, lent + sizeof lent);
                fromLent += ask.bytes;
            }
            given.emplace_back(reinterpret_cast<std::uintptr_t>(p), ask.bytes);
        }
        std::sort(given.begin(), given.end());
        for (std::size_t i = 1; i < given.size(); ++i)
            EXPECT_LE(given[i - 1].first + given[i - 1].second, given[i].first) << "overlap";
        std::size_t asked = 0;
        for (const Ask& ask : sequence)
            asked += ask.bytes;
        if (asked <= 200) {
            EXPECT_EQ(fromLent, asked) << "small asks all fit the lent block";
        }
    }
}

TEST(Arena, AfterAReleaseTheLentBlockIsHandedOutFromItsStartAgain)
{
    alignas(16) std::byte lent[64];
    Arena arena(lent, sizeof lent);
    void* first = arena.allocate(8, 8);
    EXPECT_EQ(first, lent);
    void* own = arena.allocate(1000, 8);
    EXPECT_FALSE(inside(own, lent, sizeof lent));
    arena.release();
    EXPECT_EQ(arena.allocate(8, 8), lent);

    Arena none(nullptr, 0); // nothing lent: every ask from its own blocks
    void* p = none.allocate(16, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
}

} // namespace
} // namespace engine
