/*
 * Keeps listeners as weak slots in the order they were added, and notify calls each live one.
 * passDepth_ counts running passes, including nested ones. While it is above 0, a removal only
 * empties a slot and never erases it, so positions stay fixed for the loops in progress. The
 * outermost pass then erases every empty slot. search drops dead slots as it walks, so lookups
 * also compact the list when no pass is running.
 */
#include "core/VelListenerManager.h"

#include <cstddef>

void VelListenerManager::addListener(VelObject* listener)
{
    // The search for a duplicate also drops dead slots.
    if (listener && search(listener) < 0)
        listeners_.emplace_back(listener);
}

bool VelListenerManager::hasListener(VelObject* listener)
{
    return search(listener) >= 0;
}

int32_t VelListenerManager::removeListener(VelObject* listener, bool erase)
{
    const int32_t i = search(listener);
    if (i < 0)
        return 0;
    // Without erase, the slot stays in place and still counts in listenerCount.
    if (erase)
        discard(static_cast<size_t>(i));
    else
        listeners_[static_cast<size_t>(i)].reset();
    return 1;
}

int32_t VelListenerManager::removeAllListeners(bool clearList)
{
    if (listeners_.empty())
        return 0;
    for (VelWeak<VelObject>& slot : listeners_)
        slot.reset();
    // During a pass the clear is skipped; the emptied slots are erased when the outermost pass
    // ends.
    if (clearList && passDepth_ == 0)
        listeners_.clear();
    return 1;
}

int32_t VelListenerManager::indexOfListener(VelObject* listener) const
{
    if (!listener)
        return -1;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].get() == listener)
            return static_cast<int32_t>(i);
    }
    return -1;
}

VelObject* VelListenerManager::listenerAt(uint32_t i) const
{
    return i < listeners_.size() ? listeners_[i].get() : nullptr;
}

void VelListenerManager::notify(VelObject* sender, uint32_t code, int32_t index, const void* data)
{
    ++passDepth_;
    // Walk by position over the slots present at the start: handlers may
    // append (heard next time) or empty slots, but nothing moves meanwhile.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        VelObject* listener = listeners_[i].get();
        if (listener)
            listener->handleMessage(sender, code, static_cast<uint32_t>(index), data);
    }
    // Only the outermost pass erases, after every nested loop has finished.
    if (--passDepth_ == 0)
        eraseEmptySlots();
}

bool VelListenerManager::discard(size_t i)
{
    if (passDepth_ > 0) {
        listeners_[i].reset();
        return false;
    }
    listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

int32_t VelListenerManager::search(VelObject* listener)
{
    size_t i = 0;
    while (i < listeners_.size()) {
        VelObject* held = listeners_[i].get();
        if (!held) {
            // After an erase the next slot moves into i, so i is not advanced.
            if (discard(i))
                continue;
        } else if (held == listener) {
            return static_cast<int32_t>(i);
        }
        ++i;
    }
    return -1;
}

void VelListenerManager::eraseEmptySlots()
{
    std::erase_if(listeners_, [](const VelWeak<VelObject>& slot) { return slot.get() == nullptr; });
}
