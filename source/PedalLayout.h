#pragma once

#include <juce_graphics/juce_graphics.h>

/** Fixed geometry of the pedal panel in a 980 x 980 design space (the editor at
    scale 1.0), and the painter of the static artwork beneath the widgets. */
namespace PedalLayout
{
inline constexpr float designWidth = 980.0f;
inline constexpr float designHeight = 980.0f;

inline const juce::Rectangle<float> mainBody { 287.0f, 309.5f, 406.0f, 409.0f };
inline const juce::Rectangle<float> mainControl { 242.0f, 254.0f, 496.0f, 500.0f };
inline const juce::Rectangle<float> inputBody { 315.0f, 96.0f, 57.0f, 58.0f };
inline const juce::Rectangle<float> outputBody { 613.0f, 96.0f, 57.0f, 58.0f };
inline const juce::Rectangle<float> inputControl { 316.0f, 97.0f, 55.0f, 55.0f };
inline const juce::Rectangle<float> outputControl { 614.0f, 97.0f, 55.0f, 55.0f };
inline const juce::Rectangle<float> inputValue { 309.0f, 151.0f, 69.0f, 30.0f };
inline const juce::Rectangle<float> outputValue { 607.0f, 151.0f, 69.0f, 30.0f };
inline const juce::Rectangle<float> title { 392.0f, 455.0f, 196.0f, 64.0f };
inline const juce::Rectangle<float> value { 392.0f, 518.0f, 196.0f, 40.0f };
inline const juce::Rectangle<float> engage { 438.0f, 745.0f, 105.0f, 66.0f };
inline const juce::Rectangle<float> inputMeter { 300.5f, 114.0f, 4.0f, 34.5f };
inline const juce::Rectangle<float> outputMeter { 677.5f, 114.0f, 4.0f, 34.5f };
inline const juce::Rectangle<float> inputClip { 300.5f, 103.0f, 4.0f, 5.0f };
inline const juce::Rectangle<float> outputClip { 677.5f, 103.0f, 4.0f, 5.0f };

inline const juce::Colour dialGlow { 0xFFFCE1B3 };
inline const juce::Colour dialArc { 0xFFFBF3E3 };

/** Maps a design rectangle onto a component of width x height pixels: separate
    single-precision factors, each of x, y, width and height rounded on its own
    (halves to even). */
juce::Rectangle<int> scaled (juce::Rectangle<float> designRect, int width, int height);

/** Blur radius of the small dials' glows: it follows the width alone. */
int glowRadius (int width);

/** Paints the background, the centre dial body, the glows and the two small dial
    bodies into an area of width x height pixels; leaves g's colour and
    resampling quality as they were. */
void paintArtwork (juce::Graphics& g, int width, int height);

/** One encoded image in memory, as handed to the image cache. */
struct EncodedImage
{
    const void* data = nullptr;
    int size = 0;
};

/** The three encoded images that the artwork is painted from. */
struct ArtworkImages
{
    EncodedImage background;
    EncodedImage centreBody;
    EncodedImage smallBody;
};

/** The embedded images that the product paints. */
ArtworkImages embeddedArtworkImages();

/** paintArtwork with the images given; the product passes the embedded ones. */
void paintArtwork (juce::Graphics& g, int width, int height, const ArtworkImages& images);
} // namespace PedalLayout
