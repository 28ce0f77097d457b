#pragma once

#include <cstdint>

/** Counts what a real-time thread must never do — heap allocations, frees and mutex
    locks — on the threads that opted in with a ScopedAudioThread.

    Allocations are counted at the C allocator (malloc, calloc, realloc, aligned
    allocation, free), so operator new, std::vector and JUCE's HeapBlock are all
    seen, including inside plug-in modules loaded into the program. Locks are counted
    at pthread_mutex_lock / trylock and the rwlock entry points, which std::mutex and
    juce::CriticalSection both reach. Spin locks built on atomics are not locks to
    the system and are not counted.

    Under AddressSanitizer or ThreadSanitizer the sanitizer owns malloc and the
    pthread functions: allocations are then counted through the sanitizer's hooks and
    locks are not counted at all (locksCounted() says which). */
namespace AudioThreadCounter
{
struct Counts
{
    int64_t allocations = 0;
    int64_t frees = 0;
    int64_t locks = 0;

    Counts operator- (const Counts& other) const
    {
        return { allocations - other.allocations, frees - other.frees, locks - other.locks };
    }
};

/** Whether this build can see locks (not under a sanitizer). */
bool locksCounted();

/** Marks the calling thread as an audio thread for its lifetime; counts start at zero. */
class ScopedAudioThread
{
public:
    ScopedAudioThread();
    ~ScopedAudioThread();
    ScopedAudioThread (const ScopedAudioThread&) = delete;
    ScopedAudioThread& operator= (const ScopedAudioThread&) = delete;

    /** What this thread has done so far. */
    Counts counts() const;

    /** Stops counting for a moment, e.g. while the test itself records results. */
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause (const Pause&) = delete;
        Pause& operator= (const Pause&) = delete;

    private:
        bool wasCounting;
    };
};
} // namespace AudioThreadCounter
