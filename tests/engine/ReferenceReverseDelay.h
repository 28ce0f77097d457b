/*
 * Computes the reverse delay plainly, frame by frame, so the engine can be checked against it.
 * Each frame smooths the mix target, derives all controls from it, writes input plus feedback into
 * one of two buffers, and plays the other buffer backwards with interpolated reads that an LFO
 * moves. At each segment switch, or when a replay runs out, a crossfade tail is rendered from
 * where playback would continue and blended in with a smoothstep gain. The played signal then
 * passes a lowpass, two allpass stages blended by diffusion, a one-pole smear, a highpass and tanh
 * saturation, followed by a balance swing and cross-fed feedback; filters and lengths are updated
 * only every 64 frames.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

/** A slow, literal rendering of the reverse-delay algorithm, for the engine tests.

    Written step by step with nothing cached or skipped: every control is derived on
    every frame, every sine is evaluated, the tail is rendered into a separate array.
    The engine must produce exactly the same bits; the reference also reports the
    played (reversed, crossfaded) frame that the engine keeps to itself.
*/
class ReferenceReverseDelay
{
public:
    /* wet is the processed stereo output, wetGain is passed on and not applied here, and played is
       the reversed, crossfaded frame before any filtering. */
    struct Output
    {
        std::array<float, 2> wet;
        float wetGain;
        std::array<float, 2> played;
    };

    explicit ReferenceReverseDelay (double hostRate)
    {
        /* Rates are clamped to 8 kHz to 384 kHz; a non-finite rate falls back to 48 kHz. */
        sr = std::isfinite (hostRate) ? std::min (std::max (hostRate, 8000.0), 384000.0) : 48000.0;
        maxSegment = static_cast<int> (std::ceil (6.0 * sr));
        /* The first pad frames of each buffer hold the end of the previous segment, so reads past
           a segment's start still find audio: a tail of up to 0.14 s plus an LFO offset of up to
           0.009 s. At 48 kHz pad is 8640 + 8 = 8648. */
        pad = static_cast<int> (std::ceil (0.18 * sr)) + 8;
        maxCrossfade = static_cast<int> (std::ceil (0.14 * sr));
        for (auto& b : buffers)
            b.assign (static_cast<std::size_t> (maxSegment + pad), Stereo {});
        tail.assign (static_cast<std::size_t> (maxCrossfade), Stereo {});
        /* A quarter beat at 80 bpm: at 48 kHz, 60 x 48000 / 80 x 0.25 = 9000 frames. */
        pending = next = static_cast<int> (60.0 * sr / 80.0 * 0.25);
        crossfadeLimit = std::max (1, static_cast<int> (0.008 * sr));
        /* One-pole coefficients for a 40 ms time constant on the mix and 1 ms on the smear. */
        smoothingCoefficient = 1.0 - std::exp (-1.0 / (0.04 * sr));
        smearCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / (0.001 * sr)));
        for (int ch = 0; ch < 2; ++ch)
        {
            design (highPass[ch], 65.0, true);
            design (lowPass[ch], std::min (0.4 * sr, 9000.0), false);
        }
        /* At 48 kHz the truncated lengths are 340 and 561 frames on the left and 446 and 628 on
           the right, each at least 1. */
        const double lineSeconds[2][2] { { 0.0071, 0.0117 }, { 0.0093, 0.0131 } };
        for (int ch = 0; ch < 2; ++ch)
            for (int stage = 0; stage < 2; ++stage)
                lines[ch][stage].assign (static_cast<std::size_t> (std::max (1, static_cast<int> (sr * lineSeconds[ch][stage]))), 0.0f);
    }

    void setMixTarget (float mix)
    {
        if (! std::isfinite (mix))
            mix = 0.0f;
        target = mix < 0.0f ? 0.0f : (mix > 1.0f ? 1.0f : mix);
    }

    Output processFrame (float inLeft, float inRight, double bpm)
    {
        /* Once within 1e-8 the value snaps to the target, so a steady mix is reached exactly and
           then stays fixed. */
        smoothed = smoothed + (static_cast<double> (target) - smoothed) * smoothingCoefficient;
        if (std::fabs (static_cast<double> (target) - smoothed) < 1e-8)
            smoothed = static_cast<double> (target);
        float x = static_cast<float> (smoothed);
        if (! std::isfinite (x))
            x = 0.0f;
        x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);

        /* Strict comparisons: x = 0.45 already gives 0.75 beats. */
        float beats = 2.0f;
        if (x < 0.2f)
            beats = 0.25f;
        else if (x < 0.45f)
            beats = 0.5f;
        else if (x < 0.6f)
            beats = 0.75f;
        else if (x < 0.7f)
            beats = 1.0f;
        else if (x < 0.9f)
            beats = 1.5f;
        const float wetGain = 0.62f * x * (2.0f - x);
        /* u rises over 0.5..1 and v over 0.2..1, each clamped to 0..1. */
        const float u = clamp01 ((x - 0.5f) * 2.0f);
        const float v = clamp01 ((x - 0.2f) / 0.8f);
        const float sA = smoothstep (clamp01 ((x - 0.35f) / 0.65f));
        const float sB = smoothstep (clamp01 ((x - 0.2f) / 0.6f));
        const float cutoff = 9000.0f - 7400.0f * smoothstep (x);
        const float drive = 1.0f + 2.5f * smoothstep (u);
        const float feedback = 0.08f + 0.5f * (x * x) + 0.28f * smoothstep (u);
        const float depth = 0.009f * (smoothstep (v) * smoothstep (v));
        const float lfoRate = 0.35f - 0.29f * x;
        const float crossfadeSeconds = 0.008f + 0.13f * sA;

        /* Runs on the first frame and then every 64 frames; the filter, segment length and
           crossfade length change only here. */
        if (counter == 0)
        {
            for (auto& q : lowPass)
                design (q, std::min (static_cast<double> (cutoff), 0.4 * sr), false);
            /* Rounded and clamped to 8..maxSegment frames: 0.5 beats at 120 bpm and 48 kHz gives
               12000. */
            next = static_cast<int> (std::min (std::max (std::lround (sr * 60.0 / bpm * static_cast<double> (beats)), 8L),
                                               static_cast<long> (maxSegment)));
            long fade = std::lround (static_cast<double> (crossfadeSeconds) * sr);
            if (fade > maxCrossfade)
                fade = maxCrossfade;
            if (fade <= 0)
                fade = 1;
            crossfadeLimit = static_cast<int> (fade);
            /* True only on the very first frame, before anything is written, so the first switch
               follows the current length. */
            if (readBuf < 0 && writePos == 0)
                pending = next;
        }
        counter = counter + 1;
        if (counter == 64)
            counter = 0;

        const float in[2] { inLeft, inRight };
        Stereo written {};
        for (int ch = 0; ch < 2; ++ch)
        {
            const float clean = std::isfinite (in[ch]) ? in[ch] : 0.0f;
            /* Non-finite input counts as silence; input plus feedback is clamped to plus or minus
               8. */
            written[ch] = std::min (std::max (clean + feedbackOut[ch], -8.0f), 8.0f);
        }

        /* LFO offsets in frames; the right channel's phase leads by 1.7 x sB radians. */
        const double offsets[2] { static_cast<double> (depth) * sr * std::sin (phase),
                                  static_cast<double> (depth) * sr * std::sin (phase + 1.7 * static_cast<double> (sB)) };

        /* The tail is rendered from the old read buffer before the swap, so the fade starts from
           where the old playback would have gone on. The last pad frames just written are then
           copied ahead of the new segment. */
        if (writePos == pending)
        {
            renderTail (std::min (next, writePos), offsets);
            const int newWrite = readBuf >= 0 ? readBuf : 1 - writeBuf;
            readBuf = writeBuf;
            writeBuf = newWrite;
            readLen = writePos;
            for (int i = 0; i < pad; ++i)
                buffers[writeBuf][static_cast<std::size_t> (i)] = buffers[readBuf][static_cast<std::size_t> (readLen + i)];
            pending = next;
            writePos = 0;
            readPos = 0;
        }
        else if (readBuf >= 0 && readPos >= readLen)
        {
            renderTail (std::min (next, readLen), offsets);
            readPos = 0;
        }

        Stereo played {};
        /* Until the first switch nothing is played, and played stays zero. */
        if (readBuf >= 0)
        {
            for (int ch = 0; ch < 2; ++ch)
                played[ch] = readReversed (readPos, ch, offsets[ch]);
            /* The gain rises from 0 to 1, so the tail dominates first and the new read takes over. */
            if (fadePos < fadeCount)
            {
                const float g = gain (fadePos, fadeCount);
                for (int ch = 0; ch < 2; ++ch)
                    played[ch] = g * played[ch] + (1.0f - g) * tail[static_cast<std::size_t> (fadePos)][ch];
            }
        }

        /* Written after the read, so this frame cannot be heard in the same frame. */
        buffers[writeBuf][static_cast<std::size_t> (pad + writePos)] = written;
        writePos = writePos + 1;
        if (readBuf >= 0)
            readPos = readPos + 1;
        if (fadePos < fadeCount)
            fadePos = fadePos + 1;

        Stereo saturated {};
        for (int ch = 0; ch < 2; ++ch)
        {
            const float y = filter (lowPass[ch], played[ch]);
            const float a = allpass (ch, 1, allpass (ch, 0, y));
            float d = y + (a - y) * sA;
            smear[ch] = smear[ch] + (d - smear[ch]) * smearCoefficient;
            d = d + 0.2f * sA * (smear[ch] - d);
            const float h = filter (highPass[ch], d);
            /* Unity gain for small signals; the output never exceeds 1 / drive, which is about
               0.286 at drive 3.5. */
            saturated[ch] = std::tanh (drive * h) / drive;
        }

        const auto s = static_cast<float> (std::sin (phase));
        /* At s = 1 the left is unchanged and the right is scaled by 1 - 0.24 sB, which gives 0.76
           at sB = 1. */
        const float left = saturated[0] * (1.0f - 0.12f * sB * (1.0f - s));
        const float right = saturated[1] * (1.0f - 0.12f * sB * (1.0f + s));
        const float k = 0.22f * sB;
        feedbackOut = { feedback * ((1.0f - k) * left + k * right), feedback * ((1.0f - k) * right + k * left) };

        /* One subtraction is enough to wrap: at most 0.35 Hz, the step is a tiny fraction of a
           turn. */
        phase = phase + 2.0 * 3.14159265358979323846 * static_cast<double> (lfoRate) / sr;
        if (phase >= 2.0 * 3.14159265358979323846)
            phase = phase - 2.0 * 3.14159265358979323846;

        return { { left, right }, wetGain, played };
    }

    /** Segment switches and replays so far (each renders one crossfade tail). */
    int tailsRendered() const { return tails; }

private:
    using Stereo = std::array<float, 2>;

    struct Section
    {
        float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    static float clamp01 (float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
    static float smoothstep (float t) { return t * t * (3.0f - 2.0f * t); }

    /* Smoothstep over n - 1 frames; with fewer than 2 frames, or on the last one, the gain is 1. */
    static float gain (int k, int n)
    {
        if (n < 2 || k >= n - 1)
            return 1.0f;
        return smoothstep (static_cast<float> (k) / static_cast<float> (n - 1));
    }

    /* Cookbook biquad with alpha = sin(w) / 1.414 (Q about 0.707); frequency and rate go through
       float first, so the result depends only on their float values. */
    void design (Section& q, double frequency, bool highPassShape) const
    {
        const double f = static_cast<float> (frequency);
        const double rate = static_cast<float> (sr);
        const auto w = static_cast<float> (2.0 * 3.14159265358979323846 * f / rate);
        const float s = std::sin (w);
        const float c = std::cos (w);
        const float alpha = s / 1.414f;
        const float a0 = 1.0f + alpha;
        if (highPassShape)
        {
            q.b0 = (1.0f + c) / (2.0f * a0);
            q.b1 = -(1.0f + c) / a0;
        }
        else
        {
            q.b0 = (1.0f - c) / (2.0f * a0);
            q.b1 = (1.0f - c) / a0;
        }
        q.b2 = q.b0;
        q.a1 = -2.0f * c / a0;
        q.a2 = (1.0f - alpha) / a0;
    }

    /* Direct form I: two past inputs and two past outputs are kept in the section. */
    static float filter (Section& q, float in)
    {
        const float y = q.b0 * in + q.b1 * q.x1 + q.b2 * q.x2 - q.a1 * q.y1 - q.a2 * q.y2;
        q.x2 = q.x1;
        q.x1 = in;
        q.y2 = q.y1;
        q.y1 = y;
        return y;
    }

    /* Allpass with coefficient 0.32 over a circular delay line: the output is the delayed value
       minus 0.32 x input, and the line stores the input plus 0.32 x output. */
    float allpass (int ch, int stage, float in)
    {
        auto& line = lines[ch][stage];
        auto& index = lineIndex[ch][stage];
        const float o = line[index] - 0.32f * in;
        line[index] = in + 0.32f * o;
        index = (index + 1) % line.size();
        return o;
    }

    /* r = 0 reads the newest frame of the segment at pad + readLen - 1, and each later r steps one
       frame back; the offset shifts the read, which is clamped to the buffer and interpolated
       linearly. */
    float readReversed (int r, int ch, double offset) const
    {
        const int hi = pad + readLen - 1;
        double pos = static_cast<double> (pad + readLen - 1 - r) + offset;
        pos = std::min (std::max (pos, 0.0), static_cast<double> (hi));
        const int i0 = static_cast<int> (pos);
        const int i1 = std::min (i0 + 1, hi);
        const auto frac = static_cast<float> (pos - static_cast<double> (i0));
        const auto& b = buffers[readBuf];
        const float b0 = b[static_cast<std::size_t> (i0)][ch];
        const float b1 = b[static_cast<std::size_t> (i1)][ch];
        return b0 + (b1 - b0) * frac;
    }

    /* Continues the current playback, read position and any running fade included, for n frames: m
       / 3 frames when m is at least 9 and 2 otherwise, capped by crossfadeLimit. For m = 12000
       that gives 4000, capped to 384 at 8 ms and 48 kHz. Without a read buffer the tail stays
       silent. */
    void renderTail (int m, const double (&offsets)[2])
    {
        const int base = m >= 9 ? m / 3 : 2;
        const int n = std::min (base, crossfadeLimit);
        std::vector<Stereo> rendered (static_cast<std::size_t> (n), Stereo {});
        for (int j = 0; j < n; ++j)
        {
            if (readBuf < 0)
                continue;
            for (int ch = 0; ch < 2; ++ch)
            {
                float value = readReversed (readPos + j, ch, offsets[ch]);
                if (fadePos + j < fadeCount)
                {
                    const float g = gain (fadePos + j, fadeCount);
                    value = g * value + (1.0f - g) * tail[static_cast<std::size_t> (fadePos + j)][ch];
                }
                rendered[static_cast<std::size_t> (j)][ch] = value;
            }
        }
        std::copy (rendered.begin(), rendered.end(), tail.begin());
        /* Restarts the fade at its first frame with the new tail's length. */
        fadeCount = n;
        fadePos = 0;
        ++tails;
    }

    double sr = 48000.0;
    int maxSegment = 0, pad = 0, maxCrossfade = 0;
    std::array<std::vector<Stereo>, 2> buffers;
    std::vector<Stereo> tail;
    int readBuf = -1, writeBuf = 0, writePos = 0, readPos = 0, readLen = 0;
    int pending = 0, next = 0, crossfadeLimit = 0, fadePos = 0, fadeCount = 0;
    std::array<Section, 2> lowPass {}, highPass {};
    std::vector<float> lines[2][2];
    std::size_t lineIndex[2][2] {};
    std::array<float, 2> smear {}, feedbackOut {};
    double phase = 0.0, smoothed = 0.0, smoothingCoefficient = 0.0;
    float target = 0.0f, smearCoefficient = 0.0f;
    int counter = 0;
    int tails = 0;
};
