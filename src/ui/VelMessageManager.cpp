/*
 * Message queue with a screen area: post appends to a bounded queue, and each update ages the
 * visible messages and drops those whose update answers Finished. It then moves at most one queued
 * message to the visible list, asks it for a view sized to the container's content and adds that
 * view to the container column. How many may be visible is read from each message's factory, three
 * without one.
 */
#include "ui/VelMessageManager.h"

#include <algorithm>
#include <new>

#include "ui/VelMessageFactory.h"

using namespace VelViewFlags;

VelMessageManager::VelMessageManager()
{
    init(kDefaultQueueLimit);
}

VelMessageManager::VelMessageManager(uint16_t queueLimit)
{
    init(queueLimit);
}

VelMessageManager::~VelMessageManager()
{
    clearAll();
    if (container_)
        container_->removeFromParent();
}

int32_t VelMessageManager::init(uint16_t queueLimit)
{
    queueLimit_ = queueLimit;
    auto* view = new (std::nothrow) VelUIView(wrapHeight | fillWidth | arrangeColumn | childrenLeft | childrenTop);
    setContainerView(view);
    // container_ keeps its own reference, so the creation one is given up.
    velRelease(view);
    return 0;
}

int32_t VelMessageManager::attachTo(VelUIView* parent)
{
    if (!container_ || !parent)
        return -1;
    parent->addChild(container_.get());
    return 0;
}

void VelMessageManager::detach()
{
    if (container_)
        container_->removeFromParent();
}

void VelMessageManager::setContainerView(VelUIView* view)
{
    if (view == container_.get())
        return;
    // A replaced container leaves its parent before the new one is stored.
    if (container_)
        container_->removeFromParent();
    container_.set(view);
}

int32_t VelMessageManager::post(VelMessage* message)
{
    // A limit of 0 refuses every message; a refused message is not kept here.
    if (!message || queue_.size() >= queueLimit_)
        return -1;
    queue_.emplace_back(message);
    return 0;
}

bool VelMessageManager::eraseFrom(List* list, const VelMessage* message)
{
    auto it = std::find_if(list->begin(), list->end(), [message](const VelRef<VelMessage>& m) { return m.get() == message; });
    if (it == list->end())
        return false;
    list->erase(it);
    return true;
}

int32_t VelMessageManager::remove(VelMessage* message)
{
    if (!message)
        return 0;
    if (eraseFrom(&visible_, message))
        return 1;
    // 1 when removed from the visible list, 2 when removed from the queue, 0 when in neither.
    return eraseFrom(&queue_, message) ? 2 : 0;
}

void VelMessageManager::removeType(uint32_t type)
{
    auto ofType = [type](const VelRef<VelMessage>& m) { return m->type() == type; };
    visible_.erase(std::remove_if(visible_.begin(), visible_.end(), ofType), visible_.end());
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), ofType), queue_.end());
}

void VelMessageManager::clearAll()
{
    clearVisible();
    clearQueue();
}

std::vector<VelRef<VelMessage>> VelMessageManager::messages(bool visible, bool queued) const
{
    List out;
    if (visible)
        out.insert(out.end(), visible_.begin(), visible_.end());
    if (queued)
        out.insert(out.end(), queue_.begin(), queue_.end());
    return out;
}

uint16_t VelMessageManager::maxVisibleOf(const VelMessage* message)
{
    const VelMessageFactory* factory = message->factory();
    return factory ? factory->maxVisible() : VelMessageFactory::kDefaultMaxVisible;
}

int VelMessageManager::update(VelObject* sender, double dt)
{
    // Keeps the manager alive for the whole pass, even if an update drops its other references.
    VelRef<VelMessageManager> self(this);
    bool full = false;
    for (size_t i = 0; i < visible_.size();) {
        VelRef<VelMessage> message = visible_[i];
        if (!full)
            full = visible_.size() >= maxVisibleOf(message.get());
        if (message->update(sender, dt) == VelMessage::Finished) {
            eraseFrom(&visible_, message.get());
            continue;
        }
        ++i;
    }
    if (queue_.empty() || full)
        return 1;
    VelRef<VelMessage> next = queue_.front();
    if (visible_.size() >= maxVisibleOf(next.get()))
        return 1;
    queue_.erase(queue_.begin());
    visible_.push_back(next);
    const VelSize2F area = container_ ? container_->contentSize() : VelSize2F();
    // A null view leaves the message visible until its next update reports it finished.
    if (VelUIView* view = next->createView(&area); view && container_)
        container_->addChild(view);
    return 1;
}
