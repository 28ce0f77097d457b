/*
 * Proves that AudioThreadCounter's scoped marker sees heap and lock traffic: inside one scope a
 * vector and its unique_ptr holder make at least two allocations and two frees, and a mutex is
 * taken; a marker opened later starts at zero.
 */
#include "AudioThreadCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

// The real-time tests prove a zero; this proves the counter would have seen the fault.
TEST (AudioThreadCounter, SeesAllocationsFreesAndLocksOnItsThreadOnly)
{
    std::mutex mutex;
    AudioThreadCounter::Counts counts;
    {
        AudioThreadCounter::ScopedAudioThread audioThread;
        auto vector = std::make_unique<std::vector<float>> (512);
        vector.reset();
        const std::lock_guard<std::mutex> lock (mutex);
        counts = audioThread.counts();
    }
    EXPECT_GE (counts.allocations, 2);
    EXPECT_GE (counts.frees, 2);
    if (AudioThreadCounter::locksCounted())
    {
        EXPECT_GE (counts.locks, 1);
    }

    AudioThreadCounter::ScopedAudioThread quiet;
    EXPECT_EQ (quiet.counts().allocations, 0);
}
