// VelObject3D: the per-frame update, the vertex colours and the animated
// property codes.
#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "graphics/VelMesh.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelShapedMesh.h"
#include "math/VelCollisionSpheres.h"
#include "math/VelColor4F.h"
#include "math/VelFrustum.h"
#include "math/VelQuaternion4F.h"
#include "math/VelRotation3F.h"
#include "scene/VelCamera.h"
#include "scene/VelLightingManager.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"
#include "scene/VelObject3DDelegate.h"
#include "scene/VelObjectRenderingManager.h"

namespace {

// handleMessage drops any code above 54.
constexpr uint32_t kLastCode = 54;
// Update flags of the shaped mesh an object builds for code 37.
constexpr uint16_t kShapedMeshFlags = 0x1fff;

}  // namespace

// Starts a root update with no lights and no render queue, with dt narrowed to float.
int VelObject3D::update(VelObject* sender, double dt)
{
    return updateWithParent(sender, nullptr, nullptr, float(dt));
}

// Works as update does, but visible objects are added to the queue.
int VelObject3D::updateQueued(VelObject* sender, VelObjectRenderingManager* queue, float dt)
{
    return updateWithParent(sender, nullptr, queue, dt);
}

int VelObject3D::updateWithParent(VelObject*, VelLightingManager* lights,
                                  VelObjectRenderingManager* queue, float dt)
{
    // A hidden object skips the delegate, its children and the queue, and returns 0.
    if (flags_ & FlagHidden) {
        state_ &= uint8_t(~StateVisible);
        return 0;
    }
    if (delegate_)
        delegate_->willUpdate(this);

    VelMatrixStack::pushCurrent();
    // Only static objects clear the dirty flag, so all other objects recompute their transform
    // every update. matrix_ captures the full GL matrix, including the parent's transform.
    if (state_ & StateTransformDirty) {
        updateTransform();
        matrix_.loadFromGL();
        if (flags_ & FlagStaticTransform)
            state_ &= uint8_t(~StateTransformDirty);
    } else {
        // The stored matrix already holds the parent's transform: load it,
        // so children below a static object do not get the parent twice.
        matrix_.loadIntoGL();
    }
    // Children are updated with this object's matrix on the GL stack, so their captured matrices
    // include it. Their return values are ignored.
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->updateWithParent(this, lights, queue, dt);
    VelMatrixStack::popCurrent();

    bool visible = true;
    int result = 1;
    if (!mesh_) {
        // An object without a mesh counts as visible only if it has children.
        visible = childCount() > 0;
    } else {
        // A lit object re-marks its appearance on every update that has lights, so its vertex
        // colours are rebuilt each frame.
        if (lights && (flags_ & FlagLit))
            markAppearanceChanged();
        if (state_ & StateAppearanceChanged) {
            refreshVertexColors(lights);
            state_ &= uint8_t(~StateAppearanceChanged);
        }
        // The spheres are refreshed from matrix_ and maxScale before the frustum test reads
        // activeSphere.
        if (collisionSpheres_)
            collisionSpheres_->update(mesh_->collisionSphere(true), mesh_->boundingSphere(true),
                                      &matrix_, maxScale());
        VelCamera* camera = VelCamera::current();
        VelFrustum* frustum = camera ? camera->viewFrustum() : nullptr;
        const VelSphereF* sphere = collisionSpheres_ ? collisionSpheres_->activeSphere() : nullptr;
        // When both flags are set the test is skipped, since its outcome would match the default:
        // visible, result 1.
        const uint16_t both = FlagVisibleOutsideFrustum | FlagInViewOutsideFrustum;
        if (sphere && frustum && (flags_ & both) != both && !frustum->containsSphere(sphere)) {
            // Outside the frustum: with only FlagVisibleOutsideFrustum the object stays visible
            // but returns 0; with only FlagInViewOutsideFrustum it is invisible but returns 1;
            // with neither it is invisible and returns 0.
            visible = flags_ & FlagVisibleOutsideFrustum;
            result = (flags_ & FlagInViewOutsideFrustum) ? 1 : 0;
        }
    }
    // A disabled object still updates its children but is kept out of the queue, and render also
    // refuses it.
    if (visible && !(flags_ & FlagDisabled))
        state_ |= StateVisible;
    else
        state_ &= uint8_t(~StateVisible);
    if (queue && (state_ & StateVisible))
        queue->addToLayer(this);
    return result;
}

void VelObject3D::restoreSharedColors()
{
    // The saved copy is written back only while its size still matches the shared layer. It is
    // dropped in every case.
    VelMeshVertexColorsLayer* layer = vertexColors_.get();
    if (layer && sharesMeshColors() && layer->values() &&
        sharedColorsOriginal_.size() == size_t(layer->count()) * layer->components())
        std::copy(sharedColorsOriginal_.begin(), sharedColorsOriginal_.end(), layer->values());
    sharedColorsOriginal_.clear();
}

// Three cases: the mesh's layer is tinted in place from a saved original, a private copy of the
// mesh layer is used, or the object builds its own layer from white when lit and the mesh has
// none. Tint, alpha and light are then applied in that order.
void VelObject3D::refreshVertexColors(VelLightingManager* lights)
{
    if (!mesh_) {
        vertexColors_.reset();
        sharedColorsOriginal_.clear();
        return;
    }
    VelMeshVertexColorsLayer* source = mesh_->vertexColorLayer(vertexColorLayerIndex_);
    const bool lit = lights && (flags_ & FlagLit);
    if (source) {
        if (sharesMeshColors()) {
            // Tinting in place would compound: start from the values the
            // layer had when this object first took it.
            if (vertexColors_.get() == source && source->values() &&
                sharedColorsOriginal_.size() == size_t(source->count()) * source->components()) {
                std::copy(sharedColorsOriginal_.begin(), sharedColorsOriginal_.end(), source->values());
            } else {
                vertexColors_.set(source);
                const float* values = source->values();
                // A null values pointer saves an empty copy, so the next call takes this branch
                // again.
                sharedColorsOriginal_.assign(values, values + (values ? size_t(source->count()) * source->components() : 0));
            }
        } else if (vertexColors_) {
            source->copyTo(vertexColors_.get());
        } else {
            // On the first call the object clones the mesh layer. After that it copies into the
            // existing clone.
            vertexColors_ = VelRef<VelMeshVertexColorsLayer>::adopt(source->clone());
        }
    } else if (lit) {
        // A fresh layer is made when there is none, or when the current one is the shared mesh
        // layer, which must not be whitened in place.
        if (!vertexColors_ || sharesMeshColors()) {
            vertexColors_ = VelRef<VelMeshVertexColorsLayer>::adopt(new (std::nothrow) VelMeshVertexColorsLayer);
            sharedColorsOriginal_.clear();
        }
        // Reused while the layout stays the same.
        if (vertexColors_ && vertexColors_->alloc(mesh_->vertexCount(), alpha_ < 1.0f ? 4 : 3) < 0)
            vertexColors_.reset();
    }
    VelMeshVertexColorsLayer* layer = vertexColors_.get();
    if (!layer)
        return;
    // Without a source the layer is rebuilt from white every time, so the
    // tint and the light never act on last frame's result.
    if (!source)
        layer->fillOnes();
    const VelColor4F* colour = color();
    if (colour && !(flags_ & FlagIgnoreColor))
        layer->applyColor(colour, colorMode_);
    if (alpha_ < 1.0f)
        layer->scaleAlpha(alpha_);
    // Only the light at index 0 is applied.
    if (lit)
        layer->applyLight(lights->lightAt(0), mesh_.get(), &matrix_);
}

void VelObject3D::applyShapeWeight(uint32_t shape, float weight)
{
    if (!mesh_)
        return;
    // Meshes with bit 8 set in meshKind are treated as shaped meshes already. Any other mesh is
    // wrapped in a new shaped mesh and attached, so later calls take the first branch. An
    // allocation or setSourceMesh failure drops the weight.
    if (mesh_->meshKind() & 8) {
        static_cast<VelShapedMesh*>(mesh_.get())->setShapeWeightByHash(shape, weight);
        return;
    }
    VelRef<VelShapedMesh> shaped = VelRef<VelShapedMesh>::adopt(new (std::nothrow) VelShapedMesh(kShapedMeshFlags));
    if (!shaped || shaped->setSourceMesh(mesh_.get()) < 0)
        return;
    attachMesh(shaped.get());
    shaped->setShapeWeightByHash(shape, weight);
}

void VelObject3D::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    // value points at a payload whose type depends on code. A null value, or any code above 54, is
    // ignored.
    if (!value || code > kLastCode)
        return;
    const auto f = [value] { return *static_cast<const float*>(value); };
    const auto p3 = [value] { return static_cast<const VelPoint3F*>(value); };
    const auto p2 = [value] { return static_cast<const VelPoint2F*>(value); };
    // Gray checks only the low byte of index, while colour and alpha need the whole index ≤ 1. For
    // example, 0x101 passes for gray but not for colour.
    const bool mainIndex = (index & 0xFF) <= 1;
    switch (code) {
    case PropertyPositionXY:
    case PropertyPositionXYAlt:
        setPositionXY(p2()->x(), p2()->y());
        break;
    case PropertyPosition:
    case PropertyPositionAlt:
        setPosition(p3());
        break;
    case PropertyGray:
    case PropertyGrayAlt:
        if (mainIndex)
            setGray(f());
        break;
    case PropertyColor3:
        if (index <= 1)
            setColorFrom(static_cast<const VelColor3F*>(value));
        break;
    case PropertyColor4:
        if (index <= 1)
            setColor4F(static_cast<const VelColor4F*>(value));
        break;
    case PropertyAlpha:
        // Colours are rebuilt only when alpha actually changes.
        if (index <= 1 && f() != alpha_) {
            alpha_ = f();
            markAppearanceChanged();
        }
        break;
    case PropertyMesh: {
        // For this code value is the mesh pointer itself, not a pointer to one.
        auto* mesh = static_cast<VelMesh*>(const_cast<void*>(value));
        if (mesh != mesh_.get())
            attachMesh(mesh);
        break;
    }
    case PropertyPositionX:
        setPositionX(f());
        break;
    case PropertyPositionY:
        setPositionY(f());
        break;
    case PropertyPositionZ:
        setPositionZ(f());
        break;
    case PropertyRotationX:
        setRotationX(f());
        break;
    case PropertyRotationY:
        setRotationY(f());
        break;
    case PropertyRotationZ:
        setRotationZ(f());
        break;
    case PropertyRotation:
        setRotation(p3());
        break;
    case PropertyRotationAxis:
        // The rotation object is created on demand. If it cannot be created, the message is
        // ignored.
        if (VelRotation3F* r = ensureRotationObject())
            r->setAxis(p3());
        break;
    case PropertyRotationAngle:
        if (VelRotation3F* r = ensureRotationObject())
            r->setAngle(f());
        break;
    case PropertyRotationQuaternion:
        if (VelRotation3F* r = ensureRotationObject())
            r->setQuaternion(static_cast<const VelQuaternion4F*>(value));
        break;
    case PropertyScaleX:
        setScaleX(f());
        break;
    case PropertyScaleY:
        setScaleY(f());
        break;
    case PropertyScaleZ:
        setScaleZ(f());
        break;
    case PropertyScaleXY:
        setScaleX(p2()->x());
        setScaleY(p2()->y());
        break;
    case PropertyScale:
        setScale(p3());
        break;
    // A single float sets both X and Y, whereas PropertyScaleXY reads a 2-D point.
    case PropertyScaleXYSame:
        setScaleX(f());
        setScaleY(f());
        break;
    case PropertyScaleUniform:
        setScaleUniform(f());
        break;
    case PropertyShapeWeight:
        // The message index serves as the shape hash.
        applyShapeWeight(index, f());
        break;
    case PropertyHide:
        // The payload is a single int8_t, and any nonzero value hides the object.
        setHidden(*static_cast<const int8_t*>(value) != 0);
        break;
    case PropertyUVOffset:
    case PropertyUVOffset + 1:
    case PropertyVOffset:
        // UV offset codes are forwarded to the mesh, and are ignored when there is none.
        if (mesh_)
            mesh_->handleMessage(sender, code, index, value);
        break;
    default:
        break;
    }
}
