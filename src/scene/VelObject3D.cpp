/*
 * Handles the scene node's own state: name and sort keys, transform vectors created on first
 * write, saved transforms, the mesh, colour, flags, properties, collision spheres, the child list
 * and copying. Optional parts sit behind pointers allocated with nothrow, so a failed allocation
 * turns the write into a silent no-op, and getters fall back to neutral defaults (zero position
 * and rotation, unit scale, alpha 1). Changes that affect appearance set StateAppearanceChanged
 * through markAppearanceChanged. Children are raw pointers that are retained on insertion and
 * released on every removal path, the destructor included.
 */
#include "scene/VelObject3D.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/VelPropertyMap.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "io/VelId.h"
#include "io/VelResourceManager.h"
#include "math/VelCollisionSpheres.h"
#include "math/VelColor4F.h"
#include "math/VelLine.h"
#include "math/VelRotation3F.h"
#include "math/VelVolumes.h"
#include "scene/VelSavedTransform.h"

VelObject3D::VelObject3D() = default;

VelObject3D::~VelObject3D()
{
    // Children are raw retained pointers, so they need this explicit release; the parts held by
    // unique pointers are freed with the members.
    removeAllChildren();
}

// Identity and sort keys.

void VelObject3D::setName(const char* text)
{
    // Null and "" both drop the VelId, after which name() answers null and nameHash() answers 0.
    if (!text || !*text) {
        name_.reset();
        return;
    }
    // An existing VelId is renamed in place. If the first allocation fails, the object stays
    // unnamed.
    if (name_)
        name_->setName(text);
    else
        name_.reset(new (std::nothrow) VelId(text));
}

const char* VelObject3D::name() const
{
    return name_ ? name_->name().c_str() : nullptr;
}

uint32_t VelObject3D::nameHash() const
{
    return name_ ? name_->hash() : 0;
}

void VelObject3D::setLayerRecursive(uint8_t layer)
{
    // This node is assigned before descending, so the whole subtree ends with the same layer,
    // visited depth-first.
    layer_ = layer;
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->setLayerRecursive(layer);
}

int VelObject3D::compareOrderRange(int16_t min, int16_t max) const
{
    // Both ends are inclusive: with range [0, 3], order 5 gives 1, order -2 gives -1 and order 3
    // gives 0.
    if (order_ < min)
        return -1;
    return order_ > max ? 1 : 0;
}

// Strict comparisons, so these work as std::sort predicates; equal keys compare false both ways.
bool VelObject3D::compareOrderAscending(const VelObject3D* a, const VelObject3D* b)
{
    return a->order_ < b->order_;
}

bool VelObject3D::compareOrderDescending(const VelObject3D* a, const VelObject3D* b)
{
    return a->order_ > b->order_;
}

bool VelObject3D::compareDepthAscending(const VelObject3D* a, const VelObject3D* b)
{
    return a->depth_ < b->depth_;
}

bool VelObject3D::compareDepthDescending(const VelObject3D* a, const VelObject3D* b)
{
    return a->depth_ > b->depth_;
}

// Transform vectors.

namespace {

// Creates the vector on first use with all three components set to initial (0 for position and
// rotation, 1 for scale). It returns null when allocation fails, and every setter checks for that.
VelPoint3F* ensure(std::unique_ptr<VelPoint3F>& v, float initial)
{
    if (!v)
        v.reset(new (std::nothrow) VelPoint3F(initial, initial, initial));
    return v.get();
}

// An absent vector reads as missing, so an object that was never positioned reports x = 0 and an
// unscaled one reports scale 1. axis is 0, 1 or 2.
float component(const std::unique_ptr<VelPoint3F>& v, int axis, float missing)
{
    return v ? v->data()[axis] : missing;
}

}  // namespace

VelPoint3F* VelObject3D::ensurePosition()
{
    return ensure(position_, 0.0f);
}

VelPoint3F* VelObject3D::ensureRotation()
{
    return ensure(rotation_, 0.0f);
}

VelPoint3F* VelObject3D::ensureScale()
{
    return ensure(scale_, 1.0f);
}

void VelObject3D::setPosition(const VelPoint3F* p)
{
    // Unlike setRotation, null here drops the vector, and the position getters then read 0.
    if (!p) {
        position_.reset();
        return;
    }
    if (VelPoint3F* v = ensurePosition())
        v->set(*p);
}

void VelObject3D::setPositionValue(VelPoint3F p)
{
    if (VelPoint3F* v = ensurePosition())
        v->set(p);
}

void VelObject3D::setPositionXYZ(float x, float y, float z)
{
    if (VelPoint3F* v = ensurePosition())
        v->set(x, y, z);
}

void VelObject3D::setPositionArray(const float* xyz)
{
    // A null array is ignored rather than deleting the position.
    if (!xyz)
        return;
    if (VelPoint3F* v = ensurePosition())
        v->setFromArray(xyz);
}

void VelObject3D::setPositionX(float x)
{
    if (VelPoint3F* v = ensurePosition())
        v->setX(x);
}

void VelObject3D::setPositionY(float y)
{
    if (VelPoint3F* v = ensurePosition())
        v->setY(y);
}

void VelObject3D::setPositionZ(float z)
{
    if (VelPoint3F* v = ensurePosition())
        v->setZ(z);
}

void VelObject3D::setPositionXY(float x, float y)
{
    if (VelPoint3F* v = ensurePosition())
        v->setXY(x, y);
}

void VelObject3D::translate(const VelPoint3F* d)
{
    // translate and translateBack first create a zero position, so on an object without one the
    // result is d or its negation.
    if (!d)
        return;
    if (VelPoint3F* v = ensurePosition())
        v->add(*d);
}

void VelObject3D::translateBack(const VelPoint3F* d)
{
    if (!d)
        return;
    if (VelPoint3F* v = ensurePosition())
        v->subtract(*d);
}

float VelObject3D::positionX() const { return component(position_, 0, 0.0f); }
float VelObject3D::positionY() const { return component(position_, 1, 0.0f); }
float VelObject3D::positionZ() const { return component(position_, 2, 0.0f); }

VelPoint2F VelObject3D::positionXY() const
{
    // Built from the getters, so a missing position gives (0, 0).
    return VelPoint2F(positionX(), positionY());
}

VelPoint2F VelObject3D::positionXZ() const
{
    return VelPoint2F(positionX(), positionZ());
}

void VelObject3D::setRotation(const VelPoint3F* r)
{
    // Null is ignored. No method in this file deletes the Euler rotation once it exists.
    if (!r)
        return;
    if (VelPoint3F* v = ensureRotation())
        v->set(*r);
}

void VelObject3D::setRotationXYZ(float x, float y, float z)
{
    if (VelPoint3F* v = ensureRotation())
        v->set(x, y, z);
}

void VelObject3D::setRotationArray(const float* xyz)
{
    if (!xyz)
        return;
    if (VelPoint3F* v = ensureRotation())
        v->setFromArray(xyz);
}

void VelObject3D::setRotationX(float x)
{
    if (VelPoint3F* v = ensureRotation())
        v->setX(x);
}

void VelObject3D::setRotationY(float y)
{
    if (VelPoint3F* v = ensureRotation())
        v->setY(y);
}

void VelObject3D::setRotationZ(float z)
{
    if (VelPoint3F* v = ensureRotation())
        v->setZ(z);
}

void VelObject3D::rotate(const VelPoint3F* d)
{
    if (!d)
        return;
    if (VelPoint3F* v = ensureRotation())
        v->add(*d);
}

void VelObject3D::rotateX(float dx)
{
    if (VelPoint3F* v = ensureRotation())
        v->addX(dx);
}

void VelObject3D::rotateY(float dy)
{
    if (VelPoint3F* v = ensureRotation())
        v->addY(dy);
}

void VelObject3D::rotateZ(float dz)
{
    if (VelPoint3F* v = ensureRotation())
        v->addZ(dz);
}

void VelObject3D::rotateBack(const VelPoint3F* d)
{
    if (!d)
        return;
    if (VelPoint3F* v = ensureRotation())
        v->subtract(*d);
}

float VelObject3D::rotationX() const { return component(rotation_, 0, 0.0f); }
float VelObject3D::rotationY() const { return component(rotation_, 1, 0.0f); }
float VelObject3D::rotationZ() const { return component(rotation_, 2, 0.0f); }

void VelObject3D::setScale(const VelPoint3F* s)
{
    // As with position, null drops the vector, and the scale getters fall back to 1.
    if (!s) {
        scale_.reset();
        return;
    }
    if (VelPoint3F* v = ensureScale())
        v->set(*s);
}

void VelObject3D::setScaleXYZ(float x, float y, float z)
{
    if (VelPoint3F* v = ensureScale())
        v->set(x, y, z);
}

void VelObject3D::setScaleArray(const float* xyz)
{
    if (!xyz)
        return;
    if (VelPoint3F* v = ensureScale())
        v->setFromArray(xyz);
}

void VelObject3D::setScaleUniform(float s)
{
    setScaleXYZ(s, s, s);
}

void VelObject3D::setScaleX(float x)
{
    if (VelPoint3F* v = ensureScale())
        v->setX(x);
}

void VelObject3D::setScaleY(float y)
{
    if (VelPoint3F* v = ensureScale())
        v->setY(y);
}

void VelObject3D::setScaleZ(float z)
{
    if (VelPoint3F* v = ensureScale())
        v->setZ(z);
}

float VelObject3D::scaleX() const { return component(scale_, 0, 1.0f); }
float VelObject3D::scaleY() const { return component(scale_, 1, 1.0f); }
float VelObject3D::scaleZ() const { return component(scale_, 2, 1.0f); }

float VelObject3D::maxScale() const
{
    return scale_ ? scale_->maxComponent() : 1.0f;
}

VelRotation3F* VelObject3D::ensureRotationObject()
{
    // Created lazily: enabling twice keeps the existing rotation object, and disabling deletes it.
    if (!rotationObject_)
        rotationObject_.reset(new (std::nothrow) VelRotation3F);
    return rotationObject_.get();
}

void VelObject3D::setRotationObjectEnabled(bool enabled)
{
    if (enabled)
        ensureRotationObject();
    else
        rotationObject_.reset();
}

void VelObject3D::resetTransform()
{
    // Goes through the virtual setPosition so an override sees the reset; scale and the rotation
    // object are dropped directly.
    setPosition(nullptr);
    scale_.reset();
    rotationObject_.reset();
}

VelPoint3F VelObject3D::worldPosition() const
{
    // Reads the stored matrix, not position_, so a position set since the last update does not
    // show here yet.
    return matrix_.translation();
}

// Saved transform.

int VelObject3D::createSavedTransform()
{
    // A second call keeps the values already saved.
    if (savedTransform_)
        return 1;
    savedTransform_.reset(new (std::nothrow) VelSavedTransform);
    return savedTransform_ ? 0 : -1;
}

void VelObject3D::deleteSavedTransform()
{
    savedTransform_.reset();
}

void VelObject3D::saveTransform(uint32_t mask)
{
    // The store is created on first use. A part the object lacks is skipped, so the store keeps
    // whatever it held for that part; with mask TransformPosition | TransformScale on an object
    // that has only a position, just the position is saved.
    if (createSavedTransform() < 0)
        return;
    if ((mask & TransformPosition) && position_)
        savedTransform_->setPosition(position_.get());
    if ((mask & TransformRotation) && rotation_)
        savedTransform_->setRotation(rotation_.get());
    if ((mask & TransformScale) && scale_)
        savedTransform_->setScale(scale_.get());
}

void VelObject3D::restoreTransform(uint32_t mask)
{
    if (!savedTransform_)
        return;
    // Restores only into vectors that exist, and only from parts that were saved: a vector deleted
    // since saving is not recreated, and a part never saved keeps its current value.
    if ((mask & TransformPosition) && position_ && savedTransform_->position())
        position_->set(*savedTransform_->position());
    if ((mask & TransformRotation) && rotation_ && savedTransform_->rotation())
        rotation_->set(*savedTransform_->rotation());
    if ((mask & TransformScale) && scale_ && savedTransform_->scale())
        scale_->set(*savedTransform_->scale());
}

void VelObject3D::clearSavedTransform(uint32_t mask)
{
    if (!savedTransform_)
        return;
    // Each masked part is cleared by passing null, but the store itself stays;
    // deleteSavedTransform removes it entirely.
    if (mask & TransformPosition)
        savedTransform_->setPosition(nullptr);
    if (mask & TransformRotation)
        savedTransform_->setRotation(nullptr);
    if (mask & TransformScale)
        savedTransform_->setScale(nullptr);
}

// Mesh.

void VelObject3D::attachMesh(VelMesh* mesh)
{
    // Null is passed through and detaches the current mesh; the appearance is marked changed
    // either way.
    mesh_.set(mesh);
    markAppearanceChanged();
}

int VelObject3D::setMesh(VelMesh* mesh)
{
    // Comparing first stops a repeated set of the same mesh from marking the appearance changed.
    if (mesh == mesh_.get())
        return 1;
    attachMesh(mesh);
    return 0;
}

int VelObject3D::setMeshFromResource(uint32_t resourceIndex)
{
    VelResourceManager* manager = VelResourceManager::shared();
    // Without a shared manager the resource is null. A prepared object that is not a VelMesh also
    // gives -1.
    VelObject* resource = manager ? manager->getPrepared(resourceIndex) : nullptr;
    VelMesh* mesh = dynamic_cast<VelMesh*>(resource);
    const int result = mesh ? setMesh(mesh) : -1;
    // The reference from getPrepared is released in every case, after setMesh has attached the
    // mesh.
    velRelease(resource);
    return result;
}

int VelObject3D::loadMesh(const char* path)
{
    // The old mesh is dropped before loading, so a failed load leaves the object with no mesh.
    mesh_.reset();
    VelMesh* mesh = nullptr;
    if (VelMesh::createFromFile(path, &mesh, fileMeshShareMode, fileMeshFlags()) < 0) {
        // Whatever createFromFile left in mesh on failure is released here.
        velRelease(mesh);
        return -2;
    }
    // The loaded mesh is adopted, whereas attachMesh uses set.
    mesh_ = VelRef<VelMesh>::adopt(mesh);
    markAppearanceChanged();
    return 0;
}

void VelObject3D::releaseMesh()
{
    mesh_.reset();
}

// Colour.

void VelObject3D::setColor(float r, float g, float b, float a)
{
    // Returning on equal values avoids a needless appearance change, and a missing colour is
    // created only when it must change.
    if (color_ && color_->equals(r, g, b, a))
        return;
    if (!color_)
        color_.reset(new (std::nothrow) VelColor4F);
    // If allocation fails, there is no colour and no appearance change.
    if (!color_)
        return;
    color_->setRGBA(r, g, b, a);
    markAppearanceChanged();
}

void VelObject3D::setColorRGB(float r, float g, float b)
{
    setColor(r, g, b, 1.0f);
}

void VelObject3D::setGray(float v)
{
    // Only red, green and blue are compared, so an existing colour with those values keeps its
    // alpha. Any other colour gets alpha 1.
    if (color_ && color_->red() == v && color_->green() == v && color_->blue() == v)
        return;
    if (!color_)
        color_.reset(new (std::nothrow) VelColor4F);
    if (!color_)
        return;
    color_->setRGBA(v, v, v, 1.0f);
    markAppearanceChanged();
}

void VelObject3D::setGrayRecursive(uint16_t depth, float v)
{
    setGray(v);
    // depth counts levels below this object: 0 colours only this one, 1 adds its direct children,
    // and 2 adds grandchildren as well.
    if (depth == 0)
        return;
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->setGrayRecursive(uint16_t(depth - 1), v);
}

void VelObject3D::setColorFrom(const VelColor3F* c)
{
    if (!c) {
        removeColor();
        return;
    }
    setColor3FNoNull(c);
}

void VelObject3D::setColorFromRecursive(const VelColor3F* c, uint16_t depth)
{
    setColorFrom(c);
    if (depth == 0)
        return;
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->setColorFromRecursive(c, uint16_t(depth - 1));
}

void VelObject3D::setColor3FNoNull(const VelColor3F* c)
{
    // The alpha is not taken from c; setColor always receives 1.
    if (c)
        setColor(c->red(), c->green(), c->blue(), 1.0f);
}

void VelObject3D::setColor4F(const VelColor4F* c)
{
    if (!c) {
        removeColor();
        return;
    }
    // An existing colour takes c's values in place and keeps its own type. Only when no colour
    // exists is c cloned.
    if (color_) {
        if (color_->equals(c))
            return;
        color_->set(c);
    } else {
        // A failed clone leaves no colour and returns before marking the appearance.
        color_.reset(c->clone());
        if (!color_)
            return;
    }
    markAppearanceChanged();
}

void VelObject3D::setColorValue(const VelColor4F& c)
{
    setColor(c.red(), c.green(), c.blue(), c.alpha());
}

void VelObject3D::setColorFromFloats(const float* rgba)
{
    if (!rgba) {
        removeColor();
        return;
    }
    // rgba must hold four floats in the order red, green, blue, alpha.
    setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void VelObject3D::removeColor()
{
    // The appearance is marked only when a colour actually existed.
    if (!color_)
        return;
    color_.reset();
    markAppearanceChanged();
}

void VelObject3D::setColorAlpha(float a)
{
    // Unlike removeColor, this creates a colour when none exists. The appearance is marked only
    // when the alpha actually changes.
    if (!color_)
        color_.reset(new (std::nothrow) VelColor4F);
    if (!color_ || color_->alpha() == a)
        return;
    color_->setAlpha(a);
    markAppearanceChanged();
}

VelColor4F* VelObject3D::color() const
{
    return color_.get();
}

VelColor4F* VelObject3D::effectiveColor() const
{
    // FlagIgnoreColor hides the colour from effectiveColor without deleting it; color() still
    // returns it.
    return (flags_ & FlagIgnoreColor) ? nullptr : color();
}

float VelObject3D::colorAlpha() const
{
    // 1 without a colour, the same as an opaque object.
    return color_ ? color_->alpha() : 1.0f;
}

void VelObject3D::setColorMode(uint8_t mode)
{
    colorMode_ = mode;
    // The mode only matters when a colour exists, so without one the appearance stays unmarked.
    if (color_)
        markAppearanceChanged();
}

void VelObject3D::setVertexColorLayerIndex(uint16_t index)
{
    vertexColorLayerIndex_ = index;
    // The appearance is marked even when the index is unchanged.
    markAppearanceChanged();
}

void VelObject3D::setAppearanceChanged(bool changed)
{
    if (changed)
        state_ |= StateAppearanceChanged;
    else
        state_ &= uint8_t(~StateAppearanceChanged);
}

// Flags.

void VelObject3D::setFlag(uint16_t bit, bool on)
{
    // The complement is cast to uint16_t so the mask fits flags_; both setting and clearing are
    // idempotent.
    if (on)
        flags_ |= bit;
    else
        flags_ &= uint16_t(~bit);
}

void VelObject3D::setHidden(bool hidden)
{
    if (bool(flags_ & FlagHidden) != hidden)
        setFlag(FlagHidden, hidden);
}

void VelObject3D::setEnabled(int enabled)
{
    if (enabled == 0)
        flags_ |= FlagDisabled;
    else if (enabled > 0)
        flags_ &= uint16_t(~FlagDisabled);
}

void VelObject3D::setFaceVisibility(bool front, bool back)
{
    // Visibility is stored inverted as cull bits. The default flags_ set FlagCullBack, so a new
    // object shows front faces only.
    setFlag(FlagCullFront, !front);
    setFlag(FlagCullBack, !back);
}

void VelObject3D::setFaceVisibilityRecursive(bool front, bool back, int recursive)
{
    setFaceVisibility(front, back);
    if (!recursive)
        return;
    // recursive is passed on unchanged, so any nonzero value reaches every descendant, not just
    // one level.
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->setFaceVisibilityRecursive(front, back, recursive);
}

void VelObject3D::setLookAt(bool lookAt, bool atCamera)
{
    setFlag(FlagLookAt, lookAt);
    setFlag(FlagLookAtCamera, atCamera);
}

bool VelObject3D::isLookAt(bool atCamera) const
{
    // Without atCamera, FlagLookAt alone answers true; with it both bits are required, so
    // FlagLookAt alone answers false.
    if (!atCamera)
        return flags_ & FlagLookAt;
    return (flags_ & (FlagLookAt | FlagLookAtCamera)) == (FlagLookAt | FlagLookAtCamera);
}

void VelObject3D::setSharesMeshColors(bool share)
{
    if (sharesMeshColors() == share)
        return;
    // restoreSharedColors runs before the flag changes, so it still sees the old setting. The
    // object's own vertex colour layer is dropped whichever way the setting changes.
    restoreSharedColors();
    setFlag(FlagSharesMeshColors, share);
    vertexColors_.reset();
    markAppearanceChanged();
}

void VelObject3D::enableLightingRecursive()
{
    flags_ |= FlagLit;
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->enableLightingRecursive();
}

void VelObject3D::disableLightingRecursive()
{
    flags_ &= uint16_t(~FlagLit);
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->disableLightingRecursive();
}

void VelObject3D::enableLightingForNormals(bool vertexNormals, bool faceNormals)
{
    // This only sets FlagLit and never clears it, so an object whose mesh lacks the requested
    // normals keeps its previous setting. Children are visited even when this object has no mesh.
    if (mesh_ && ((vertexNormals && mesh_->vertexNormalCount() > 0) ||
                  (faceNormals && mesh_->faceNormalCount() > 0)))
        flags_ |= FlagLit;
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->enableLightingForNormals(vertexNormals, faceNormals);
}

void VelObject3D::setTransformDirty(bool dirty)
{
    if (dirty)
        state_ |= StateTransformDirty;
    else
        state_ &= uint8_t(~StateTransformDirty);
}

void VelObject3D::clearVisibleRecursive(bool recursive)
{
    state_ &= uint8_t(~StateVisible);
    if (!recursive)
        return;
    // recursive is forwarded as true, so one call clears the whole subtree.
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->clearVisibleRecursive(true);
}

// Properties.

int VelObject3D::createProperties()
{
    // An existing map is kept and its contents stay; allocation failure gives -1 and no map.
    if (properties_)
        return 1;
    properties_.reset(new (std::nothrow) VelPropertyMap);
    return properties_ ? 0 : -1;
}

void VelObject3D::deleteProperties()
{
    properties_.reset();
}

// Collision spheres.

VelCollisionSpheres* VelObject3D::setCollisionSpheres(uint8_t sphereFlags)
{
    if (sphereFlags == 0) {
        collisionSpheres_.reset();
        return nullptr;
    }
    // The same flags keep the spheres and their contents. Different flags replace them with a
    // fresh set, and an allocation failure there leaves none and returns null.
    if (!collisionSpheres_ || collisionSpheres_->flags() != sphereFlags)
        collisionSpheres_.reset(new (std::nothrow) VelCollisionSpheres(sphereFlags));
    return collisionSpheres_.get();
}

void VelObject3D::deleteCollisionSpheres()
{
    collisionSpheres_.reset();
}

bool VelObject3D::intersects(VelObject3D* other)
{
    // False when other is null or this object has no spheres.
    return other && collisionSpheres_ && collisionSpheres_->intersects(other->collisionSpheres_.get());
}

bool VelObject3D::intersectsSphere(const VelSphereF* sphere)
{
    return collisionSpheres_ && collisionSpheres_->intersectsSphere(sphere);
}

bool VelObject3D::intersectsSegment(const float* line)
{
    if (!line || !collisionSpheres_)
        return false;
    const VelLine3F segment(line[0], line[1], line[2], line[3], line[4], line[5]);
    return collisionSpheres_->intersectsLine(&segment);
}

bool VelObject3D::containsPoint(const VelPoint3F* p)
{
    return collisionSpheres_ && collisionSpheres_->containsPoint(p);
}

// Children.

bool VelObject3D::isInSubtree(const VelObject3D* object) const
{
    if (object == this)
        return true;
    // Depth-first over the whole subtree, so the cost grows with its size; adoptsChild runs it on
    // the child's subtree at every insertion.
    for (uint32_t i = 0; i < childCount(); ++i)
        if ((*children_)[i]->isInSubtree(object))
            return true;
    return false;
}

bool VelObject3D::adoptsChild(const VelObject3D* child) const
{
    // Refused when this object is the child or lies below it: a cycle.
    return child && !child->isInSubtree(this);
}

int VelObject3D::addChild(VelObject3D* child)
{
    return insertChildAt(child, childCount());
}

int VelObject3D::insertChildAt(VelObject3D* child, uint32_t index)
{
    // Only null and cycles are refused. A child already in the list passes, and is inserted and
    // retained a second time.
    if (!adoptsChild(child))
        return -1;
    // The list is created on first insertion, and removeChildAt deletes it again when it empties.
    if (!children_) {
        children_.reset(new (std::nothrow) std::vector<VelObject3D*>);
        if (!children_)
            return -1;
    }
    // The index is clamped: with 3 children, index 10 becomes 3 and the child is appended.
    index = std::min<uint32_t>(index, childCount());
    // retain() both retains the child and returns the pointer that is stored.
    children_->insert(children_->begin() + index, child->retain());
    return 0;
}

int VelObject3D::addChildRelative(VelObject3D* child, bool subtractPosition, bool subtractRotation)
{
    if (addChild(child) < 0)
        return -1;
    // Subtracts this object's local position and rotation from the child's. With the parent at (5,
    // 0, 0) and the child at (7, 0, 0), the child ends at (2, 0, 0). Scale and matrices are not
    // considered.
    if (subtractPosition && position_)
        child->translateBack(position_.get());
    if (subtractRotation && rotation_)
        child->rotateBack(rotation_.get());
    return 0;
}

uint32_t VelObject3D::childCount() const
{
    return children_ ? uint32_t(children_->size()) : 0;
}

VelObject3D* VelObject3D::childAt(uint32_t index) const
{
    return index < childCount() ? (*children_)[index] : nullptr;
}

VelObject3D* VelObject3D::lastChild() const
{
    // Null when there are no children, since children_ may be absent.
    return childCount() ? children_->back() : nullptr;
}

int32_t VelObject3D::indexOfChild(const VelObject3D* child) const
{
    if (!child)
        return -1;
    for (uint32_t i = 0; i < childCount(); ++i)
        if ((*children_)[i] == child)
            return int32_t(i);
    // -2 tells "not found" apart from the null case. With duplicates, the first index is returned.
    return -2;
}

VelObject3D* VelObject3D::childByTag(int32_t tag) const
{
    // The first match in list order is returned, since tags are not unique.
    for (uint32_t i = 0; i < childCount(); ++i)
        if ((*children_)[i]->tag_ == tag)
            return (*children_)[i];
    return nullptr;
}

void VelObject3D::removeChild(VelObject3D* child)
{
    const int32_t index = indexOfChild(child);
    // Only the first occurrence is removed.
    if (index >= 0)
        removeChildAt(uint32_t(index));
}

void VelObject3D::removeChildAt(uint32_t index)
{
    if (index >= childCount())
        return;
    VelObject3D* child = (*children_)[index];
    // The child is erased before it is released, so the list never holds a pointer to a child that
    // may be getting destroyed.
    children_->erase(children_->begin() + index);
    // An emptied list is freed, which returns the object to the childless state.
    if (children_->empty())
        children_.reset();
    velRelease(child);
}

void VelObject3D::removeChildrenWithTag(int32_t tag)
{
    if (!children_)
        return;
    std::vector<VelObject3D*> removed;
    // stable_partition keeps the surviving children in their order and moves the tagged ones to
    // the tail. The tail is copied out before the erase and released afterwards.
    auto keep = std::stable_partition(children_->begin(), children_->end(),
                                      [tag](const VelObject3D* c) { return c->tag_ != tag; });
    removed.assign(keep, children_->end());
    children_->erase(keep, children_->end());
    for (VelObject3D* child : removed)
        velRelease(child);
}

void VelObject3D::removeAllChildren()
{
    // children_ is emptied before any release, so code run during a child's release sees no
    // children here.
    std::unique_ptr<std::vector<VelObject3D*>> old = std::move(children_);
    if (!old)
        return;
    for (VelObject3D* child : *old)
        velRelease(child);
}

// Copies.

VelObject3D* VelObject3D::copyTo(uint32_t meshCopyFlags, int keepName, uint32_t depth,
                                 VelObject3D* dest) const
{
    // With no dest, nothing is copied and this object itself is returned, with const cast away.
    if (!dest)
        return const_cast<VelObject3D*>(this);
    // Copying onto itself changes nothing.
    if (dest == this)
        return dest;
    dest->flags_ = flags_;
    dest->state_ = state_;
    // A nonzero keepName, or a source without a name, leaves dest's name as it is; otherwise
    // "tree" gives dest "tree copy".
    if (name_ && !keepName)
        dest->setName((name_->name() + " copy").c_str());
    dest->tag_ = tag_;
    dest->order_ = order_;
    dest->layer_ = layer_;
    dest->setDepth(depth_);
    // Only the vectors that exist here are copied; a vector this object lacks stays as dest had
    // it.
    if (position_)
        dest->setPosition(position_.get());
    if (rotation_)
        dest->setRotation(rotation_.get());
    if (scale_)
        dest->setScale(scale_.get());
    if (rotationObject_)
        if (VelRotation3F* r = dest->ensureRotationObject())
            r->copyFrom(rotationObject_.get());
    // Flags 0, or no mesh, shares the mesh; otherwise dest adopts its own
    // mesh_->copy(meshCopyFlags).
    if (meshCopyFlags == 0 || !mesh_)
        dest->mesh_.set(mesh_.get());
    else
        dest->mesh_ = VelRef<VelMesh>::adopt(mesh_->copy(meshCopyFlags));
    dest->blending_ = blending_;
    dest->alpha_ = alpha_;
    // color() is virtual, so an override's colour is the one copied; null removes dest's colour.
    dest->setColor4F(color());
    dest->colorMode_ = colorMode_;
    dest->sharedColorsOriginal_.clear();
    // A layer shared with the mesh is not cloned. dest takes the shared flag from flags_ and owns
    // no layer.
    if (vertexColors_ && !sharesMeshColors())
        dest->vertexColors_ = VelRef<VelMeshVertexColorsLayer>::adopt(vertexColors_->clone());
    else
        dest->vertexColors_.reset();
    dest->vertexColorLayerIndex_ = vertexColorLayerIndex_;
    dest->properties_.reset();
    if (properties_) {
        VelPropertyMap* copy = nullptr;
        // If the clone fails, dest ends without properties.
        if (properties_->clone(&copy) == 0)
            dest->properties_.reset(copy);
    }
    dest->collisionSpheres_.reset(collisionSpheres_ ? new (std::nothrow) VelCollisionSpheres(collisionSpheres_.get())
                                                    : nullptr);
    dest->savedTransform_.reset(savedTransform_ ? savedTransform_->clone() : nullptr);
    dest->matrix_.setData(matrix_.data());
    // The delegate pointer is shared, not owned or copied.
    dest->delegate_ = delegate_;
    // The old children go first (they are released, not leaked).
    dest->removeAllChildren();
    for (uint32_t i = 0; i < childCount(); ++i) {
        VelObject3D* child = (*children_)[i];
        // At depth 0 each child is shared and retained once more by addChild. Otherwise a clone is
        // added, and the local reference to it is released once addChild has retained it.
        if (depth != 0) {
            VelObject3D* copy = child->clone(meshCopyFlags, depth);
            dest->addChild(copy);
            velRelease(copy);
        } else {
            dest->addChild(child);
        }
    }
    // Marked after state_ was copied, so dest ends marked whatever state it took over.
    dest->markAppearanceChanged();
    return dest;
}

VelObject3D* VelObject3D::clone(uint32_t meshCopyFlags, uint32_t depth) const
{
    auto* copy = new (std::nothrow) VelObject3D;
    if (copy)
        copyTo(meshCopyFlags, 0, depth, copy);
    return copy;
}
