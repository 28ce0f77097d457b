// Chunks built to break the XML reader underneath the restore: each of these crashed the
// process before the restore refused them. Every one must leave the processor as it was.
#include "StateChunks.h"

#include <gtest/gtest.h>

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

/** Restores on a thread with a small stack, as some hosts' worker threads have. */
void restoreOnSmallStack (EqAudioProcessor& processor, const Bytes& chunk)
{
    struct SmallStackThread : juce::Thread
    {
        SmallStackThread (EqAudioProcessor& p, const Bytes& c) : juce::Thread ("restore", 512 * 1024), processor (p), chunk (c) {}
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

    EXPECT_EQ (save (processor), before);
}

TEST (StateChunkHostile, ModestNestingIsStillTakenWhole)
{
    EqAudioProcessor processor;
    restoreOnSmallStack (processor, frame (nested (250)));
    EXPECT_EQ (processor.valueTreeState.state["presetName"].toString(), "Deep");
}
