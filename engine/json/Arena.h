#pragma once
// A monotonic arena: memory handed out in order from a first block the owner lends, then from
// blocks of its own, each twice the size of the last; nothing is given back before release() or
// the end, which free the arena's own blocks at once. For values that live and die together (a
// parsed document's).
//
// Ownership: the first block is the owner's and must outlive the arena; the others are the
// arena's.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Arena {
public:
    Arena(std::byte* first, std::size_t size);
    ~Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // `bytes` bytes aligned to `alignment` (a power of two), never null: new's failure is the
    // only failure.
    void* allocate(std::size_t bytes, std::size_t alignment);
    // Frees the arena's own blocks; the first one is handed out again from its start.
    void release();

private:
    std::byte* first_;
    std::size_t firstSize_;
    std::byte* next_;
    std::size_t left_;
    std::size_t nextBlock_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

} // namespace engine
