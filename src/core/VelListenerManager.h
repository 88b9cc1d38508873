// An ordered list of weakly held listeners, each told of a notice through
// its handleMessage. Listeners are never retained: one that dies drops out
// at the next pass. Handlers may add and remove listeners, themselves
// included, while a notice is being delivered.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VelObject.h"
#include "core/VelWeak.h"

class VelListenerManager : public VelObject {
public:
    VelListenerManager() = default;

    // Appends the listener unless it is already in the list; null is ignored.
    void addListener(VelObject* listener);
    bool hasListener(VelObject* listener);
    // 0 when absent, else 1: the slot is emptied, and erased when `erase` is set.
    int32_t removeListener(VelObject* listener, bool erase);
    // 0 when the list is empty, else 1: every slot is emptied, and the list
    // cleared when `clearList` is set.
    int32_t removeAllListeners(bool clearList);
    // -1 when absent or null.
    int32_t indexOfListener(VelObject* listener) const;
    // The live listener of slot i; null when out of range, empty or dead.
    VelObject* listenerAt(uint32_t i) const;
    // Slots, empty and dead ones included.
    uint32_t listenerCount() const { return static_cast<uint32_t>(listeners_.size()); }

    // Calls handleMessage on every live listener in the order of adding;
    // empty and dead slots are dropped. Listeners added during the pass
    // hear from the next one; listeners removed during it are not called.
    void notify(VelObject* sender, uint32_t code, int32_t index, const void* data);

private:
    // Empties slot i; erases it (true) unless a pass is running, which
    // keeps positions stable until the pass ends.
    bool discard(size_t i);
    // Position of the listener's slot, dropping empty and dead slots on the way.
    int32_t search(VelObject* listener);
    void eraseEmptySlots();

    std::vector<VelWeak<VelObject>> listeners_;
    int passDepth_ = 0;
};
