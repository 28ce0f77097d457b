#pragma once

#include "PluginProcessor.h"

#include <cstdint>
#include <string>
#include <vector>

/** State chunks built by hand, byte for byte, and read back from a processor. */
namespace StateChunks
{
using Bytes = std::vector<std::uint8_t>;

/** "VC2!", the little-endian length field, the text and its terminating zero byte. */
inline Bytes frame (const std::string& xmlText, std::uint32_t lengthField)
{
    Bytes chunk { 'V', 'C', '2', '!' };

    for (int shift = 0; shift < 32; shift += 8)
        chunk.push_back (static_cast<std::uint8_t> (lengthField >> shift));

    chunk.insert (chunk.end(), xmlText.begin(), xmlText.end());
    chunk.push_back (0);
    return chunk;
}

inline Bytes frame (const std::string& xmlText)
{
    return frame (xmlText, static_cast<std::uint32_t> (xmlText.size()));
}

inline const std::string xmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

/** A whole state text with the four parameters at the given values (as stored) and the
    given root attributes, written out as they should appear. */
inline std::string stateText (const std::string& rootAttributes,
                              const std::string& engaged = "1.0",
                              const std::string& inputGain = "0.0",
                              const std::string& outputGain = "0.0",
                              const std::string& reverseMix = "0.0",
                              const std::string& tag = "ReverseDrune")
{
    return xmlDeclaration + "<" + tag + " " + rootAttributes + ">"
         + R"(<PARAM id="engaged" value=")" + engaged + R"("/>)"
         + R"(<PARAM id="input gain" value=")" + inputGain + R"("/>)"
         + R"(<PARAM id="output gain" value=")" + outputGain + R"("/>)"
         + R"(<PARAM id="reverse mix" value=")" + reverseMix + R"("/>)"
         + "</" + tag + ">";
}

inline Bytes save (EqAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

/** The XML text of a saved chunk, without the frame. */
inline std::string savedText (EqAudioProcessor& processor)
{
    const auto chunk = save (processor);
    return chunk.size() > 9 ? std::string (chunk.begin() + 8, chunk.end() - 1) : std::string();
}

inline void restore (EqAudioProcessor& processor, const Bytes& chunk)
{
    processor.setStateInformation (chunk.data(), static_cast<int> (chunk.size()));
}
} // namespace StateChunks
