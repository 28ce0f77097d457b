/*
 * Tests ReverseDelay::MacroControls::fromMacro, which derives every voiced control from one macro
 * value x. It checks exact values at x = 0, 0.5 and 1, that each beat threshold is strict, that
 * every control moves one way and stays within its x = 1 limit over 1000 steps, and which controls
 * stay idle at low settings.
 */
#include "ReverseDelay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Controls = ReverseDelay::MacroControls;

struct Expected
{
    float x;
    float beats, wetGain, diffusion, stereoMotion, cutoffHz, drive, feedback, depthSeconds, lfoRateHz, crossfadeSeconds;
};

// Lets gtest name a failing row by its x.
void PrintTo (const Expected& e, std::ostream* os) { *os << "x = " << e.x; }

class MacroControlsAt : public ::testing::TestWithParam<Expected>
{
};

TEST_P (MacroControlsAt, GivesTheVoicedValues)
{
    const auto& e = GetParam();
    const auto c = Controls::fromMacro (e.x);
    constexpr float relative = 1e-4f;
    // Relative tolerance of 1e-4 with an absolute floor of 1e-7, so zero expectations such as
    // wetGain at x = 0 still get a margin; for a cutoff of 5300 it allows 0.53 Hz.
    const auto near = [] (float expected) { return std::abs (expected) * relative + 1e-7f; };
    // Compared exactly: beats comes from a fixed set of steps.
    EXPECT_EQ (c.beats, e.beats);
    EXPECT_NEAR (c.wetGain, e.wetGain, near (e.wetGain));
    EXPECT_NEAR (c.diffusion, e.diffusion, near (e.diffusion));
    EXPECT_NEAR (c.stereoMotion, e.stereoMotion, near (e.stereoMotion));
    EXPECT_NEAR (c.cutoffHz, e.cutoffHz, near (e.cutoffHz));
    EXPECT_NEAR (c.drive, e.drive, near (e.drive));
    EXPECT_NEAR (c.feedback, e.feedback, near (e.feedback));
    // Looser, as the table gives these rounded, e.g. 0.000901 for depth at x = 0.5; the 1e-9 floor
    // covers the zero depth at x = 0.
    EXPECT_NEAR (c.depthSeconds, e.depthSeconds, 2e-3f * e.depthSeconds + 1e-9f);
    EXPECT_NEAR (c.lfoRateHz, e.lfoRateHz, near (e.lfoRateHz));
    EXPECT_NEAR (c.crossfadeSeconds, e.crossfadeSeconds, 2e-3f * e.crossfadeSeconds);
}

INSTANTIATE_TEST_SUITE_P (
    Macro, MacroControlsAt,
    ::testing::Values (
        //        x     beats  wet     sA      sB    cutoff  drive feedbk depth      lfo    crossfade
        Expected { 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 9000.0f, 1.0f, 0.08f, 0.0f, 0.35f, 0.008f },
        Expected { 0.5f, 0.75f, 0.465f, 0.13518f, 0.5f, 5300.0f, 1.0f, 0.205f, 0.000901f, 0.205f, 0.02557f },
        Expected { 1.0f, 2.0f, 0.62f, 1.0f, 1.0f, 1600.0f, 3.5f, 0.86f, 0.009f, 0.06f, 0.138f }));

TEST (MacroControls, BeatThresholdsAreStrict)
{
    struct Step
    {
        float threshold;
        float below;
        float from;
    };
    for (const auto& step : { Step { 0.2f, 0.25f, 0.5f }, Step { 0.45f, 0.5f, 0.75f }, Step { 0.6f, 0.75f, 1.0f },
                              Step { 0.7f, 1.0f, 1.5f }, Step { 0.9f, 1.5f, 2.0f } })
    {
        SCOPED_TRACE (step.threshold);
        // nextafter toward zero gives the largest float below the threshold, so for 0.45 the value
        // just below must give 0.5 beats and 0.45 itself 0.75.
        EXPECT_EQ (Controls::fromMacro (std::nextafter (step.threshold, 0.0f)).beats, step.below);
        EXPECT_EQ (Controls::fromMacro (step.threshold).beats, step.from);
    }
}

// Steps of 0.001: cutoff never rises, lfoRateHz must fall on every step, and every other control
// never falls; the caps are the x = 1 values.
TEST (MacroControls, EveryControlStaysInItsRangeAndMovesOneWay)
{
    auto previous = Controls::fromMacro (0.0f);
    for (int i = 1; i <= 1000; ++i)
    {
        const float x = static_cast<float> (i) / 1000.0f;
        SCOPED_TRACE (x);
        const auto c = Controls::fromMacro (x);
        EXPECT_GE (c.beats, previous.beats);
        EXPECT_GE (c.wetGain, previous.wetGain);
        EXPECT_GE (c.diffusion, previous.diffusion);
        EXPECT_GE (c.stereoMotion, previous.stereoMotion);
        EXPECT_LE (c.cutoffHz, previous.cutoffHz);
        EXPECT_GE (c.drive, previous.drive);
        EXPECT_GE (c.feedback, previous.feedback);
        EXPECT_GE (c.depthSeconds, previous.depthSeconds);
        EXPECT_LT (c.lfoRateHz, previous.lfoRateHz);
        EXPECT_GE (c.crossfadeSeconds, previous.crossfadeSeconds);

        EXPECT_LE (c.wetGain, 0.62f);
        EXPECT_LE (c.diffusion, 1.0f);
        EXPECT_LE (c.stereoMotion, 1.0f);
        EXPECT_GE (c.cutoffHz, 1600.0f);
        EXPECT_LE (c.drive, 3.5f);
        EXPECT_LE (c.feedback, 0.86f);
        EXPECT_LE (c.depthSeconds, 0.009f);
        EXPECT_GE (c.lfoRateHz, 0.06f);
        EXPECT_LE (c.crossfadeSeconds, 0.138f);
        previous = c;
    }
}

// In the reference's formulas, depth and stereo motion depend on curves that are flat at zero up
// to x = 0.2, drive on one that starts at x = 0.5, and diffusion on one that starts at 0.35.
TEST (MacroControls, LowSettingsKeepTheReadStillAndTheImageCentred)
{
    // Up to x = 0.2 the LFO moves nothing: no read modulation, no balance swing, no cross-feed.
    for (const float x : { 0.0f, 0.1f, 0.2f })
    {
        const auto c = Controls::fromMacro (x);
        EXPECT_EQ (c.depthSeconds, 0.0f);
        EXPECT_EQ (c.stereoMotion, 0.0f);
    }
    // The drive and the extra feedback wait for the upper half; diffusion starts at 0.35.
    EXPECT_EQ (Controls::fromMacro (0.5f).drive, 1.0f);
    EXPECT_EQ (Controls::fromMacro (0.35f).diffusion, 0.0f);
    EXPECT_GT (Controls::fromMacro (0.51f).drive, 1.0f);
}
} // namespace
