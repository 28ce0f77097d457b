#pragma once

#include <cstddef>

/** Counts heap allocations and frees made through the global operator new/delete
    on the calling thread while a ScopedAllocationCount is alive. */
namespace AllocationCounter
{
struct Counts
{
    std::size_t allocations = 0;
    std::size_t deallocations = 0;
};

class ScopedCount
{
public:
    ScopedCount();
    ~ScopedCount();
    ScopedCount (const ScopedCount&) = delete;
    ScopedCount& operator= (const ScopedCount&) = delete;

    Counts counts() const;
};
} // namespace AllocationCounter
