#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
/** A slim level bar: white, growing up from the bottom of a black field, empty at
    -60 dB and full at +6 dB. The owner writes `level` and repaints. */
class HorizontalMeter : public juce::Component
{
public:
    ~HorizontalMeter() override = default;

    void paint (juce::Graphics& g) override;

    float level = -60.0f;
};

/** A latching clip lamp: a reading at or above 0 dB lights it red; each such
    reading schedules its own release 5 s later, and a click clears it at once. */
class clipIndicator : public HorizontalMeter
{
public:
    ~clipIndicator() override = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Lights the lamp for readings at or above 0 dB; the owner repaints afterwards. */
    void setClip (float levelDb);

    bool latched = false;

    static constexpr int releaseDelayMs = 5000;
};
} // namespace Gui
