// Restores that a host makes from a thread other than the message thread: the tree is taken
// at once, the window scale (and an open editor) only on the message thread.
#include "MessageLoop.h"
#include "PluginEditor.h"
#include "StateChunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace StateChunks;

namespace
{
void restoreFromAnotherThread (EqAudioProcessor& processor, const Bytes& chunk)
{
    std::thread host ([&] { restore (processor, chunk); });
    host.join();
}

const auto halfSizeChunk = frame (stateText (R"(presetName="From a worker" version="1.0.0" size="0.5")"));
} // namespace

TEST (StateRestoreOffMessageThread, TreeAtOnceScaleOnTheMessageThread)
{
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
    EqAudioProcessor processor;

    restoreFromAnotherThread (processor, halfSizeChunk);

    EXPECT_EQ (processor.valueTreeState.state["presetName"].toString(), "From a worker");
    EXPECT_EQ (processor.editorScale, 0.75);

    EXPECT_TRUE (MessageLoop::runUntil ([&] { return processor.editorScale == 0.5; }));
}

TEST (StateRestoreOffMessageThread, MissingSizeIsWrittenAtOnce)
{
    EqAudioProcessor processor;
    processor.editorScale = 1.0;

    restoreFromAnotherThread (processor, frame (stateText (R"(presetName="No size" version="1.0.0")")));

    EXPECT_TRUE (processor.valueTreeState.state["size"].isDouble());
    EXPECT_EQ (static_cast<double> (processor.valueTreeState.state["size"]), 0.75);
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return processor.editorScale == 0.75; }));
}

TEST (StateRestoreOffMessageThread, SeveralRestoresLeaveTheLastScale)
{
    EqAudioProcessor processor;

    std::thread host ([&]
                      {
                          restore (processor, frame (stateText (R"(presetName="a" size="1.0")")));
                          restore (processor, frame (stateText (R"(presetName="b" size="0.5")")));
                          restore (processor, frame (stateText (R"(presetName="c" size="0.9")")));
                      });
    host.join();

    MessageLoop::runFor (50);
    EXPECT_EQ (processor.editorScale, 1.0);
    EXPECT_EQ (processor.valueTreeState.state["presetName"].toString(), "c");
}

TEST (StateRestoreOffMessageThread, AProcessorGoneBeforeTheMessageThreadRunsIsLeftAlone)
{
    // Under the address sanitizer a queued update reaching the deleted processor fails here.
    for (int i = 0; i < 20; ++i)
    {
        auto processor = std::make_unique<EqAudioProcessor>();
        restoreFromAnotherThread (*processor, halfSizeChunk);
        processor.reset();
    }

    // A processor made afterwards, possibly at the same address, keeps its own scale.
    EqAudioProcessor fresh;
    MessageLoop::runFor (50);
    EXPECT_EQ (fresh.editorScale, 0.75);
}

TEST (StateRestoreOffMessageThread, AProcessorDestroyedOnAnotherThreadWhileUpdatesAreQueued)
{
    auto processor = std::make_unique<EqAudioProcessor>();
    std::atomic<bool> destroyed { false };

    std::thread host ([&]
                      {
                          for (int i = 0; i < 10; ++i)
                              restore (*processor, halfSizeChunk);
                          processor.reset();
                          destroyed = true;
                      });

    // The message thread keeps dispatching while the host thread restores and destroys.
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return destroyed.load(); }));
    host.join();
    MessageLoop::runFor (20);
}

TEST (StateRestoreThreads, ChunksWithoutSizeFromAWorkerWhileTheEditorIsOpenAndParametersMove)
{
    // Every session saved before the resize button was used has no "size". Restored (and
    // saved) from a host's worker thread, such a chunk must not write into the live tree while
    // the message thread runs the parameter state's flush timer, the editor's timer, a turning
    // dial and the resize button, which writes "size" itself.
    EqAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* pedal = dynamic_cast<EqAudioProcessorEditor*> (editor.get());
    ASSERT_NE (pedal, nullptr);

    constexpr int restores = 60;
    constexpr int lastRestoresWithoutClicks = 10; // so the window ends at the restored size
    std::atomic<int> restored { 0 };
    std::thread host ([&]
                      {
                          for (int i = 0; i < restores; ++i)
                          {
                              const auto mix = std::to_string (static_cast<double> (i % 10) / 10.0);
                              restore (processor, frame (stateText (R"(presetName="Old session" version="1.0.0")", "1.0", "0.0", "0.0", mix)));
                              save (processor);
                              std::this_thread::sleep_for (std::chrono::milliseconds (5));
                              ++restored;
                          }
                      });

    auto* dial = processor.valueTreeState.getParameter (ParamIDs::inputGain);
    int step = 0;
    const auto finished = MessageLoop::runUntil ([&]
                                                 {
                                                     dial->setValueNotifyingHost (static_cast<float> (step % 50) / 50.0f);
                                                     if (++step % 16 == 0 && restored < restores - lastRestoresWithoutClicks)
                                                         pedal->buttonClicked (&pedal->resizeButton);
                                                     return restored == restores;
                                                 },
                                                 20000);
    host.join();
    EXPECT_TRUE (finished);

    MessageLoop::runFor (50);
    EXPECT_EQ (static_cast<double> (processor.valueTreeState.state["size"]), 0.75);
    EXPECT_EQ (processor.editorScale, 0.75);
    EXPECT_EQ (pedal->getWidth(), 735);
    editor.reset();
}
