/*
 * Builds a butterfly from a body mesh and two tagged wing children. Flapping runs an endless
 * ping-pong updater on each wing, with the right wing's values negated. Flight is a chain of
 * random legs: each leg animates an offset that handleMessage stores and updateWithParent applies,
 * and when a leg finishes it starts the next. setFlapParameters and setFlightRadius must run
 * before startAnimations, or the matching part returns -1. The hide and show flags can stop or
 * restart both animations.
 */
#include "demo/ButterflyObject3D.h"

#include <new>

#include "anim/VelPointUpdaters.h"
#include "core/VelRef.h"
#include "app/VelActivity.h"
#include "app/VelObjectUpdateManager.h"
#include "graphics/VelMesh.h"
#include "io/VelResourceManager.h"
#include "math/VelRandomizer.h"

namespace {

constexpr uint8_t kPingPongEndless = 9;
// Each leg gets its own length, drawn between these bounds.
constexpr float kLegMinSeconds = 0.04f;
constexpr float kLegMaxSeconds = 0.16f;

// Null when no activity is current; the callers then skip the manager step.
VelObjectUpdateManager* activityManager()
{
    VelActivity* activity = VelActivity::current();
    return activity ? activity->updateManager(true) : nullptr;
}

// A new reference to the resource when it is a mesh, else null.
VelRef<VelMesh> meshResource(VelResourceManager* manager, uint32_t index)
{
    VelObject* object = manager ? manager->getPrepared(index) : nullptr;
    auto* mesh = dynamic_cast<VelMesh*>(object);
    // A non-mesh object's reference is given back here, while a mesh's reference passes to the
    // returned VelRef.
    if (!mesh)
        velRelease(object);
    return VelRef<VelMesh>::adopt(mesh);
}

void stopHeld(VelWeak<VelUpdater>& held)
{
    // Only an updater that still exists is detached; the weak holder is then cleared either way.
    if (VelUpdater* u = held.get())
        u->removeAllTargets(false);
    held.reset();
}

}  // namespace

ButterflyObject3D::ButterflyObject3D(uint8_t flags) : butterflyFlags_(flags)
{
}

ButterflyObject3D::~ButterflyObject3D() = default;

VelRef<VelMesh> ButterflyObject3D::scaledCopy(VelMesh* mesh, float scale)
{
    if (!mesh)
        return {};
    // Only the copy is scaled, so the shared source mesh keeps its loaded size.
    auto copy = VelRef<VelMesh>::adopt(mesh->copy(VelMesh::PartAll));
    if (copy)
        copy->scaleVertices(scale);
    return copy;
}

ButterflyObject3D* ButterflyObject3D::createReplacing(const VelObject3D* loaded, uint8_t flags)
{
    if (!loaded)
        return nullptr;
    // Null when loaded is null or the allocation fails.
    auto* butterfly = new (std::nothrow) ButterflyObject3D(flags);
    if (butterfly) {
        // copyTo leaves the destination's own (empty) name.
        loaded->copyTo(0, 1, 0, butterfly);
        butterfly->setName(loaded->name());
    }
    return butterfly;
}

void ButterflyObject3D::setMeshes(VelMesh* body, VelMesh* leftWing, VelMesh* rightWing)
{
    setMesh(body);
    // Both wings go through one create-or-reuse path keyed by tag.
    const struct {
        int32_t tag;
        VelMesh* mesh;
    } wings[] = {{kLeftWingTag, leftWing}, {kRightWingTag, rightWing}};
    for (const auto& wing : wings) {
        VelObject3D* child = childByTag(wing.tag);
        // A missing wing child is made once. addChild keeps it alive, so velRelease drops only the
        // creation reference.
        if (!child) {
            child = new (std::nothrow) VelObject3D;
            // A failed allocation skips that wing, leaving it without a child.
            if (!child)
                continue;
            child->setTag(wing.tag);
            addChild(child);
            velRelease(child);
        }
        child->setMesh(wing.mesh);
    }
}

void ButterflyObject3D::setMeshesFromResources(uint32_t bodyId, uint32_t leftWingId, uint32_t rightWingId)
{
    VelResourceManager* manager = VelResourceManager::shared();
    // Each VelRef holds its mesh until setMeshes returns. A missing or non-mesh id passes null to
    // setMesh.
    const VelRef<VelMesh> body = meshResource(manager, bodyId);
    const VelRef<VelMesh> left = meshResource(manager, leftWingId);
    const VelRef<VelMesh> right = meshResource(manager, rightWingId);
    setMeshes(body.get(), left.get(), right.get());
}

void ButterflyObject3D::setFlapParameters(uint16_t propertyCode, float duration, float toValue, float fromValue)
{
    // The block is allocated on the first call and overwritten on later calls. If allocation
    // fails, no parameters exist and startFlapping returns -1.
    if (!flap_)
        flap_.reset(new (std::nothrow) FlapBlock);
    if (!flap_)
        return;
    flap_->propertyCode = propertyCode;
    flap_->duration = duration;
    flap_->toValue = toValue;
    flap_->fromValue = fromValue;
}

void ButterflyObject3D::setFlightRadius(float radius)
{
    if (!flight_)
        flight_.reset(new (std::nothrow) FlightBlock);
    if (!flight_)
        return;
    // Each call also returns the offset to the origin.
    flight_->offset.set(0, 0, 0);
    flight_->radius = radius;
}

void ButterflyObject3D::startAnimations()
{
    // Any running flight chain is ended first, so only the new one runs.
    stopFlight();
    startFlapping();
    startFlightLeg();
}

void ButterflyObject3D::stopFlapping()
{
    if (VelObjectUpdateManager* manager = activityManager()) {
        if (VelObject3D* left = childByTag(kLeftWingTag))
            manager->removeTarget(left, true);
        if (VelObject3D* right = childByTag(kRightWingTag))
            manager->removeTarget(right, true);
    }
    stopHeld(wingUpdaters_[0]);
    stopHeld(wingUpdaters_[1]);
}

int8_t ButterflyObject3D::startFlapping()
{
    // A restart removes the previous wing updaters first, so repeated calls do not stack.
    stopFlapping();
    if (!flap_)
        return -1;
    VelObject3D* left = childByTag(kLeftWingTag);
    VelObject3D* right = childByTag(kRightWingTag);
    // Returns -2 when a wing child is missing, for example when setMeshes never ran.
    if (!left || !right)
        return -2;
    const FlapBlock& f = *flap_;
    wingUpdaters_[0].set(VelPoint1FUpdater::startLoopedWithCallback(f.propertyCode, left, 0, kPingPongEndless,
                                                                    nullptr, nullptr, f.duration, f.fromValue,
                                                                    f.toValue));
    // The right wing mirrors the left. For example, a left flap from 0.2 to 0.8 runs from -0.2 to
    // -0.8 on the right.
    wingUpdaters_[1].set(VelPoint1FUpdater::startLoopedWithCallback(f.propertyCode, right, 0, kPingPongEndless,
                                                                    nullptr, nullptr, f.duration, -f.fromValue,
                                                                    -f.toValue));
    return 0;
}

int8_t ButterflyObject3D::startFlightLeg()
{
    // A radius of zero, below zero or NaN all fail this test and give -1.
    if (!flight_ || !(flight_->radius > 0.0f))
        return -1;
    // One chain only: a leg started while another runs replaces it.
    stopHeld(flightLeg_);
    VelRandomizer* random = VelRandomizer::shared();
    if (!random)
        return -1;
    const float r = flight_->radius;
    // The target lies in a cube of half-width r around the object's own position. For r = 2, it
    // could be (1.3, -0.4, 1.9).
    const float x = random->nextFloatBetween(-r, r);
    const float y = random->nextFloatBetween(-r, r);
    const float z = random->nextFloatBetween(-r, r);
    const VelPoint3F target(x, y, z);
    const float seconds = random->nextFloatBetween(kLegMinSeconds, kLegMaxSeconds);
    // The leg starts from the current offset, so consecutive legs join without a jump. Its values
    // come back through handleMessage.
    VelPoint3FUpdater* leg = VelPoint3FUpdater::startWithCallback(
        PropertyPosition, flight_->offset, target, this, this,
        static_cast<VelUpdater::FinishCallback>(&ButterflyObject3D::flightLegFinished), seconds);
    // The index lets handleMessage tell flight positions apart from other position messages, and
    // lets stopFlight find the leg.
    if (leg)
        leg->setIndex(int32_t(kFlightIndex));
    flightLeg_.set(leg);
    return 0;
}

void ButterflyObject3D::flightLegFinished(int32_t, VelUpdater* updater)
{
    if (!updater)
        return;
    updater->removeAllTargets(false);
    // A leg of a chain stopped meanwhile does not go on.
    if (updater != flightLeg_.get())
        return;
    // Clearing the holder first means the new leg is held without stopping the one that just
    // finished twice.
    flightLeg_.reset();
    startFlightLeg();
}

void ButterflyObject3D::stopFlight()
{
    // This also stops flight updaters the holder no longer knows of.
    if (VelObjectUpdateManager* manager = activityManager())
        manager->stopUpdatersOfTarget(PropertyPosition, int32_t(kFlightIndex), this);
    stopHeld(flightLeg_);
}

void ButterflyObject3D::stopAnimations()
{
    stopFlapping();
    stopFlight();
}

ButterflyObject3D* ButterflyObject3D::clone() const
{
    auto* copy = new (std::nothrow) ButterflyObject3D(butterflyFlags_);
    if (!copy)
        return nullptr;
    copyTo(0, 1, 1, copy);
    copy->setName(name());
    // Only the parameters are cloned. The copy starts with no running animations and a zero
    // offset.
    if (flap_)
        copy->setFlapParameters(flap_->propertyCode, flap_->duration, flap_->toValue, flap_->fromValue);
    if (flight_)
        copy->setFlightRadius(flight_->radius);
    return copy;
}

void ButterflyObject3D::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    // Messages without a value go straight to the base class.
    if (!value) {
        VelObject3D::handleMessage(sender, code, index, value);
        return;
    }
    if (code == PropertyPosition && index == kFlightIndex) {
        // The flight offset is consumed here and never reaches the base class.
        if (flight_)
            flight_->offset = *static_cast<const VelPoint3F*>(value);
        return;
    }
    if (code == PropertyHide) {
        const bool hide = *static_cast<const int8_t*>(value) != 0;
        // Animations react only to a real change in hidden state, and only as the flags allow. The
        // message still reaches the base class below.
        if (hide != bool(isHidden())) {
            if (hide && (butterflyFlags_ & FlagStopOnHide))
                stopAnimations();
            else if (!hide && (butterflyFlags_ & FlagStartOnShow))
                startAnimations();
        }
    }
    VelObject3D::handleMessage(sender, code, index, value);
}

int ButterflyObject3D::updateWithParent(VelObject* sender, VelLightingManager* lights,
                                        VelObjectRenderingManager* queue, float dt)
{
    // The flight offset is applied before the base class updates.
    if (flight_)
        translate(&flight_->offset);
    return VelObject3D::updateWithParent(sender, lights, queue, dt);
}
