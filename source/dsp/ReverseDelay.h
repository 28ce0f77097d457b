#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/** The reverse-delay sound engine.

    Records the input in tempo-synced segments into two alternating buffers and
    plays the previous segment backwards through a filtered, diffused, modulated
    and saturated feedback chain. One macro value (the "reverse mix" amount)
    drives every part of it.

    prepare() is the only function that allocates. setMixTarget() and
    processFrame() are for the audio thread: no allocation, no locks, no throws.
*/
class ReverseDelay
{
public:
    using Frame = std::array<float, 2>;

    /** One second-order section, direct form I. */
    struct Biquad
    {
        float b0, b1, b2, a1, a2;
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    /** A Schroeder allpass diffuser; the buffer length is the delay in samples. */
    struct Allpass
    {
        std::vector<float> buffer;
        std::size_t index = 0;
    };

    /** The engine's stereo output for one frame and the wet amount to mix it with. */
    struct WetFrame
    {
        float left;
        float right;
        float wetGain;
    };

    /** Everything the macro value x sets in the chain, in single precision. */
    struct MacroControls
    {
        float beats;              // segment length in beats, 0.25 to 2
        float wetGain;            // 0 to 0.62
        float diffusion;          // share of the diffused signal and of the smear, 0 to 1
        float stereoMotion;       // LFO balance swing, phase spread and cross-feed, 0 to 1
        float cutoffHz;           // low-pass, 9000 down to 1600
        float drive;              // saturator, 1 to 3.5
        float feedback;           // 0.08 to 0.86
        float depthSeconds;       // LFO swing of the read positions, 0 to 0.009
        float lfoRateHz;          // 0.35 down to 0.06
        float crossfadeSeconds;   // upper bound of a segment crossfade, 0.008 to 0.138

        /** Derives the controls from a finite x in [0, 1]. */
        static MacroControls fromMacro (float x) noexcept;
    };

    /** Sizes and clears every buffer and filter for the given host rate and returns to idle. */
    void prepare (double hostSampleRate);

    /** Sets the macro target (clamped to [0, 1]; a non-finite value gives 0). */
    void setMixTarget (float mix) noexcept;

    /** Processes one frame. bpm must already be resolved to [20, 400]. */
    WetFrame processFrame (float inLeft, float inRight, double bpm) noexcept;

private:
    friend struct ReverseDelayProbe; // read-only inspection for the engine tests

    /** What one smoothed macro value sets, with the per-frame products formed once. The macro
        holds still far more often than it moves, so these are kept until it changes. */
    struct MacroCache
    {
        MacroControls controls {};
        double depthSamples = 0.0;     // LFO swing of the read positions, in samples
        double rightPhaseLead = 0.0;   // the right read's LFO phase lead, in radians
        double lfoIncrement = 0.0;     // LFO phase step per frame, in radians
        float smearShare = 0.0f;       // how much of the one-pole smear is mixed in
        float balanceSwing = 0.0f;     // how far the LFO swings the stereo balance
        float crossFeed = 0.0f;        // feedback share sent to the other channel
        float directFeed = 0.0f;       // feedback share kept in the same channel
        std::uint32_t macroBits = 0;   // the exact x these were made from (-0 and +0 differ)
        bool valid = false;
    };

    const MacroCache& macroCacheFor (float x) noexcept;
    void updateAtControlRate (const MacroControls& controls, double bpm) noexcept;
    Frame readReversed (int playbackPosition, double offsetLeft, double offsetRight) const noexcept;
    Frame crossfaded (Frame played, int position) const noexcept;
    void renderTail (int lengthBasis, double offsetLeft, double offsetRight) noexcept;
    void switchSegments() noexcept;

    static int tailLength (int lengthBasis, int crossfadeLimit) noexcept;
    static float crossfadeGain (int position, int length) noexcept;
    static void designLowPass (Biquad& filter, double frequency, double rate) noexcept;
    static void designHighPass (Biquad& filter, double frequency, double rate) noexcept;

    std::array<std::vector<Frame>, 2> segmentBuffers;
    std::vector<Frame> crossfadeBuffer;
    int maxSegmentLength = 0;
    int padLength = 0;
    int maxCrossfadeLength = 0;
    int readBuffer = -1;
    int writeBuffer = 0;
    int writePosition = 0;
    int readPosition = 0;
    int readLength = 0;
    int pendingLength = 0;
    int nextLength = 0;
    int crossfadeLength = 0;
    int crossfadePosition = 0;
    int crossfadeCount = 0;
    Biquad lowPassLeft {}, lowPassRight {};
    Biquad highPassLeft {}, highPassRight {};
    Allpass allpassLeft1, allpassLeft2, allpassRight1, allpassRight2;
    Frame feedbackFrame { 0.0f, 0.0f };
    float onePoleLeft = 0.0f;
    float onePoleRight = 0.0f;
    double sampleRate = 48000.0;
    double lfoPhase = 0.0;
    double smoothedMix = 0.0;
    double mixCoefficient = 0.0;
    float mixTarget = 0.0f;
    float onePoleCoefficient = 0.0f;
    int controlCounter = 0;

    MacroCache macroCache;
    double lowPassCorner = 0.0; // the corner the low-pass coefficients were designed for
};
