/*
 * Replaces the global operator new and delete forms with versions that allocate through malloc or
 * aligned_alloc and release through free. Each call on the current thread is counted while a
 * ScopedCount is alive. A failed throwing allocation raises std::bad_alloc, and the nothrow forms
 * turn that into a null return.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Thread-local, so that what other threads (a message loop, a timer) allocate
// meanwhile is not counted against the code under test.
thread_local bool counting = false;
thread_local AllocationCounter::Counts current;

void* allocate (std::size_t size)
{
    if (counting)
        ++current.allocations;
    // A zero-byte request asks malloc for one byte, so each successful new still returns a
    // distinct non-null pointer.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++current.allocations;
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc needs a size that is a multiple of the alignment, so the size is rounded up:
    // size 40 with alignment 32 gives (40 + 31) / 32 * 32 = 64. A zero size becomes one alignment
    // unit.
    const auto rounded = (size + align - 1) / align * align;
    if (auto* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    // Deleting null frees nothing, so it is not counted as a deallocation.
    if (p != nullptr && counting)
        ++current.deallocations;
    std::free (p);
}
} // namespace

namespace AllocationCounter
{
ScopedCount::ScopedCount()
{
    // Totals left over from any earlier scope on this thread are discarded.
    current = {};
    counting = true;
}

ScopedCount::~ScopedCount() { counting = false; }

Counts ScopedCount::counts() const { return current; }
} // namespace AllocationCounter

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
