// A mesh whose geometry is rebuilt at run time: a needs-update mark, the
// update flags naming the parts it rebuilds, and the refresh, rebuild and
// restore steps its owner drives. It can overlay another mesh: each getter
// answers from the own part when it exists, else from the overlaid mesh
// (the modifiable mesh's source, the morph's base mesh); a plain mutable
// mesh overlays nothing.
#pragma once

#include <cstdint>

#include "graphics/VelMesh.h"

class VelMutableMesh : public VelMesh {
public:
    enum State : uint8_t {
        StateNeedsUpdate = 1,
    };

    // Both start marked as needing an update.
    VelMutableMesh();
    explicit VelMutableMesh(uint16_t updateFlags);
    ~VelMutableMesh() override;

    uint32_t meshKind() const override;
    bool isMutable() const override;

    // 0 when not marked; otherwise rebuild (dt): 1.
    virtual int8_t refreshGeometry(float dt = 0.0f);
    // Clears the mark; subclasses compute their geometry here.
    virtual void rebuild(float dt);
    // Marks the mesh.
    virtual void restore(uint16_t flags);

    void setNeedsUpdate(bool needsUpdate);
    bool needsUpdate() const { return state_ & StateNeedsUpdate; }
    // Each changes the flags, restores them and marks the mesh.
    void addUpdateFlags(uint16_t flags);
    void removeUpdateFlags(uint16_t flags);
    // Marks without restoring.
    void setUpdateFlags(uint16_t flags);
    uint16_t updateFlags() const { return updateFlags_; }
    // rebuild whatever the mark says.
    void rebuildNow(float dt);

    // The overlay.
    VelSphereF* boundingSphere(bool create) override;
    VelSphereF* collisionSphere(bool create) override;
    uint8_t flags() const override;
    VelPoint3F* vertices() override;
    uint32_t vertexCount() const override;
    VelPoint3I* triangles() override;
    uint32_t triangleCount() const override;
    VelPoint3F* vertexNormals() override;
    uint32_t vertexNormalCount() const override;
    VelPoint3F* faceNormals() override;
    uint32_t faceNormalCount() const override;
    uint16_t textureLayerCount() const override;
    VelMeshTextureLayer* textureLayer(uint32_t index) const override;
    VelMeshTextureLayer** textureLayers() const override;
    int8_t setTexture(int32_t index, VelTexture* texture) override;
    VelTexture* texture(int32_t index) const override;
    VelTexture** textures() const override;
    uint16_t textureCount() const override;
    uint16_t vertexColorLayerCount() const override;
    VelMeshVertexColorsLayer* vertexColorLayer(uint32_t index) const override;
    VelMeshVertexColorsLayer** vertexColorLayers() const override;
    uint16_t shapeCount() const override;
    int32_t shapeIndexByName(const char* name) const override;
    int32_t shapeIndexByHash(uint32_t hash) const override;
    VelMeshShape* shape(uint32_t index) const override;
    VelMeshShape* shapeByName(const char* name) const override;
    VelMeshShape* shapeByHash(uint32_t hash) const override;
    VelMeshShape** shapes() const override;
    VelPropertyMap* properties() const override;

protected:
    // The mesh the getters fall back to; null for none.
    virtual VelMesh* overlaidMesh() const;

    uint8_t state_ = StateNeedsUpdate;
    uint16_t updateFlags_ = 0;
};
