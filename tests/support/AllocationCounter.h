#pragma once
// Counts the program's heap allocations (every operator new), for the tests and benchmarks that
// check that a steady frame or a touch move allocates nothing. Linked into a program, it replaces
// the global operator new and delete with counting versions over malloc and free.

#include <cstdint>

namespace alloc_counter {

// Allocations made since the program started.
std::uint64_t count();

// Allocations made while one of these is alive.
class Scope {
public:
    Scope() : start_(count()) {}
    std::uint64_t allocations() const { return count() - start_; }

private:
    std::uint64_t start_;
};

} // namespace alloc_counter
