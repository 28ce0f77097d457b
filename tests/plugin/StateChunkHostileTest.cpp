// Chunks built to break the XML reader underneath the restore: each of these crashed the
// process before the restore refused them. Every one must leave the processor as it was.
#include "StateChunks.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>

using namespace StateChunks;

namespace
{
std::string nested (int depth)
{
    std::string text = xmlDeclaration + R"(<ReverseDrune presetName="Deep" version="1.0.0">)";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</ReverseDrune>";
}

#if defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define KELMOR_STACK_FRAMES_INFLATED 1
    #endif
#endif
#if defined(__SANITIZE_ADDRESS__) && ! defined(KELMOR_STACK_FRAMES_INFLATED)
    #define KELMOR_STACK_FRAMES_INFLATED 1
#endif

/** A host worker thread's small stack. AddressSanitizer's redzones make each of the reader's
    frames several times larger than in a real build, so there the stack grows to match. */
#if KELMOR_STACK_FRAMES_INFLATED
constexpr size_t smallStackBytes = 4 * 512 * 1024;
#else
constexpr size_t smallStackBytes = 512 * 1024;
#endif

/** Restores on a thread with a small stack, as some hosts' worker threads have. */
void restoreOnSmallStack (EqAudioProcessor& processor, const Bytes& chunk)
{
    struct SmallStackThread : juce::Thread
    {
        SmallStackThread (EqAudioProcessor& p, const Bytes& c) : juce::Thread ("restore", smallStackBytes), processor (p), chunk (c) {}
        void run() override { restore (processor, chunk); }
        EqAudioProcessor& processor;
        const Bytes& chunk;
    } thread (processor, chunk);

    ASSERT_TRUE (thread.startThread());
    ASSERT_TRUE (thread.waitForThreadToExit (60000));
}
} // namespace

TEST (StateChunkHostile, SelfReferencingEntityIsRefused)
{
    EqAudioProcessor processor;
    const auto before = save (processor);

    restore (processor, frame (R"(<!DOCTYPE x [<!ENTITY a "&xa;">]><ReverseDrune presetName="&a;"/>)"));
    restore (processor, frame (R"(<!DOCTYPE x [<!ENTITY a "&xa;">]><ReverseDrune>&a;</ReverseDrune>)"));
    restore (processor, frame (xmlDeclaration + R"(<!DOCTYPE ReverseDrune [<!ENTITY e "<b>&xe;</b>">]><ReverseDrune>&e;</ReverseDrune>)"));
    // The reader decodes an overlong two-byte sequence as the '<' it stands for.
    restore (processor, frame ("\xC0\xBC" R"(!DOCTYPE x [<!ENTITY a "&xa;">]><ReverseDrune>&a;</ReverseDrune>)"));

    EXPECT_EQ (save (processor), before);
}

TEST (StateChunkHostile, DeeplyNestedElementsAreRefused)
{
    EqAudioProcessor processor;
    const auto before = save (processor);

    restore (processor, frame (nested (200000)));

    std::string overlong = xmlDeclaration + "<ReverseDrune>";
    for (int i = 0; i < 200000; ++i)
        overlong += "\xC0\xBC" "a>";
    restore (processor, frame (overlong));

    restoreOnSmallStack (processor, frame (nested (20000)));
    restoreOnSmallStack (processor, frame (nested (300))); // short, but past the element bound

    EXPECT_EQ (save (processor), before);
}

TEST (StateChunkHostile, ModestNestingIsStillTakenWhole)
{
    EqAudioProcessor processor;
    restoreOnSmallStack (processor, frame (nested (250)));
    EXPECT_EQ (processor.valueTreeState.state["presetName"].toString(), "Deep");
}

TEST (StateChunkHostile, MultiByteSequenceCutShortByTheEndOfTheText)
{
    // Found by the state fuzzer: the reader stepped over the lead byte's promised continuation
    // bytes and read past the text (the address sanitizer build reports such a read).
    EqAudioProcessor processor;
    const auto before = save (processor);

    restore (processor, frame (xmlDeclaration + "<ReverseDrune presetName=\"Defaul\xF2"));

    auto cutByZero = frame (stateText (R"(presetName="Defaul)" "\xF2" R"(" version="1.0.0")"));
    cutByZero[static_cast<size_t> (8 + xmlDeclaration.size() + 33)] = 0;
    restore (processor, cutByZero);

    for (const auto* lead : { "\xC3", "\xE2\x82", "\xF0\x9F\x8E", "\xFF" })
        restore (processor, frame (xmlDeclaration + "<ReverseDrune presetName=\"" + lead));

    EXPECT_EQ (save (processor), before);
}

TEST (StateChunkHostile, WholeMultiByteCharactersAreKept)
{
    EqAudioProcessor processor;
    restore (processor, frame (stateText (R"(presetName="Ærø ✓ 🎸" version="1.0.0")")));
    EXPECT_EQ (processor.valueTreeState.state["presetName"].toString(), juce::String::fromUTF8 ("Ærø ✓ 🎸"));
}

TEST (StateChunkHostile, AttributeNamedTwiceIsRefused)
{
    // Found by the state fuzzer: the tree answered with the first "value" and saved the last,
    // so a save and restore turned the input gain from 0 dB into 7.2 dB.
    EqAudioProcessor processor;
    const auto before = save (processor);

    restore (processor, frame (stateText (R"(presetName="Twice" version="1.0.0")", "1.0", R"(0.0" value="7.2)")));
    restore (processor, frame (stateText (R"(presetName="Twice" presetName="Again" version="1.0.0")")));

    EXPECT_EQ (save (processor), before);
}

TEST (StateChunkHostile, ProcessingInstructionInsideTheTreeIsRefused)
{
    // Found by the state fuzzer: the reader skipped the instruction as white space, found
    // text, stepped back to read the text and stopped at the instruction again, for ever.
    EqAudioProcessor processor;
    const auto before = save (processor);

    restore (processor, frame (xmlDeclaration + R"(<ReverseDrune presetName="Stuck"><?pi?>text</ReverseDrune>)"));
    restore (processor, frame (xmlDeclaration + R"(<ReverseDrune presetName="Stuck"><PARAM id="engaged"/><?xml version="1.0"?>0</ReverseDrune>)"));

    EXPECT_EQ (save (processor), before);
}

TEST (StateChunkHostile, AnElementWithVeryManyAttributesIsRefused)
{
    // The reader's name table and the tree's property set take time that grows with the
    // square of their size: 100000 attributes on the root held the restore for 25 seconds.
    const auto withAttributes = [] (int count)
    {
        std::string attributes = R"(presetName="Many" version="1.0.0")";
        for (int i = 0; i < count; ++i)
            attributes += " a" + std::to_string (i) + "=\"\"";
        return frame (stateText (attributes));
    };

    EqAudioProcessor processor;
    const auto before = save (processor);
    restore (processor, withAttributes (100000));
    restore (processor, withAttributes (300));
    EXPECT_EQ (save (processor), before);

    restore (processor, withAttributes (250));
    EXPECT_EQ (processor.valueTreeState.state["presetName"].toString(), "Many");
    EXPECT_TRUE (processor.valueTreeState.state.hasProperty ("a249"));
}

TEST (StateChunkHostile, AHugeChunkCostsNoMoreThanItsStart)
{
    // 500 MB handed over whose text never ends. Only the first megabyte can be read: a restore
    // that read or copied the chunk whole before applying the size cap would crash here.
    constexpr size_t handedOver = 500u * 1024 * 1024;
    constexpr size_t readable = 1024 * 1024;
    auto* region = mmap (nullptr, handedOver, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE (region, MAP_FAILED);
    ASSERT_EQ (mprotect (region, readable, PROT_READ | PROT_WRITE), 0);
    auto* bytes = static_cast<std::uint8_t*> (region);

    /** The frame's header and text at the start; the frame's zero byte kept or read over. */
    const auto write = [&] (const std::string& text, bool terminated)
    {
        std::fill (bytes, bytes + readable, std::uint8_t { 'a' });
        const auto chunk = frame (text, static_cast<std::uint32_t> (handedOver - 8));
        std::copy (chunk.begin(), chunk.end() - (terminated ? 0 : 1), bytes);
    };

    EqAudioProcessor processor;
    const auto before = save (processor);

    write (xmlDeclaration + R"(<ReverseDrune presetName="Huge" version="1.0.0" padding=")", false);
    processor.setStateInformation (region, static_cast<int> (handedOver));
    EXPECT_EQ (save (processor), before);

    // A text that ends in time is taken, however long the frame claims to be.
    write (stateText (R"(presetName="Huge" version="1.0.0" size="0.5")"), true);
    processor.setStateInformation (region, static_cast<int> (handedOver));
    EXPECT_EQ (processor.valueTreeState.state["presetName"].toString(), "Huge");

    munmap (region, handedOver);
}
