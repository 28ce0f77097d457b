#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

/** Parks the message thread while its owner is being built and while it is being torn
    down, whenever that happens on a thread other than the message thread.

    JUCE's LV2 wrapper on Linux runs the plug-in's message thread itself, yet the host
    creates and frees the instance on a thread of its own. The parameter state's timer
    fires on that message thread and walks the same value tree the constructor fills and
    the destructor unhooks listeners from. Parking the message thread keeps them apart.

    The park is a message, and the owner waits at most maxWaitMs for the message thread to
    take it (not at all once the loop takes no more messages), since a message thread blocked
    on the very thread building the owner would never come. Guaranteed: once the park is taken,
    however late, the message thread runs nothing else until the owner is built or gone. Not
    guaranteed: when it is taken late, whatever the message thread runs before it, the
    parameter state's timer included, may overlap the build or the teardown.

    On the message thread itself, or on a thread that holds JUCE's message-thread lock, this
    does nothing: the message thread runs no timer meanwhile.

    Declare it as the owner's first member: it is then built before, and destroyed after,
    every member that touches the tree. Nothing the owner does from acquire() to release()
    may wait for the message thread, or the two would wait for each other. */
class MessageThreadLifetimeLock
{
public:
    /** Longest wait for the message thread to take the park before going on without it. */
    static constexpr int maxWaitMs = 1000;

    MessageThreadLifetimeLock() { acquire(); }
    ~MessageThreadLifetimeLock() { release(); }

    /** Call at the end of the owner's constructor. */
    void release() noexcept
    {
        if (park != nullptr)
            park->finish();

        park.reset();
    }

    /** Call at the start of the owner's destructor; released when this member goes. */
    void acquire()
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

        // Asked for already: a second park would never be finished.
        if (park != nullptr || messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
            return;

        auto request = std::make_shared<Park>();

        // JUCE refuses every message once the loop has been told to stop, timers' included.
        if (! juce::MessageManager::callAsync ([request] { request->holdMessageThread(); }))
            return;

        park = std::move (request);
        park->waitUntilHeld();
    }

    /** Whether the message thread is parked for this owner right now. */
    bool isHoldingMessageThread() const noexcept { return park != nullptr && park->isHeld(); }

private:
    /** Shared by the owner and the park message, which may outlive the owner. */
    class Park
    {
    public:
        /** Runs on the message thread: stays until finish(), however late it comes. */
        void holdMessageThread()
        {
            std::unique_lock<std::mutex> lock (mutex);

            if (stage == Stage::finished)
                return;

            stage = Stage::held;
            changed.notify_all();
            changed.wait (lock, [this] { return stage == Stage::finished; });
        }

        /** Runs on the owner's thread: returns once the message thread is held, or after
            maxWaitMs, leaving the park to hold it whenever it comes until finish(). */
        void waitUntilHeld()
        {
            std::unique_lock<std::mutex> lock (mutex);
            changed.wait_for (lock, std::chrono::milliseconds (maxWaitMs), [this] { return stage == Stage::held; });
        }

        void finish() noexcept
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stage = Stage::finished;
            changed.notify_all();
        }

        bool isHeld() const noexcept
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return stage == Stage::held;
        }

    private:
        enum class Stage
        {
            requested,
            held,
            finished
        };

        mutable std::mutex mutex;
        std::condition_variable changed;
        Stage stage = Stage::requested;
    };

    std::shared_ptr<Park> park;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLifetimeLock)
};
