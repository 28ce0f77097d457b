#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Where a graphics context puts its pixels on the device it draws onto, so that a picture kept
    at the device's own resolution can be drawn one to one instead of being painted again.

    Only JUCE's software renderer can tell: it paints every window on Linux and every
    juce::Image. Other renderers (CoreGraphics, Direct2D) keep their transform to themselves,
    and their callers get nothing here. */
namespace DevicePixels
{
/** A context that maps user space onto device pixels by a uniform scale and then a shift: a
    user point p lands on device point p * scale + origin + shift, where origin is whole and
    shift is the part of a pixel left over, from 0 up to (not including) 1 on each axis. A
    picture painted through the grid (`addTransform`) holds, from its pixel (0, 0) on, what the
    context paints from `origin` on: pixel for pixel where the origin is (0, 0), and otherwise
    but for a level here and there, as the renderer adds the origin to every point in single
    precision and resamples an image in spans that start where its clip does. */
struct Grid
{
    float scale = 1.0f;
    juce::Point<int> origin;
    juce::Point<float> shift;

    /** The device pixels, counted from `origin`, that a user-space area touches: rounded
        outwards, as the renderer rounds a component's clip and the window system a repaint. */
    juce::Rectangle<int> pixelsOf (juce::Rectangle<int> area) const;

    /** User space onto device pixels counted from `origin`: the scale, then the shift. */
    juce::AffineTransform toPixels() const noexcept;

    /** The same scale and shift, wherever the origin lies. */
    bool paintsLike (const Grid& other) const noexcept;

    bool operator== (const Grid& other) const noexcept;
};

/** True when g's renderer lets its grid be read: JUCE's software renderer. */
bool canReadGrid (juce::Graphics& g);

/** g's grid right now; nothing when g is not software-rendered, or rotates, skews, stretches or
    mirrors, or shifts further than an int counts pixels.

    The shift is exact, but where g's origin lies less than half a pixel before device pixel 0:
    the part of a pixel is then 1 less a fraction, rounded to the nearest float (within 2^-25 of
    a pixel), and one that rounds to 1 counts as pixel 0 with no shift. */
std::optional<Grid> gridOf (juce::Graphics& g);

/** Adds `grid.toPixels()` to g's transform, so that g paints as a context with that grid does
    from its origin on. Graphics::addTransform folds a plain translation by less than 1/32 of a
    pixel into whole pixels, so a grid of scale 1 with such a shift would be painted without it.
    A context has such a grid only through a transform that scales (a host's 0.8 on a display's
    1.25), which keeps the shift, and so the shift is kept here too, however small. */
void addTransform (juce::Graphics& g, const Grid& grid);

/** Bounds of the device pixels that g may still paint, counted from the grid's origin: exact
    for a clip made of rectangles, the whole device for one shaped by a path. `grid` is gridOf (g). */
juce::Rectangle<int> clipBounds (juce::Graphics& g, const Grid& grid);

/** The pixel format of the image that g paints onto; UnknownFormat when g's renderer keeps it
    to itself. A picture of that format is copied onto it without conversion. */
juce::Image::PixelFormat deviceFormat (juce::Graphics& g);

/** Copies the part of `picture`, an image whose every pixel is opaque, that g's clip lets
    through, its pixel (0, 0) on the device pixel `grid.origin + position`: each pixel replaces
    exactly one device pixel, with no resampling. Rows are copied as they are where the clip is
    a list of rectangles and the picture has the device's pixel format; otherwise the renderer
    draws it, to the same result. `grid` is gridOf (g). */
void copyOneToOne (juce::Graphics& g, const Grid& grid, const juce::Image& picture, juce::Point<int> position = {});

/** Draws the part of `image` that g's clip lets through, its pixel (0, 0) at g's point `at`, at
    full opacity: one to one wherever g maps one unit to one pixel by a whole-pixel shift. */
void drawVisiblePart (juce::Graphics& g, const juce::Image& image, juce::Point<int> at = {});
} // namespace DevicePixels
