// Reading where a software-rendered context puts its pixels, and drawing a picture of device
// pixels back one to one.
#include <gtest/gtest.h>

#include "DevicePixels.h"

#include <cstring>
#include <functional>
#include <memory>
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
    return "scale " + std::to_string (grid->scale) + ", origin " + grid->origin.toString().toStdString() + ", shift "
           + grid->shift.toString().toStdString();
}

/** An RGB image that keeps each pixel in 4 bytes, as an X window's image on a 24-bit display
    does: the same pixel format as JUCE's own RGB images, stored another way. Drawn on by the
    software renderer. */
class RgbInFourBytes final : public juce::ImagePixelData
{
public:
    RgbInFourBytes (int w, int h) : juce::ImagePixelData (juce::Image::RGB, w, h)
    {
        pixels.allocate (static_cast<size_t> (lineStride * h), true);
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode) override
    {
        const auto offset = static_cast<size_t> (x * pixelStride + y * lineStride);
        bitmap.data = pixels + offset;
        bitmap.size = static_cast<size_t> (height * lineStride) - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;
    }

    Ptr clone() override
    {
        auto* copy = new RgbInFourBytes (width, height);
        std::memcpy (copy->pixels, pixels, static_cast<size_t> (lineStride * height));
        return *copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    static constexpr int pixelStride = 4;
    const int lineStride = width * pixelStride;
    juce::HeapBlock<juce::uint8> pixels;
};
} // namespace

TEST (DevicePixels, ReadsTheGridOfScaledAndShiftedContexts)
{
    using juce::AffineTransform;
    const GridCase cases[] = {
        { "plain", [] (juce::Graphics&) {}, DevicePixels::Grid { 1.0f, { 0, 0 }, {} } },
        { "shifted", [] (juce::Graphics& g) { g.setOrigin (3, -4); }, DevicePixels::Grid { 1.0f, { 3, -4 }, {} } },
        { "display at 200 %", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (2.0f)); }, DevicePixels::Grid { 2.0f, { 0, 0 }, {} } },
        { "a window's repaint area, then 125 %, then a child at (4, 8)",
          [] (juce::Graphics& g) {
              g.setOrigin (-10, -20);
              g.addTransform (AffineTransform::scale (1.25f));
              g.setOrigin (4, 8);
          },
          DevicePixels::Grid { 1.25f, { -5, -10 }, {} } },
        { "a child at (13, 29) at 125 %: a quarter pixel past (16, 36)",
          [] (juce::Graphics& g) {
              g.addTransform (AffineTransform::scale (1.25f));
              g.setOrigin (13, 29);
          },
          DevicePixels::Grid { 1.25f, { 16, 36 }, { 0.25f, 0.25f } } },
        { "under a 30-unit bar at 175 %, in a repaint area starting lower down",
          [] (juce::Graphics& g) {
              g.setOrigin (0, -100);
              g.addTransform (AffineTransform::scale (1.75f));
              g.setOrigin (0, 30);
          },
          DevicePixels::Grid { 1.75f, { 0, -48 }, { 0.0f, 0.5f } } },
        { "half a pixel off", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (2.0f).translated (0.5f, 0.0f)); },
          DevicePixels::Grid { 2.0f, { 0, 0 }, { 0.5f, 0.0f } } },
        { "a quarter pixel before the origin", [] (juce::Graphics& g) { g.addTransform (AffineTransform::translation (-0.25f, 0.0f)); },
          DevicePixels::Grid { 1.0f, { -1, 0 }, { 0.75f, 0.0f } } },
        { "a hair before the origin at 125 %: a part of a pixel that rounds to 1 counts as the next whole pixel",
          [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (1.25f).translated (-1.0e-8f, -1.0e-8f)); },
          DevicePixels::Grid { 1.25f, { 0, 0 }, {} } },
        { "the last float before pixel 1 at 125 %", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (1.25f).translated (0.99999994f, 0.0f)); },
          DevicePixels::Grid { 1.25f, { 0, 0 }, { 0.99999994f, 0.0f } } },
        { "a total scale of 1, 5/256 of a pixel past the origin",
          [] (juce::Graphics& g) {
              g.addTransform (AffineTransform::scale (1.25f));
              g.addTransform (AffineTransform::scale (0.8f).translated (1.0f / 64.0f, 0.0f));
          },
          DevicePixels::Grid { 1.0f, { 0, 0 }, { 5.0f / 256.0f, 0.0f } } },
        { "stretched", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (2.0f, 1.5f)); }, std::nullopt },
        { "mirrored", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (-2.0f, 2.0f)); }, std::nullopt },
        { "rotated", [] (juce::Graphics& g) { g.addTransform (AffineTransform::rotation (0.25f)); }, std::nullopt },
        { "a quarter turn", [] (juce::Graphics& g) { g.addTransform (AffineTransform::rotation (juce::MathConstants<float>::halfPi)); }, std::nullopt },
        { "collapsed", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (0.0f)); }, std::nullopt },
        { "shifted past what a pixel index holds", [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (2.0f).translated (3.0e9f, 0.0f)); },
          std::nullopt },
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

TEST (DevicePixels, PaintsThroughAGridAsTheContextItWasReadFromPaints)
{
    // A picture painted through a context's grid must hold what that context paints: anti-aliased
    // edges and resampled images land on the same fractions of pixels. At a total scale of
    // exactly 1 the grid's transform is a plain translation, which Graphics::addTransform folds
    // into whole pixels when it is under 1/32 of a pixel; the context it was read from scales,
    // and keeps it.
    using juce::AffineTransform;
    const std::pair<const char*, std::function<void (juce::Graphics&)>> contexts[] = {
        { "plain", [] (juce::Graphics&) {} },
        { "a total scale of 1 on the grid", [] (juce::Graphics& g) {
             g.addTransform (AffineTransform::scale (1.25f));
             g.addTransform (AffineTransform::scale (0.8f));
         } },
        { "a total scale of 1, 5/256 of a pixel past the grid", [] (juce::Graphics& g) {
             g.addTransform (AffineTransform::scale (1.25f));
             g.addTransform (AffineTransform::scale (0.8f).translated (1.0f / 64.0f, 1.0f / 128.0f));
         } },
        { "a total scale of 1, 3/8 of a pixel past the grid", [] (juce::Graphics& g) {
             g.addTransform (AffineTransform::scale (2.0f));
             g.addTransform (AffineTransform::scale (0.5f).translated (0.1875f, 0.0f));
         } },
        { "125 %, a quarter and three quarters of a pixel past the grid",
          [] (juce::Graphics& g) { g.addTransform (AffineTransform::scale (1.25f).translated (0.25f, 0.75f)); } },
    };

    juce::Image artwork (juce::Image::ARGB, 7, 5, false, juce::SoftwareImageType());
    for (int y = 0; y < artwork.getHeight(); ++y)
        for (int x = 0; x < artwork.getWidth(); ++x)
            artwork.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> (x * 36), static_cast<juce::uint8> (y * 50), 120));

    const auto paintScene = [&artwork] (juce::Graphics& g) {
        g.setColour (juce::Colours::orange);
        g.fillEllipse (3.3f, 2.6f, 17.0f, 11.5f);
        g.setColour (juce::Colours::teal.withAlpha (0.7f));
        g.fillRect (juce::Rectangle<float> (12.25f, 9.5f, 10.0f, 6.0f));
        g.setOpacity (1.0f);
        g.drawImage (artwork, juce::Rectangle<float> (4.0f, 14.0f, 19.0f, 9.0f));
    };

    for (const auto& [name, setUp] : contexts)
    {
        SCOPED_TRACE (name);
        auto painted = canvas (32, 32);
        auto picture = canvas (32, 32);
        {
            juce::Graphics g (painted);
            setUp (g);
            const auto grid = DevicePixels::gridOf (g);
            ASSERT_TRUE (grid.has_value());
            ASSERT_EQ (grid->origin, juce::Point<int> ());
            paintScene (g);

            juce::Graphics pictureContext (picture);
            DevicePixels::addTransform (pictureContext, *grid);
            paintScene (pictureContext);
        }

        for (int y = 0; y < painted.getHeight(); ++y)
            for (int x = 0; x < painted.getWidth(); ++x)
                ASSERT_EQ (picture.getPixelAt (x, y), painted.getPixelAt (x, y)) << "at " << x << ", " << y;
    }
}

TEST (DevicePixels, CountsThePixelsALinuxWindowRepaintsAndClips)
{
    // JUCE's Linux window repaints an area of the window as (area * scale), rounded outwards, and
    // the renderer clips a child component to its bounds through the scale, rounded outwards too.
    // A grid read from the child's context must count the same pixels for the child's areas, at
    // the scales a Linux desktop sets (whole ones from the monitor's DPI, eighths from Ubuntu's
    // per-monitor setting) and wherever the child sits.
    const float scales[] = { 1.0f, 1.125f, 1.25f, 1.5f, 1.75f, 2.0f, 2.375f, 3.0f };
    const juce::Point<int> childPositions[] = { { 0, 0 }, { 0, 30 }, { 13, 29 }, { 7, 3 } };
    const juce::Rectangle<int> childBounds { 735, 735 };
    const juce::Rectangle<int> areas[] = { childBounds, { 82, 664, 43, 7 }, { 225, 86, 3, 26 }, { 0, 0, 1, 1 }, { 733, 734, 2, 1 }, { 301, 402, 137, 141 } };

    for (float scale : scales)
        for (auto position : childPositions)
        {
            SCOPED_TRACE ("scale " + juce::String (scale) + ", child at " + position.toString());
            const auto windowPixels = (childBounds + position) * static_cast<double> (scale);
            auto image = canvas (windowPixels.getRight() + 2, windowPixels.getBottom() + 2);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            // As a parent paints a child: clipped to its bounds, then moved to its corner.
            ASSERT_TRUE (g.reduceClipRegion (childBounds + position));
            g.setOrigin (position);

            const auto grid = DevicePixels::gridOf (g);
            ASSERT_TRUE (grid.has_value());
            EXPECT_EQ (DevicePixels::clipBounds (g, *grid) + grid->origin, windowPixels);
            for (const auto& area : areas)
                EXPECT_EQ (grid->pixelsOf (area) + grid->origin, (area + position) * static_cast<double> (scale)) << area.toString();
        }
}

TEST (DevicePixels, CopiesAPictureOneToOneThroughAScaledContextsClip)
{
    // Rows are copied as they are where they can be, and the renderer draws the picture
    // otherwise: through a clip that is not a list of rectangles, onto another pixel format, or
    // onto the same format kept in wider pixels.
    struct Case
    {
        const char* name;
        juce::Image::PixelFormat pictureFormat;
        bool clipAsPath;
        std::function<juce::Image()> makeDevice;
    };
    const auto argbDevice = [] { return canvas (100, 80); };
    const auto rgbDeviceOfFourBytes = [] { return juce::Image (new RgbInFourBytes (100, 80)); };
    const Case cases[] = { { "rows copied", juce::Image::ARGB, false, argbDevice },
                           { "through a path clip", juce::Image::ARGB, true, argbDevice },
                           { "RGB onto ARGB", juce::Image::RGB, false, argbDevice },
                           { "RGB onto RGB kept in 4 bytes a pixel", juce::Image::RGB, false, rgbDeviceOfFourBytes } };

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

        auto target = c.makeDevice();
        const auto blank = target.getPixelAt (0, 0);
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
            // What a picture is made in, to be copied here row by row.
            EXPECT_EQ (DevicePixels::deviceFormat (g), target.getFormat());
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
                const auto expected = shown ? picture.getPixelAt (source.x, source.y) : blank;
                ASSERT_EQ (target.getPixelAt (x, y), expected) << "at " << device.toString();
            }

        EXPECT_EQ (target.getPixelAt (square.getX(), square.getY()), juce::Colours::black);
    }
}
