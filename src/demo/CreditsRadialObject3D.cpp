/*
 * A credits point-cloud object: it captures its own transform while updating, then has its cloud
 * mesh rebuild the quads from that matrix once the base update has run. Float values at the three
 * cloud indices are passed to the mesh, and the base class still sees every message.
 */
#include "demo/CreditsRadialObject3D.h"

#include "demo/CreditsRadialObjectMesh.h"
#include "demo/Credits.h"
#include "demo/SetupReport.h"
#include "scene/VelMatrixStack.h"

CreditsRadialObjectMesh* CreditsRadialObject3D::cloud() const
{
    return dynamic_cast<CreditsRadialObjectMesh*>(mesh());
}

void CreditsRadialObject3D::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    // Only float messages carry these values; the focus is negated here, while setFocus stores its
    // value as given.
    if (code == PropertyFloat && value) {
        const float v = *static_cast<const float*>(value);
        if (CreditsRadialObjectMesh* m = cloud()) {
            if (index == IndexFocus)
                m->setFocus(-v);
            else if (index == IndexBlurDistance)
                m->setBlurDistance(v);
            else if (index == IndexShake)
                m->setShake(v);
        }
    }
    VelObject3D::handleMessage(sender, code, index, value);
}

void CreditsRadialObject3D::updateTransform()
{
    // The stack is pushed and popped around the base transform, so the matrix is read with the
    // object's transform applied and the stack is left as it was.
    VelMatrixStack::pushCurrent();
    VelObject3D::updateTransform();
    captured_.loadFromGL();
    VelMatrixStack::popCurrent();
}

int CreditsRadialObject3D::updateWithParent(VelObject* sender, VelLightingManager* lights,
                                            VelObjectRenderingManager* queue, float dt)
{
    // The base update runs first, so captured_ holds this frame's transform when the mesh uses it.
    const int result = VelObject3D::updateWithParent(sender, lights, queue, dt);
    if (CreditsRadialObjectMesh* m = cloud())
        m->update(&captured_);
    else if (Credits::report().meshOf(this))
        Credits::report().miss(std::string("radial object \"") + (name() ? name() : "") + "\" has no cloud mesh");
    return result;
}

void CreditsRadialObject3D::setFocus(float focus)
{
    if (CreditsRadialObjectMesh* m = cloud())
        m->setFocus(focus);
}

void CreditsRadialObject3D::setBlurDistance(float distance)
{
    if (CreditsRadialObjectMesh* m = cloud())
        m->setBlurDistance(distance);
}

void CreditsRadialObject3D::setShake(float shake)
{
    if (CreditsRadialObjectMesh* m = cloud())
        m->setShake(shake);
}
