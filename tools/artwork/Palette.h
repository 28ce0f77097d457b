#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pedal's colours: a deep petrol powder coat, gunmetal knobs, cream screen print
    that matches the dials' warm light, and an amber status lamp. */
namespace Palette
{
inline const juce::Colour backdrop { 0xff0a0c0d };
inline const juce::Colour coat { 0xff1f4146 };
inline const juce::Colour coatLight { 0xff2d5a60 };
inline const juce::Colour coatDark { 0xff11272b };
inline const juce::Colour wellDark { 0xff081316 };
inline const juce::Colour ink { 0xffeadfc6 };
inline const juce::Colour gunmetalLight { 0xff6b7074 };
inline const juce::Colour gunmetal { 0xff2a2d30 };
inline const juce::Colour gunmetalDark { 0xff0e0f11 };
inline const juce::Colour capFace { 0xff35373b };
inline const juce::Colour pointer { 0xfff4ead3 };
inline const juce::Colour steelLight { 0xffd8dcdf };
inline const juce::Colour steel { 0xff8d9397 };
inline const juce::Colour steelDark { 0xff3b3f42 };
inline const juce::Colour lampLit { 0xffffb948 };
inline const juce::Colour lampHot { 0xfffff1cf };
inline const juce::Colour lampDark { 0xff3a2614 };
inline const juce::Colour warmGlow { 0xfffce1b3 };
inline const juce::Colour brass { 0xffb08d57 };
} // namespace Palette
