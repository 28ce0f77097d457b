#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

/** A window painted on a display of a given scale as JUCE's Linux window system paints it: onto a
    canvas of the window's size times the scale, clipped to the areas to repaint in device pixels
    (each rounded outwards), and then through a scaling transform. A canvas with an alpha channel
    has those areas cleared first, as the window system clears them, so that what a window leaves
    partly transparent does not pile up over repaints (see clearsRepaintedAreas).

    `paint` draws straight onto the canvas, so the canvas's pixel (0, 0) is the window's corner
    in every paint. `paintThroughRepaintImage` goes the whole way a Linux window goes. */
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

    /** The device pixels that window areas cover, each rounded outwards, within the canvas. */
    juce::RectangleList<int> devicePixels (const juce::RectangleList<int>& areas) const
    {
        juce::RectangleList<int> pixels;
        for (const auto& area : areas)
            pixels.add (devicePixels (area));

        pixels.clipTo (image.getBounds());
        return pixels;
    }

    /** Paints the window where it overlaps `areas`, given in the window's coordinates. */
    void paint (juce::Component& window, const juce::RectangleList<int>& areas)
    {
        const auto pixels = devicePixels (areas);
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

    /** Paints the window where it overlaps `areas` as JUCE's Linux window does: into an image of
        just the bounds of their device pixels, whose pixel (0, 0) is the corner of those bounds
        (so the window's corner lies at negative device pixels for any repaint away from it), and
        then copies those pixels onto the canvas. What the window does not paint keeps what the
        canvas showed. */
    void paintThroughRepaintImage (juce::Component& window, const juce::RectangleList<int>& areas)
    {
        const auto pixels = devicePixels (areas);
        const auto bounds = pixels.getBounds();
        if (bounds.isEmpty())
            return;

        // Kept between paints and made larger when a repaint needs it, as the window keeps it.
        if (repaintImage.getWidth() < bounds.getWidth() || repaintImage.getHeight() < bounds.getHeight())
            repaintImage = juce::Image (image.getFormat(), juce::jmax (bounds.getWidth(), repaintImage.getWidth()),
                                        juce::jmax (bounds.getHeight(), repaintImage.getHeight()), true, juce::SoftwareImageType());

        auto local = pixels;
        local.offsetAll (-bounds.getX(), -bounds.getY());
        for (const auto& area : local)
        {
            if (clearsRepaintedAreas && image.hasAlphaChannel())
                repaintImage.clear (area);
            else
                copyPixels (image, area + bounds.getPosition(), repaintImage, area.getPosition());
        }

        {
            juce::LowLevelGraphicsSoftwareRenderer context (repaintImage, -bounds.getPosition(), local);
            context.addTransform (juce::AffineTransform::scale (scale));
            juce::Graphics g (context);
            window.paintEntireComponent (g, false);
        }

        for (const auto& area : local)
            copyPixels (repaintImage, area, image, area.getPosition() + bounds.getPosition());
    }

    const float scale;
    juce::Image image;
    /** Off where only the window's own painting is to be timed: the window system's clear is a
        fill of every repainted pixel, whatever the window paints. */
    bool clearsRepaintedAreas = true;

private:
    /** Copies the pixels of `area` in `from` to `to`, from its point `at` on: images of one format. */
    static void copyPixels (const juce::Image& from, juce::Rectangle<int> area, juce::Image& to, juce::Point<int> at)
    {
        const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData target (to, juce::Image::BitmapData::writeOnly);
        const auto rowBytes = static_cast<size_t> (area.getWidth() * source.pixelStride);
        for (int row = 0; row < area.getHeight(); ++row)
            std::memcpy (target.getPixelPointer (at.x, at.y + row), source.getPixelPointer (area.getX(), area.getY() + row), rowBytes);
    }

    juce::Image repaintImage;
};
