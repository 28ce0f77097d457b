#include "LockstepRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
// Long runs that visit every path (idle, fade-in, switches, early cut-overs, replays, macro
// sweeps in both directions, tempo jumps, non-finite input) and compare every output bit.
struct Scenario
{
    const char* name;
    double rate;
    int seconds;
    unsigned seed;
};

void PrintTo (const Scenario& s, std::ostream* os) { *os << s.name << ", " << s.seconds << " s"; }

class ReverseDelayMatchesReference : public ::testing::TestWithParam<Scenario>
{
};

TEST_P (ReverseDelayMatchesReference, BitForBitOverALongAutomatedRun)
{
    const auto& scenario = GetParam();
    LockstepRig rig (scenario.rate);
    std::mt19937 random (scenario.seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::uniform_real_distribution<double> tempo (20.0, 400.0);

    const auto frames = static_cast<long> (scenario.rate) * scenario.seconds;
    const long blockLength = 256;
    double bpm = 120.0;
    float mix = 0.0f;
    float phase = 0.0f;
    for (long block = 0; block * blockLength < frames; ++block)
    {
        // Each block: sometimes a new macro target (often a held one, so the settled paths run too),
        // sometimes a tempo change.
        const float choice = unit (random);
        if (choice < 0.02f)
            mix = unit (random);
        else if (choice < 0.03f)
            mix = choice < 0.025f ? 0.0f : 1.0f;
        if (unit (random) < 0.004f)
            bpm = tempo (random);
        rig.setMixTarget (mix);

        for (long i = 0; i < blockLength; ++i)
        {
            phase += 0.013f + 0.002f * std::sin (phase * 0.001f);
            float left = 0.6f * std::sin (phase) + 0.3f * (unit (random) - 0.5f);
            float right = 0.6f * std::cos (phase * 1.01f);
            if (unit (random) < 0.0005f)
                left = std::numeric_limits<float>::quiet_NaN();
            if (unit (random) < 0.0005f)
                right = -std::numeric_limits<float>::infinity();
            rig.step (left, right, bpm);
        }
        ASSERT_EQ (rig.mismatches, 0) << "block " << block;
    }
    EXPECT_GT (rig.reference.tailsRendered(), 10);
}

INSTANTIATE_TEST_SUITE_P (Runs, ReverseDelayMatchesReference,
                          ::testing::Values (Scenario { "At48k", 48000.0, 90, 1 },
                                             Scenario { "At44k1", 44100.0, 60, 2 },
                                             Scenario { "At96k", 96000.0, 40, 3 },
                                             Scenario { "AtLowestRate", 8000.0, 120, 4 }),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

TEST (ReverseDelayMatchesReference, HeldMacroValues)
{
    // The settled paths: every held value from silence to full, with the macro never moving again.
    for (const float mix : { 0.0f, 0.2f, 0.35f, 0.5f, 0.75f, 1.0f })
    {
        SCOPED_TRACE (mix);
        LockstepRig rig (48000.0);
        rig.setMixTarget (mix);
        for (int i = 0; i < 200000; ++i)
        {
            const float input = 0.7f * std::sin (0.0021f * static_cast<float> (i)) * std::sin (0.00003f * static_cast<float> (i));
            rig.step (input, 0.5f * input, 97.0);
        }
        EXPECT_EQ (rig.mismatches, 0);
    }
}
} // namespace
