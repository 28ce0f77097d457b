#include "PanelPicture.h"

#include "DevicePixels.h"

#include <utility>

namespace
{
/** A width x height picture of the given format in `store`, which is made anew when it is
    smaller or of another format. Not cleared, as every pixel gets painted before it is shown.
    Software rendering, as on screen. */
juce::Image opaquePictureIn (juce::Image& store, int width, int height, juce::Image::PixelFormat format)
{
    if (store.getWidth() < width || store.getHeight() < height || store.getFormat() != format)
        store = juce::Image (format, juce::jmax (width, store.getWidth()), juce::jmax (height, store.getHeight()), false,
                             juce::SoftwareImageType());

    return store.getClippedImage ({ width, height });
}

/** The picture's pixel format for a window painted through g: ARGB where the device is, so that
    a copy moves rows as they are; otherwise RGB, as an opaque picture needs no alpha channel
    (an RGB device that keeps a pixel in 4 bytes then has the picture drawn, not its rows
    copied). The background is always RGB: it is copied only where the panel changed, and a
    quarter smaller. */
juce::Image::PixelFormat pictureFormatFor (juce::Graphics& g)
{
    const auto format = DevicePixels::deviceFormat (g);
    return format == juce::Image::ARGB ? juce::Image::ARGB : juce::Image::RGB;
}
} // namespace

/** Sits in the panel's image slot, where the panel reports every repaint of itself or of a
    control on it, and stands in for the panel's own paint while the picture shows it. */
class PanelPicture::PanelRepaints final : public juce::CachedComponentImage
{
public:
    explicit PanelRepaints (PanelPicture& o) : owner (o) {}

    void paint (juce::Graphics& g) override
    {
        if (owner.panelPaintsItself)
            owner.panel.paintEntireComponent (g, false);
    }

    bool invalidateAll() override
    {
        owner.stale.add (owner.panel.getBounds());
        return true; // the window repaints the area as well
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        owner.stale.add (area + owner.panel.getPosition());
        return true;
    }

    void releaseResources() override { owner.releasePictures(); }

private:
    PanelPicture& owner;
};

PanelPicture::PanelPicture (juce::Component& p)
    : panel (p)
{
    panel.setCachedComponentImage (new PanelRepaints (*this));
}

PanelPicture::~PanelPicture()
{
    panel.setCachedComponentImage (nullptr);
}

void PanelPicture::draw (juce::Graphics& g, int width, int height, juce::uint32 look, const Painter& paintBackground)
{
    if (width <= 0 || height <= 0)
        return;

    // A renderer that keeps its transform to itself gets pictures only where one unit is one
    // pixel, and has them copied in its own units.
    const auto grid = DevicePixels::gridOf (g);
    const auto scale = grid ? grid->scale : g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! grid && (DevicePixels::canReadGrid (g) || ! juce::exactlyEqual (scale, 1.0f)))
    {
        drawWithoutPictures (g, paintBackground);
        return;
    }

    // The pictures' own grid: the window's scale and the part of a pixel its corner lies past a
    // whole device pixel, which a copy to that whole pixel then carries over unchanged.
    const DevicePixels::Grid shape { scale, {}, grid ? grid->shift : juce::Point<float> {} };

    // A paint that reaches past the window's pixels (the window painted on its own onto a larger
    // canvas) would leave those pixels as they were, where painting afresh fills them.
    const juce::Rectangle<int> window { width, height };
    const auto reach = grid ? DevicePixels::clipBounds (g, *grid) : g.getClipBounds();
    if (! shape.pixelsOf (window).contains (reach))
    {
        panelPaintsItself = true;
        paintBackground (g);
        return;
    }

    panelPaintsItself = false;

    const auto format = pictureFormatFor (g);
    if (! holdsPictureOf (width, height, shape) || pictureLook != look || picture.getFormat() != format)
    {
        paintBackgroundPicture (width, height, shape, format, paintBackground);
        pictureLook = look;
    }

    paintStaleParts();

    if (grid)
        DevicePixels::copyOneToOne (g, *grid, picture);
    else
        DevicePixels::drawVisiblePart (g, picture);
}

void PanelPicture::drawWithoutPictures (juce::Graphics& g, const Painter& paintBackground)
{
    releasePictures();
    panelPaintsItself = true;
    paintBackground (g);
}

bool PanelPicture::holdsPictureOf (int width, int height, float scale) const noexcept
{
    return holdsPictureOf (width, height, DevicePixels::Grid { scale, {}, {} });
}

bool PanelPicture::holdsPictureOf (int width, int height, const DevicePixels::Grid& grid) const noexcept
{
    return picture.isValid() && pictureWindow == juce::Rectangle<int> { width, height } && pictureGrid.paintsLike (grid);
}

void PanelPicture::paintBackgroundPicture (int width, int height, const DevicePixels::Grid& grid, juce::Image::PixelFormat format,
                                           const Painter& paintBackground)
{
    pictureWindow = { width, height };
    pictureGrid = { grid.scale, {}, grid.shift };
    // Starts at pixel (0, 0): the shift is under a pixel.
    const auto pixels = pictureGrid.pixelsOf (pictureWindow);

    background = opaquePictureIn (backgroundStore, pixels.getRight(), pixels.getBottom(), juce::Image::RGB);
    {
        // Painted as the window paints: at its scale, with its corner as far past the picture's
        // first pixel as it lies past a whole device pixel.
        juce::Graphics g (background);
        DevicePixels::addTransform (g, pictureGrid);
        paintBackground (g);
    }

    picture = opaquePictureIn (pictureStore, pixels.getRight(), pixels.getBottom(), format);
    stale = pictureWindow;
}

void PanelPicture::paintStaleParts()
{
    // Taken first: a control that asks for a repaint while painting gets it on the next paint.
    const auto areas = std::exchange (stale, {});
    if (areas.isEmpty())
        return;

    // Each area's device pixels, rounded outwards as the window's own clip rounds a repaint.
    juce::RectangleList<int> pixels;
    for (const auto& area : areas)
        pixels.add (pictureGrid.pixelsOf (area));

    juce::Graphics g (picture);
    if (! g.reduceClipRegion (pixels))
        return;

    if (const auto pictureOrigin = DevicePixels::gridOf (g))
        DevicePixels::copyOneToOne (g, *pictureOrigin, background);

    // As the window would: a hidden panel is not painted.
    if (panel.isVisible())
    {
        DevicePixels::addTransform (g, pictureGrid);
        g.setOrigin (panel.getPosition());
        panel.paintEntireComponent (g, false);
    }
}

void PanelPicture::releasePictures()
{
    background = {};
    picture = {};
    backgroundStore = {};
    pictureStore = {};
    stale.clear();
}
