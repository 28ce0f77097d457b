#include "DevicePixels.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;

/** The software renderer's current state. The renderer keeps its state stack as a protected
    member; a pointer to that member, named through a class derived from the renderer, reaches
    it without relying on anything but the declared types. The class is never instantiated. */
struct RendererState final : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareState* of (juce::Graphics& g)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        if (renderer == nullptr)
            return nullptr;

        return &*(renderer->*(&RendererState::stack));
    }
};

/** Copies the rows of an opaque picture into the device image where the clip lets them
    through, when the clip is a list of rectangles and both images have one pixel format: for
    opaque pixels that is exactly what the renderer's drawing gives, without its per-pixel
    blending, several times faster for a whole window. False, having copied nothing, otherwise. */
bool copyRows (SoftwareState& state, const juce::Image& picture, juce::Point<int> at)
{
    using Rectangles = SoftwareState::RectangleListRegionType;
    const auto* clip = dynamic_cast<const Rectangles*> (state.clip.get());
    if (clip == nullptr || ! state.image.isValid() || state.image.getFormat() != picture.getFormat())
        return false;

    const auto reach = (picture.getBounds() + at).getIntersection (state.image.getBounds());
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData device (state.image, juce::Image::BitmapData::readWrite);

    // One format can still be stored two ways: an X window's RGB image may keep 4 bytes a pixel
    // where ours keeps 3.
    if (device.pixelStride != source.pixelStride)
        return false;

    for (auto area : clip->clip)
    {
        area = area.getIntersection (reach);
        const auto rowBytes = static_cast<size_t> (area.getWidth() * source.pixelStride);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            std::memcpy (device.getPixelPointer (area.getX(), y), source.getPixelPointer (area.getX() - at.x, y - at.y), rowBytes);
    }

    return true;
}

/** A device coordinate split into its whole pixel and the part of a pixel past it, from 0 up to
    (not including) 1, when it is finite and within what an int can hold. A float minus its
    floor is exact but for values between -0.5 and 0, where it is 1 less a fraction, rounded:
    for a value a hair below 0 it rounds to 1, and that is pixel 0. */
std::optional<std::pair<int, float>> splitPixel (float value)
{
    constexpr float limit = 1 << 30;
    if (! (std::abs (value) < limit))
        return std::nullopt;

    const auto whole = std::floor (value);
    const auto part = value - whole;
    if (part >= 1.0f)
        return std::pair { static_cast<int> (whole) + 1, 0.0f };

    return std::pair { static_cast<int> (whole), part };
}
} // namespace

namespace DevicePixels
{
juce::Rectangle<int> Grid::pixelsOf (juce::Rectangle<int> area) const
{
    return area.transformedBy (toPixels());
}

juce::AffineTransform Grid::toPixels() const noexcept
{
    return juce::AffineTransform::scale (scale).translated (shift);
}

bool Grid::paintsLike (const Grid& other) const noexcept
{
    return juce::exactlyEqual (scale, other.scale) && juce::exactlyEqual (shift.x, other.shift.x)
           && juce::exactlyEqual (shift.y, other.shift.y);
}

bool Grid::operator== (const Grid& other) const noexcept
{
    return paintsLike (other) && origin == other.origin;
}

void addTransform (juce::Graphics& g, const Grid& grid)
{
    const auto transform = grid.toPixels();
    if (transform.isIdentity())
        return;

    g.addTransform (transform);

    // A transform that is not the identity leaves the renderer with only a whole-pixel offset
    // when it folded a shift of under 1/32 of a pixel into it: the shift is put back, as the
    // renderer keeps any larger one.
    auto* state = RendererState::of (g);
    if (state == nullptr || ! state->transform.isOnlyTranslated)
        return;

    state->transform.complexTransform = transform.translated (state->transform.offset);
    state->transform.isOnlyTranslated = false;
    state->transform.isRotated = false;
}

bool canReadGrid (juce::Graphics& g)
{
    return RendererState::of (g) != nullptr;
}

std::optional<Grid> gridOf (juce::Graphics& g)
{
    const auto* state = RendererState::of (g);
    if (state == nullptr)
        return std::nullopt;

    const auto& transform = state->transform;
    if (transform.isOnlyTranslated)
        return Grid { 1.0f, transform.offset, {} };

    const auto& m = transform.complexTransform;
    const auto uniformScale = juce::exactlyEqual (m.mat01, 0.0f) && juce::exactlyEqual (m.mat10, 0.0f)
                              && juce::exactlyEqual (m.mat00, m.mat11) && m.mat00 > 0.0f && std::isfinite (m.mat00);
    if (! uniformScale)
        return std::nullopt;

    const auto x = splitPixel (m.mat02);
    const auto y = splitPixel (m.mat12);
    if (! x || ! y)
        return std::nullopt;

    return Grid { m.mat00, { x->first, y->first }, { x->second, y->second } };
}

juce::Rectangle<int> clipBounds (juce::Graphics& g, const Grid& grid)
{
    const auto* state = RendererState::of (g);
    if (state == nullptr || state->clip == nullptr)
        return {};

    return state->clip->getClipBounds() - grid.origin;
}

juce::Image::PixelFormat deviceFormat (juce::Graphics& g)
{
    const auto* state = RendererState::of (g);
    return state != nullptr ? state->image.getFormat() : juce::Image::UnknownFormat;
}

void copyOneToOne (juce::Graphics& g, const Grid& grid, const juce::Image& picture, juce::Point<int> position)
{
    auto* state = RendererState::of (g);
    if (state == nullptr)
        return;

    const auto at = grid.origin + position;
    if (copyRows (*state, picture, at))
        return;

    // Graphics saves its state lazily, on the first change made through it; setting the colour
    // makes the save real before the transform is changed behind its back.
    const juce::Graphics::ScopedSaveState callerState (g);
    g.setColour (juce::Colours::white);

    // For this scope the context draws in device pixels, with no transform; the saved state
    // brings the caller's back.
    state = RendererState::of (g);
    state->transform.isOnlyTranslated = true;
    state->transform.isRotated = false;
    state->transform.offset = {};
    drawVisiblePart (g, picture, at);
}

void drawVisiblePart (juce::Graphics& g, const juce::Image& image, juce::Point<int> at)
{
    const auto visible = g.getClipBounds().getIntersection (image.getBounds() + at);
    if (visible.isEmpty())
        return;

    // Only the visible part: drawing the whole image would cost a pass over all of its rows
    // even when the clip is a few small rectangles. Images are drawn at the current colour's
    // opacity.
    const juce::Graphics::ScopedSaveState callerState (g);
    g.setColour (juce::Colours::white);
    g.drawImageAt (image.getClippedImage (visible - at), visible.getX(), visible.getY());
}
} // namespace DevicePixels
