// The processor's state chunk: save and restore.
#include "PluginProcessor.h"
#include "Lv2ParameterAnnouncement.h"
#include "PluginEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
/** "VC2!" read as a little-endian 32-bit number: the framework's binary XML frame. */
constexpr juce::uint32 chunkMagic = 0x21324356;
constexpr int chunkHeaderBytes = 8;
constexpr double defaultScale = 0.75;

/** Far more elements than any chunk of this plug-in holds (it writes five), few enough that
    the framework's reader, which recurses once per nesting level, cannot run the stack out
    even on a host's small worker thread. */
constexpr int maxElementStarts = 256;
/** The same for the attributes of one element (the root holds three). */
constexpr int maxAttributesPerElement = 256;
/** The same for the text as a whole (a fresh instance writes 248 bytes): the reader's name
    table grows in time with the square of the distinct names it meets. */
constexpr size_t maxTextBytes = 64 * 1024;

const juce::Identifier sizeProperty { "size" };
const juce::Identifier parameterValueProperty { "value" };

/** Whether the framework's XML reader can be handed the text without risk to the process.
    - It expands the entities of a document type declaration without any bound: an entity that
      refers to itself recurses until the stack is gone. Declarations are refused.
    - It loops for ever on a processing instruction followed by text inside an element. Only
      the leading XML declaration may use the "<?" form; white space may stand before it, as
      the reader skips that.
    - It recurses once per nesting level. Every start tag, however the markup around it is
      arranged, begins with a '<' that is not followed by a '/': counting them bounds the depth.
    The text is read character by character as the reader decodes it. */
bool isSafeToParse (const juce::String& text)
{
    const auto leadingWhiteSpace = text.length() - text.trimStart().length();

    if (text.contains ("<!DOCTYPE") || text.indexOf (leadingWhiteSpace + 1, "<?") >= 0)
        return false;

    int elementStarts = 0;
    auto chars = text.getCharPointer();

    for (auto c = chars.getAndAdvance(); c != 0; c = chars.getAndAdvance())
        if (c == '<' && *chars != '/' && ++elementStarts > maxElementStarts)
            return false;

    return true;
}

/** Whether every element names each of its attributes once and holds no more than
    maxAttributesPerElement of them. The reader takes a repeated name, but a tree built from
    it answers with the first value and saves the last, so a save and restore would change
    the parameters; and the tree's property set grows in time with the square of its size. */
bool attributesAreSound (const juce::XmlElement& element)
{
    const auto count = element.getNumAttributes();

    if (count > maxAttributesPerElement)
        return false;

    std::vector<juce::String> names;
    names.reserve (static_cast<size_t> (count));

    for (int i = 0; i < count; ++i)
        names.push_back (element.getAttributeName (i));

    std::sort (names.begin(), names.end());

    if (std::adjacent_find (names.begin(), names.end()) != names.end())
        return false;

    for (const auto* child : element.getChildIterator())
        if (! attributesAreSound (*child))
            return false;

    return true;
}

/** The XML element held by a state chunk, or nothing when the frame is not ours.
    The framework's own reader lets its UTF-8 decoder run past the last byte, so the frame is
    checked here: the text is cut to the bytes present and to its first zero byte, and copied
    with a terminator before decoding. */
std::unique_ptr<juce::XmlElement> parseStateChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= chunkHeaderBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != chunkMagic)
        return {};

    const auto textLength = static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (textLength <= 0)
        return {};

    // Only as far as one byte past the cap is looked at: a text that has not ended by then is
    // refused whatever its length, so a huge chunk costs no more than a small one.
    const auto bytesPresent = static_cast<size_t> (std::min (textLength, sizeInBytes - chunkHeaderBytes));
    const auto* textStart = bytes + chunkHeaderBytes;
    const auto* textEnd = std::find (textStart, textStart + std::min (bytesPresent, maxTextBytes + 1), '\0');
    const auto textBytes = static_cast<size_t> (textEnd - textStart);

    if (textBytes == 0 || textBytes > maxTextBytes)
        return {};

    const std::string text (textStart, textEnd);

    // Decoded and written again character by character: the reader steps over a multi-byte
    // sequence by its lead byte alone, so one cut short at the end would take it past the
    // terminator; written again, every sequence is whole.
    const juce::String decoded (juce::CharPointer_UTF8 (text.c_str()), text.size());

    if (! isSafeToParse (decoded))
        return {};

    auto xml = juce::parseXML (decoded);

    if (xml == nullptr || ! attributesAreSound (*xml))
        return {};

    return xml;
}

/** A "value" that is not a number would reach the audio thread as NaN (the parameters clamp
    only numbers into their ranges), so it falls back to the parameter's default. The parameter
    state binds a parameter to any child whose "id" names it, whatever the child's type. */
void replaceNonFiniteParameterValues (juce::ValueTree& restored, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : restored)
    {
        if (! child.hasProperty (parameterValueProperty))
            continue;

        if (std::isfinite (static_cast<double> (child[parameterValueProperty])))
            continue;

        if (auto* parameter = parameters.getParameter (child["id"].toString()))
            child.setProperty (parameterValueProperty,
                               static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue())),
                               nullptr);
    }
}

double scaleForStoredSize (const juce::var& storedSize)
{
    const auto size = static_cast<double> (storedSize);

    if (size > 0.875)
        return 1.0;

    if (size > 0.625)
        return 0.75;

    return 0.5;
}
} // namespace

void EqAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = [this]
    {
        const juce::ScopedLock lock (stateTreeLock);
        return valueTreeState.copyState();
    }();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void EqAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = parseStateChunk (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (valueTreeState.state.getType().toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    replaceNonFiniteParameterValues (restored, valueTreeState);

    const auto hasStoredSize = restored.hasProperty (sizeProperty);
    const auto scale = hasStoredSize ? scaleForStoredSize (restored[sizeProperty]) : defaultScale;

    // Completed before the hand-over: the parameter state publishes the tree under its own lock,
    // and a host restoring from another thread must not write to the live tree outside it.
    if (! hasStoredSize)
        restored.setProperty (sizeProperty, defaultScale, nullptr);

    {
        const juce::ScopedLock lock (stateTreeLock);
        valueTreeState.replaceState (restored);
        announceParameterValuesToLv2Host (*this, valueTreeState);
    }

    // The scale and the editor belong to the message thread. A host that restores from another
    // thread gets the tree right away and the scale and editor update as soon as the message
    // thread is free, in the order of its restores.
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        editorScale = scale;
        updateOpenEditorAfterRestore();
        return;
    }

    const auto queued = restoreHandoff.post ([this, scale]
                                             {
                                                 editorScale = scale;
                                                 updateOpenEditorAfterRestore();
                                             });

    // Without a message thread there can be no editor either.
    if (! queued)
        editorScale = scale;
}

void EqAudioProcessor::updateOpenEditorAfterRestore()
{
    auto* editor = dynamic_cast<EqAudioProcessorEditor*> (getActiveEditor());

    if (editor == nullptr)
        return;

    editor->editorScale = editorScale;
    editor->centralComponents.editorScale = editorScale;
    editor->setSize (static_cast<int> (editor->designSize.width * editorScale),
                     static_cast<int> (editor->designSize.height * editorScale));
    // setSize lays out only when the size changed; the panel's scale-dependent fonts need it either way.
    editor->resized();
    editor->repaint();
}
