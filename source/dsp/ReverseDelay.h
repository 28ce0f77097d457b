#pragma once

#include <array>
#include <cstddef>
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

    /** Sizes and clears every buffer and filter for the given host rate and returns to idle. */
    void prepare (double hostSampleRate);

    /** Sets the macro target (clamped to [0, 1]; a non-finite value gives 0). */
    void setMixTarget (float mix) noexcept;

    /** Processes one frame. bpm must already be resolved to [20, 400]. */
    WetFrame processFrame (float inLeft, float inRight, double bpm) noexcept;

private:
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
};
