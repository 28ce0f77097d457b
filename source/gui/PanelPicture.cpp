#include "PanelPicture.h"

#include <utility>

namespace
{
/** Copies the part of an opaque picture that the clip lets through, one to one at g's origin.
    Only that part: drawing the whole picture would cost a pass over all of its rows even when
    the clip is a few small rectangles. */
void copyVisiblePart (juce::Graphics& g, const juce::Image& picture)
{
    const auto visible = g.getClipBounds().getIntersection (picture.getBounds());
    if (visible.isEmpty())
        return;

    const juce::Graphics::ScopedSaveState callerState (g);
    // Images are drawn at the current colour's opacity.
    g.setColour (juce::Colours::white);
    g.drawImageAt (picture.getClippedImage (visible), visible.getX(), visible.getY());
}

/** A width x height picture in `store`, which grows to hold it when it is smaller. No alpha
    channel: copying the picture is then a plain copy of every pixel, where an alpha channel
    would have every pixel blended. Not cleared, as every pixel gets painted before it is shown.
    Software rendering, as on screen. */
juce::Image opaquePictureIn (juce::Image& store, int width, int height)
{
    if (store.getWidth() < width || store.getHeight() < height)
        store = juce::Image (juce::Image::RGB, juce::jmax (width, store.getWidth()), juce::jmax (height, store.getHeight()),
                             false, juce::SoftwareImageType());

    return store.getClippedImage ({ width, height });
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

    if (! juce::exactlyEqual (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f))
    {
        drawWithoutPictures (g, paintBackground);
        return;
    }

    panelPaintsItself = false;

    if (! holdsPictureOf (width, height) || pictureLook != look)
    {
        background = opaquePictureIn (backgroundStore, width, height);
        pictureLook = look;
        juce::Graphics backgroundGraphics (background);
        paintBackground (backgroundGraphics);

        picture = opaquePictureIn (pictureStore, width, height);
        stale = picture.getBounds();
    }

    paintStaleParts();
    copyVisiblePart (g, picture);
}

void PanelPicture::drawWithoutPictures (juce::Graphics& g, const Painter& paintBackground)
{
    releasePictures();
    panelPaintsItself = true;
    paintBackground (g);
}

bool PanelPicture::holdsPictureOf (int width, int height) const noexcept
{
    return picture.isValid() && picture.getWidth() == width && picture.getHeight() == height;
}

void PanelPicture::paintStaleParts()
{
    // Taken first: a control that asks for a repaint while painting gets it on the next paint.
    const auto areas = std::exchange (stale, {});
    if (areas.isEmpty())
        return;

    juce::Graphics g (picture);
    if (! g.reduceClipRegion (areas))
        return;

    copyVisiblePart (g, background);

    // As the window would: a hidden panel is not painted.
    if (panel.isVisible())
    {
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
