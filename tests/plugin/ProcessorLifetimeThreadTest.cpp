// A host that builds and frees the processor on a thread of its own while the plug-in's
// message thread keeps running (JUCE's LV2 wrapper on Linux does exactly that): the message
// thread, with the parameter state's timer on it, must stay parked for the whole build and
// teardown. And whatever the message thread is doing (running, blocked waiting for that very
// host thread, or told to stop), the build and the teardown must finish. The "Threads" suite
// also runs under ThreadSanitizer.
#include "HostAudio.h"
#include "MessageLoop.h"
#include "MessageThreadLifetimeLock.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace
{
/** Runs the work on a second thread while this (the message) thread keeps its queue moving. */
bool runOnHostThread (const std::function<void()>& work, int timeoutMs = 20000)
{
    std::atomic<bool> done { false };
    std::thread host ([&]
                      {
                          work();
                          done = true;
                      });
    const auto finished = MessageLoop::runUntil ([&] { return done.load(); }, timeoutMs);
    // Joining an unfinished (deadlocked) thread would hang the run instead of failing it.
    if (finished)
        host.join();
    else
        host.detach();
    return finished;
}

/** Generous for a sanitizer build on a loaded machine; the lock itself gives up after a second. */
constexpr auto hangLimit = std::chrono::seconds (20);

/** What a host does that builds an instance, plays with it a little and frees it. */
void buildUseAndFree()
{
    auto processor = std::make_unique<EqAudioProcessor>();
    HostAudio::setReverse (*processor, 0.4f);
    processor.reset();
}

/** Runs the work on a second thread while this (the message) thread blocks until it is done,
    dispatching nothing, as a host's UI thread does that waits for its worker. */
bool runOnHostThreadWhileBlocked (std::function<void()> work)
{
    auto finished = std::make_shared<std::promise<void>>();
    auto result = finished->get_future();
    std::thread host ([work = std::move (work), finished]
                      {
                          work();
                          finished->set_value();
                      });

    if (result.wait_for (hangLimit) == std::future_status::ready)
    {
        host.join();
        return true;
    }

    // Joining a deadlocked thread would hang the run instead of failing it.
    host.detach();
    return false;
}

TEST (MessageThreadLifetimeLockThreads, ParksTheMessageThreadUntilReleasedOrDestroyed)
{
    std::atomic<int> delivered { 0 };
    int deliveredWhileBuilding = -1, deliveredOnRelease = -1, deliveredWhileTearingDown = -1;

    const auto post = [&] { juce::MessageManager::callAsync ([&] { ++delivered; }); };
    const auto deliveredAfter = [&] (int waitMs, int expected)
    {
        for (int i = 0; i < waitMs && delivered.load() < expected; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return delivered.load();
    };

    ASSERT_TRUE (runOnHostThread ([&]
                                  {
                                      {
                                          MessageThreadLifetimeLock lock; // as an owner's constructor starts
                                          post();
                                          deliveredWhileBuilding = deliveredAfter (100, 1);
                                          lock.release();
                                          deliveredOnRelease = deliveredAfter (2000, 1);

                                          lock.acquire(); // as the owner's destructor starts
                                          post();
                                          deliveredWhileTearingDown = deliveredAfter (100, 2);
                                      }
                                      deliveredAfter (2000, 2);
                                  }));

    EXPECT_EQ (deliveredWhileBuilding, 0) << "the message thread ran while the lock was held";
    EXPECT_EQ (deliveredOnRelease, 1);
    EXPECT_EQ (deliveredWhileTearingDown, 1) << "the message thread ran while the lock was held";
    EXPECT_EQ (delivered.load(), 2) << "the lock was not let go with its owner";
}

TEST (MessageThreadLifetimeLockThreads, DoesNothingOnTheMessageThread)
{
    // Taking the lock here would wait on ourselves; delivering a message proves we did not.
    MessageThreadLifetimeLock lock;
    std::atomic<bool> delivered { false };
    juce::MessageManager::callAsync ([&] { delivered = true; });
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return delivered.load(); }));
}

TEST (MessageThreadLifetimeLockThreads, GoesOnWithoutTheMessageThreadWhenItDoesNotCome)
{
    bool heldWhileBlocked = true;
    ASSERT_TRUE (runOnHostThreadWhileBlocked ([&]
                                              {
                                                  MessageThreadLifetimeLock lock;
                                                  heldWhileBlocked = lock.isHoldingMessageThread();
                                              }));
    EXPECT_FALSE (heldWhileBlocked);

    // The park it gave up on reaches the message thread now and must let it go at once.
    std::atomic<bool> delivered { false };
    juce::MessageManager::callAsync ([&] { delivered = true; });
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return delivered.load(); }));

    // And a later owner parks the running message thread as before.
    bool heldWhileRunning = false;
    ASSERT_TRUE (runOnHostThread ([&]
                                  {
                                      MessageThreadLifetimeLock lock;
                                      heldWhileRunning = lock.isHoldingMessageThread();
                                  }));
    EXPECT_TRUE (heldWhileRunning);
}

/** Waits on the calling thread until the condition holds or the time is up. */
bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    for (int i = 0; i < timeoutMs && ! condition(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return condition();
}

/** Keeps the message thread busy with a message of its own (waiting for nobody that waits for
    it) until the flag is set. */
void occupyMessageThreadUntil (std::shared_ptr<std::atomic<bool>> flag)
{
    juce::MessageManager::callAsync ([flag]
                                     {
                                         const auto limitMs = std::chrono::milliseconds (hangLimit).count();
                                         waitFor ([&] { return flag->load(); }, static_cast<int> (limitMs));
                                     });
}

TEST (MessageThreadLifetimeLockThreads, AParkThatComesLateHoldsUntilItsOwnerIsDone)
{
    // The message thread stays busy until the owner has given up waiting and gone on, so the
    // park reaches it in the middle of the build or the teardown. From then on it must hold
    // the message thread until the owner is done.
    using Owner = std::optional<MessageThreadLifetimeLock>;
    struct Phase
    {
        const char* name;
        void (*prepare) (Owner&);
        void (*start) (Owner&);
        void (*finish) (Owner&);
    };
    const Phase phases[] = {
        { "build", [] (Owner&) {}, [] (Owner& lock) { lock.emplace(); }, [] (Owner& lock) { lock->release(); } },
        { "teardown",
          [] (Owner& lock)
          {
              lock.emplace();
              lock->release();
          },
          [] (Owner& lock) { lock->acquire(); },
          [] (Owner& lock) { lock.reset(); } },
    };

    for (const auto& phase : phases)
    {
        SCOPED_TRACE (phase.name);
        auto ownerWentOn = std::make_shared<std::atomic<bool>> (false);
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        bool wentOnWithout = false, heldLate = false, deliveredWhileHeld = true, deliveredWhenDone = false;

        ASSERT_TRUE (runOnHostThread ([&]
                                      {
                                          Owner lock;
                                          phase.prepare (lock);
                                          occupyMessageThreadUntil (ownerWentOn);
                                          phase.start (lock);
                                          wentOnWithout = ! lock->isHoldingMessageThread();
                                          *ownerWentOn = true;

                                          juce::MessageManager::callAsync ([delivered] { *delivered = true; });
                                          heldLate = waitFor ([&] { return lock->isHoldingMessageThread(); }, 5000);
                                          deliveredWhileHeld = delivered->load();

                                          phase.finish (lock);
                                          deliveredWhenDone = waitFor ([&] { return delivered->load(); }, 5000);
                                      }));

        EXPECT_TRUE (wentOnWithout) << "the busy message thread took the park in time after all";
        EXPECT_TRUE (heldLate) << "the park that came late did not hold the message thread";
        EXPECT_FALSE (deliveredWhileHeld) << "the message thread ran while the owner was still at work";
        EXPECT_TRUE (deliveredWhenDone) << "the park was not let go when the owner was done";
    }
}

TEST (ProcessorLifetimeThreads, BuiltAndFreedWhileTheMessageThreadWaitsForTheHostThread)
{
    EXPECT_TRUE (runOnHostThreadWhileBlocked (buildUseAndFree)) << "the build or teardown waited for ever";
    MessageLoop::runFor (50);
}

TEST (ProcessorLifetimeThreads, BuiltAndFreedAfterTheMessageLoopWasStopped)
{
    // Stopping the loop cannot be undone in this process, so it happens in a child of its own.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            juce::MessageManager::getInstance()->stopDispatchLoop();
            std::_Exit (runOnHostThreadWhileBlocked (buildUseAndFree) ? 0 : 1);
        },
        testing::ExitedWithCode (0),
        "")
        << "the build or teardown waited for ever";
}

TEST (ProcessorLifetimeThreads, BuiltAndFreedOnAHostThreadWhileTimersRun)
{
    // Each round lives long enough for the state's flush timer to fire on the message thread
    // with changes to write into the tree, so under ThreadSanitizer a build or a teardown not
    // ordered against those timer calls shows as a race.
    ASSERT_TRUE (runOnHostThread ([]
                                  {
                                      for (int round = 0; round < 6; ++round)
                                      {
                                          auto processor = std::make_unique<EqAudioProcessor>();
                                          HostAudio::setReverse (*processor, (float) round / 5.0f);
                                          std::this_thread::sleep_for (std::chrono::milliseconds (150));
                                          HostAudio::setReverse (*processor, 1.0f - (float) round / 5.0f);
                                          processor.reset();
                                      }
                                  }));
}
} // namespace
