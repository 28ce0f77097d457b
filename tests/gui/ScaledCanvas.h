#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A window painted the way JUCE's Linux window system paints it on a display of a given scale:
    onto a canvas of the window's size times the scale, clipped to the areas to repaint in device
    pixels (each rounded outwards), and then through a scaling transform. A canvas with an alpha
    channel has those areas cleared first, as the window system clears them, so that what a
    window leaves partly transparent does not pile up over repaints (see clearsRepaintedAreas). */
class ScaledCanvas
{
public:
    ScaledCanvas (int width, int height, float displayScale, juce::Image::PixelFormat format = juce::Image::ARGB)
        : scale (displayScale),
          image (format, juce::jmax (1, devicePixels ({ width, height }).getWidth()),
                 juce::jmax (1, devicePixels ({ width, height }).getHeight()), true, juce::SoftwareImageType())
    {
    }

    /** `format` is the window system's: ARGB where the display offers windows with an alpha
        channel, as most do, RGB otherwise. */
    ScaledCanvas (const juce::Component& window, float displayScale, juce::Image::PixelFormat format = juce::Image::ARGB)
        : ScaledCanvas (window.getWidth(), window.getHeight(), displayScale, format)
    {
    }

    /** The device pixels that a window area covers, rounded outwards as the window system rounds a repaint. */
    juce::Rectangle<int> devicePixels (juce::Rectangle<int> area) const { return area * scale; }

    /** Paints the window where it overlaps `areas`, given in the window's coordinates. */
    void paint (juce::Component& window, const juce::RectangleList<int>& areas)
    {
        juce::RectangleList<int> pixels;
        for (const auto& area : areas)
            pixels.add (devicePixels (area));

        if (clearsRepaintedAreas && image.hasAlphaChannel())
            for (const auto& area : pixels)
                image.clear (area);

        juce::Graphics g (image);
        if (! g.reduceClipRegion (pixels))
            return;

        g.addTransform (juce::AffineTransform::scale (scale));
        window.paintEntireComponent (g, false);
    }

    /** Paints all of the window. */
    void paint (juce::Component& window) { paint (window, window.getLocalBounds()); }

    const float scale;
    juce::Image image;
    /** Off where only the window's own painting is to be timed: the window system's clear is a
        fill of every repainted pixel, whatever the window paints. */
    bool clearsRepaintedAreas = true;
};
