/*
 * Exposes the engine's private members to the tests through one-line getters and forwards its
 * private static helpers. It keeps a reference rather than a copy. A probe built once therefore
 * reflects every later prepare, processFrame or setMixTarget, and the engine must outlive it.
 * Index arguments are not range-checked.
 */
#pragma once

#include "ReverseDelay.h"

#include <cstddef>

/** Read-only view of the engine's private state and pure helpers, for the engine tests. */
struct ReverseDelayProbe
{
    using Biquad = ReverseDelay::Biquad;
    using Frame = ReverseDelay::Frame;

    explicit ReverseDelayProbe (const ReverseDelay& engineToInspect) : engine (engineToInspect) {}

    double sampleRate() const { return engine.sampleRate; }
    int maxSegmentLength() const { return engine.maxSegmentLength; }
    int padLength() const { return engine.padLength; }
    int maxCrossfadeLength() const { return engine.maxCrossfadeLength; }
    std::size_t segmentBufferSize (std::size_t index) const { return engine.segmentBuffers[index].size(); }
    std::size_t crossfadeBufferSize() const { return engine.crossfadeBuffer.size(); }
    /* Indices 0 and 1 are the left lines and 2 and 3 the right ones, in that order; any other
       index reads past the array. */
    std::size_t allpassLength (std::size_t index) const
    {
        const ReverseDelay::Allpass* const lines[] { &engine.allpassLeft1, &engine.allpassLeft2,
                                                     &engine.allpassRight1, &engine.allpassRight2 };
        return lines[index]->buffer.size();
    }

    int readBuffer() const { return engine.readBuffer; }
    int writeBuffer() const { return engine.writeBuffer; }
    int writePosition() const { return engine.writePosition; }
    int readPosition() const { return engine.readPosition; }
    int readLength() const { return engine.readLength; }
    int pendingLength() const { return engine.pendingLength; }
    int nextLength() const { return engine.nextLength; }
    int crossfadeLength() const { return engine.crossfadeLength; }
    int crossfadePosition() const { return engine.crossfadePosition; }
    int crossfadeCount() const { return engine.crossfadeCount; }
    int controlCounter() const { return engine.controlCounter; }
    double smoothedMix() const { return engine.smoothedMix; }
    double mixCoefficient() const { return engine.mixCoefficient; }
    float mixTarget() const { return engine.mixTarget; }
    float onePoleCoefficient() const { return engine.onePoleCoefficient; }
    double lfoPhase() const { return engine.lfoPhase; }
    Frame feedbackFrame() const { return engine.feedbackFrame; }
    const Biquad& lowPassLeft() const { return engine.lowPassLeft; }
    const Biquad& lowPassRight() const { return engine.lowPassRight; }
    const Biquad& highPassLeft() const { return engine.highPassLeft; }
    const Biquad& highPassRight() const { return engine.highPassRight; }
    Frame segmentFrame (int buffer, int index) const
    {
        /* buffer must be 0 or 1 and index below that buffer's size; neither is checked. */
        return engine.segmentBuffers[static_cast<std::size_t> (buffer)][static_cast<std::size_t> (index)];
    }

    /** Calls f with every number of the engine's running state (filters, lines, buffers, smears, phases). */
    template <typename Function>
    void forEachStateValue (Function&& f) const
    {
        /* Visits the filter memories, all-pass line contents, both segment buffers and the
           crossfade buffer. Then come the feedback frame, the one-pole states, the smoothed macro
           and the LFO phase. Only running values are visited, never sizes, positions or counters. */
        for (const auto* q : { &engine.lowPassLeft, &engine.lowPassRight, &engine.highPassLeft, &engine.highPassRight })
            for (float value : { q->x1, q->x2, q->y1, q->y2 })
                f (value);
        for (const auto* line : { &engine.allpassLeft1, &engine.allpassLeft2, &engine.allpassRight1, &engine.allpassRight2 })
            for (float value : line->buffer)
                f (value);
        for (const auto& buffer : engine.segmentBuffers)
            for (const auto& frame : buffer)
                f (frame[0]), f (frame[1]);
        for (const auto& frame : engine.crossfadeBuffer)
            f (frame[0]), f (frame[1]);
        f (engine.feedbackFrame[0]);
        f (engine.feedbackFrame[1]);
        f (engine.onePoleLeft);
        f (engine.onePoleRight);
        /* smoothedMix and lfoPhase are doubles while the filter memories are floats, so f must
           accept both, as a generic lambda does. */
        f (engine.smoothedMix);
        f (engine.lfoPhase);
    }

    /* Static forwards let tests call the engine's pure helpers without building an engine. */
    static int tailLength (int lengthBasis, int crossfadeLimit) { return ReverseDelay::tailLength (lengthBasis, crossfadeLimit); }
    static float crossfadeGain (int position, int length) { return ReverseDelay::crossfadeGain (position, length); }
    static Biquad lowPass (double frequency, double rate)
    {
        /* Value-initialised, so any field the design call leaves untouched reads as zero. */
        Biquad q {};
        ReverseDelay::designLowPass (q, frequency, rate);
        return q;
    }
    static Biquad highPass (double frequency, double rate)
    {
        Biquad q {};
        ReverseDelay::designHighPass (q, frequency, rate);
        return q;
    }

private:
    const ReverseDelay& engine;
};
