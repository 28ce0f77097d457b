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

/** The picture's pixel format for a window painted through g: the device's own where it is
    RGB or ARGB, so that a copy moves rows as they are; otherwise RGB, as an opaque picture
    needs no alpha channel. (The background is always RGB: it is copied only where the panel
    changed, and a quarter smaller.) */
juce::Image::PixelFormat pictureFormatFor (juce::Graphics& g)
{
    const auto format = DevicePixels::deviceFormat (g);
    return format == juce::Image::ARGB ? juce::Image::ARGB : juce::Image::RGB;
}

/** Paints through g at the display's scale, as the window's own paint goes, so that a picture
    holds the display's pixels. */
void scaleToDisplay (juce::Graphics& g, float scale)
{
    if (! juce::exactlyEqual (scale, 1.0f))
        g.addTransform (juce::AffineTransform::scale (scale));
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

    // A paint that reaches past the window's pixels (the window painted on its own onto a larger
    // canvas, or a shift that rounds its edge outwards) would leave those pixels as they were,
    // where painting afresh fills them.
    const juce::Rectangle<int> window { width, height };
    const auto reach = grid ? DevicePixels::clipBounds (g, *grid) : g.getClipBounds();
    if (! DevicePixels::Grid { scale, {} }.pixelsOf (window).contains (reach))
    {
        panelPaintsItself = true;
        paintBackground (g);
        return;
    }

    panelPaintsItself = false;

    const auto format = pictureFormatFor (g);
    if (! holdsPictureOf (width, height, scale) || pictureLook != look || picture.getFormat() != format)
    {
        paintBackgroundPicture (width, height, scale, format, paintBackground);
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
    return picture.isValid() && pictureWindow == juce::Rectangle<int> { width, height } && juce::exactlyEqual (pictureScale, scale);
}

void PanelPicture::paintBackgroundPicture (int width, int height, float scale, juce::Image::PixelFormat format,
                                           const Painter& paintBackground)
{
    pictureWindow = { width, height };
    pictureScale = scale;
    const auto pixels = DevicePixels::Grid { scale, {} }.pixelsOf (pictureWindow);

    background = opaquePictureIn (backgroundStore, pixels.getWidth(), pixels.getHeight(), juce::Image::RGB);
    {
        juce::Graphics g (background);
        scaleToDisplay (g, scale);
        paintBackground (g);
    }

    picture = opaquePictureIn (pictureStore, pixels.getWidth(), pixels.getHeight(), format);
    stale = pictureWindow;
}

void PanelPicture::paintStaleParts()
{
    // Taken first: a control that asks for a repaint while painting gets it on the next paint.
    const auto areas = std::exchange (stale, {});
    if (areas.isEmpty())
        return;

    // Each area's device pixels, rounded outwards as the window's own clip rounds a repaint.
    const DevicePixels::Grid grid { pictureScale, {} };
    juce::RectangleList<int> pixels;
    for (const auto& area : areas)
        pixels.add (grid.pixelsOf (area));

    juce::Graphics g (picture);
    if (! g.reduceClipRegion (pixels))
        return;

    if (const auto pictureGrid = DevicePixels::gridOf (g))
        DevicePixels::copyOneToOne (g, *pictureGrid, background);

    // As the window would: a hidden panel is not painted.
    if (panel.isVisible())
    {
        scaleToDisplay (g, pictureScale);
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
