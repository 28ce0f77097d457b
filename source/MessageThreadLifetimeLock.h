#pragma once

#include <juce_events/juce_events.h>

#include <optional>

/** Holds JUCE's message-thread lock while its owner is being built and while it is being
    torn down, whenever that happens on a thread other than the message thread.

    JUCE's LV2 wrapper on Linux runs the plug-in's message thread itself, yet the host
    creates and frees the instance on a thread of its own. The parameter state's timer
    fires on that message thread and walks the same value tree the constructor fills and
    the destructor unhooks listeners from. Holding the lock keeps the message thread (and
    every timer on it) parked for those few moments. On the message thread itself, or on a
    thread that already holds the lock (JUCE's VST3 wrapper constructs under it), this does
    nothing.

    Declare it as the owner's first member: it is then built before, and destroyed after,
    every member that touches the tree. */
class MessageThreadLifetimeLock
{
public:
    MessageThreadLifetimeLock() { acquire(); }

    /** Call at the end of the owner's constructor. */
    void release() noexcept { lock.reset(); }

    /** Call at the start of the owner's destructor; released when this member goes. */
    void acquire()
    {
        if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLifetimeLock)
};
