/*
 * Stresses the engine with non-finite, huge and full-scale input. It checks that output and
 * internal state stay finite, bounded and free of subnormals, and that processFrame allocates
 * nothing. StateCheck scans every running value through ReverseDelayProbe once, when it is
 * constructed, so it must be built after the processing it judges. The non-finite tests compare
 * against a twin engine fed zeros, so any difference in output bits shows poison reaching the
 * signal path.
 */
#include "AudioThreadCounter.h"
#include "LockstepRig.h"
#include "ReverseDelayProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Rejects subnormals and also infinities and NaN, so in the abuse test a non-finite output is
// counted as subnormal as well.
bool isNormalOrZero (float value)
{
    const int kind = std::fpclassify (value);
    return kind == FP_NORMAL || kind == FP_ZERO;
}

/** Counts state values that are not finite, and those that are subnormal. */
struct StateCheck
{
    long nonFinite = 0;
    long subnormal = 0;

    explicit StateCheck (const ReverseDelay& engine)
    {
        // Takes both float and double values, since forEachStateValue passes both.
        ReverseDelayProbe (engine).forEachStateValue ([this] (auto value) {
            nonFinite += std::isfinite (value) ? 0 : 1;
            subnormal += std::fpclassify (value) == FP_SUBNORMAL ? 1 : 0;
        });
    }
};

TEST (ReverseDelayRobustness, NonFiniteInputIsRecordedAsZero)
{
    // Two engines, one fed NaN and infinities where the other gets zeros: their outputs must agree bit for bit.
    ReverseDelay clean, dirty;
    for (auto* engine : { &clean, &dirty })
    {
        engine->prepare (sampleRate);
        engine->setMixTarget (1.0f);
    }
    std::mt19937 random (7);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    // Includes NaN with the sign bit set, and both infinities.
    const float poison[] { nan, inf, -inf, -nan };
    for (int i = 0; i < 240000; ++i)
    {
        float left = sample (random), right = sample (random);
        float dirtyLeft = left, dirtyRight = right;
        // Left is poisoned on every 97th frame, cycling through the four values.
        if (i % 97 == 0)
            left = 0.0f, dirtyLeft = poison[(i / 97) % 4];
        // Right is poisoned every 89th frame and also on every frame from 100001 to 109999. In
        // that ten-thousand-frame run the poison value changes every 89 frames.
        if (i % 89 == 0 || (i > 100000 && i < 110000))
            right = 0.0f, dirtyRight = poison[(i / 89) % 4];
        // Both engines get the same tempo and macro, so only the substituted input could make them
        // differ.
        const auto a = clean.processFrame (left, right, 140.0);
        const auto b = dirty.processFrame (dirtyLeft, dirtyRight, 140.0);
        ASSERT_TRUE (std::isfinite (b.left) && std::isfinite (b.right) && std::isfinite (b.wetGain)) << i;
        ASSERT_EQ (bitsOf (a.left), bitsOf (b.left)) << i;
        ASSERT_EQ (bitsOf (a.right), bitsOf (b.right)) << i;
    }
    const StateCheck state (dirty);
    EXPECT_EQ (state.nonFinite, 0);
}

TEST (ReverseDelayRobustness, OnlyNonFiniteInputStillGivesFiniteSilence)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    engine.setMixTarget (0.7f);
    for (int i = 0; i < 100000; ++i)
    {
        const auto out = engine.processFrame (i % 2 == 0 ? nan : inf, -inf, 90.0);
        // Exactly zero: with nothing but non-finite input there is nothing to record, so nothing
        // may come out.
        ASSERT_EQ (out.left, 0.0f) << i;
        ASSERT_EQ (out.right, 0.0f) << i;
    }
    EXPECT_EQ (StateCheck (engine).nonFinite, 0);
}

struct AbuseCase
{
    const char* name;
    // Returns the sample for a frame and channel 0 or 1, and may draw from the shared random
    // engine.
    float (*signal) (std::mt19937&, long frame, int channel);
};

void PrintTo (const AbuseCase& c, std::ostream* os) { *os << c.name; }

class ReverseDelayAbuse : public ::testing::TestWithParam<AbuseCase>
{
};

TEST_P (ReverseDelayAbuse, SixtySecondsAtFullMacroStayBoundedFiniteAndNormal)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    engine.setMixTarget (1.0f);
    const ReverseDelayProbe probe (engine);
    std::mt19937 random (2024);

    long outOfBounds = 0, nonFinite = 0, subnormal = 0;
    float largest = 0.0f;
    for (long i = 0; i < 60L * 48000L; ++i)
    {
        const auto out = engine.processFrame (GetParam().signal (random, i, 0), GetParam().signal (random, i, 1), 120.0);
        // The saturator's bound for the drive this frame ran with.
        const float drive = ReverseDelay::MacroControls::fromMacro (static_cast<float> (probe.smoothedMix())).drive;
        for (const float value : { out.left, out.right })
        {
            nonFinite += std::isfinite (value) ? 0 : 1;
            subnormal += isNormalOrZero (value) ? 0 : 1;
            // Each output must lie within the reciprocal of this frame's drive.
            outOfBounds += std::abs (value) <= 1.0f / drive ? 0 : 1;
            largest = std::max (largest, std::abs (value));
        }
    }
    EXPECT_EQ (nonFinite, 0);
    EXPECT_EQ (outOfBounds, 0);
    EXPECT_EQ (subnormal, 0);
    EXPECT_LE (largest, 1.0f / 3.5f);
    EXPECT_GT (largest, 0.2f) << "the chain should be driven hard";

    const StateCheck state (engine);
    EXPECT_EQ (state.nonFinite, 0);
    EXPECT_EQ (state.subnormal, 0);
    // The feedback frame must stay within 0.86 / 3.5, with a relative margin of one part in a
    // million for rounding.
    for (const float value : probe.feedbackFrame())
        EXPECT_LE (std::abs (value), 0.86f / 3.5f * 1.000001f);
}

INSTANTIATE_TEST_SUITE_P (
    Signals, ReverseDelayAbuse,
    ::testing::Values (
        AbuseCase { "FullScaleNoise",
                    [] (std::mt19937& random, long, int) { return std::uniform_real_distribution<float> (-1.0f, 1.0f) (random); } },
        AbuseCase { "PlusMinusEightSquare",
                    [] (std::mt19937&, long frame, int channel) { return ((frame + channel * 37) / 55) % 2 == 0 ? 8.0f : -8.0f; } },
        AbuseCase { "HugeFiniteValues",
                    [] (std::mt19937&, long frame, int) { return frame % 3 == 0 ? std::numeric_limits<float>::max() : -1.0e30f; } }),
    [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST (ReverseDelayRobustness, ProcessFrameAllocatesNothing)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    const ReverseDelayProbe probe (engine);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);

    int switches = 0, replays = 0;
    AudioThreadCounter::Counts counts;
    {
        const AudioThreadCounter::ScopedAudioThread scope;
        int lastReadLength = 0;
        for (int i = 0; i < 20 * 48000; ++i)
        {
            // Sweep the macro and the tempo so segments both cut over early and replay.
            engine.setMixTarget (static_cast<float> ((i / 48000) % 5) / 4.0f);
            // 180 and 45 BPM alternate every 30000 frames.
            const double bpm = (i / 30000) % 2 == 0 ? 180.0 : 45.0;
            const int before = probe.readPosition();
            engine.processFrame (sample (random), sample (random), bpm);
            // A read position of 1 after a nonzero one marks a new playback. If the write position
            // is also 1, a new recording started with it, which is a switch; otherwise the same
            // segment replays.
            if (probe.readPosition() == 1 && before != 0)
                (probe.writePosition() == 1 ? switches : replays) += 1;
            lastReadLength = probe.readLength();
        }
        // Counts are taken before any assertion, so allocations made by the test framework are not
        // included.
        counts = scope.counts();
        EXPECT_GT (lastReadLength, 0);
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.frees, 0);
    EXPECT_GE (switches, 20);
    EXPECT_GE (replays, 5);
}
} // namespace
