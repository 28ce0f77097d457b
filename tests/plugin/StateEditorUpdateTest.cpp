// An open editor follows the window scale of a restored state, at its place on screen, and
// only ever on the message thread.
#include "MessageLoop.h"
#include "PluginEditor.h"
#include "StateChunks.h"

#include <gtest/gtest.h>

#include <thread>

using namespace StateChunks;

namespace
{
// Builds a whole accepted chunk whose root carries the given text as "size". The text is passed
// through unchecked, so values like "0" or "0.9" reach the restore as written and the processor
// picks the scale.
Bytes chunkWithSize (const std::string& size)
{
    return frame (stateText (R"(presetName="Sized" version="1.0.0" size=")" + size + R"(")"));
}

/** Records whether the editor was ever moved or resized from another thread than the message thread. */
struct ThreadWatch : juce::ComponentListener
{
    // Called for every move or resize of the watched component. The flag is set only when the call
    // comes from a thread other than the message thread, and nothing ever clears it, so one stray
    // call is enough to fail the test.
    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            touchedOffMessageThread = true;
    }

    // Atomic because a stray callback would write it from the host thread while the test reads it
    // on the message thread.
    std::atomic<bool> touchedOffMessageThread { false };
};

// Members are destroyed in reverse order: the non-owning editor pointer, then active, then
// processor. The open editor is therefore gone before its processor.
class EditorAfterRestore : public ::testing::Test
{
protected:
    /** Opens the editor the way a host does, at the given scale and a place of its own. */
    void openEditorAt (double scale)
    {
        processor.editorScale = scale;
        // active owns the editor. editor is only a typed view of the same object and is valid
        // while active holds it.
        active.reset (processor.createEditorIfNeeded());
        editor = dynamic_cast<EqAudioProcessorEditor*> (active.get());
        ASSERT_NE (editor, nullptr);
        // An arbitrary place, so expectEditorAt can show that a restore changes the size but keeps
        // the top-left corner.
        editor->setTopLeftPosition (37, 52);
    }

    void expectEditorAt (double scale, int side)
    {
        // The side is 980 times the scale: 980 at 1.0, 735 at 0.75 and 490 at 0.5. The central
        // panel must sit at the origin and fill the editor exactly.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (37, 52, side, side));
        EXPECT_EQ (editor->editorScale, scale);
        EXPECT_EQ (editor->centralComponents.editorScale, scale);
        EXPECT_EQ (editor->centralComponents.getBounds(), juce::Rectangle<int> (0, 0, side, side));
    }

    EqAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> active;
    EqAudioProcessorEditor* editor = nullptr;
};
} // namespace

TEST_F (EditorAfterRestore, FullSizeEditorShrinksToTheRestoredHalfSizeInPlace)
{
    openEditorAt (1.0);
    expectEditorAt (1.0, 980);

    restore (processor, chunkWithSize ("0.5"));

    expectEditorAt (0.5, 490);
    EXPECT_EQ (editor->resizeButton.getBounds(), juce::Rectangle<int> (457, 461, 28, 28));
}

TEST_F (EditorAfterRestore, EveryScaleReachesTheOpenEditor)
{
    openEditorAt (0.5);

    const struct
    {
        const char* size;
        double scale;
        int side;
    } cases[] = { { "0.9", 1.0, 980 }, { "0.7", 0.75, 735 }, { "0", 0.5, 490 }, { "1.0", 1.0, 980 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        restore (processor, chunkWithSize (c.size));
        expectEditorAt (c.scale, c.side);
    }

    // A state with no "size" gives the middle scale, 0.75.
    restore (processor, frame (stateText (R"(presetName="No size" version="1.0.0")")));
    expectEditorAt (0.75, 735);
}

TEST_F (EditorAfterRestore, SameScaleKeepsTheSizeButLaysOutAgain)
{
    openEditorAt (0.75);
    // The scale does not change below, so only a fresh layout can move these bounds back to (0, 0,
    // 735, 735).
    editor->centralComponents.setBounds (1, 2, 3, 4); // a stale layout that only resized() puts right

    restore (processor, chunkWithSize ("0.75"));

    expectEditorAt (0.75, 735);
}

TEST (EditorAfterRestoreWithNoneOpen, TheNextEditorOpensAtTheRestoredScale)
{
    EqAudioProcessor processor;
    restore (processor, chunkWithSize ("0.5"));

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    EXPECT_EQ (editor->getWidth(), 490);
    EXPECT_EQ (editor->getHeight(), 490);
}

TEST_F (EditorAfterRestore, RestoreFromAnotherThreadReachesTheEditorOnlyOnTheMessageThread)
{
    openEditorAt (1.0);
    ThreadWatch watch;
    editor->addComponentListener (&watch);

    // The restore runs and finishes on another thread before the message loop is pumped, so any
    // editor change seen before runUntil would have come from that thread.
    std::thread host ([&] { restore (processor, chunkWithSize ("0.5")); });
    host.join();

    // Nothing of the editor or the scale has moved yet; the tree has.
    EXPECT_EQ (processor.valueTreeState.state["size"].toString(), "0.5");
    EXPECT_EQ (processor.editorScale, 1.0);
    expectEditorAt (1.0, 980);

    // Pumps the message loop until the editor reaches the half-size width. The expectation fails
    // if runUntil returns false.
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return editor->getWidth() == 490; }));
    expectEditorAt (0.5, 490);
    EXPECT_EQ (processor.editorScale, 0.5);
    EXPECT_FALSE (watch.touchedOffMessageThread);

    editor->removeComponentListener (&watch);
}

TEST_F (EditorAfterRestore, EditorClosedBeforeTheMessageThreadGetsToTheUpdate)
{
    openEditorAt (1.0);

    std::thread host ([&] { restore (processor, chunkWithSize ("0.5")); });
    host.join();
    // Closes the editor after the update is queued but before the message thread runs it. The
    // update must then reach only the processor's scale, which the reopened editor shows as 490.
    active.reset();

    EXPECT_TRUE (MessageLoop::runUntil ([&] { return processor.editorScale == 0.5; }));

    std::unique_ptr<juce::AudioProcessorEditor> reopened (processor.createEditorIfNeeded());
    EXPECT_EQ (reopened->getWidth(), 490);
}
