#pragma once

#include <juce_graphics/juce_graphics.h>

/** The whole pedal as the editor shows it, put together from the written images with
    stand-ins for the widgets, so the artwork can be judged as a product. */
namespace Preview
{
juce::Image compose (const juce::File& folder, int size);
} // namespace Preview
