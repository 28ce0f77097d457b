#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The Standalone program's window as JUCE lays it out: the editor under the 30-unit bar that
    says the audio input is muted (shown until the user unmutes it), the bar opaque and above
    the editor, so that where 30 units are not whole device pixels it is painted over the
    editor's first device row; beneath both, the window's own colour (here one that shows
    wherever it leaks through). The window follows the editor's size. */
class StandaloneWindow final : public juce::Component, private juce::ComponentListener
{
public:
    static constexpr int barHeight = 30;

    explicit StandaloneWindow (juce::Component& e) : editor (e)
    {
        addAndMakeVisible (editor);
        addAndMakeVisible (bar);
        editor.addComponentListener (this);
        fitEditor();
    }

    ~StandaloneWindow() override
    {
        editor.removeComponentListener (this);
        removeChildComponent (&editor);
        editor.setTopLeftPosition (0, 0);
    }

    /** The bar goes once the user unmutes the input, and the editor moves up into its place. */
    void showBar (bool shouldShow)
    {
        bar.setVisible (shouldShow);
        fitEditor();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::magenta); }
    void resized() override { bar.setBounds (getLocalBounds().removeFromTop (barHeight)); }

private:
    /** JUCE's bar, painted as JUCE paints it. */
    struct Bar final : public juce::Component
    {
        Bar() { setOpaque (true); }

        void paint (juce::Graphics& g) override
        {
            auto area = getLocalBounds();
            g.setColour (juce::Colours::darkgoldenrod);
            g.fillRect (area.removeFromBottom (1));
            g.setColour (juce::Colours::lightgoldenrodyellow);
            g.fillRect (area);
        }
    };

    void componentMovedOrResized (juce::Component&, bool, bool) override { fitEditor(); }

    void fitEditor()
    {
        editor.setTopLeftPosition (0, bar.isVisible() ? barHeight : 0);
        setSize (editor.getWidth(), editor.getBottom());
    }

    Bar bar;
    juce::Component& editor;
};
