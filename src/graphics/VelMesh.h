// The engine's triangle mesh: vertices, triangles, vertex and face normals,
// vertex-colour and texture layers, the textures they use, named shapes
// (morph targets), a material colour, cached bounding and collision
// spheres, child meshes and properties. Every mesh registers in the mesh
// container; meshes from files are shared through it by path hash.
// Geometry is read through the virtual getters, which the run-time meshes
// override to overlay other meshes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VelObject.h"
#include "math/VelPoint.h"

struct cJSON;
class VelColor4F;
class VelFace3F;
class VelMeshTextureLayer;
class VelMeshVertexColorsLayer;
class VelPropertyMap;
class VelSphereF;
class VelTexture;
struct VelBox3F;
struct VelMeshShape;

class VelMesh : public VelObject {
public:
    enum Flags : uint8_t {
        FlagShareable = 1,
        FlagHidden = 2,
        FlagMaterialColorDisabled = 4,
    };
    // meshKind bits.
    enum Kind : uint32_t {
        KindMesh = 1,
        KindMutable = 3,
        KindModifiable = 7,
        KindShaped = 15,
    };
    // Copy flags of copyTo, and the update flags of the run-time meshes.
    enum Parts : uint32_t {
        PartVertices = 0x1,
        PartTriangles = 0x2,
        PartVertexNormals = 0x4,
        PartFaceNormals = 0x8,
        PartVertexColorLayers = 0x10,
        PartTextureLayers = 0x20,
        PartTextures = 0x40,
        PartName = 0x80,
        PartSpheres = 0x100,
        PartProperties = 0x200,
        PartMaterialColor = 0x800,
        PartFlags = 0x1000,
        PartAll = 0x1FFF,
    };
    // Property codes of handleMessage: texture-coordinate offsets of the
    // texture layer named by the index.
    enum Property : uint32_t {
        PropertyUVOffset = 52,
        PropertyUOffset = 53,
        PropertyVOffset = 54,
    };
    // The reader's cap on layers, shapes and textures.
    static constexpr uint32_t kMaxParts = 65535;

    // Empty, and registered in the mesh container.
    VelMesh();
    // Empty, then loadFromFile (a mesh that fails stays registered, empty).
    explicit VelMesh(const char* path);
    ~VelMesh() override;

    // Texture-coordinate offsets, codes 52-54; other codes are ignored.
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;

    virtual uint32_t meshKind() const;
    virtual VelColor4F* materialColor() const;
    // A new face of the triangle (caller deletes): 0; -1 bad triangle or
    // no vertices; -2 / -3 no memory (with / without face normals).
    virtual int8_t newFace(uint32_t triangleIndex, VelFace3F** out);
    // Sets out to the triangle's corners (and face normal): 0; -1 bad
    // triangle, no vertices or null out.
    virtual int8_t face(uint32_t triangleIndex, VelFace3F* out);
    virtual VelPoint3F* vertex(uint32_t index);
    // Cached spheres: computed on the first request with create.
    virtual VelSphereF* boundingSphere(bool create);
    virtual VelSphereF* collisionSphere(bool create);
    virtual uint8_t flags() const;
    virtual VelPoint3F* vertices();
    virtual uint32_t vertexCount() const;
    virtual VelPoint3I* triangles();
    virtual uint32_t triangleCount() const;
    virtual VelPoint3F* vertexNormals();
    virtual uint32_t vertexNormalCount() const;
    virtual VelPoint3F* faceNormals();
    virtual uint32_t faceNormalCount() const;
    virtual uint16_t textureLayerCount() const;
    virtual VelMeshTextureLayer* textureLayer(uint32_t index) const;
    virtual VelMeshTextureLayer** textureLayers() const;
    // -1 without a texture array or for an index outside it; 0 when the
    // slot holds this texture already; 1 after replacing (null empties).
    virtual int8_t setTexture(int32_t index, VelTexture* texture);
    virtual VelTexture* texture(int32_t index) const;
    virtual VelTexture** textures() const;
    virtual uint16_t textureCount() const;
    virtual uint16_t vertexColorLayerCount() const;
    virtual VelMeshVertexColorsLayer* vertexColorLayer(uint32_t index) const;
    virtual VelMeshVertexColorsLayer** vertexColorLayers() const;
    virtual uint16_t shapeCount() const;
    // -2 for null, no shapes or no match; unnamed shapes never match.
    virtual int32_t shapeIndexByName(const char* name) const;
    // An unnamed shape counts as hash 0; -2 when none matches.
    virtual int32_t shapeIndexByHash(uint32_t hash) const;
    virtual VelMeshShape* shape(uint32_t index) const;
    virtual VelMeshShape* shapeByName(const char* name) const;
    virtual VelMeshShape* shapeByHash(uint32_t hash) const;
    virtual VelMeshShape** shapes() const;
    virtual VelPropertyMap* properties() const;
    virtual bool isMutable() const;

    // Frees everything but the hash and the flags.
    void clear();
    VelMesh* retain();

    // Array storage; each frees the old array first. Count 0 leaves none:
    // 0; -1 when memory runs out (count 0 then).
    int32_t allocVertices(uint32_t count);
    int32_t allocTriangles(uint32_t count);
    int32_t allocVertexNormals(uint32_t count);
    int32_t allocFaceNormals(uint32_t count);
    void freeVertices();
    void freeTriangles();
    void freeVertexNormals();
    void freeFaceNormals();
    // 1 after releasing all for count 0; 2 when count layers exist (they
    // stay); -1 another count exists; 0 new layers; -2 / -3 no memory.
    int32_t allocTextureLayers(uint16_t count);
    int32_t allocVertexColorLayers(uint16_t count);
    int32_t allocShapes(uint16_t count);
    // Releases the textures held, then count empty slots.
    void allocTextures(uint16_t count);
    void releaseTextureLayers();
    void releaseVertexColorLayers();
    void releaseTextures();
    void releaseShapes();

    // Null deletes the name; any other text (empty included) is copied.
    void setName(const char* text);
    const std::string* name() const { return name_.get(); }
    // The name a scene or frame list refers to this mesh by: the name
    // without a trailing ".vms" (a mesh read from a file without a "name"
    // is named after the file); empty without a name.
    std::string fileStem() const;
    void setHash(uint32_t hash) { hash_ = hash; }
    uint32_t hash() const { return hash_; }
    void setFlags(uint8_t flags) { flags_ = flags; }
    void setVisible(bool visible);
    bool isVisible() const { return !(flags_ & FlagHidden); }
    bool isShareable() const { return flags_ & FlagShareable; }
    void setMaterialColorEnabled(bool enabled);
    bool isMaterialColorEnabled() const { return !(flags_ & FlagMaterialColorDisabled); }

    // Copies the colour in (null deletes it).
    void setMaterialColor(const VelColor4F* colour);
    VelColor4F* setMaterialColorRGBA(float r, float g, float b, float a);
    // Null while flag 4 is set; the drawer's colour.
    VelColor4F* activeMaterialColor() const;

    // Copies centre and radius in (null deletes; the own sphere is left).
    void setBoundingSphere(const VelSphereF* sphere);
    void setCollisionSphere(const VelSphereF* sphere);

    // 1 exists, 0 created, -1 no memory.
    int32_t ensureProperties();
    void deleteProperties();

    // By name: -1 without layers, -2 when none matches.
    int32_t vertexColorLayerIndexByName(const char* name) const;
    int32_t vertexColorLayerIndexByName(const std::string& name) const;
    // "rgb" 3, "rgba" 4, "gray" 1, "alpha" 1, "gray_alpha" 2; else 0.
    static uint8_t parseComponents(const char* text);
    // The name of 1-4 components; null for others.
    static const char* componentsName(uint8_t components);

    // Reverses the winding of every triangle.
    void flipTriangles();

    // Child meshes, retained, drawn after their parent.
    void addChild(VelMesh* child);
    // Before position index; past the end appends.
    void insertChild(VelMesh* child, uint32_t index);
    void removeChildAt(uint32_t index);
    void removeChild(VelMesh* child);
    void releaseChildren();
    VelMesh* child(uint32_t index) const;
    uint32_t childCount() const;
    const std::vector<VelMesh*>* children() const { return children_.get(); }
    VelMesh* lastChild() const;
    // -1 for null, -2 when not a child.
    int32_t childIndex(const VelMesh* child) const;

    // Geometry over the virtual getters.
    void computeBounds(VelPoint3F* min, VelPoint3F* max);
    void boundingBox(VelBox3F* out);
    // 1 without triangles or vertices; -1 no memory; 0.
    int8_t computeFaceNormals();
    void scaleVertices(float factor);
    void scaleVerticesXYZ(float sx, float sy, float sz);
    void translateVertices(float dx, float dy, float dz);
    // 0 when every triangle index, normal, layer and shape array fits the
    // vertex and triangle counts and every number is finite; else -5.
    int32_t checkInvariants() const;

    // The mesh file. fromJSON: 0; -4 for null; -5 (the mesh cleared, no
    // texture loaded) when the data breaks the invariants.
    int32_t fromJSON(const cJSON* root, const char* textureDirectory);
    // 0; -1 null path; -2 unreadable; -3 empty; -4 not JSON; -5 bad data.
    int8_t loadFromFile(const char* path);
    cJSON* toJSON() const;
    // 0; -1 null path; -2 cannot open; -3 write failed.
    int8_t saveToFile(const char* path, bool formatted);

    // The container's factory: -2 bad out; 1 shared (retained); 0 new
    // with the flags and hash; -1 no memory.
    static int32_t createShared(uint32_t hash, VelMesh** out, uint8_t shareMode, uint8_t meshFlags);
    // Load or share by path: 0 new and loaded; 1 shared; -1 no memory;
    // -2 null path; -3 the load failed (no mesh left behind).
    static int8_t createFromFile(const char* path, VelMesh** out, uint8_t shareMode, uint8_t meshFlags);
    static int8_t createFromFile(const char* path, VelMesh** out);
    // A new, unshared copy of the parts; null when memory runs out.
    VelMesh* copy(uint32_t copyFlags);
    // 0, or -1 for null dest.
    int32_t copyTo(uint32_t copyFlags, VelMesh* dest);

protected:
    // The own fields, for the run-time meshes.
    std::unique_ptr<VelColor4F> materialColor_;
    std::unique_ptr<VelSphereF> boundingSphere_;
    std::unique_ptr<VelSphereF> collisionSphere_;
    std::unique_ptr<VelPoint3F[]> vertices_;
    uint32_t vertexCount_ = 0;
    std::unique_ptr<VelPoint3I[]> triangles_;
    uint32_t triangleCount_ = 0;
    std::unique_ptr<VelPoint3F[]> vertexNormals_;
    uint32_t vertexNormalCount_ = 0;
    std::unique_ptr<VelPoint3F[]> faceNormals_;
    uint32_t faceNormalCount_ = 0;
    std::unique_ptr<VelMeshVertexColorsLayer*[]> vertexColorLayers_;
    uint16_t vertexColorLayerCount_ = 0;
    std::unique_ptr<VelMeshTextureLayer*[]> textureLayers_;
    uint16_t textureLayerCount_ = 0;
    std::unique_ptr<VelMeshShape*[]> shapes_;
    uint16_t shapeCount_ = 0;
    std::unique_ptr<VelTexture*[]> textures_;
    uint16_t textureCount_ = 0;
    std::unique_ptr<VelPropertyMap> properties_;
    uint8_t flags_ = 0;

    // The shared walk of the 52-54 offsets, on the layer of this mesh.
    void offsetTextureLayer(uint32_t code, uint32_t index, const void* value);

private:
    // Reads the texture list of a document (the last reading step).
    void readTextures(const cJSON* list, const char* textureDirectory);

    std::unique_ptr<std::string> name_;
    uint32_t hash_ = 0;
    std::unique_ptr<std::vector<VelMesh*>> children_;
};
