/*
 * Implements the mesh's storage and bookkeeping. Each array or layer list is a unique_ptr with a
 * separate count, and the alloc helpers keep the two in step, so a failed allocation leaves count
 * 0 and releases any partly built set. The virtual getters hand out these own fields. clear runs
 * every free and release helper. The destructor clears and then unregisters the mesh, which the
 * constructor registered. Children and textures are held through retain and release, shapes are
 * deleted outright, and handleMessage routes texture-coordinate offsets to offsetTextureLayer.
 */
#include "graphics/VelMesh.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/VelPropertyMap.h"
#include "graphics/VelMeshContainer.h"
#include "graphics/VelMeshShape.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelTexture.h"
#include "math/VelColor4F.h"
#include "math/VelVolumes.h"

namespace {

// Frees an array of points and zeroes its count; count new zeroed points.
template <typename T>
int32_t allocPoints(std::unique_ptr<T[]>& array, uint32_t& count, uint32_t wanted)
{
    // The old array is dropped before the new one is made, so after a failure or a request for 0
    // the mesh has no array and count 0. Contents are never carried over.
    array.reset();
    count = 0;
    if (wanted == 0)
        return 0;
    // With nothrow, running out of memory gives null and -1 instead of an exception, and count
    // stays 0.
    array.reset(new (std::nothrow) T[wanted]);
    if (!array)
        return -1;
    count = wanted;
    return 0;
}

// The layer rules of allocTextureLayers and allocVertexColorLayers.
template <typename Layer>
int32_t allocLayers(std::unique_ptr<Layer*[]>& layers, uint16_t& count, uint16_t wanted)
{
    // Releases layer pointers only up to count, so count must match the number of filled slots
    // before this runs.
    auto release = [&] {
        for (uint16_t i = 0; layers && i < count; ++i)
            velRelease(layers[i]);
        layers.reset();
        count = 0;
    };
    if (wanted == 0) {
        release();
        return 1;
    }
    // Existing layers are never resized. The same count keeps them (2), and any other count fails
    // with -1 and leaves them untouched, so callers must release first to change the count.
    if (layers)
        return count == wanted ? 2 : -1;
    // The trailing () sets every slot to null before the layers are created.
    layers.reset(new (std::nothrow) Layer*[wanted]());
    if (!layers)
        return -2;
    for (uint16_t i = 0; i < wanted; ++i) {
        layers[i] = new (std::nothrow) Layer;
        if (!layers[i]) {
            // Setting count to i limits release to the layers built so far. With wanted 5 and a
            // failure at i 3, layers 0-2 are released and count ends at 0.
            count = i;
            release();
            return -3;
        }
    }
    count = wanted;
    return 0;
}

}  // namespace

VelMesh::VelMesh()
{
    registerMesh(this);
}

VelMesh::VelMesh(const char* path) : VelMesh()
{
    // A failed load may leave partial data, so clear empties it. The mesh stays registered.
    if (loadFromFile(path) < 0)
        clear();
}

VelMesh::~VelMesh()
{
    // Clears before unregistering, so children and textures are released while the mesh is still
    // registered.
    clear();
    unregisterMesh(this);
}

VelMesh* VelMesh::retain()
{
    // Returns the mesh type, so addChild can store the retained pointer in one expression.
    VelObject::retain();
    return this;
}

void VelMesh::clear()
{
    // hash_ and flags_ are not touched here, so a cleared mesh keeps both.
    materialColor_.reset();
    name_.reset();
    freeVertices();
    freeTriangles();
    freeVertexNormals();
    freeFaceNormals();
    releaseVertexColorLayers();
    releaseTextureLayers();
    releaseTextures();
    releaseShapes();
    releaseChildren();
    properties_.reset();
    boundingSphere_.reset();
    collisionSphere_.reset();
}

// Virtual getters: the own fields.

uint32_t VelMesh::meshKind() const
{
    return KindMesh;
}

VelColor4F* VelMesh::materialColor() const
{
    return materialColor_.get();
}

uint8_t VelMesh::flags() const
{
    return flags_;
}

VelPoint3F* VelMesh::vertices()
{
    return vertices_.get();
}

uint32_t VelMesh::vertexCount() const
{
    return vertexCount_;
}

VelPoint3I* VelMesh::triangles()
{
    return triangles_.get();
}

uint32_t VelMesh::triangleCount() const
{
    return triangleCount_;
}

VelPoint3F* VelMesh::vertexNormals()
{
    return vertexNormals_.get();
}

uint32_t VelMesh::vertexNormalCount() const
{
    return vertexNormalCount_;
}

VelPoint3F* VelMesh::faceNormals()
{
    return faceNormals_.get();
}

uint32_t VelMesh::faceNormalCount() const
{
    return faceNormalCount_;
}

uint16_t VelMesh::textureLayerCount() const
{
    return textureLayerCount_;
}

VelMeshTextureLayer* VelMesh::textureLayer(uint32_t index) const
{
    // The index is unsigned, so a negative value converted to it is rejected as too large.
    return textureLayers_ && index < textureLayerCount_ ? textureLayers_[index] : nullptr;
}

VelMeshTextureLayer** VelMesh::textureLayers() const
{
    return textureLayers_.get();
}

int8_t VelMesh::setTexture(int32_t index, VelTexture* texture)
{
    // Texture slots exist only after allocTextures. The index is signed, so negatives are checked
    // separately.
    if (!textures_ || index < 0 || index >= textureCount_)
        return -1;
    VelTexture*& slot = textures_[index];
    if (slot == texture)
        return 0;
    VelTexture* old = slot;
    // The new texture is retained before the old one is released.
    slot = velRetain(texture);
    velRelease(old);
    return 1;
}

VelTexture* VelMesh::texture(int32_t index) const
{
    return textures_ && index >= 0 && index < textureCount_ ? textures_[index] : nullptr;
}

VelTexture** VelMesh::textures() const
{
    return textures_.get();
}

uint16_t VelMesh::textureCount() const
{
    return textureCount_;
}

uint16_t VelMesh::vertexColorLayerCount() const
{
    return vertexColorLayerCount_;
}

VelMeshVertexColorsLayer* VelMesh::vertexColorLayer(uint32_t index) const
{
    return vertexColorLayers_ && index < vertexColorLayerCount_ ? vertexColorLayers_[index] : nullptr;
}

VelMeshVertexColorsLayer** VelMesh::vertexColorLayers() const
{
    return vertexColorLayers_.get();
}

uint16_t VelMesh::shapeCount() const
{
    return shapeCount_;
}

int32_t VelMesh::shapeIndexByName(const char* name) const
{
    // Linear search by strcmp. The first match wins, so duplicate names resolve to the lowest
    // index.
    if (!name || !shapes_)
        return -2;
    for (uint16_t i = 0; i < shapeCount_; ++i) {
        const char* own = shapes_[i] ? shapes_[i]->name() : nullptr;
        if (own && std::strcmp(own, name) == 0)
            return i;
    }
    return -2;
}

int32_t VelMesh::shapeIndexByHash(uint32_t hash) const
{
    // The first shape with the hash wins, and null slots are skipped.
    for (uint16_t i = 0; shapes_ && i < shapeCount_; ++i) {
        if (shapes_[i] && shapes_[i]->hash() == hash)
            return i;
    }
    return -2;
}

VelMeshShape* VelMesh::shape(uint32_t index) const
{
    return shapes_ && index < shapeCount_ ? shapes_[index] : nullptr;
}

VelMeshShape* VelMesh::shapeByName(const char* name) const
{
    const int32_t index = shapeIndexByName(name);
    // Both lookups answer -2 on a miss, which the >= 0 test turns into null.
    return index >= 0 ? shape(uint32_t(index)) : nullptr;
}

VelMeshShape* VelMesh::shapeByHash(uint32_t hash) const
{
    const int32_t index = shapeIndexByHash(hash);
    return index >= 0 ? shape(uint32_t(index)) : nullptr;
}

VelMeshShape** VelMesh::shapes() const
{
    return shapes_.get();
}

VelPropertyMap* VelMesh::properties() const
{
    return properties_.get();
}

bool VelMesh::isMutable() const
{
    return false;
}

// Storage.

int32_t VelMesh::allocVertices(uint32_t count)
{
    return allocPoints(vertices_, vertexCount_, count);
}

int32_t VelMesh::allocTriangles(uint32_t count)
{
    return allocPoints(triangles_, triangleCount_, count);
}

int32_t VelMesh::allocVertexNormals(uint32_t count)
{
    return allocPoints(vertexNormals_, vertexNormalCount_, count);
}

int32_t VelMesh::allocFaceNormals(uint32_t count)
{
    return allocPoints(faceNormals_, faceNormalCount_, count);
}

void VelMesh::freeVertices()
{
    // Freeing is an allocation of 0, which resets both the array and the count.
    allocVertices(0);
}

void VelMesh::freeTriangles()
{
    allocTriangles(0);
}

void VelMesh::freeVertexNormals()
{
    allocVertexNormals(0);
}

void VelMesh::freeFaceNormals()
{
    allocFaceNormals(0);
}

int32_t VelMesh::allocTextureLayers(uint16_t count)
{
    return allocLayers(textureLayers_, textureLayerCount_, count);
}

int32_t VelMesh::allocVertexColorLayers(uint16_t count)
{
    return allocLayers(vertexColorLayers_, vertexColorLayerCount_, count);
}

int32_t VelMesh::allocShapes(uint16_t count)
{
    // Follows the same rules as allocLayers, but shapes are plain objects that releaseShapes
    // deletes rather than releases.
    if (count == 0) {
        releaseShapes();
        return 1;
    }
    if (shapes_)
        return shapeCount_ == count ? 2 : -1;
    shapes_.reset(new (std::nothrow) VelMeshShape*[count]());
    if (!shapes_)
        return -2;
    for (uint16_t i = 0; i < count; ++i) {
        shapes_[i] = new (std::nothrow) VelMeshShape;
        if (!shapes_[i]) {
            // Limits releaseShapes to the shapes built so far.
            shapeCount_ = i;
            releaseShapes();
            return -3;
        }
    }
    shapeCount_ = count;
    return 0;
}

void VelMesh::allocTextures(uint16_t count)
{
    // Textures in the old slots are released first. The new slots start null, and if allocation
    // fails the mesh has no texture array and count 0.
    releaseTextures();
    if (count == 0)
        return;
    textures_.reset(new (std::nothrow) VelTexture*[count]());
    if (textures_)
        textureCount_ = count;
}

void VelMesh::releaseTextureLayers()
{
    allocTextureLayers(0);
}

void VelMesh::releaseVertexColorLayers()
{
    allocVertexColorLayers(0);
}

void VelMesh::releaseTextures()
{
    for (uint16_t i = 0; textures_ && i < textureCount_; ++i)
        velRelease(textures_[i]);
    textures_.reset();
    textureCount_ = 0;
}

void VelMesh::releaseShapes()
{
    for (uint16_t i = 0; shapes_ && i < shapeCount_; ++i)
        delete shapes_[i];
    shapes_.reset();
    shapeCount_ = 0;
}

// Name, flags, colour, spheres, properties.

void VelMesh::setName(const char* text)
{
    // Reuses the existing string when there is one. If the first allocation fails, the name stays
    // null.
    if (!text)
        name_.reset();
    else if (name_)
        name_->assign(text);
    else
        name_.reset(new (std::nothrow) std::string(text));
}

std::string VelMesh::fileStem() const
{
    if (!name_)
        return std::string();
    const size_t n = name_->size();
    // Strips a trailing ".vms" only when at least one character comes before it: "rock.vms" gives
    // "rock", while ".vms" alone is returned whole.
    return n > 4 && name_->compare(n - 4, 4, ".vms") == 0 ? name_->substr(0, n - 4) : *name_;
}

void VelMesh::setVisible(bool visible)
{
    // Only the hidden bit changes; the other flag bits are kept.
    flags_ = visible ? uint8_t(flags_ & ~FlagHidden) : uint8_t(flags_ | FlagHidden);
}

void VelMesh::setMaterialColorEnabled(bool enabled)
{
    flags_ = enabled ? uint8_t(flags_ & ~FlagMaterialColorDisabled) : uint8_t(flags_ | FlagMaterialColorDisabled);
}

void VelMesh::setMaterialColor(const VelColor4F* colour)
{
    if (!colour)
        materialColor_.reset();
    else if (materialColor_)
        materialColor_->set(colour);
    else
        materialColor_.reset(new (std::nothrow) VelColor4F(colour));
}

VelColor4F* VelMesh::setMaterialColorRGBA(float r, float g, float b, float a)
{
    // Creates the colour on demand, so the result is null only when that allocation fails.
    if (!materialColor_)
        materialColor_.reset(new (std::nothrow) VelColor4F);
    if (materialColor_)
        materialColor_->setRGBA(r, g, b, a);
    return materialColor_.get();
}

VelColor4F* VelMesh::activeMaterialColor() const
{
    return isMaterialColorEnabled() ? materialColor_.get() : nullptr;
}

namespace {

void setSphere(std::unique_ptr<VelSphereF>& own, const VelSphereF* sphere)
{
    // Passing the mesh's own sphere back leaves it as it is instead of copying it onto itself.
    if (sphere == own.get())
        return;
    if (!sphere)
        own.reset();
    else if (own)
        own->set(sphere);
    else
        own.reset(new (std::nothrow) VelSphereF(sphere));
}

}  // namespace

void VelMesh::setBoundingSphere(const VelSphereF* sphere)
{
    setSphere(boundingSphere_, sphere);
}

void VelMesh::setCollisionSphere(const VelSphereF* sphere)
{
    setSphere(collisionSphere_, sphere);
}

int32_t VelMesh::ensureProperties()
{
    if (properties_)
        return 1;
    properties_.reset(new (std::nothrow) VelPropertyMap);
    return properties_ ? 0 : -1;
}

void VelMesh::deleteProperties()
{
    properties_.reset();
}

// Vertex-colour layers by name and component names.

int32_t VelMesh::vertexColorLayerIndexByName(const char* name) const
{
    const uint16_t count = vertexColorLayerCount();
    VelMeshVertexColorsLayer** layers = vertexColorLayers();
    // -1 only when there are no layers at all. A null name with layers skips the loop and gives
    // -2.
    if (!layers || count == 0)
        return -1;
    for (uint16_t i = 0; name && i < count; ++i) {
        const std::string* own = layers[i] ? layers[i]->name() : nullptr;
        // Compares std::string to the char text by content. Unnamed layers are skipped.
        if (own && *own == name)
            return i;
    }
    return -2;
}

int32_t VelMesh::vertexColorLayerIndexByName(const std::string& name) const
{
    return vertexColorLayerIndexByName(name.c_str());
}

uint8_t VelMesh::parseComponents(const char* text)
{
    if (!text)
        return 0;
    if (std::strcmp(text, "rgb") == 0)
        return 3;
    if (std::strcmp(text, "rgba") == 0)
        return 4;
    // "gray" and "alpha" both map to 1, and componentsName(1) answers "gray", so "alpha" does not
    // round-trip.
    if (std::strcmp(text, "gray") == 0 || std::strcmp(text, "alpha") == 0)
        return 1;
    if (std::strcmp(text, "gray_alpha") == 0)
        return 2;
    return 0;
}

const char* VelMesh::componentsName(uint8_t components)
{
    static constexpr const char* kNames[] = {"gray", "gray_alpha", "rgb", "rgba"};
    // The table is indexed by components - 1; for example, 3 gives "rgb".
    return components >= 1 && components <= 4 ? kNames[components - 1] : nullptr;
}

void VelMesh::flipTriangles()
{
    for (uint32_t i = 0; triangles_ && i < triangleCount_; ++i) {
        // Swapping the first two corners reverses each triangle's winding while the third corner
        // stays. Normals are not changed here.
        const int32_t first = triangles_[i].x();
        triangles_[i].setX(triangles_[i].y());
        triangles_[i].setY(first);
    }
}

// Children.

void VelMesh::addChild(VelMesh* child)
{
    if (!child)
        return;
    // The list is created on demand. If that fails, the child is neither added nor retained.
    if (!children_)
        children_.reset(new (std::nothrow) std::vector<VelMesh*>);
    if (!children_)
        return;
    children_->push_back(child->retain());
}

void VelMesh::insertChild(VelMesh* child, uint32_t index)
{
    if (!child)
        return;
    // With no list or an index past the end, the child is appended instead.
    if (!children_ || index >= children_->size()) {
        addChild(child);
        return;
    }
    // Each stored child holds one retain, which removeChildAt or releaseChildren gives back.
    children_->insert(children_->begin() + index, child->retain());
}

void VelMesh::removeChildAt(uint32_t index)
{
    if (!children_ || index >= children_->size())
        return;
    VelMesh* child = (*children_)[index];
    children_->erase(children_->begin() + index);
    // An empty list is dropped, so children() answers null rather than an empty vector. The child
    // is released only after it has left the list.
    if (children_->empty())
        children_.reset();
    velRelease(child);
}

void VelMesh::removeChild(VelMesh* child)
{
    if (!child || !children_)
        return;
    const int32_t index = childIndex(child);
    if (index >= 0)
        removeChildAt(uint32_t(index));
}

void VelMesh::releaseChildren()
{
    if (!children_)
        return;
    // Moving the list out first means children_ is already null while the children are being
    // released.
    std::unique_ptr<std::vector<VelMesh*>> list = std::move(children_);
    for (VelMesh* child : *list)
        velRelease(child);
}

VelMesh* VelMesh::child(uint32_t index) const
{
    return children_ && index < children_->size() ? (*children_)[index] : nullptr;
}

uint32_t VelMesh::childCount() const
{
    return children_ ? uint32_t(children_->size()) : 0;
}

VelMesh* VelMesh::lastChild() const
{
    return children_ && !children_->empty() ? children_->back() : nullptr;
}

int32_t VelMesh::childIndex(const VelMesh* child) const
{
    if (!child)
        return -1;
    if (children_) {
        // Matches by pointer identity, so a mesh added twice is found at its first position.
        auto it = std::find(children_->begin(), children_->end(), child);
        if (it != children_->end())
            return int32_t(it - children_->begin());
    }
    return -2;
}

// Animated texture coordinates.

void VelMesh::handleMessage(VelObject*, uint32_t code, uint32_t index, const void* value)
{
    // The sender is ignored; every message goes to offsetTextureLayer.
    offsetTextureLayer(code, index, value);
}

void VelMesh::offsetTextureLayer(uint32_t code, uint32_t index, const void* value)
{
    if (!value)
        return;
    // Only the low 16 bits of index pick the layer, matching the 16-bit layer count. For example,
    // 0x10002 picks layer 2.
    VelMeshTextureLayer* layer = textureLayer(index & 0xFFFF);
    if (!layer)
        return;
    switch (code) {
    case PropertyUVOffset: {
        // value must point to a VelPoint2F for code 52 and to a float for 53 and 54. The cast does
        // not check the type.
        const auto* d = static_cast<const VelPoint2F*>(value);
        layer->translateUVs(d->x(), d->y());
        break;
    }
    case PropertyUOffset: layer->translateU(*static_cast<const float*>(value)); break;
    case PropertyVOffset: layer->translateV(*static_cast<const float*>(value)); break;
    default: break;
    }
}
