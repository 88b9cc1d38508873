// Queues on-screen messages, shows them in posting order in a container
// view the owner attaches to its tree (at most the factory's limit at a
// time), and drops each one when it has run its course. Driven by update.
#pragma once

#include <cstdint>
#include <vector>

#include "core/VelRef.h"
#include "ui/VelMessage.h"
#include "ui/VelUIView.h"

class VelMessageManager : public VelObject {
public:
    static constexpr uint16_t kDefaultQueueLimit = 256;

    VelMessageManager();
    explicit VelMessageManager(uint16_t queueLimit);
    ~VelMessageManager() override;

    // Stores the limit and makes a new container view; 0.
    int32_t init(uint16_t queueLimit);

    // -1 without container or parent.
    int32_t attachTo(VelUIView* parent);
    void detach();
    void setContainerView(VelUIView* view);
    VelUIView* containerView() const { return container_.get(); }

    // 0 queued; -1 for null or a full queue.
    int32_t post(VelMessage* message);
    // 1 removed from the visible ones, 2 from the queue, 0 not found.
    int32_t remove(VelMessage* message);
    void removeType(uint32_t type);
    void clearVisible() { visible_.clear(); }
    void clearQueue() { queue_.clear(); }
    void clearAll();
    // The visible ones, then the queued ones, as asked.
    std::vector<VelRef<VelMessage>> messages(bool visible, bool queued) const;
    uint32_t visibleCount() const { return uint32_t(visible_.size()); }
    uint32_t queuedCount() const { return uint32_t(queue_.size()); }
    uint16_t queueLimit() const { return queueLimit_; }

    // Updates the visible messages, drops the finished ones and shows the
    // next queued one when there is room; 1.
    int update(VelObject* sender, double dt) override;

private:
    using List = std::vector<VelRef<VelMessage>>;
    // The limit of the message's factory; a message whose factory is gone
    // counts against the default.
    static uint16_t maxVisibleOf(const VelMessage* message);
    static bool eraseFrom(List* list, const VelMessage* message);

    List queue_;
    List visible_;
    uint16_t queueLimit_ = kDefaultQueueLimit;
    VelRef<VelUIView> container_;
};
