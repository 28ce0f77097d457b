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
    the destructor unhooks listeners from. Parking the message thread (and every timer on
    it) for those few moments keeps them apart.

    The park is a message: it can only take hold while the message thread is dispatching,
    and that is the only time a timer can run. So the wait for it is bounded: a message
    thread that is blocked (perhaps waiting for the very thread building us) or whose loop
    has been stopped runs no timers, and after maxWaitMs, or at once when the loop no longer
    takes messages, the owner goes on without it. A park that arrives after its requester
    gave up returns at once. On the message thread itself, or on a thread that already holds
    JUCE's message-thread lock (JUCE's VST3 wrapper constructs under it), this does nothing.

    Declare it as the owner's first member: it is then built before, and destroyed after,
    every member that touches the tree. */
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

        if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager()
            || messageManager->hasStopMessageBeenSent())
            return;

        auto request = std::make_shared<Park>();

        if (! juce::MessageManager::callAsync ([request] { request->holdMessageThread(); }))
            return;

        if (request->waitUntilHeld())
            park = std::move (request);
    }

    /** Whether the message thread is parked for this owner right now. */
    bool isHoldingMessageThread() const noexcept { return park != nullptr; }

private:
    /** Shared by the requesting thread and the park message, which may outlive the owner. */
    class Park
    {
    public:
        /** Runs on the message thread: stays until finish(), unless the requester gave up. */
        void holdMessageThread()
        {
            std::unique_lock<std::mutex> lock (mutex);

            if (stage != Stage::requested)
                return;

            stage = Stage::held;
            changed.notify_all();
            changed.wait (lock, [this] { return stage == Stage::finished; });
        }

        /** Runs on the requesting thread: true once the message thread is held, false (and
            the request withdrawn) if it did not come within maxWaitMs. */
        bool waitUntilHeld()
        {
            std::unique_lock<std::mutex> lock (mutex);

            if (changed.wait_for (lock, std::chrono::milliseconds (maxWaitMs), [this] { return stage == Stage::held; }))
                return true;

            stage = Stage::finished;
            return false;
        }

        void finish() noexcept
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stage = Stage::finished;
            changed.notify_all();
        }

    private:
        enum class Stage
        {
            requested,
            held,
            finished
        };

        std::mutex mutex;
        std::condition_variable changed;
        Stage stage = Stage::requested;
    };

    std::shared_ptr<Park> park;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLifetimeLock)
};
