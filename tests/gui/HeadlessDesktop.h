#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Puts components "on screen" without a display, so that JUCE's own mouse sources can drive
    them: presses, drags, double-clicks (by timing) and wheel moves go through
    juce::MouseInputSource exactly as a window system would deliver them, and
    Component::isMouseButtonDown() and mouse-enter/exit behave as on a real desktop. */
namespace headless
{
/** A window peer that shows nothing: the host component at the screen origin. */
class Peer final : public juce::ComponentPeer
{
public:
    Peer (juce::Component& owner, int flags) : juce::ComponentPeer (owner, flags) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    bool isShowing() const override { return true; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& area) override { repaintedAreas.push_back (area); }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software" }; }

    /** Every area marked for repainting, in window coordinates, oldest first. */
    std::vector<juce::Rectangle<int>> repaintedAreas;

private:
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    juce::Rectangle<int> bounds;
};

/** A desktop window holding one component at its top-left corner. */
class Window final : public juce::Component
{
public:
    explicit Window (juce::Component& content)
    {
        addAndMakeVisible (content);
        setBounds (content.getBounds().withZeroOrigin().withSize (juce::jmax (1, content.getRight()), juce::jmax (1, content.getBottom())));
        addToDesktop (0);
        setVisible (true);
    }

    ~Window() override { removeFromDesktop(); }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new Peer (*this, styleFlags); }

    Peer& peer() { return *static_cast<Peer*> (getPeer()); }
};

/** The one mouse of the headless desktop, with its own clock so that clicks are (or are not)
    double-clicks on purpose. Positions are in the window's coordinates. */
class Mouse
{
public:
    explicit Mouse (Window& w) : window (w) {}

    ~Mouse()
    {
        // Leave the shared mouse source released and away from any component.
        juce::ModifierKeys::currentModifiers = {};
        if (auto* peer = window.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { -1000.0f, -1000.0f }, {}, 0.0f, 0.0f, advance (1000));
    }

    void moveTo (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        send (position, keys, keys.withoutMouseButtons(), 10);
    }

    void press (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        send (position, keys, keys.withoutMouseButtons().withFlags (juce::ModifierKeys::leftButtonModifier), 10);
    }

    void drag (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        send (position, keys, keys.withoutMouseButtons().withFlags (juce::ModifierKeys::leftButtonModifier), 10);
    }

    void release (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        send (position, keys, keys.withoutMouseButtons(), 10);
    }

    /** A press and release; a second click right after this one counts as a double-click. */
    void click (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        press (position, keys);
        release (position, keys);
    }

    /** Lets enough time pass that the next click is a single click again. */
    void pause() { advance (5000); }

    void wheel (juce::Point<float> position, float deltaY)
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, advance (50), details);
    }

private:
    void send (juce::Point<float> position, juce::ModifierKeys keys, juce::ModifierKeys state, juce::int64 millis)
    {
        // Real peers publish the keyboard state before they dispatch; MouseEvent::mods is built from it.
        juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons().withFlags (state.getRawFlags());
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, state,
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                            advance (millis));
        juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons();
    }

    juce::int64 advance (juce::int64 millis)
    {
        clock += millis;
        return clock;
    }

    Window& window;
    static inline juce::int64 clock = juce::Time::currentTimeMillis();
};
} // namespace headless
