// Reading where a software-rendered context puts its pixels, and drawing a picture of device
// pixels back one to one.
#include <gtest/gtest.h>

#include "DevicePixels.h"

#include <functional>
#include <optional>
#include <string>

namespace
{
juce::Image canvas (int width, int height)
{
    return { juce::Image::ARGB, width, height, true, juce::SoftwareImageType() };
}

struct GridCase
{
    const char* name;
    std::function<void (juce::Graphics&)> setUp;
    std::optional<DevicePixels::Grid> expected;
};

std::string describe (const std::optional<DevicePixels::Grid>& grid)
{
    if (! grid)
        return "no grid";
    return "scale " + std::to_string (grid->scale) + ", origin " + grid->origin.toString().toStdString();
}
} // namespace

TEST (DevicePixels, ReadsTheGridOfScaledAndShiftedContexts)
{
    using juce::AffineTransform;
    const GridCase cases[] = {
        { "plain", [] (juce::Graphics&) {}, DevicePixels::Grid { 1.0f, { 0, 0 } } },
        { "shifted", [] (juce::Graphics& g) { g.setOrigin (3, -4); }, DevicePixels::Grid { 1.0f, { 3, -4 } } },
        { "display at 200 %", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (2.0f)); }, DevicePixels::Grid { 2.0f, { 0, 0 } } },
        { "a window's repaint area, then 125 %, then a child at (4, 8)",
          [] (juce::Graphics& g) {
              g.setOrigin (-10, -20);
              g.addTransform (AffineTransform::scale (1.25f));
              g.setOrigin (4, 8);
          },
          DevicePixels::Grid { 1.25f, { -5, -10 } } },
        { "a child at (13, 29) at 125 %: a quarter pixel off",
          [] (juce::Graphics& g) {
              g.addTransform (AffineTransform::scale (1.25f));
              g.setOrigin (13, 29);
          },
          std::nullopt },
        { "half a pixel off", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (2.0f).translated (0.5f, 0.0f)); }, std::nullopt },
        { "stretched", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (2.0f, 1.5f)); }, std::nullopt },
        { "mirrored", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (-2.0f, 2.0f)); }, std::nullopt },
        { "rotated", [] (juce::Graphics& g) { g.addTransform (AffineTransform::rotation (0.25f)); }, std::nullopt },
        { "a quarter turn", [] (juce::Graphics& g) { g.addTransform (AffineTransform::rotation (juce::MathConstants<float>::halfPi)); }, std::nullopt },
        { "collapsed", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (0.0f)); }, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto image = canvas (8, 8);
        juce::Graphics g (image);
        c.setUp (g);
        const auto grid = DevicePixels::gridOf (g);
        EXPECT_TRUE (grid.has_value() == c.expected.has_value() && (! grid || *grid == *c.expected))
            << describe (grid) << " instead of " << describe (c.expected);
    }
}

TEST (DevicePixels, RoundsAreasOutwardsAsTheRendererClips)
{
    const DevicePixels::Grid grid { 1.25f, {} };
    EXPECT_EQ (grid.pixelsOf ({ 0, 0, 735, 735 }), juce::Rectangle<int> (0, 0, 919, 919));
    EXPECT_EQ (grid.pixelsOf ({ 225, 86, 3, 26 }), juce::Rectangle<int> (281, 107, 4, 33));
    EXPECT_EQ ((DevicePixels::Grid { 2.0f, {} }.pixelsOf ({ 3, 5, 7, 9 })), juce::Rectangle<int> (6, 10, 14, 18));
}

TEST (DevicePixels, CopiesAPictureOneToOneThroughAScaledContextsClip)
{
    // Rows are copied as they are where they can be, and the renderer draws the picture
    // otherwise: through a clip that is not a list of rectangles, or onto another pixel format.
    struct Case
    {
        const char* name;
        juce::Image::PixelFormat pictureFormat;
        bool clipAsPath;
    };
    const Case cases[] = { { "rows copied", juce::Image::ARGB, false },
                           { "through a path clip", juce::Image::ARGB, true },
                           { "RGB onto ARGB", juce::Image::RGB, false } };

    const juce::Rectangle<int> repaintArea { 12, 14, 30, 20 }; // device pixels, as a window's repaint area
    const juce::Point<int> pictureAt { 8, 8 };
    const juce::Rectangle<int> square { 13, 15, 2, 2 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // An opaque picture with a different colour in every pixel: any resampling or
        // off-by-one placement changes what lands.
        juce::Image picture (c.pictureFormat, 40, 30, false, juce::SoftwareImageType());
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                picture.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> (x * 6), static_cast<juce::uint8> (y * 8), 200));

        auto target = canvas (100, 80);
        {
            juce::Graphics g (target);
            if (c.clipAsPath)
            {
                juce::Path area;
                area.addRectangle (repaintArea);
                g.reduceClipRegion (area);
            }
            else
            {
                g.reduceClipRegion (repaintArea);
            }
            g.setOrigin (-2, 0);
            g.addTransform (juce::AffineTransform::scale (1.5f));
            g.setOrigin (6, 4); // device (7, 6)

            const auto grid = DevicePixels::gridOf (g);
            ASSERT_TRUE (grid.has_value());
            EXPECT_EQ (grid->origin, juce::Point<int> (7, 6));
            // A path clip reports no tighter bounds than its image's.
            const auto clipBounds = DevicePixels::clipBounds (g, *grid);
            EXPECT_TRUE (c.clipAsPath ? clipBounds.contains (repaintArea - grid->origin) : clipBounds == repaintArea - grid->origin)
                << clipBounds.toString();

            DevicePixels::copyOneToOne (g, *grid, picture, pictureAt - grid->origin);

            // The caller's transform is back: a unit square covers 1.5 x 1.5 device pixels from (13, 15).
            g.setColour (juce::Colours::black);
            g.fillRect (juce::Rectangle<float> (4.0f, 6.0f, 1.0f, 1.0f));
        }

        for (int y = 0; y < target.getHeight(); ++y)
            for (int x = 0; x < target.getWidth(); ++x)
            {
                const juce::Point<int> device { x, y };
                if (square.contains (device))
                    continue;

                const auto source = device - pictureAt;
                const auto shown = repaintArea.contains (device) && picture.getBounds().contains (source);
                const auto expected = shown ? picture.getPixelAt (source.x, source.y) : juce::Colours::transparentBlack;
                ASSERT_EQ (target.getPixelAt (x, y), expected) << "at " << device.toString();
            }

        EXPECT_EQ (target.getPixelAt (square.getX(), square.getY()), juce::Colours::black);
    }
}

TEST (DevicePixels, TellsTheDevicesPixelFormat)
{
    for (auto format : { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel })
    {
        juce::Image image (format, 4, 4, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        EXPECT_EQ (DevicePixels::deviceFormat (g), format);
    }
}
