#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <mutex>

/** Hands work from any thread to the message thread on behalf of an owner that may be
    destroyed before the message thread gets to it.

    Some hosts restore state from a worker thread, and may close the instance right after.
    Work posted here runs on the message thread only while the owner is alive: the owner's
    destruction (through this object's destructor, so declare it as the owner's last member)
    waits for a call already running and cancels every call still queued. */
class MessageThreadHandoff
{
public:
    MessageThreadHandoff() = default;
    ~MessageThreadHandoff() { cancelAll(); }

    /** Queues the work for the message thread. Returns false if there is no message
        thread to run it on. */
    bool post (std::function<void()> work)
    {
        return juce::MessageManager::callAsync ([guard = guard, work = std::move (work)]
                                                {
                                                    const std::lock_guard<std::mutex> lock (guard->mutex);

                                                    if (guard->ownerAlive)
                                                        work();
                                                });
    }

    /** Waits for any call that is running and drops every queued one. */
    void cancelAll()
    {
        const std::lock_guard<std::mutex> lock (guard->mutex);
        guard->ownerAlive = false;
    }

private:
    struct Guard
    {
        std::mutex mutex;
        bool ownerAlive = true;
    };

    std::shared_ptr<Guard> guard = std::make_shared<Guard>();

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHandoff)
};
