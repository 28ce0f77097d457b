#pragma once

#include "DevicePixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the editor shows beneath its meters, lamps and resize button, kept as pictures so that
    a paint copies pixels instead of painting them again: the window's background (painted once
    per size, display scale and look) and, over it, the control panel (painted again only where
    the panel or one of its controls asked for a repaint).

    The pictures hold the window's own device pixels. At a display scale s a width x height window
    is kept as (width x s) x (height x s) pixels, painted through the window's scale and through the
    part of a pixel by which the window's corner lies past a whole device pixel (the Standalone
    program's 30-unit bar puts it half a pixel down at 125 %), rounded outwards with that part, and
    copied one to one onto that whole pixel. That part is kept however small, at a total scale of
    exactly 1 too, where a plain translation would lose one under 1/32 of a pixel
    (DevicePixels::addTransform). They are opaque and never resampled, and each part of them is
    painted as the window paints it, so a copy shows what painting afresh shows, but for what the
    renderer's own arithmetic makes of where and through what it paints: it resamples an image in
    spans that depend on the clip's bounds, and it adds a component's offset to every point of a
    path in single precision, so that two correct paints of one window can differ by a level or two
    in a few pixels. That holds for clips made of rectangles, which every window paints with;
    through a clip shaped by a path, a copy's anti-aliased edge is blended once where painting
    afresh blends every layer.

    The background must cover every pixel opaquely, those the window covers only in part
    included: the renderer rounds a component's clip outwards, so that filling all of it colours
    such a pixel fully and nothing beneath the window shows through it. */
class PanelPicture
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    /** Hooks into the panel's repaints; the panel must outlive this object. */
    explicit PanelPicture (juce::Component& panel);
    ~PanelPicture();

    /** Draws the background of a width x height window at g's origin and the panel over it,
        painting into the pictures first what is missing or out of date. The background is
        painted with `paintBackground`, again whenever the size, the display scale or `look` (a
        value that changes with whatever else the background depends on, such as a colour)
        changes.

        Where copying pixels could not give what painting gives, the background is painted
        directly and the panel paints itself: a context that rotates, skews, stretches or
        mirrors, one of a renderer that keeps its transform to itself (unless it maps one unit
        to one pixel), and a paint that reaches beyond the window. */
    void draw (juce::Graphics& g, int width, int height, juce::uint32 look, const Painter& paintBackground);

    /** Paints the background directly and lets the panel paint itself, keeping no pictures:
        for a background that is not opaque, which would mix with what lies beneath it
        differently through a picture. */
    void drawWithoutPictures (juce::Graphics& g, const Painter& paintBackground);

    /** True when the pictures are of this window size at this display scale, with the window's
        corner on a whole device pixel, so that the next such paint copies them. */
    bool holdsPictureOf (int width, int height, float scale = 1.0f) const noexcept;

    /** The same for a window whose corner lies `grid.shift` past a whole device pixel at the
        display scale `grid.scale`; the grid's origin does not matter. */
    bool holdsPictureOf (int width, int height, const DevicePixels::Grid& grid) const noexcept;

private:
    class PanelRepaints;

    void paintBackgroundPicture (int width, int height, const DevicePixels::Grid& grid, juce::Image::PixelFormat format,
                                 const Painter& paintBackground);
    void paintStaleParts();
    void releasePictures();

    juce::Component& panel;
    // The two pictures' pixels, at the largest size so far: a picture of a smaller size is a
    // part of them, so that a change of size allocates nothing once every size was shown.
    juce::Image backgroundStore;
    juce::Image pictureStore;
    juce::Image background;
    juce::Image picture;
    // What the pictures show: the window's size, its grid (the scale and the shift; the origin is
    // always 0) and the look.
    juce::Rectangle<int> pictureWindow;
    DevicePixels::Grid pictureGrid;
    juce::uint32 pictureLook = 0;
    // Areas of the picture to paint again, in the window's coordinates.
    juce::RectangleList<int> stale;
    // Set while the window paints directly, so that the panel paints itself then.
    bool panelPaintsItself = true;

    JUCE_DECLARE_NON_COPYABLE (PanelPicture)
};
