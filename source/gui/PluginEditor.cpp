/*
 * Builds the pedal window from the processor's level readings, the control panel and the resize
 * button, at a fixed size set by editorScale. A 10 ms timer copies the processor's input and
 * output dB readings into the two meters and clip lamps and repaints only those four widgets. The
 * window paints through a PanelPicture: with an opaque window colour, the background (colour plus
 * artwork) and the panel are copied from pictures keyed by size, scale and the colour's ARGB
 * value; otherwise both are painted afresh. The resize button steps editorScale, stores it in the
 * parameter state under the state-tree lock, and resizes and lays out again.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "PedalLayout.h"
#include "PluginProcessor.h"

namespace
{
constexpr int meterRefreshMs = 10;
// The resize button's place in the bottom-right corner, as fractions of the window: the
// design rectangle (914, 921.5, 56, 55).
constexpr float resizeButtonX = 914.0f / 980.0f;
constexpr float resizeButtonY = 921.5f / 980.0f;
// At scale 0.5 the window is 490 px square, so the button spans about 28 x 27.5 px starting at
// (457, 460.75).
constexpr float resizeButtonWidth = 56.0f / 980.0f;
constexpr float resizeButtonHeight = 55.0f / 980.0f;
} // namespace

EqAudioProcessorEditor::EqAudioProcessorEditor (EqAudioProcessor& owner, juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (owner),
      centralComponents (BinaryData::buttonbigdial_png, BinaryData::buttonbigdial_pngSize, owner, state,
                         BinaryData::rotarydial_png, BinaryData::rotarydial_pngSize),
      valueTreeState (state),
      audioProcessor (owner)
{
    // The processor keeps the scale, so a newly made editor opens at the last chosen size.
    editorScale = audioProcessor.editorScale;
    const auto artwork = PedalLayout::embeddedArtworkImages();
    for (const auto& encoded : { artwork.background, artwork.centreBody, artwork.smallBody })
        artworkKeptDecoded.push_back (juce::ImageCache::getFromMemory (encoded.data, encoded.size));

    startTimer (meterRefreshMs);

    // Added last, the panel would sit above the others; resized() sends it to the back so the
    // meters, lamps and button still get clicks.
    for (auto* child : std::initializer_list<juce::Component*> { &inputLevelMeter, &outputLevelMeter, &inputClipLamp,
                                                                 &outputClipLamp, &centralComponents })
        addAndMakeVisible (child);

    resizeButton.addListener (this);
    addAndMakeVisible (resizeButton);

    // setSizeForScale calls setSize, which lays the children out through resized() when the size
    // changes, as it does from the initial empty size.
    followWindowColour();
    setSizeForScale();
}

EqAudioProcessorEditor::~EqAudioProcessorEditor()
{
    // The Timer base is destroyed after the meters and lamps, so callbacks stop here, before the
    // members they write go away.
    stopTimer();
    resizeButton.removeListener (this);
}

void EqAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Read once per paint: its ARGB value is the picture's look key, so a change of colour
    // repaints the background picture.
    const auto colour = windowColour();

    const auto paintAfresh = [this] (juce::Graphics& target) { paintBackground (target); };

    // A colour that is not opaque would blend differently through a picture, so it is painted
    // directly every time.
    if (colour.isOpaque())
        panelPicture.draw (g, getWidth(), getHeight(), colour.getARGB(), paintAfresh);
    else
        panelPicture.drawWithoutPictures (g, paintAfresh);
}

void EqAudioProcessorEditor::paintBackground (juce::Graphics& g)
{
    // Filled first, so the artwork's transparent parts show the window colour and, with an opaque
    // colour, every pixel of the background is covered.
    g.fillAll (windowColour());
    PedalLayout::paintArtwork (g, getWidth(), getHeight());
}

void EqAudioProcessorEditor::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    centralComponents.setBounds (0, 0, width, height);

    inputLevelMeter.setBounds (PedalLayout::scaled (PedalLayout::inputMeter, width, height));
    inputClipLamp.setBounds (PedalLayout::scaled (PedalLayout::inputClip, width, height));
    outputLevelMeter.setBounds (PedalLayout::scaled (PedalLayout::outputMeter, width, height));
    outputClipLamp.setBounds (PedalLayout::scaled (PedalLayout::outputClip, width, height));
    // Fractions of the editor's current size, so the button follows every scale.
    resizeButton.setBoundsRelative (resizeButtonX, resizeButtonY, resizeButtonWidth, resizeButtonHeight);

    // The panel covers the whole window: behind it, the meters, lamps and resize button stay clickable.
    centralComponents.toBack();
}

// The thresholds lie midway between the steps: 1.0 gives 0.75, 0.75 gives 0.5, and 0.5 gives 1.0;
// a value off the steps such as 0.76 still gives 0.5, and anything at or below 0.625, zero or
// negative included, gives 1.0.
double EqAudioProcessorEditor::nextScale (double scale)
{
    if (scale > 0.875)
        return 0.75;
    if (scale > 0.625)
        return 0.5;
    return 1.0;
}

void EqAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button != &resizeButton)
        return;

    editorScale = nextScale (editorScale);
    {
        // A host may be saving or restoring on another thread right now.
        const juce::ScopedLock lock (audioProcessor.getStateTreeLock());
        valueTreeState.state.setProperty ("size", editorScale, nullptr);
    }
    // Read again by the next editor's constructor.
    audioProcessor.editorScale = editorScale;
    // The panel sizes its gain labels' font from this copy.
    centralComponents.editorScale = editorScale;
    setSizeForScale();
    // setSize lays out only when the size changed; the gain labels' font follows the scale either way.
    resized();
    repaint();
}

void EqAudioProcessorEditor::timerCallback()
{
    // Each atomic is loaded once, so a meter and its lamp see the same reading.
    const auto inputLevel = audioProcessor.inputLevelDb.load();
    const auto outputLevel = audioProcessor.outputLevelDb.load();

    inputLevelMeter.level = inputLevel;
    inputClipLamp.setClip (inputLevel);
    outputLevelMeter.level = outputLevel;
    outputClipLamp.setClip (outputLevel);

    // Only these four widgets are repainted; the panel asks for nothing, so its picture stays as
    // it is.
    for (auto* widget : std::initializer_list<juce::Component*> { &inputLevelMeter, &inputClipLamp, &outputLevelMeter, &outputClipLamp })
        widget->repaint();
}

void EqAudioProcessorEditor::lookAndFeelChanged()
{
    followWindowColour();
}

void EqAudioProcessorEditor::parentHierarchyChanged()
{
    // A look and feel may come from the window that the editor has just been put in.
    followWindowColour();
}

void EqAudioProcessorEditor::followWindowColour()
{
    setOpaque (windowColour().isOpaque());
}

juce::Colour EqAudioProcessorEditor::windowColour() const
{
    return getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
}

void EqAudioProcessorEditor::setSizeForScale()
{
    // Truncates toward zero: 980 x 0.75 gives 735 and 980 x 0.5 gives 490.
    setSize (static_cast<int> (designSize.width * editorScale), static_cast<int> (designSize.height * editorScale));
}

//==============================================================================
EqAudioProcessorEditor::ResizeButton::ResizeButton()
    : juce::Button ("ResizeButton")
{
    // loadFrom gives an invalid image if the data cannot be decoded; paintButton then draws
    // nothing for that state.
    normalImage = juce::ImageFileFormat::loadFrom (BinaryData::resize_png, BinaryData::resize_pngSize);
    hoverImage = juce::ImageFileFormat::loadFrom (BinaryData::resizehover_png, BinaryData::resizehover_pngSize);
}

EqAudioProcessorEditor::ResizeButton::~ResizeButton() = default;

void EqAudioProcessorEditor::ResizeButton::mouseEnter (const juce::MouseEvent&)
{
    // Repaints so paintButton swaps to the hover artwork.
    isHovered = true;
    repaint();
}

void EqAudioProcessorEditor::ResizeButton::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void EqAudioProcessorEditor::ResizeButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto& image = isHovered ? hoverImage : normalImage;

    // Stretched to the button's bounds, so the same artwork is resampled to the size of each
    // scale.
    if (image.isValid() && ! g.isClipEmpty())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
