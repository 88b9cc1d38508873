// The demo's butterfly: a 3-D object whose own mesh is the body and whose
// children tagged 11 and 12 are the wings. The wings flap by an endless
// ping-pong rotation; the whole object hovers by an offset that glides
// from one random vector to the next, added to its position every update.
// Scene delegates put butterflies in place of loaded objects.
#pragma once

#include <cstdint>
#include <memory>

#include "app/VelUpdater.h"
#include "core/VelRef.h"
#include "core/VelWeak.h"
#include "math/VelPoint.h"
#include "scene/VelObject3D.h"

class VelMesh;

class ButterflyObject3D : public VelObject3D {
public:
    enum Flags : uint8_t {
        FlagStartOnShow = 1,
        FlagStopOnHide = 2,
    };
    static constexpr int32_t kLeftWingTag = 11;
    static constexpr int32_t kRightWingTag = 12;
    // Value index of the hover offset (property code 3).
    static constexpr uint32_t kFlightIndex = 31;

    struct FlapBlock {
        float duration = 0.0f;
        float toValue = 0.0f;
        float fromValue = 0.0f;
        uint16_t propertyCode = 0;
    };
    struct FlightBlock {
        VelPoint3F offset;
        float radius = 0.0f;
    };

    ButterflyObject3D() : ButterflyObject3D(0) {}
    explicit ButterflyObject3D(uint8_t flags);
    ~ButterflyObject3D() override;

    // What a scene delegate returns for a loaded object it replaces: a new
    // butterfly with those flags holding a copy of the object (name kept,
    // mesh and children shared). Null without memory.
    static ButterflyObject3D* createReplacing(const VelObject3D* loaded, uint8_t flags);

    // A copy of a butterfly mesh with its vertices scaled, for parts whose
    // butterflies differ in size from the stored meshes; empty for none.
    static VelRef<VelMesh> scaledCopy(VelMesh* mesh, float scale);

    // Body on this object, wings on the tagged children (created when
    // missing); a null mesh detaches.
    void setMeshes(VelMesh* body, VelMesh* leftWing, VelMesh* rightWing);
    // The same with meshes of the shared resource manager; an index that
    // holds no mesh gives none.
    void setMeshesFromResources(uint32_t bodyId, uint32_t leftWingId, uint32_t rightWingId);
    void setFlapParameters(uint16_t propertyCode, float duration, float toValue, float fromValue);
    // Also puts the offset back to zero.
    void setFlightRadius(float radius);

    // Flapping and a fresh flight chain (the running one is stopped first).
    void startAnimations();
    // 0 started; -1 no flap block; -2 a wing is missing.
    int8_t startFlapping();
    void stopFlapping();
    // 0 started; -1 no flight block or a radius not above 0.
    int8_t startFlightLeg();
    void flightLegFinished(int32_t code, VelUpdater* updater);
    void stopFlight();
    void stopAnimations();

    // Same flags, flap block and radius (zero offset), wings copied.
    ButterflyObject3D* clone() const;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int updateWithParent(VelObject* sender, VelLightingManager* lights, VelObjectRenderingManager* queue,
                         float dt) override;

    uint8_t butterflyFlags() const { return butterflyFlags_; }
    const FlapBlock* flapBlock() const { return flap_.get(); }
    const FlightBlock* flightBlock() const { return flight_.get(); }
    // The running (or pending) leg and wing updaters, null when none.
    VelUpdater* flightLeg() const { return flightLeg_.get(); }
    VelUpdater* wingUpdater(int wing) const { return wingUpdaters_[wing].get(); }

private:
    std::unique_ptr<FlightBlock> flight_;
    std::unique_ptr<FlapBlock> flap_;
    uint8_t butterflyFlags_ = 0;
    // Held here too, so a stop reaches updaters still pending in the
    // manager (the manager's own search sees only the active ones).
    VelWeak<VelUpdater> wingUpdaters_[2];
    VelWeak<VelUpdater> flightLeg_;
};
