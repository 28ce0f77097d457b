/*
 * Checks how the processor takes the host tempo from its play head and how that tempo shapes the
 * output. The parameterised fixture first primes hostBpm with 120 from one block. It then changes
 * the play head's position, tempo or presence, processes one more block and checks whether hostBpm
 * follows the new report or keeps 120. The second test renders full-mix noise at a reported tempo,
 * at the tempo it should play as, and at a nearby tempo. It requires bit-identical output against
 * the substitute and an audible difference against the neighbour.
 */
#include "AudioPathFixture.h"

using namespace AudioPathTesting;

namespace
{
// One host report for the second block; expectedHostBpm is what hostBpm must hold after it, which
// is the primed 120 whenever the report is not taken.
struct KeptTempoCase
{
    const char* name;
    bool hasPlayHead;
    bool hasPosition;
    std::optional<double> bpm;
    double expectedHostBpm;
};

// gtest prints a parameter through PrintTo, so a failure names the case instead of dumping its
// bytes.
void PrintTo (const KeptTempoCase& c, std::ostream* os) { *os << c.name; }

class HostTempo : public PreparedProcessor, public ::testing::WithParamInterface<KeptTempoCase>
{
protected:
    void processOneBlock()
    {
        auto block = noise (2, preparedBlockSize);
        processor.processBlock (block, midi);
    }

    // playHead belongs to this derived fixture and is destroyed before the base fixture's
    // processor, so the pointer is cleared first.
    void TearDown() override { processor.setPlayHead (nullptr); }

    FakePlayHead playHead;
};
} // namespace

// A usable tempo is stored as reported (the clamp is per block); anything else keeps the last one.
TEST_P (HostTempo, IsTakenWhenUsableAndKeptOtherwise)
{
    const auto& c = GetParam();
    playHead.bpm = 120.0;
    processor.setPlayHead (&playHead);
    processOneBlock();
    // An ASSERT, because if the priming block did not take 120 the kept-tempo cases below would
    // prove nothing.
    ASSERT_DOUBLE_EQ (processor.hostBpm, 120.0);

    playHead.hasPosition = c.hasPosition;
    playHead.bpm = c.bpm;
    processor.setPlayHead (c.hasPlayHead ? &playHead : nullptr);
    processOneBlock();
    EXPECT_DOUBLE_EQ (processor.hostBpm, c.expectedHostBpm);
}

// The clamp cases store 10 and 1000 unchanged, because clamping happens only when a block uses the
// tempo (10 plays as 20 and 1000 as 400 in the next test); zero, negative, non-finite, absent
// tempo, no position and no play head all keep 120.
INSTANTIATE_TEST_SUITE_P (
    AudioPath, HostTempo,
    ::testing::Values (KeptTempoCase { "Usable", true, true, 97.5, 97.5 },
                       KeptTempoCase { "BelowTheClamp", true, true, 10.0, 10.0 },
                       KeptTempoCase { "AboveTheClamp", true, true, 1000.0, 1000.0 },
                       KeptTempoCase { "Zero", true, true, 0.0, 120.0 },
                       KeptTempoCase { "Negative", true, true, -90.0, 120.0 },
                       KeptTempoCase { "NaN", true, true, std::numeric_limits<double>::quiet_NaN(), 120.0 },
                       KeptTempoCase { "Infinite", true, true, std::numeric_limits<double>::infinity(), 120.0 },
                       KeptTempoCase { "NoTempo", true, true, std::nullopt, 120.0 },
                       KeptTempoCase { "NoPosition", true, false, 140.0, 120.0 },
                       KeptTempoCase { "NoPlayHead", false, true, 140.0, 120.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
/** What a full-mix instance plays over 1.5 s of noise with the host reporting `bpm`. */
juce::AudioBuffer<float> playedAtHostTempo (std::optional<double> bpm)
{
    // Full reverse mix at 0 dB on both gains, engaged, so the tempo-dependent engine output is all
    // that is heard.
    auto processor = makePrepared ({ 1.0f, 0.0f, 0.0f, true });
    FakePlayHead playHead;
    playHead.bpm = bpm;
    processor->setPlayHead (&playHead);
    auto output = processed (*processor, noise (2, 72000));
    processor->setPlayHead (nullptr);
    return output;
}
} // namespace

// The segment length follows the tempo, so an instance playing at the clamped tempo
// plays the same bits as one told the out-of-range tempo.
TEST (AudioPathTempo, OutOfRangeAndMissingTemposPlayAsTheirSubstitutes)
{
    struct Case
    {
        const char* name;
        std::optional<double> reported;
        double playedAs;
        double distinctFrom; // close enough to show that the tempo is heard at all
    };
    // Each call builds a fresh instance, so zero and a missing tempo fall back to the 80 BPM that
    // a prepared processor starts with.
    const Case cases[] = {
        { "TenBecomesTwenty", 10.0, 20.0, 21.0 },
        { "ThousandBecomesFourHundred", 1000.0, 400.0, 390.0 },
        { "ZeroKeepsEighty", 0.0, 80.0, 81.0 },
        { "MissingKeepsEighty", std::nullopt, 80.0, 79.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto reported = playedAtHostTempo (c.reported);
        const auto substitute = playedAtHostTempo (c.playedAs);
        const auto neighbour = playedAtHostTempo (c.distinctFrom);
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_TRUE (sameSamples (reported.getReadPointer (ch), substitute.getReadPointer (ch), reported.getNumSamples()));
            EXPECT_GT (maxAbsDifference (reported.getReadPointer (ch), neighbour.getReadPointer (ch), reported.getNumSamples()), 1.0e-3f);
        }
    }
}
