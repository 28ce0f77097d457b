/*
 * Drives ReverseDelay and ReferenceReverseDelay with the same rate, mix target, inputs and tempo,
 * and compares wet left, wet right and wet gain bit for bit after every frame. Every mismatching
 * frame is counted, but only the first three are reported, each with its frame index.
 */
#pragma once

#include "ReferenceReverseDelay.h"
#include "ReverseDelay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

/* Copies the bytes rather than casting the pointer. Comparing bits makes 0.0 and -0.0 differ,
   while two NaNs with the same pattern match. */
inline std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

/** Runs the engine and the slow reference side by side and insists on identical bits. */
struct LockstepRig
{
    explicit LockstepRig (double rate) : reference (rate) { engine.prepare (rate); }

    void setMixTarget (float mix)
    {
        engine.setMixTarget (mix);
        reference.setMixTarget (mix);
    }

    /** Processes one frame in both and returns the reference's output, played frame included. */
    ReferenceReverseDelay::Output step (float inLeft, float inRight, double bpm)
    {
        const auto wet = engine.processFrame (inLeft, inRight, bpm);
        const auto expected = reference.processFrame (inLeft, inRight, bpm);
        if (bitsOf (wet.left) != bitsOf (expected.wet[0]) || bitsOf (wet.right) != bitsOf (expected.wet[1])
            || bitsOf (wet.wetGain) != bitsOf (expected.wetGain))
        {
            /* Caps the report so a drift that persists does not flood the log; mismatches still
               counts them all. */
            if (mismatches < 3)
                ADD_FAILURE() << "engine and reference part at frame " << frames << ": engine {" << wet.left << ", "
                              << wet.right << ", " << wet.wetGain << "}, reference {" << expected.wet[0] << ", "
                              << expected.wet[1] << ", " << expected.wetGain << "}";
            ++mismatches;
        }
        ++frames;
        /* The reference's output is returned so tests can also check the played frame, which the
           engine does not expose. */
        return expected;
    }

    ReverseDelay engine;
    ReferenceReverseDelay reference;
    long frames = 0;
    int mismatches = 0;
};
