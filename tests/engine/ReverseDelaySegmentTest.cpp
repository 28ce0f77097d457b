/*
 * Checks segment timing and playback: the silent first segment, the reversed fade-in, the tail and
 * crossfade helpers, the 64-frame control cadence, switches, replays and early cut-overs. It also
 * covers stereo spread, LFO phase and macro smoothing. Most tests drive a LockstepRig, which runs
 * the engine beside ReferenceReverseDelay and counts output mismatches, while ReverseDelayProbe
 * reads private positions and lengths. playedSteps finds the largest step of the played signal at
 * and away from the frames where the reference reports a new tail, which is how a smooth crossfade
 * is told from a hard cut.
 */
#include "LockstepRig.h"
#include "ReverseDelayProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

// Cubic ease 3t² - 2t³: 0 at t = 0, 0.5 at t = 0.5 and 1 at t = 1.
float smoothstep (float t) { return t * t * (3.0f - 2.0f * t); }

float testLeft (int frame) { return 0.5f * std::sin (0.0031f * static_cast<float> (frame)); }
float testRight (int frame) { return 0.4f * std::cos (0.0023f * static_cast<float> (frame)); }

TEST (ReverseDelaySegments, FirstSegmentIsSilentThenFadesInReversed)
{
    LockstepRig rig (sampleRate);
    const ReverseDelayProbe probe (rig.engine);
    constexpr int segment = 6000; // a quarter beat at 120 BPM
    constexpr int fade = 384;     // min (6000 / 3, crossfadeLength)

    for (int i = 0; i < segment; ++i)
    {
        const auto out = rig.step (testLeft (i), testRight (i), 120.0);
        // While the first segment records there is no read buffer, so wet output and wet gain stay
        // exactly zero.
        ASSERT_EQ (out.wet[0], 0.0f) << i;
        ASSERT_EQ (out.wet[1], 0.0f) << i;
        ASSERT_EQ (out.wetGain, 0.0f);
    }
    EXPECT_EQ (probe.readBuffer(), -1);
    EXPECT_EQ (probe.writePosition(), segment);

    for (int k = 0; k < segment; ++k)
    {
        const auto out = rig.step (testLeft (segment + k), testRight (segment + k), 120.0);
        if (k == 0)
        {
            // On the first frame after 6000 recorded frames, buffer 0 becomes the playback and
            // recording moves to buffer 1.
            EXPECT_EQ (probe.readBuffer(), 0);
            EXPECT_EQ (probe.writeBuffer(), 1);
            EXPECT_EQ (probe.readLength(), segment);
            EXPECT_EQ (probe.crossfadeCount(), fade);
        }
        // Nothing but silence was fed back, so the recording is the input itself, played last frame first.
        const float g = k < fade - 1 ? smoothstep (static_cast<float> (k) / static_cast<float> (fade - 1)) : 1.0f;
        ASSERT_EQ (out.played[0], g * testLeft (segment - 1 - k)) << k;
        ASSERT_EQ (out.played[1], g * testRight (segment - 1 - k)) << k;
        // Past the fade length the helper must also return 1, which is checked here for every k up
        // to 5999.
        ASSERT_EQ (ReverseDelayProbe::crossfadeGain (k, fade), g);
    }
    EXPECT_EQ (rig.mismatches, 0);
}

TEST (ReverseDelaySegments, TailLengthFollowsTheBasisAndTheCrossfadeLimit)
{
    struct Case
    {
        int basis, limit, frames;
    };
    // Every case agrees with a third of the basis, at least 2, capped at the limit. So 1000 gives
    // 333, 6000 gives 2000 capped to 384, 0 gives 2, and a limit of 1 caps 2 to 1.
    for (const auto& c : { Case { 10, 100, 3 }, Case { 9, 100, 3 }, Case { 8, 100, 2 }, Case { 1, 100, 2 },
                           Case { 0, 100, 2 }, Case { 6000, 384, 384 }, Case { 1000, 384, 333 }, Case { 8, 1, 1 } })
    {
        SCOPED_TRACE (::testing::Message() << "basis " << c.basis << ", limit " << c.limit);
        EXPECT_EQ (ReverseDelayProbe::tailLength (c.basis, c.limit), c.frames);
    }
}

TEST (ReverseDelaySegments, CrossfadeGainRisesFromZeroToOne)
{
    // A one-frame fade is already at full gain.
    EXPECT_EQ (ReverseDelayProbe::crossfadeGain (0, 1), 1.0f);
    EXPECT_EQ (ReverseDelayProbe::crossfadeGain (0, 2), 0.0f);
    EXPECT_EQ (ReverseDelayProbe::crossfadeGain (1, 2), 1.0f);
    EXPECT_EQ (ReverseDelayProbe::crossfadeGain (0, 384), 0.0f);
    EXPECT_EQ (ReverseDelayProbe::crossfadeGain (383, 384), 1.0f);
    // Position 100 of 201 is t = 0.5, where the curve is exactly half.
    EXPECT_FLOAT_EQ (ReverseDelayProbe::crossfadeGain (100, 201), 0.5f);
}

TEST (ReverseDelaySegments, ControlsUpdateEvery64FramesAndTheSegmentLengthAtItsStart)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    const ReverseDelayProbe probe (engine);

    // The very first frame runs a control update.
    engine.processFrame (0.1f, 0.1f, 120.0);
    EXPECT_EQ (probe.nextLength(), 6000);
    EXPECT_EQ (probe.pendingLength(), 6000); // idle and empty: the first recording takes the new length

    for (int i = 1; i < 64; ++i)
        engine.processFrame (0.1f, 0.1f, 60.0);
    EXPECT_EQ (probe.nextLength(), 6000) << "a tempo change must wait for the next control update";

    // Frame 64 runs the next control update.
    engine.processFrame (0.1f, 0.1f, 60.0);
    EXPECT_EQ (probe.nextLength(), 12000);
    EXPECT_EQ (probe.pendingLength(), 6000) << "a recording in progress keeps its length";
    // The counter wraps at 64, so one frame after the update it reads 1.
    EXPECT_EQ (probe.controlCounter(), 1);
}

TEST (ReverseDelaySegments, SlowestTempoAtFullMacroFillsTheWholeBuffer)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    engine.setMixTarget (1.0f);
    // 60000 frames are about 31 time constants of the macro smoother and many control updates, so
    // the length reflects the full macro.
    for (int i = 0; i < 60000; ++i)
        engine.processFrame (0.0f, 0.0f, 20.0);
    // Equals the maximum segment length at 48 kHz, six seconds of frames.
    EXPECT_EQ (ReverseDelayProbe (engine).nextLength(), 288000);
}

// Largest frame-to-frame step of the played signal, away from and at the frames where a tail starts.
struct Steps
{
    float elsewhere = 0.0f;
    float atTailStart = 0.0f;
    int tails = 0;
};

template <typename Tempo>
Steps playedSteps (LockstepRig& rig, int frames, Tempo&& tempoAt)
{
    Steps steps;
    ReferenceReverseDelay::Output previous {};
    int tailsBefore = rig.reference.tailsRendered();
    for (int i = 0; i < frames; ++i)
    {
        // A 50 Hz tone; the right channel gets its inverse.
        const float input = 0.5f * std::sin (2.0f * 3.14159265f * 50.0f * static_cast<float> (i) / 48000.0f);
        const auto out = rig.step (input, -input, tempoAt (i));
        if (i > 0)
        {
            const float step = std::max (std::abs (out.played[0] - previous.played[0]), std::abs (out.played[1] - previous.played[1]));
            // A new tail on the reference this frame marks the step as a tail start.
            const bool tailStart = rig.reference.tailsRendered() != tailsBefore;
            auto& largest = tailStart ? steps.atTailStart : steps.elsewhere;
            largest = std::max (largest, step);
        }
        // Tail changes up to and including frame 6000 are not counted.
        if (rig.reference.tailsRendered() != tailsBefore && i > 6000)
            ++steps.tails;
        tailsBefore = rig.reference.tailsRendered();
        previous = out;
    }
    return steps;
}

TEST (ReverseDelaySegments, SwitchesContinueWithoutAJump)
{
    // A 50 Hz tone: 6000-frame segments end a quarter cycle away from where the next begins,
    // so a hard cut would jump by up to 0.7; the crossfade keeps every step near the tone's own slope.
    LockstepRig rig (sampleRate);
    const auto steps = playedSteps (rig, 96000, [] (int) { return 120.0; });
    // With 6000-frame segments, 96000 frames switch at 12000, 18000 and so on up to 90000 after
    // the first switch at 6000, giving 14 counted tails.
    EXPECT_GE (steps.tails, 14);
    EXPECT_LT (steps.elsewhere, 0.01f);
    EXPECT_LT (steps.atTailStart, 0.01f);
    EXPECT_EQ (rig.mismatches, 0);
}

TEST (ReverseDelaySegments, ReplaysWhileTheRecordingIsStillIncomplete)
{
    // The tempo halves while the second segment records: from then on the recordings take twice
    // as long as the playback, so each segment replays once, reading on into its history.
    LockstepRig rig (sampleRate);
    const ReverseDelayProbe probe (rig.engine);
    // The second recording starts at frame 6000 with the 120 BPM length; the control update at
    // frame 7040 sets 12000 for the next one.
    const auto tempo = [] (int frame) { return frame < 7000 ? 120.0 : 60.0; };
    for (int i = 0; i < 18000; ++i)
        rig.step (0.1f, -0.1f, tempo (i));
    // At frame 12000 buffer 1 (6000 frames) began playing while buffer 0 began a 12000-frame
    // recording; by now the read position has reached the end.
    EXPECT_EQ (probe.readLength(), 6000);
    EXPECT_EQ (probe.pendingLength(), 12000);
    EXPECT_EQ (probe.readPosition(), 6000);

    rig.step (0.1f, -0.1f, 60.0); // frame 18000: played out, recording half done
    EXPECT_EQ (probe.readPosition(), 1);
    // The recording continues at 6001 of 12000 frames while buffer 1 plays again with a fresh
    // crossfade.
    EXPECT_EQ (probe.writePosition(), 6001);
    EXPECT_EQ (probe.crossfadeCount(), 384);
    EXPECT_EQ (probe.crossfadePosition(), 1);
    EXPECT_EQ (probe.readBuffer(), 1);

    LockstepRig toneRig (sampleRate);
    const auto steps = playedSteps (toneRig, 120000, tempo);
    EXPECT_GE (steps.tails, 6);
    EXPECT_LT (steps.elsewhere, 0.01f);
    EXPECT_LT (steps.atTailStart, 0.01f);
    EXPECT_EQ (rig.mismatches + toneRig.mismatches, 0);
}

TEST (ReverseDelaySegments, ShorterRecordingCutsThePlaybackOverMidway)
{
    LockstepRig rig (sampleRate);
    // The first recording takes 12000 frames at 60 BPM. From frame 7040 new recordings take 3600
    // frames at 200 BPM, so the second finishes while the first still plays, and playback cuts
    // over early.
    const auto steps = playedSteps (rig, 120000, [] (int frame) { return frame < 7000 ? 60.0 : 200.0; });
    EXPECT_GE (steps.tails, 20);
    EXPECT_LT (steps.atTailStart, 0.01f);
    EXPECT_EQ (rig.mismatches, 0);
}

TEST (ReverseDelayModulation, MonoInputStaysMonoUntilTheMacroAddsMotion)
{
    // Low settings use neither the (channel-specific) diffusers nor the LFO, so equal inputs give
    // equal outputs; full settings spread a mono source into stereo.
    for (const float mix : { 0.0f, 1.0f })
    {
        ReverseDelay engine;
        engine.prepare (sampleRate);
        engine.setMixTarget (mix);
        float widest = 0.0f;
        for (int i = 0; i < 200000; ++i)
        {
            // Both channels get the same signal.
            const auto out = engine.processFrame (testLeft (i), testLeft (i), 120.0);
            widest = std::max (widest, std::abs (out.left - out.right));
        }
        // At mix 0 the channels must match bit for bit.
        if (mix == 0.0f)
            EXPECT_EQ (widest, 0.0f);
        else
            EXPECT_GT (widest, 0.01f);
    }
}

TEST (ReverseDelayModulation, LfoPhaseStaysWithinOneTurnAndRunsAtTheMacroRate)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    const ReverseDelayProbe probe (engine);
    int wraps = 0;
    double previous = 0.0;
    for (int i = 0; i < 30 * 48000; ++i)
    {
        engine.processFrame (0.0f, 0.0f, 120.0);
        const double phase = probe.lfoPhase();
        ASSERT_GE (phase, 0.0);
        ASSERT_LT (phase, 2.0 * 3.14159265358979323846);
        wraps += phase < previous ? 1 : 0;
        previous = phase;
    }
    EXPECT_EQ (wraps, 10); // 0.35 Hz at x = 0: 10.5 turns in 30 s
}

TEST (ReverseDelaySmoothing, MacroFollowsA40msTimeConstantAndSnapsToTheTarget)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    const ReverseDelayProbe probe (engine);
    engine.setMixTarget (1.0f);

    // The same coefficient the engine uses, so the double recurrence below can be compared
    // exactly.
    const double c = probe.mixCoefficient();
    double expected = 0.0;
    int frame = 0;
    // Runs until the recurrence is within 1e-8 of the target; the engine must match it exactly
    // until then.
    for (; std::abs (1.0 - expected) >= 1e-8; ++frame)
    {
        engine.processFrame (0.0f, 0.0f, 120.0);
        expected += (1.0 - expected) * c;
        if (frame + 1 == 1920)
        {
            // After 1920 frames, one time constant, the value is 1 - e^-1, about 0.632.
            EXPECT_NEAR (probe.smoothedMix(), 1.0 - std::exp (-1.0), 2e-4) << "one time constant";
        }
        if (std::abs (1.0 - expected) >= 1e-8)
        {
            ASSERT_EQ (probe.smoothedMix(), expected) << frame;
        }
    }
    EXPECT_EQ (probe.smoothedMix(), 1.0) << "snapped on frame " << frame;
    // About 1920 * ln (1e8), roughly 35370 frames.
    EXPECT_NEAR (frame, 1920 * std::log (1e8), 10);
    engine.processFrame (0.0f, 0.0f, 120.0);
    EXPECT_EQ (probe.smoothedMix(), 1.0);
}

TEST (ReverseDelaySmoothing, TargetIsClampedAndNonFiniteMeansZero)
{
    struct Case
    {
        float mix, target;
    };
    ReverseDelay engine;
    engine.prepare (sampleRate);
    for (const auto& c : { Case { 0.3f, 0.3f }, Case { -1.0f, 0.0f }, Case { 2.0f, 1.0f }, Case { NAN, 0.0f },
                           Case { INFINITY, 0.0f }, Case { -INFINITY, 0.0f } })
    {
        // Setting 0.5 first makes each case write a new value, so an ignored write would show up.
        engine.setMixTarget (0.5f);
        engine.setMixTarget (c.mix);
        // A new probe each pass, though the one reference would show the same value.
        EXPECT_EQ (ReverseDelayProbe (engine).mixTarget(), c.target) << c.mix;
    }
}
} // namespace
