#include "ReverseDelay.h"

#include <cmath>

// Placeholder until the engine lands: sizes nothing and returns silence.
void ReverseDelay::prepare (double hostSampleRate)
{
    sampleRate = std::isfinite (hostSampleRate) ? hostSampleRate : 48000.0;
}

void ReverseDelay::setMixTarget (float mix) noexcept
{
    mixTarget = std::isfinite (mix) ? (mix < 0.0f ? 0.0f : (mix > 1.0f ? 1.0f : mix)) : 0.0f;
}

ReverseDelay::WetFrame ReverseDelay::processFrame (float, float, double) noexcept
{
    return { 0.0f, 0.0f, 0.0f };
}
