/*
 * Implements a stereo reverse delay that records the input plus feedback into one of two segment
 * buffers while it plays the other one backwards. processFrame smooths the macro and fetches
 * controls that are recomputed only when the smoothed value's bits change. Every 64 frames it also
 * runs updateAtControlRate, which sets the low-pass and the next segment and crossfade lengths.
 * When the write position reaches pendingLength the buffers swap roles; when playback runs out
 * first, the same segment replays. Each swap or replay first renders a tail from the outgoing
 * playback for the new playback to fade in from. The played frame then passes through a low-pass,
 * two allpasses, a one-pole smear, a high-pass, tanh saturation and an LFO balance, and it feeds
 * back into the next recorded frame.
 */
#include "ReverseDelay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Every constant below is written with the precision its formula runs in: the sound
// is defined down to the last bit of single-precision arithmetic, so a stray double
// literal in an audio formula would change it.
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
// Frames between control updates; the counter starts at 0, so the first frame after prepare
// already runs one.
constexpr int controlInterval = 64;
// Bounds every recorded sample, so feedback cannot build past plus or minus 8 however hot the
// chain runs.
constexpr float recordLimit = 8.0f;
constexpr float allpassGain = 0.32f;

float clamp01 (float t) noexcept
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

float smoothstep (float t) noexcept
{
    // Expects t in [0, 1]; it maps 0, 0.5 and 1 to themselves with zero slope at both ends.
    return t * t * (3.0f - 2.0f * t);
}

float finiteOrZero (float sample) noexcept
{
    // A non-finite input is recorded as silence, so it never reaches the buffers or the feedback
    // path.
    return std::isfinite (sample) ? sample : 0.0f;
}

float filter (ReverseDelay::Biquad& q, float x) noexcept
{
    // The coefficients arrive already divided by a0, so no normalisation happens here.
    const float y = q.b0 * x + q.b1 * q.x1 + q.b2 * q.x2 - q.a1 * q.y1 - q.a2 * q.y2;
    q.x2 = q.x1;
    q.x1 = x;
    q.y2 = q.y1;
    q.y1 = y;
    return y;
}

float diffuse (ReverseDelay::Allpass& allpass, float x) noexcept
{
    // The slot holds the sample written one buffer length ago; it is read and then overwritten
    // with input plus gain times output before the index wraps.
    float& stored = allpass.buffer[allpass.index];
    const float o = stored - allpassGain * x;
    stored = x + allpassGain * o;
    if (++allpass.index == allpass.buffer.size())
        allpass.index = 0;
    return o;
}

void prepareAllpass (ReverseDelay::Allpass& allpass, double rate, double seconds)
{
    // At least one sample, so diffuse always has a slot to reference; for example 48000 * 0.0071 =
    // 340.8 gives 340.
    allpass.buffer.assign (static_cast<std::size_t> (std::max (1, static_cast<int> (rate * seconds))), 0.0f);
    allpass.index = 0;
}

// Only the coefficients move, so the target keeps its own channel's filter history.
void copyCoefficients (const ReverseDelay::Biquad& from, ReverseDelay::Biquad& to) noexcept
{
    to.b0 = from.b0;
    to.b1 = from.b1;
    to.b2 = from.b2;
    to.a1 = from.a1;
    to.a2 = from.a2;
}

struct CookbookTerms
{
    float c;
    float alpha;
    float a0;
};

// The angular frequency goes through float on its way in and out, as the filters were voiced with it.
CookbookTerms cookbookTerms (double frequency, double rate) noexcept
{
    const auto omega = static_cast<float> (twoPi * static_cast<double> (static_cast<float> (frequency))
                                           / static_cast<double> (static_cast<float> (rate)));
    const float s = std::sin (omega);
    const float c = std::cos (omega);
    // Q is about 0.707, so alpha = sin(omega) / (2 Q) becomes s / 1.414.
    const float alpha = s / 1.414f;
    return { c, alpha, 1.0f + alpha };
}
} // namespace

ReverseDelay::MacroControls ReverseDelay::MacroControls::fromMacro (float x) noexcept
{
    // At x = 0.2, both v and sB are 0, so depthSeconds and stereoMotion are 0 and the LFO stops
    // acting; at x = 1 every control reaches the far end of its header range.
    const float u = clamp01 ((x - 0.5f) * 2.0f);
    const float v = clamp01 ((x - 0.2f) / 0.8f);
    const float sA = smoothstep (clamp01 ((x - 0.35f) / 0.65f));
    const float sB = smoothstep (clamp01 ((x - 0.2f) / 0.6f));
    const float su = smoothstep (u);
    const float sv = smoothstep (v);

    MacroControls c {};
    // Strict thresholds: a value sitting exactly on one already takes the longer segment.
    c.beats = x < 0.2f ? 0.25f : x < 0.45f ? 0.5f : x < 0.6f ? 0.75f : x < 0.7f ? 1.0f : x < 0.9f ? 1.5f : 2.0f;
    // Rises fastest at x = 0; at x = 0.5 it gives 0.62 * 0.75 = 0.465.
    c.wetGain = 0.62f * x * (2.0f - x);
    c.diffusion = sA;
    c.stereoMotion = sB;
    c.cutoffHz = 9000.0f - 7400.0f * smoothstep (x);
    c.drive = 1.0f + 2.5f * su;
    // The su term joins only above x = 0.5; at x = 1 the terms give 0.08 + 0.5 + 0.28 = 0.86.
    c.feedback = 0.08f + 0.5f * x * x + 0.28f * su;
    c.depthSeconds = 0.009f * (sv * sv);
    c.lfoRateHz = 0.35f - 0.29f * x;
    c.crossfadeSeconds = 0.008f + 0.13f * sA;
    return c;
}

void ReverseDelay::prepare (double hostSampleRate)
{
    // NaN or infinity falls back to 48 kHz; any other rate is held to 8 to 384 kHz.
    const double sr = std::isfinite (hostSampleRate) ? std::clamp (hostSampleRate, 8000.0, 384000.0) : 48000.0;
    sampleRate = sr;

    // Six seconds holds 2 beats at 20 BPM (60 / 20 * 2), the longest segment updateAtControlRate
    // can ask for.
    maxSegmentLength = static_cast<int> (std::ceil (6.0 * sr));
    // Room ahead of each segment for copied history: tail reads run past the segment start by up
    // to one crossfade (at most 0.14 s) plus the LFO depth (at most 0.009 s).
    padLength = static_cast<int> (std::ceil (0.18 * sr)) + 8;
    // Covers the largest crossfadeSeconds, 0.138 s.
    maxCrossfadeLength = static_cast<int> (std::ceil (0.14 * sr));

    for (auto& buffer : segmentBuffers)
        buffer.assign (static_cast<std::size_t> (maxSegmentLength + padLength), Frame { 0.0f, 0.0f });
    crossfadeBuffer.assign (static_cast<std::size_t> (maxCrossfadeLength), Frame { 0.0f, 0.0f });

    // A readBuffer of -1 means nothing has been recorded yet: playback stays silent until the
    // first switch.
    readBuffer = -1;
    crossfadePosition = crossfadeCount = 0;
    writeBuffer = writePosition = readPosition = readLength = 0;

    // A quarter beat at 80 BPM; the first frame's control update replaces it.
    pendingLength = nextLength = static_cast<int> (60.0 * sr / 80.0 * 0.25);
    crossfadeLength = std::max (1, static_cast<int> (0.008 * sr));

    mixTarget = 0.0f;
    // A one-pole step with a 40 ms time constant; at 48 kHz it is about 1/1920 per frame.
    mixCoefficient = 1.0 - std::exp (-1.0 / (0.04 * sr));
    onePoleCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / (0.001 * sr)));
    lfoPhase = smoothedMix = 0.0;
    feedbackFrame = { 0.0f, 0.0f };
    onePoleLeft = onePoleRight = 0.0f;
    controlCounter = 0;

    for (auto* biquad : { &lowPassLeft, &lowPassRight, &highPassLeft, &highPassRight })
        *biquad = Biquad {};
    designHighPass (highPassLeft, 65.0, sr);
    copyCoefficients (highPassLeft, highPassRight);
    lowPassCorner = std::min (0.4 * sr, 9000.0);
    designLowPass (lowPassLeft, lowPassCorner, sr);
    copyCoefficients (lowPassLeft, lowPassRight);
    macroCache.valid = false; // its products hold the old rate

    prepareAllpass (allpassLeft1, sr, 0.0071);
    prepareAllpass (allpassLeft2, sr, 0.0117);
    prepareAllpass (allpassRight1, sr, 0.0093);
    prepareAllpass (allpassRight2, sr, 0.0131);
}

void ReverseDelay::setMixTarget (float mix) noexcept
{
    // A NaN fails both comparisons, which is why the finiteness check has to come first.
    mixTarget = std::isfinite (mix) ? (mix < 0.0f ? 0.0f : (mix > 1.0f ? 1.0f : mix)) : 0.0f;
}

void ReverseDelay::designLowPass (Biquad& q, double frequency, double rate) noexcept
{
    const auto [c, alpha, a0] = cookbookTerms (frequency, rate);
    q.b0 = q.b2 = (1.0f - c) / (2.0f * a0);
    q.b1 = (1.0f - c) / a0;
    q.a1 = -2.0f * c / a0;
    q.a2 = (1.0f - alpha) / a0;
}

void ReverseDelay::designHighPass (Biquad& q, double frequency, double rate) noexcept
{
    const auto [c, alpha, a0] = cookbookTerms (frequency, rate);
    q.b0 = q.b2 = (1.0f + c) / (2.0f * a0);
    q.b1 = -(1.0f + c) / a0;
    q.a1 = -2.0f * c / a0;
    q.a2 = (1.0f - alpha) / a0;
}

int ReverseDelay::tailLength (int lengthBasis, int crossfadeLimit) noexcept
{
    // A third of the basis, or 2 for bases under 9, capped by the crossfade length; for example, a
    // basis of 30 with a limit of 384 gives 10.
    return std::min (lengthBasis >= 9 ? lengthBasis / 3 : 2, crossfadeLimit);
}

float ReverseDelay::crossfadeGain (int position, int length) noexcept
{
    // The gain reaches exactly 1 on the last position; for length 5, positions 0 to 4 give 0,
    // 0.156, 0.5, 0.844 and 1.
    if (length < 2 || position >= length - 1)
        return 1.0f;
    return smoothstep (static_cast<float> (position) / static_cast<float> (length - 1));
}

void ReverseDelay::updateAtControlRate (const MacroControls& controls, double bpm) noexcept
{
    // The same corner designs the same coefficients: only a moved corner is worth a redesign.
    const double corner = std::min (static_cast<double> (controls.cutoffHz), 0.4 * sampleRate);
    if (corner != lowPassCorner)
    {
        lowPassCorner = corner;
        designLowPass (lowPassLeft, corner, sampleRate);
        copyCoefficients (lowPassLeft, lowPassRight);
    }

    // lround answers out-of-range values with something the clamp still bounds.
    const long segment = std::lround ((sampleRate * 60.0 / bpm) * static_cast<double> (controls.beats));
    // At least 8 frames; for example, 120 BPM, 0.5 beats and 48 kHz give 48000 * 0.5 * 0.5 =
    // 12000.
    nextLength = static_cast<int> (std::clamp (segment, 8L, static_cast<long> (maxSegmentLength)));

    const long crossfade = std::lround (static_cast<double> (controls.crossfadeSeconds) * sampleRate);
    // Never below one frame and never past the crossfade buffer.
    crossfadeLength = crossfade <= 0 ? 1 : static_cast<int> (std::min (crossfade, static_cast<long> (maxCrossfadeLength)));

    // Only while idle with nothing written does the first segment's length follow the controls;
    // otherwise the new length waits for switchSegments.
    if (readBuffer < 0 && writePosition == 0)
        pendingLength = nextLength;
}

ReverseDelay::Frame ReverseDelay::readReversed (int playbackPosition, double offsetLeft, double offsetRight) const noexcept
{
    const auto& buffer = segmentBuffers[static_cast<std::size_t> (readBuffer)];
    // Frame i of the segment sits at padLength + i, so last is the newest recorded frame.
    const int last = padLength + readLength - 1;
    // Playback position 0 reads the newest frame, and higher positions walk back toward the pad.
    const auto mirrored = static_cast<double> (last - playbackPosition);
    const std::array<double, 2> offsets { offsetLeft, offsetRight };

    Frame value {};
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        // Clamped to the written range before interpolating, and i1 never passes last.
        const double pos = std::clamp (mirrored + offsets[ch], 0.0, static_cast<double> (last));
        const auto i0 = static_cast<int> (pos);
        const int i1 = std::min (i0 + 1, last);
        const auto frac = static_cast<float> (pos - i0);
        const float a = buffer[static_cast<std::size_t> (i0)][ch];
        value[ch] = a + (buffer[static_cast<std::size_t> (i1)][ch] - a) * frac;
    }
    return value;
}

ReverseDelay::Frame ReverseDelay::crossfaded (Frame played, int position) const noexcept
{
    // The gain rises from 0 to 1, so the new playback fades in as the stored tail fades out.
    const float g = crossfadeGain (position, crossfadeCount);
    const auto& tail = crossfadeBuffer[static_cast<std::size_t> (position)];
    return { g * played[0] + (1.0f - g) * tail[0], g * played[1] + (1.0f - g) * tail[1] };
}

void ReverseDelay::renderTail (int lengthBasis, double offsetLeft, double offsetRight) noexcept
{
    // The tail length follows the outgoing segment and the current crossfade limit.
    const int n = tailLength (lengthBasis, crossfadeLength);
    // In place: frame j reads the running tail at crossfadePosition + j >= j before overwriting j.
    for (int j = 0; j < n; ++j)
    {
        Frame value { 0.0f, 0.0f };
        // With nothing playing, the tail is silence and the first playback fades in from zero.
        if (readBuffer >= 0)
        {
            value = readReversed (readPosition + j, offsetLeft, offsetRight);
            if (crossfadePosition + j < crossfadeCount)
                value = crossfaded (value, crossfadePosition + j);
        }
        crossfadeBuffer[static_cast<std::size_t> (j)] = value;
    }
    crossfadeCount = n;
    crossfadePosition = 0;
}

void ReverseDelay::switchSegments() noexcept
{
    // On the first switch the other buffer becomes the write buffer; after that the two buffers
    // simply swap roles.
    const int newWriteBuffer = readBuffer >= 0 ? readBuffer : 1 - writeBuffer;
    readBuffer = writeBuffer;
    writeBuffer = newWriteBuffer;
    // This equals pendingLength, because processFrame only switches when writePosition reaches it.
    readLength = writePosition;

    // The new recording starts with the most recent history, for reads that run past its start.
    const auto& played = segmentBuffers[static_cast<std::size_t> (readBuffer)];
    // These are the last padLength frames of the segment just recorded, which start at index
    // readLength.
    std::copy_n (played.begin() + readLength, padLength, segmentBuffers[static_cast<std::size_t> (writeBuffer)].begin());

    pendingLength = nextLength;
    writePosition = readPosition = 0;
}

const ReverseDelay::MacroCache& ReverseDelay::macroCacheFor (float x) noexcept
{
    std::uint32_t bits;
    // Compares exact bits, so any change in the smoothed value, however small, recomputes the
    // cache.
    std::memcpy (&bits, &x, sizeof bits);
    if (macroCache.valid && macroCache.macroBits == bits)
        return macroCache;

    const auto controls = MacroControls::fromMacro (x);
    auto& m = macroCache;
    m.controls = controls;
    // For example, 0.009 s at 48 kHz is 432 samples of swing.
    m.depthSamples = static_cast<double> (controls.depthSeconds) * sampleRate;
    m.rightPhaseLead = 1.7 * static_cast<double> (controls.stereoMotion);
    m.lfoIncrement = twoPi * static_cast<double> (controls.lfoRateHz) / sampleRate;
    m.smearShare = 0.2f * controls.diffusion;
    m.balanceSwing = 0.12f * controls.stereoMotion;
    m.crossFeed = 0.22f * controls.stereoMotion;
    m.directFeed = 1.0f - m.crossFeed;
    m.macroBits = bits;
    m.valid = true;
    return m;
}

ReverseDelay::WetFrame ReverseDelay::processFrame (float inLeft, float inRight, double bpm) noexcept
{
    // Snapping onto the target lets x settle on identical bits, so the cache stops being rebuilt.
    smoothedMix += (static_cast<double> (mixTarget) - smoothedMix) * mixCoefficient;
    if (std::abs (static_cast<double> (mixTarget) - smoothedMix) < 1.0e-8)
        smoothedMix = static_cast<double> (mixTarget);
    auto x = static_cast<float> (smoothedMix);
    x = std::isfinite (x) ? std::clamp (x, 0.0f, 1.0f) : 0.0f;

    const MacroCache& m = macroCacheFor (x);
    const MacroControls& controls = m.controls;

    if (controlCounter == 0)
        updateAtControlRate (controls, bpm);
    if (++controlCounter == controlInterval)
        controlCounter = 0;

    // The input plus the previous frame's feedback is what gets recorded.
    const Frame written { std::clamp (finiteOrZero (inLeft) + feedbackFrame[0], -recordLimit, recordLimit),
                          std::clamp (finiteOrZero (inRight) + feedbackFrame[1], -recordLimit, recordLimit) };

    // Below x = 0.2 the LFO moves neither the reads nor the balance: a zero swing times any sine
    // leaves every result bit as it is, so the sines are only evaluated where they count.
    const bool readsSwing = m.depthSamples != 0.0;
    const double lfoSine = readsSwing || m.balanceSwing != 0.0f ? std::sin (lfoPhase) : 0.0;
    double offsetLeft = 0.0;
    double offsetRight = 0.0;
    if (readsSwing)
    {
        offsetLeft = m.depthSamples * lfoSine;
        offsetRight = m.depthSamples * (m.rightPhaseLead != 0.0 ? std::sin (lfoPhase + m.rightPhaseLead) : lfoSine);
    }

    // A full recording takes precedence: the switch happens even if playback has not finished the
    // old segment.
    if (writePosition == pendingLength)
    {
        renderTail (std::min (nextLength, writePosition), offsetLeft, offsetRight);
        switchSegments();
    }
    else if (readBuffer >= 0 && readPosition >= readLength)
    {
        // Playback ran out before the recording filled, so the same segment replays behind a fresh
        // tail.
        renderTail (std::min (nextLength, readLength), offsetLeft, offsetRight);
        readPosition = 0;
    }

    Frame played { 0.0f, 0.0f };
    if (readBuffer >= 0)
    {
        played = readReversed (readPosition, offsetLeft, offsetRight);
        if (crossfadePosition < crossfadeCount)
            played = crossfaded (played, crossfadePosition);
    }

    // writePosition is below pendingLength here, so the index stays inside the buffer.
    segmentBuffers[static_cast<std::size_t> (writeBuffer)][static_cast<std::size_t> (padLength + writePosition)] = written;
    ++writePosition;
    if (readBuffer >= 0)
        ++readPosition;
    if (crossfadePosition < crossfadeCount)
        ++crossfadePosition;

    // Both channels step by step, so that the two chains' latencies overlap.
    const float sA = controls.diffusion;
    const float drive = controls.drive;
    const float yLeft = filter (lowPassLeft, played[0]);
    const float yRight = filter (lowPassRight, played[1]);
    const float aLeft = diffuse (allpassLeft2, diffuse (allpassLeft1, yLeft));
    const float aRight = diffuse (allpassRight2, diffuse (allpassRight1, yRight));
    float dLeft = yLeft + (aLeft - yLeft) * sA;
    float dRight = yRight + (aRight - yRight) * sA;
    onePoleLeft += (dLeft - onePoleLeft) * onePoleCoefficient;
    onePoleRight += (dRight - onePoleRight) * onePoleCoefficient;
    dLeft = dLeft + m.smearShare * (onePoleLeft - dLeft);
    dRight = dRight + m.smearShare * (onePoleRight - dRight);
    const float hLeft = filter (highPassLeft, dLeft);
    const float hRight = filter (highPassRight, dRight);
    // Dividing by drive keeps unity gain near zero and limits the output to plus or minus 1/drive.
    const float saturatedLeft = std::tanh (drive * hLeft) / drive;
    const float saturatedRight = std::tanh (drive * hRight) / drive;

    const auto s = static_cast<float> (lfoSine);
    // When s = 1 the left channel passes whole and the right drops by twice the swing; a swing of
    // 0.12 gives 0.76.
    const float left = saturatedLeft * (1.0f - m.balanceSwing * (1.0f - s));
    const float right = saturatedRight * (1.0f - m.balanceSwing * (1.0f + s));

    // Each channel feeds back its own share plus crossFeed of the other; both shares sum to 1
    // before feedback scales them.
    feedbackFrame = { controls.feedback * (m.directFeed * left + m.crossFeed * right),
                      controls.feedback * (m.directFeed * right + m.crossFeed * left) };

    lfoPhase += m.lfoIncrement;
    if (lfoPhase >= twoPi)
        lfoPhase -= twoPi;

    // Only the wet signal is returned; mixing it by wetGain is left to the caller.
    return { left, right, controls.wetGain };
}
