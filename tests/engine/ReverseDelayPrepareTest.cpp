/*
 * Checks what prepare sets up: buffer sizes and smoothing coefficients taken from the sample rate,
 * the clamping of unusable host rates, a fully cleared idle state after a second prepare, and the
 * filter coefficients it designs. Each test builds a fresh engine, calls prepare, then reads
 * private state through a ReverseDelayProbe. The probe holds a reference, so it sees the engine as
 * it is at each call. The filter tests compare the probe's static design helpers with a
 * double-precision cookbook formula and with the filters the engine itself holds.
 */
#include "ReverseDelay.h"
#include "ReverseDelayProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{
constexpr double pi = 3.14159265358979323846;

TEST (ReverseDelayPrepare, SizesBuffersAndCoefficientsAt48k)
{
    ReverseDelay engine;
    engine.prepare (48000.0);
    const ReverseDelayProbe probe (engine);

    EXPECT_EQ (probe.sampleRate(), 48000.0);
    // Six seconds of frames: ceil (6 * 48000).
    EXPECT_EQ (probe.maxSegmentLength(), 288000);
    // ceil (0.18 * 48000) + 8, which is 8640 + 8.
    EXPECT_EQ (probe.padLength(), 8648);
    EXPECT_EQ (probe.maxCrossfadeLength(), 6721); // 0.14 * 48000 lands just above 6720
    // Each segment buffer holds the longest segment plus the pad: 288000 + 8648.
    EXPECT_EQ (probe.segmentBufferSize (0), 296648u);
    EXPECT_EQ (probe.segmentBufferSize (1), 296648u);
    EXPECT_EQ (probe.crossfadeBufferSize(), 6721u);
    EXPECT_EQ (probe.allpassLength (0), 340u);
    EXPECT_EQ (probe.allpassLength (1), 561u);
    EXPECT_EQ (probe.allpassLength (2), 446u);
    // 48000 * 0.0131 = 628.8, truncated to 628; the rate test checks the same rule at other rates.
    EXPECT_EQ (probe.allpassLength (3), 628u);
    // 48000 * 0.1875 frames, the rule the rate test also checks.
    EXPECT_EQ (probe.pendingLength(), 9000);
    EXPECT_EQ (probe.nextLength(), 9000);
    EXPECT_EQ (probe.crossfadeLength(), 384);
    // One time constant of 1920 frames, which is 40 ms at this rate, as the smoothing test
    // confirms.
    EXPECT_NEAR (probe.mixCoefficient(), 1.0 - std::exp (-1.0 / 1920.0), 1e-15);
    EXPECT_NEAR (probe.mixCoefficient(), 0.0005207, 1e-7);
    EXPECT_NEAR (probe.onePoleCoefficient(), 0.020618f, 1e-6f);

    // -1 means nothing plays yet; the first segment is only recorded.
    EXPECT_EQ (probe.readBuffer(), -1);
    EXPECT_EQ (probe.writeBuffer(), 0);
    EXPECT_EQ (probe.writePosition(), 0);
    EXPECT_EQ (probe.controlCounter(), 0);
    EXPECT_EQ (probe.smoothedMix(), 0.0);
    EXPECT_EQ (probe.lfoPhase(), 0.0);
}

struct RateCase
{
    double hostRate;
    double engineRate;
};

// Shows each parameter as host rate and expected engine rate in test output.
void PrintTo (const RateCase& c, std::ostream* os) { *os << c.hostRate << " Hz -> " << c.engineRate << " Hz"; }

class ReverseDelayRates : public ::testing::TestWithParam<RateCase>
{
};

// Every expected size is recomputed from the clamped rate, so sizes taken from the unclamped host
// rate would fail.
TEST_P (ReverseDelayRates, ClampsTheRateAndSizesFromTheClampedValue)
{
    ReverseDelay engine;
    engine.prepare (GetParam().hostRate);
    const ReverseDelayProbe probe (engine);
    const double sr = GetParam().engineRate;

    EXPECT_EQ (probe.sampleRate(), sr);
    EXPECT_EQ (probe.maxSegmentLength(), static_cast<int> (std::ceil (6.0 * sr)));
    EXPECT_EQ (probe.padLength(), static_cast<int> (std::ceil (0.18 * sr)) + 8);
    EXPECT_EQ (probe.segmentBufferSize (0), static_cast<std::size_t> (probe.maxSegmentLength() + probe.padLength()));
    EXPECT_EQ (probe.pendingLength(), static_cast<int> (sr * 0.1875));
    EXPECT_EQ (probe.allpassLength (3), static_cast<std::size_t> (sr * 0.0131));
}

// Zero, negative rates and rates below 8000 Hz clamp up to 8000, rates above 384000 clamp down,
// and NaN or either infinity falls back to 48000.
INSTANTIATE_TEST_SUITE_P (HostRates, ReverseDelayRates,
                          ::testing::Values (RateCase { 4000.0, 8000.0 },
                                             RateCase { 0.0, 8000.0 },
                                             RateCase { -44100.0, 8000.0 },
                                             RateCase { 44100.0, 44100.0 },
                                             RateCase { 1.0e6, 384000.0 },
                                             RateCase { std::numeric_limits<double>::quiet_NaN(), 48000.0 },
                                             RateCase { std::numeric_limits<double>::infinity(), 48000.0 },
                                             RateCase { -std::numeric_limits<double>::infinity(), 48000.0 }));

TEST (ReverseDelayPrepare, HighestRateHoldsSixSecondsPlusHistory)
{
    ReverseDelay engine;
    engine.prepare (384000.0);
    // 6 * 384000 = 2304000 frames plus ceil (0.18 * 384000) + 8 = 69128 frames of pad.
    EXPECT_EQ (ReverseDelayProbe (engine).segmentBufferSize (1), 2373128u);
}

TEST (ReverseDelayPrepare, PreparingAgainReturnsToIdleWithEverythingCleared)
{
    ReverseDelay engine;
    engine.prepare (96000.0);
    engine.setMixTarget (1.0f);
    // About two seconds at 96 kHz, enough for a first segment to finish and playback to start, as
    // the assertion below requires.
    for (int i = 0; i < 200000; ++i)
        engine.processFrame (std::sin (0.01f * static_cast<float> (i)), 0.5f, 133.0);
    ASSERT_GE (ReverseDelayProbe (engine).readBuffer(), 0);

    // The rate changes too, so every size must be recomputed for 48 kHz, not kept from 96 kHz.
    engine.prepare (48000.0);
    const ReverseDelayProbe probe (engine);
    EXPECT_EQ (probe.readBuffer(), -1);
    EXPECT_EQ (probe.mixTarget(), 0.0f);
    EXPECT_EQ (probe.crossfadeCount(), 0);
    EXPECT_EQ (probe.pendingLength(), 9000);
    EXPECT_EQ (probe.segmentBufferSize (0), 296648u);
    int nonZero = 0;
    // Any filter memory, delay line, buffer frame, smear or phase left nonzero counts as a
    // failure.
    probe.forEachStateValue ([&] (auto value) { nonZero += value != 0 ? 1 : 0; });
    EXPECT_EQ (nonZero, 0);
}

// The filter's gain in dB, evaluated in double straight from its transfer function.
double magnitudeDb (const ReverseDelay::Biquad& q, double frequency, double rate)
{
    // z1 is e^-jw, the z^-1 term on the unit circle, and z2 is the z^-2 term.
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * frequency / rate);
    const auto z2 = z1 * z1;
    // Coefficients are widened to double, so only their stored rounding affects the gain; a0 is
    // taken as normalised to 1.
    const auto h = (static_cast<double> (q.b0) + static_cast<double> (q.b1) * z1 + static_cast<double> (q.b2) * z2)
                   / (1.0 + static_cast<double> (q.a1) * z1 + static_cast<double> (q.a2) * z2);
    return 20.0 * std::log10 (std::abs (h));
}

TEST (ReverseDelayFilters, CookbookDesignMatchesADoublePrecisionReference)
{
    struct Corner
    {
        double frequency;
        bool highPass;
    };
    // The corners the engine uses: the fixed 65 Hz high-pass and the low-pass range.
    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0, 384000.0 })
    {
        for (const auto corner : { Corner { 65.0, true }, Corner { 1600.0, false }, Corner { 5300.0, false },
                                   Corner { std::min (0.4 * rate, 9000.0), false } })
        {
            const double f = corner.frequency;
            SCOPED_TRACE (::testing::Message() << rate << " Hz rate, " << f << " Hz corner");
            // Skips corners above 0.4 times the rate; at 8000 Hz this drops 5300 Hz, which is
            // above 3200, while the 3200 Hz open corner itself stays.
            if (f > 0.4 * rate)
                continue;
            const double w = 2.0 * pi * f / rate;
            // sin (w) / (2 Q) with Q = 1 / 1.414, about 0.707.
            const double alpha = std::sin (w) / 1.414;
            const double a0 = 1.0 + alpha;
            const double c = std::cos (w);
            // Leaves room for the rounding of the coefficients the engine stores.
            constexpr double tolerance = 2e-6;

            const auto q = corner.highPass ? ReverseDelayProbe::highPass (f, rate) : ReverseDelayProbe::lowPass (f, rate);
            // The low-pass and high-pass formulas differ only in the sign of cos (w) and of b1, so
            // one set of checks covers both.
            const double sign = corner.highPass ? -1.0 : 1.0;
            EXPECT_NEAR (q.b0, (1.0 - sign * c) / (2.0 * a0), tolerance);
            EXPECT_NEAR (q.b1, sign * (1.0 - sign * c) / a0, tolerance);
            EXPECT_NEAR (q.b2, (1.0 - sign * c) / (2.0 * a0), tolerance);
            EXPECT_NEAR (q.a1, -2.0 * c / a0, tolerance);
            EXPECT_NEAR (q.a2, (1.0 - alpha) / a0, tolerance);

            // Q of 0.707: 3 dB down at the corner, flat a decade into the pass band.
            EXPECT_NEAR (magnitudeDb (q, f, rate), -3.01, 0.05);
            // A decade above the corner for the high-pass, and a decade below it for the low-pass.
            EXPECT_NEAR (magnitudeDb (q, corner.highPass ? f * 10.0 : f / 10.0, rate), 0.0, 0.05);
        }
    }
}

TEST (ReverseDelayFilters, PrepareDesignsTheFixedHighPassAndTheOpenLowPass)
{
    for (const double rate : { 8000.0, 48000.0 })
    {
        ReverseDelay engine;
        engine.prepare (rate);
        const ReverseDelayProbe probe (engine);
        const auto hp = ReverseDelayProbe::highPass (65.0, rate);
        // With the low-pass fully open: 9000 Hz at 48 kHz and 3200 Hz at 8 kHz.
        const auto lp = ReverseDelayProbe::lowPass (std::min (0.4 * rate, 9000.0), rate);
        for (const auto* q : { &probe.highPassLeft(), &probe.highPassRight() })
        {
            // Exact equality: prepare must design its filters with the same arithmetic as the
            // static helpers.
            EXPECT_EQ (q->b0, hp.b0);
            EXPECT_EQ (q->b1, hp.b1);
            EXPECT_EQ (q->a1, hp.a1);
            EXPECT_EQ (q->a2, hp.a2);
        }
        for (const auto* q : { &probe.lowPassLeft(), &probe.lowPassRight() })
        {
            EXPECT_EQ (q->b0, lp.b0);
            EXPECT_EQ (q->b1, lp.b1);
            EXPECT_EQ (q->a1, lp.a1);
            EXPECT_EQ (q->a2, lp.a2);
        }
    }
}
} // namespace
