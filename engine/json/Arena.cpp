/*
 * Hands out memory by moving a cursor through the current block. When a request does not fit, a
 * new block is started, and what was left of the old one stays unused until release() puts the
 * cursor back at the lent block's start.
 */
#include "engine/json/Arena.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {
constexpr std::size_t kFirstOwnBlock = 4096;
} // namespace

Arena::Arena(std::byte* first, std::size_t size)
    : first_(first), firstSize_(size), next_(first), left_(size),
      nextBlock_(std::max(2 * size, kFirstOwnBlock))
{
}

void* Arena::allocate(std::size_t bytes, std::size_t alignment)
{
    const auto at = reinterpret_cast<std::uintptr_t>(next_);
    std::size_t skip = (alignment - at % alignment) % alignment;
    if (skip + bytes > left_) {
        const std::size_t size = std::max(nextBlock_, bytes + alignment);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        nextBlock_ = 2 * size;
        next_ = blocks_.back().get();
        left_ = size;
        // A new block's start may not suit the alignment, so the skip is worked out again; the
        // extra `alignment` bytes guarantee room.
        skip = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
    }
    std::byte* given = next_ + skip;
    next_ = given + bytes;
    left_ -= skip + bytes;
    return given;
}

void Arena::release()
{
    blocks_.clear();
    next_ = first_;
    left_ = firstSize_;
    nextBlock_ = std::max(2 * firstSize_, kFirstOwnBlock);
}

} // namespace engine
