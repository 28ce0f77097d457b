#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the editor shows beneath its meters, lamps and resize button, kept as pictures so that
    a paint copies pixels instead of painting them again: the window's background (painted once
    per size, display scale and look) and, over it, the control panel (painted again only where
    the panel or one of its controls asked for a repaint).

    The pictures hold the display's own pixels: at a display scale s, a width x height window
    is kept as (width x s) x (height x s) pixels, painted through the same scaling the window's
    paint goes through and copied one to one. They are opaque and never resampled, and each
    part of them is painted exactly as the window would paint it, so a copy gives the very
    pixels that painting everything afresh gives, however the window's paint is clipped. For
    that the background must cover every pixel opaquely. */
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
        directly and the panel paints itself: a context that rotates, skews or stretches, one
        whose scale puts the window's origin between device pixels, one of a renderer that
        keeps its transform to itself (unless it maps one unit to one pixel), and a paint that
        reaches beyond the window. */
    void draw (juce::Graphics& g, int width, int height, juce::uint32 look, const Painter& paintBackground);

    /** Paints the background directly and lets the panel paint itself, keeping no pictures:
        for a background that is not opaque, which would mix with what lies beneath it
        differently through a picture. */
    void drawWithoutPictures (juce::Graphics& g, const Painter& paintBackground);

    /** True when the pictures are of this window size at this display scale, so that the next
        paint of that size and scale copies them. */
    bool holdsPictureOf (int width, int height, float scale = 1.0f) const noexcept;

private:
    class PanelRepaints;

    void paintBackgroundPicture (int width, int height, float scale, juce::Image::PixelFormat format, const Painter& paintBackground);
    void paintStaleParts();
    void releasePictures();

    juce::Component& panel;
    // The two pictures' pixels, at the largest size so far: a picture of a smaller size is a
    // part of them, so that a change of size allocates nothing once every size was shown.
    juce::Image backgroundStore;
    juce::Image pictureStore;
    juce::Image background;
    juce::Image picture;
    // What the pictures show: the window's size, the display scale and the look.
    juce::Rectangle<int> pictureWindow;
    float pictureScale = 1.0f;
    juce::uint32 pictureLook = 0;
    // Areas of the picture to paint again, in the window's coordinates.
    juce::RectangleList<int> stale;
    // Set while the window paints directly, so that the panel paints itself then.
    bool panelPaintsItself = true;

    JUCE_DECLARE_NON_COPYABLE (PanelPicture)
};
