/*
 * Adds a needs-update mark and update flags to a mesh, plus an overlay. Every part getter answers
 * from the mesh's own part when it holds one, and otherwise from overlaidMesh(), which is null
 * here and the source mesh in subclasses. refreshGeometry runs rebuild only when the mesh is
 * marked, and rebuild clears the mark; flag changes and restore set it again. Subclasses override
 * rebuild and restore to do the actual work.
 */
#include "graphics/VelMutableMesh.h"

VelMutableMesh::VelMutableMesh() = default;

VelMutableMesh::VelMutableMesh(uint16_t updateFlags) : updateFlags_(updateFlags) {}

VelMutableMesh::~VelMutableMesh() = default;

uint32_t VelMutableMesh::meshKind() const
{
    return KindMutable;
}

bool VelMutableMesh::isMutable() const
{
    return true;
}

int8_t VelMutableMesh::refreshGeometry(float dt)
{
    // An unmarked mesh returns 0 without rebuilding, so a call every frame costs nothing until
    // something marks the mesh.
    if (!needsUpdate())
        return 0;
    rebuild(dt);
    return 1;
}

void VelMutableMesh::rebuild(float)
{
    // Overrides must clear the mark as well, or refreshGeometry will rebuild on every call.
    setNeedsUpdate(false);
}

void VelMutableMesh::restore(uint16_t)
{
    setNeedsUpdate(true);
}

void VelMutableMesh::setNeedsUpdate(bool needsUpdate)
{
    // Only the StateNeedsUpdate bit of state_ changes.
    state_ = needsUpdate ? uint8_t(state_ | StateNeedsUpdate) : uint8_t(state_ & ~StateNeedsUpdate);
}

void VelMutableMesh::addUpdateFlags(uint16_t flags)
{
    updateFlags_ |= flags;
    // restore receives only the changed flags, so a subclass can copy back just those parts; the
    // mark is then set even if restore did not set it.
    restore(flags);
    setNeedsUpdate(true);
}

void VelMutableMesh::removeUpdateFlags(uint16_t flags)
{
    updateFlags_ &= uint16_t(~flags);
    restore(flags);
    setNeedsUpdate(true);
}

void VelMutableMesh::setUpdateFlags(uint16_t flags)
{
    // Unlike adding or removing flags, no restore happens here: parts already copied stay as they
    // are.
    updateFlags_ = flags;
    setNeedsUpdate(true);
}

void VelMutableMesh::rebuildNow(float dt)
{
    // Rebuilds whether or not the mesh is marked.
    rebuild(dt);
}

VelMesh* VelMutableMesh::overlaidMesh() const
{
    return nullptr;
}

// Each getter: the own part when it exists, else the overlaid mesh's, else
// the own (empty) answer.

VelSphereF* VelMutableMesh::boundingSphere(bool create)
{
    VelMesh* other = overlaidMesh();
    // The own sphere comes first; without one, the overlaid mesh's sphere is returned, and with
    // create set it is created in the overlaid mesh, not here.
    return boundingSphere_ || !other ? VelMesh::boundingSphere(create) : other->boundingSphere(create);
}

VelSphereF* VelMutableMesh::collisionSphere(bool create)
{
    VelMesh* other = overlaidMesh();
    return collisionSphere_ || !other ? VelMesh::collisionSphere(create) : other->collisionSphere(create);
}

uint8_t VelMutableMesh::flags() const
{
    const VelMesh* other = overlaidMesh();
    // When there is an overlaid mesh, flags always come from it and the own flags are ignored.
    return other ? other->flags() : VelMesh::flags();
}

VelPoint3F* VelMutableMesh::vertices()
{
    VelMesh* other = overlaidMesh();
    // Each part switches as a whole on one member: the count below tests the same vertices_, so
    // pointer and count always describe the same array.
    return vertices_ || !other ? VelMesh::vertices() : other->vertices();
}

uint32_t VelMutableMesh::vertexCount() const
{
    const VelMesh* other = overlaidMesh();
    return vertices_ || !other ? VelMesh::vertexCount() : other->vertexCount();
}

VelPoint3I* VelMutableMesh::triangles()
{
    VelMesh* other = overlaidMesh();
    return triangles_ || !other ? VelMesh::triangles() : other->triangles();
}

uint32_t VelMutableMesh::triangleCount() const
{
    const VelMesh* other = overlaidMesh();
    return triangles_ || !other ? VelMesh::triangleCount() : other->triangleCount();
}

VelPoint3F* VelMutableMesh::vertexNormals()
{
    VelMesh* other = overlaidMesh();
    return vertexNormals_ || !other ? VelMesh::vertexNormals() : other->vertexNormals();
}

uint32_t VelMutableMesh::vertexNormalCount() const
{
    const VelMesh* other = overlaidMesh();
    return vertexNormals_ || !other ? VelMesh::vertexNormalCount() : other->vertexNormalCount();
}

VelPoint3F* VelMutableMesh::faceNormals()
{
    VelMesh* other = overlaidMesh();
    return faceNormals_ || !other ? VelMesh::faceNormals() : other->faceNormals();
}

uint32_t VelMutableMesh::faceNormalCount() const
{
    const VelMesh* other = overlaidMesh();
    return faceNormals_ || !other ? VelMesh::faceNormalCount() : other->faceNormalCount();
}

uint16_t VelMutableMesh::textureLayerCount() const
{
    const VelMesh* other = overlaidMesh();
    // The texture-layer count, single layer and layer array all switch on textureLayers_, so a
    // mesh holding its own layers never mixes in source layers.
    return textureLayers_ || !other ? VelMesh::textureLayerCount() : other->textureLayerCount();
}

VelMeshTextureLayer* VelMutableMesh::textureLayer(uint32_t index) const
{
    const VelMesh* other = overlaidMesh();
    return textureLayers_ || !other ? VelMesh::textureLayer(index) : other->textureLayer(index);
}

VelMeshTextureLayer** VelMutableMesh::textureLayers() const
{
    const VelMesh* other = overlaidMesh();
    return textureLayers_ || !other ? VelMesh::textureLayers() : other->textureLayers();
}

int8_t VelMutableMesh::setTexture(int32_t index, VelTexture* texture)
{
    VelMesh* other = overlaidMesh();
    // Without an own texture table, the texture is written into the overlaid mesh itself.
    return textures_ || !other ? VelMesh::setTexture(index, texture) : other->setTexture(index, texture);
}

VelTexture* VelMutableMesh::texture(int32_t index) const
{
    const VelMesh* other = overlaidMesh();
    return textures_ || !other ? VelMesh::texture(index) : other->texture(index);
}

VelTexture** VelMutableMesh::textures() const
{
    const VelMesh* other = overlaidMesh();
    return textures_ || !other ? VelMesh::textures() : other->textures();
}

uint16_t VelMutableMesh::textureCount() const
{
    const VelMesh* other = overlaidMesh();
    return textures_ || !other ? VelMesh::textureCount() : other->textureCount();
}

uint16_t VelMutableMesh::vertexColorLayerCount() const
{
    const VelMesh* other = overlaidMesh();
    // Colour layers switch on vertexColorLayers_; without an own copy, the returned layers belong
    // to the overlaid mesh, so edits through them change that mesh.
    return vertexColorLayers_ || !other ? VelMesh::vertexColorLayerCount() : other->vertexColorLayerCount();
}

VelMeshVertexColorsLayer* VelMutableMesh::vertexColorLayer(uint32_t index) const
{
    const VelMesh* other = overlaidMesh();
    return vertexColorLayers_ || !other ? VelMesh::vertexColorLayer(index) : other->vertexColorLayer(index);
}

VelMeshVertexColorsLayer** VelMutableMesh::vertexColorLayers() const
{
    const VelMesh* other = overlaidMesh();
    return vertexColorLayers_ || !other ? VelMesh::vertexColorLayers() : other->vertexColorLayers();
}

uint16_t VelMutableMesh::shapeCount() const
{
    const VelMesh* other = overlaidMesh();
    // Shape lookups by index, name or hash switch on shapeCount_, so a mesh with no own shapes
    // asks the overlaid mesh.
    return shapeCount_ || !other ? VelMesh::shapeCount() : other->shapeCount();
}

int32_t VelMutableMesh::shapeIndexByName(const char* name) const
{
    const VelMesh* other = overlaidMesh();
    return shapeCount_ || !other ? VelMesh::shapeIndexByName(name) : other->shapeIndexByName(name);
}

int32_t VelMutableMesh::shapeIndexByHash(uint32_t hash) const
{
    const VelMesh* other = overlaidMesh();
    return shapeCount_ || !other ? VelMesh::shapeIndexByHash(hash) : other->shapeIndexByHash(hash);
}

VelMeshShape* VelMutableMesh::shape(uint32_t index) const
{
    const VelMesh* other = overlaidMesh();
    return shapeCount_ || !other ? VelMesh::shape(index) : other->shape(index);
}

VelMeshShape* VelMutableMesh::shapeByName(const char* name) const
{
    const VelMesh* other = overlaidMesh();
    return shapeCount_ || !other ? VelMesh::shapeByName(name) : other->shapeByName(name);
}

VelMeshShape* VelMutableMesh::shapeByHash(uint32_t hash) const
{
    const VelMesh* other = overlaidMesh();
    return shapeCount_ || !other ? VelMesh::shapeByHash(hash) : other->shapeByHash(hash);
}

VelMeshShape** VelMutableMesh::shapes() const
{
    const VelMesh* other = overlaidMesh();
    // The shape array switches on shapes_ rather than on shapeCount_.
    return shapes_ || !other ? VelMesh::shapes() : other->shapes();
}

VelPropertyMap* VelMutableMesh::properties() const
{
    const VelMesh* other = overlaidMesh();
    return properties_ || !other ? VelMesh::properties() : other->properties();
}
