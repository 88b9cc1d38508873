/*
 * Keeps three lists (objects, cameras and actions), each holding one reference per entry, plus the
 * time line. Every insertion goes through a retain or the delegate's substitute. Every removal
 * goes through the helpers below, which take the entry out of its list before releasing it. Each
 * frame, update advances the time line and passes its position to every action. updateObjects then
 * updates the objects and drops those that answer 2, and the render methods walk the list in its
 * stored order.
 */
#include "scene/VelScene3D.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "anim/VelProgress.h"
#include "app/VelUpdater.h"
#include "core/VelPropertyMap.h"
#include "scene/VelCamera3D.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3DAction.h"
#include "scene/VelScene3DDelegate.h"

namespace {

template <typename T>
void releaseAll(std::vector<T*>& list)
{
    // The list is emptied first and the old items are released afterwards, so the member list
    // never holds a released pointer during the loop.
    std::vector<T*> old;
    old.swap(list);
    for (T* item : old)
        velRelease(item);
}

template <typename T>
T* itemAt(const std::vector<T*>& list, uint32_t index)
{
    // An out-of-range index gives null rather than failing.
    return index < list.size() ? list[index] : nullptr;
}

template <typename T>
void eraseAt(std::vector<T*>& list, uint32_t index)
{
    // An index at or past the end does nothing, and the entry leaves the list before its reference
    // is released.
    if (index >= list.size())
        return;
    T* item = list[index];
    list.erase(list.begin() + index);
    velRelease(item);
}

template <typename T>
void eraseFirst(std::vector<T*>& list, const T* item)
{
    // Only the first matching pointer is erased, so a duplicate entry keeps its own reference.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        eraseAt(list, uint32_t(it - list.begin()));
}

// Erases and releases every item the predicate picks.
template <typename T, typename Pred>
void eraseIf(std::vector<T*>& list, Pred pick)
{
    std::vector<T*> removed;
    // The kept items stay in their relative order, and the picked ones are copied aside, erased
    // from the list, and only then released.
    auto keep = std::stable_partition(list.begin(), list.end(), [&](T* item) { return !pick(item); });
    removed.assign(keep, list.end());
    list.erase(keep, list.end());
    for (T* item : removed)
        velRelease(item);
}

bool sameText(const char* a, const char* b)
{
    // A null on either side never matches, so a nameless item is never found by name.
    return a && b && std::strcmp(a, b) == 0;
}

bool animates(const VelScene3DAction* action, const VelObject* target)
{
    // An action counts as animating a target only when it has an updater that lists that target.
    const VelUpdater* updater = action->updater();
    return updater && updater->indexOfTarget(target) >= 0;
}

}  // namespace

VelScene3D::VelScene3D() = default;

VelScene3D::VelScene3D(const char* path)
{
    // clear empties whatever a partial load added.
    if (load(path) != 0)
        clear();
}

VelScene3D::~VelScene3D()
{
    clear();
}

void VelScene3D::clear()
{
    // The delegate is not owned, so it is only forgotten.
    delegate_ = nullptr;
    properties_.reset();
    releaseAll(objects_);
    releaseAll(cameras_);
    releaseAll(actions_);
    timeLine_.reset();
    name_.reset();
    fileName_.reset();
}

void VelScene3D::setFileName(const char* text)
{
    if (text)
        fileName_ = std::make_unique<std::string>(text);
    else
        fileName_.reset();
}

void VelScene3D::setName(const char* text)
{
    // Unlike setFileName, a null text keeps the present name.
    if (text)
        name_ = std::make_unique<std::string>(text);
}

int VelScene3D::createProperties()
{
    // Returns 1 when a map already exists, 0 when one was made, and -1 when memory runs out.
    if (properties_)
        return 1;
    properties_.reset(new (std::nothrow) VelPropertyMap);
    return properties_ ? 0 : -1;
}

void VelScene3D::deleteProperties()
{
    properties_.reset();
}

void VelScene3D::applyObjectProperties()
{
    for (VelObject3D* object : objects_)
        object->applyProperties();
}

// Objects.

VelObject3D* VelScene3D::takeObject(VelObject3D* object)
{
    // A non-null result from the delegate carries its own reference and is stored as is; otherwise
    // the scene retains the object passed in.
    VelObject3D* replacement = delegate_ ? delegate_->objectCreated(object) : nullptr;
    return replacement ? replacement : object->retain();
}

void VelScene3D::addObject(VelObject3D* object)
{
    if (object)
        objects_.push_back(takeObject(object));
}

void VelScene3D::insertObjectAt(VelObject3D* object, uint32_t index)
{
    // Checked first, so a replacement the delegate makes is never lost.
    if (object && index < objects_.size())
        objects_.insert(objects_.begin() + index, takeObject(object));
}

VelObject3D* VelScene3D::objectAt(uint32_t index) const
{
    return itemAt(objects_, index);
}

VelObject3D* VelScene3D::objectByName(const char* text) const
{
    for (VelObject3D* object : objects_)
        if (sameText(object->name(), text))
            return object;
    return nullptr;
}

VelObject3D* VelScene3D::objectByTag(int32_t tag) const
{
    for (VelObject3D* object : objects_)
        if (object->tag() == tag)
            return object;
    return nullptr;
}

uint32_t VelScene3D::activeObjectCount() const
{
    // Counts only the objects for which isHiddenOrDisabled is false.
    return uint32_t(std::count_if(objects_.begin(), objects_.end(),
                                  [](const VelObject3D* o) { return !o->isHiddenOrDisabled(); }));
}

void VelScene3D::removeObject(VelObject3D* object)
{
    eraseFirst(objects_, object);
}

void VelScene3D::removeObjectAt(uint32_t index)
{
    eraseAt(objects_, index);
}

void VelScene3D::removeObjectsByName(const char* prefix)
{
    if (!prefix)
        return;
    // strncmp over the prefix length matches names that begin with it, so the prefix "car" removes
    // "car1" and "carpet" but not "Car1", and unnamed objects are never removed.
    const size_t n = std::strlen(prefix);
    eraseIf(objects_, [&](VelObject3D* o) { return o->name() && std::strncmp(o->name(), prefix, n) == 0; });
}

void VelScene3D::removeObjectsByTag(int32_t tag)
{
    eraseIf(objects_, [tag](VelObject3D* o) { return o->tag() == tag; });
}

void VelScene3D::removeAllObjects()
{
    releaseAll(objects_);
}

void VelScene3D::sortObjectsByOrder()
{
    // stable_sort keeps the list order among objects of equal order, and renderObjectsInOrderRange
    // depends on the list being sorted this way.
    std::stable_sort(objects_.begin(), objects_.end(), VelObject3D::compareOrderAscending);
}

void VelScene3D::configureAdditiveObjects(bool depthWrite, bool depthTest, bool moveToEnd)
{
    // Only objects that blend additively are touched, and all others keep their depth settings.
    const auto additive = [](const VelObject3D* o) { return o->blending() == VelObject3D::BlendAdditive; };
    for (VelObject3D* object : objects_) {
        if (!additive(object))
            continue;
        if (depthWrite)
            object->enableDepthWrite();
        else
            object->disableDepthWrite();
        if (depthTest)
            object->enableDepthTest();
        else
            object->disableDepthTest();
    }
    // stable_partition moves the additive objects behind all others while each group keeps its
    // relative order.
    if (moveToEnd)
        std::stable_partition(objects_.begin(), objects_.end(), [&](VelObject3D* o) { return !additive(o); });
}

// Cameras.

VelCamera3D* VelScene3D::takeCamera(VelCamera3D* camera)
{
    // Same rule as takeObject: the delegate's replacement carries its own reference, otherwise the
    // camera is retained.
    VelCamera3D* replacement = delegate_ ? delegate_->cameraCreated(camera) : nullptr;
    return replacement ? replacement : velRetain(camera);
}

void VelScene3D::addCamera(VelCamera3D* camera)
{
    if (camera)
        cameras_.push_back(takeCamera(camera));
}

void VelScene3D::insertCameraAt(VelCamera3D* camera, uint32_t index)
{
    if (camera && index < cameras_.size())
        cameras_.insert(cameras_.begin() + index, takeCamera(camera));
}

VelCamera3D* VelScene3D::cameraAt(uint32_t index) const
{
    return itemAt(cameras_, index);
}

VelCamera3D* VelScene3D::cameraByName(const char* text) const
{
    for (VelCamera3D* camera : cameras_)
        if (sameText(camera->name(), text))
            return camera;
    return nullptr;
}

void VelScene3D::removeCamera(VelCamera3D* camera)
{
    eraseFirst(cameras_, camera);
}

void VelScene3D::removeCameraAt(uint32_t index)
{
    eraseAt(cameras_, index);
}

void VelScene3D::removeCameraByName(const char* text)
{
    // Removes only the first camera with that name.
    if (VelCamera3D* camera = cameraByName(text))
        removeCamera(camera);
}

void VelScene3D::removeAllCameras()
{
    releaseAll(cameras_);
}

// Actions.

void VelScene3D::addAction(VelScene3DAction* action)
{
    // Actions bypass the delegate and are retained directly.
    if (action)
        actions_.push_back(action->retain());
}

void VelScene3D::insertActionAt(VelScene3DAction* action, uint32_t index)
{
    if (action && index < actions_.size())
        actions_.insert(actions_.begin() + index, action->retain());
}

VelScene3DAction* VelScene3D::actionAt(uint32_t index) const
{
    return itemAt(actions_, index);
}

VelScene3DAction* VelScene3D::actionByName(const char* text) const
{
    for (VelScene3DAction* action : actions_)
        if (sameText(action->name(), text))
            return action;
    return nullptr;
}

VelScene3DAction* VelScene3D::findAction(const char* text, uint16_t propertyId) const
{
    for (VelScene3DAction* action : actions_)
        if (action->updater() && action->updater()->propertyId() == propertyId && sameText(action->name(), text))
            return action;
    return nullptr;
}

VelScene3DAction* VelScene3D::actionForTarget(const VelObject* target, uint16_t propertyId) const
{
    // Returns the first action whose updater targets the object with that property id.
    for (VelScene3DAction* action : actions_)
        if (animates(action, target) && action->updater()->propertyId() == propertyId)
            return action;
    return nullptr;
}

VelScene3DAction* VelScene3D::actionForTarget(const VelObject* target) const
{
    for (VelScene3DAction* action : actions_)
        if (animates(action, target))
            return action;
    return nullptr;
}

void VelScene3D::removeAction(VelScene3DAction* action)
{
    eraseFirst(actions_, action);
}

void VelScene3D::removeActionAt(uint32_t index)
{
    eraseAt(actions_, index);
}

void VelScene3D::removeActionsForTarget(const VelObject* target)
{
    // A null target removes nothing.
    if (target)
        eraseIf(actions_, [target](VelScene3DAction* a) { return animates(a, target); });
}

void VelScene3D::removeAllActions()
{
    releaseAll(actions_);
}

void VelScene3D::resetActions()
{
    for (VelScene3DAction* action : actions_)
        action->reset();
}

// Time line.

void VelScene3D::createTimeLine(uint16_t loops, uint8_t flags, float seconds)
{
    // Replaces any earlier time line.
    timeLine_ = VelRef<VelProgress>::adopt(new (std::nothrow) VelProgress(loops, flags, seconds));
}

void VelScene3D::deleteTimeLine()
{
    timeLine_.reset();
}

void VelScene3D::rewind(int pause)
{
    if (timeLine_) {
        timeLine_->reset();
        // A pause greater than 0 leaves the time line paused at its start; the actions are reset
        // even when there is no time line.
        if (pause > 0)
            timeLine_->pause();
    }
    resetActions();
}

// Per frame.

int VelScene3D::update(VelObject*, double dt)
{
    // Without a time line, or once it is at its end, no action is advanced; the result is 1 in
    // every case.
    if (!timeLine_ || timeLine_->isAtEnd())
        return 1;
    const int8_t state = timeLine_->update(float(dt));
    // A state of 0 or below leaves the actions untouched this frame.
    if (state <= 0)
        return 1;
    // On state 5 the scene rewinds without pausing, so every action is back to waiting before this
    // frame's update runs them against the new position.
    if (state == 5)
        rewind(0);
    const double position = timeLine_->position();
    // The size is re-read on each pass, so an action appended during an update is also run this
    // frame.
    for (uint32_t i = 0; i < actions_.size(); ++i)
        actions_[i]->update(this, dt, position);
    return 1;
}

int VelScene3D::updateObjects(VelObject* sender, VelLightingManager* lights, VelObjectRenderingManager* queue,
                              float dt)
{
    // i advances only when the object stays, because after an erase the next object moves into
    // slot i. Example: for A, B, C with B answering 2, i=1 erases B, C moves to slot 1 and is
    // updated next.
    for (uint32_t i = 0; i < objects_.size();) {
        if (objects_[i]->updateWithParent(sender, lights, queue, dt) == 2)
            eraseAt(objects_, i);
        else
            ++i;
    }
    return 1;
}

void VelScene3D::renderObjects()
{
    for (VelObject3D* object : objects_)
        object->renderWithChildren();
}

void VelScene3D::renderObjectsInOrderRange(int16_t min, int16_t max)
{
    for (VelObject3D* object : objects_) {
        // A negative result is skipped, 0 renders the object, and a positive one ends the walk, so
        // no object after it is rendered.
        const int r = object->compareOrderRange(min, max);
        if (r > 0)
            break;
        if (r == 0)
            object->renderWithChildren();
    }
}
