/*
 * Tests for the queue that sorts and draws scene objects by layer. Each test builds
 * RecordingObject instances, which append their id to a shared log when drawn, so the log shows
 * the draw order. Objects go in through addToLayer, are optionally reordered with sortLayer under
 * a mode set by setSortMode and the layer's own flags, and are then drawn with renderLayer or
 * renderAll. The tests also check reference counts: the queue holds one reference per queued
 * object, drops objects whose only reference is its own, and releases the rest in clearAll.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene/SceneTestUtil.h"
#include "scene/VelObject3D.h"
#include "scene/VelObjectRenderingManager.h"

namespace {

// Records the order in which the queue draws objects.
struct RecordingObject : VelObject3D {
    // The log pointer is borrowed; the vector must outlive every draw of this object.
    explicit RecordingObject(std::vector<int>* log, int id) : log_(log), id_(id) {}
    int8_t render() override
    {
        log_->push_back(id_);
        return 1;
    }
    std::vector<int>* log_;
    int id_;
};

// The returned reference holds the object's first reference, so a queue that adds it brings the
// count to two.
VelRef<RecordingObject> recorder(std::vector<int>* log, int id, uint8_t layer)
{
    auto o = VelRef<RecordingObject>::adopt(new RecordingObject(log, id));
    o->setLayer(layer);
    return o;
}

class RenderQueueTest : public veltest::SceneGLTest {};

TEST_F(RenderQueueTest, LayersDrawInIndexOrderAndLargeLayerBytesGoToTheLast)
{
    std::vector<int> log;
    // Three layers, 0 to 2: object d, whose layer byte is 9, lands in layer 2 beside a, which is
    // why layer 2 counts two objects and layer 3 does not exist.
    VelObjectRenderingManager queue(3);
    auto a = recorder(&log, 2, 2);
    auto b = recorder(&log, 0, 0);
    auto c = recorder(&log, 1, 1);
    auto d = recorder(&log, 9, 9);
    for (VelObject3D* o : {static_cast<VelObject3D*>(a.get()), static_cast<VelObject3D*>(b.get()),
                           static_cast<VelObject3D*>(c.get()), static_cast<VelObject3D*>(d.get())})
        queue.addToLayer(o);
    EXPECT_EQ(queue.layer(2)->objectCount(), 2u);
    EXPECT_EQ(queue.layer(3), nullptr);
    // One reference from the recorder's handle, one taken by the queue.
    EXPECT_EQ(a->retainCount(), 2);
    queue.renderAll();
    // Layers are drawn in index order; within layer 2, a (id 2) was added before d (id 9), so 2
    // precedes 9.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 9}));
    queue.clearAll();
    // Only the handle's reference remains once the queue is cleared.
    EXPECT_EQ(a->retainCount(), 1);
    EXPECT_EQ(queue.layer(2)->objectCount(), 0u);
}

TEST_F(RenderQueueTest, SortsByOrderOrByCameraDepth)
{
    std::vector<int> log;
    VelObjectRenderingManager queue;
    VelRenderLayer* layer = queue.layer(0);
    auto near = recorder(&log, 1, 0);
    auto far = recorder(&log, 2, 0);
    auto middle = recorder(&log, 3, 0);
    near->setPositionXYZ(0, 0, 2);
    far->setPositionXYZ(0, 0, -20);
    middle->setPositionXYZ(0, 0, -5);
    near->setOrder(3);
    far->setOrder(1);
    middle->setOrder(2);
    camera_->applyProjection();
    for (RecordingObject* o : {near.get(), far.get(), middle.get()}) {
        glLoadIdentity();
        // Each object is updated under an identity modelview on top of the camera's projection, so
        // only its own position shapes the result.
        o->updateWithParent(nullptr, nullptr, &queue, 0);
    }
    ASSERT_EQ(layer->objectCount(), 0u);  // no mesh, no children: not visible

    // Queued by hand; sorting without a comparator goes by order ascending.
    for (RecordingObject* o : {near.get(), far.get(), middle.get()})
        queue.addToLayer(o);
    layer->enableSort();
    queue.sortLayer(layer);
    queue.renderLayer(layer);
    // Orders are far 1, middle 2, near 3, so ascending order draws ids 2, 3, 1.
    EXPECT_EQ(log, (std::vector<int>{2, 3, 1}));

    // Farthest from the near plane first.
    log.clear();
    VelObjectRenderingManager::setSortMode(layer, true, true, false);
    // far sits at z = -20, middle at -5 and near at +2, so far is drawn first, then middle, then
    // near.
    layer->setCameraDepth(true);
    queue.sortLayer(layer);
    queue.renderLayer(layer);
    EXPECT_EQ(log, (std::vector<int>{2, 3, 1}));
    // The sort writes each object's depth, larger for farther objects.
    EXPECT_GT(far->depth(), middle->depth());

    // Once: the second sort changes nothing.
    log.clear();
    // With this mode the single sort puts order 3, 2, 1 first to last, giving ids 1, 3, 2.
    VelObjectRenderingManager::setSortMode(layer, false, true, true);
    layer->setCameraDepth(false);
    layer->enableSort();
    queue.sortLayer(layer);
    EXPECT_FALSE(layer->isSortEnabled());
    // If the second sort still ran, near's new order of -5 would move it; the unchanged log shows
    // it did not run.
    near->setOrder(-5);
    queue.sortLayer(layer);
    queue.renderLayer(layer);
    EXPECT_EQ(log, (std::vector<int>{1, 3, 2}));
    queue.clearAll();
}

TEST_F(RenderQueueTest, ObjectsHeldOnlyByTheQueueAreDroppedNotDrawn)
{
    std::vector<int> log;
    VelObjectRenderingManager queue;
    auto kept = recorder(&log, 1, 0);
    // Created with no handle, so after velRelease below, the queue holds its only reference.
    auto* dropped = new RecordingObject(&log, 2);
    queue.addToLayer(kept.get());
    queue.addToLayer(dropped);
    velRelease(dropped);  // the queue's reference is the last
    queue.renderAll();
    // The dropped object is removed during renderAll without being drawn.
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_EQ(queue.layer(0)->objectCount(), 1u);

    // Camera-depth sorting drops them too, and keeps depths without a frustum.
    auto* gone = new RecordingObject(&log, 3);
    queue.addToLayer(gone);
    velRelease(gone);
    kept->setDepth(7.0f);
    // Without a view frustum, the camera-depth sort below leaves kept's depth of 7 untouched.
    camera_->disableFeatures(VelCamera::FlagViewFrustum);
    VelRenderLayer* layer = queue.layer(0);
    VelObjectRenderingManager::setSortMode(layer, true, false, false);
    layer->setCameraDepth(true);
    layer->enableSort();
    queue.sortLayer(layer);
    EXPECT_EQ(layer->objectCount(), 1u);
    EXPECT_EQ(kept->depth(), 7.0f);
    queue.clearAll();
}

}  // namespace
