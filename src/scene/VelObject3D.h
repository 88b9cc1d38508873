// The node of every 3-D scene: a named, tagged object with an optional
// transform (position, Euler rotation in degrees, scale, an axis-angle
// rotation), an optional mesh, appearance settings (blending, depth,
// culling, colour, alpha, its own vertex colours), properties, collision
// spheres, the world matrix its update computes, and retained children.
// Animated values arrive through handleMessage by property code.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/VelObject.h"
#include "core/VelRef.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelPoint.h"

class VelCollisionSpheres;
class VelColor3F;
class VelColor4F;
class VelId;
class VelLightingManager;
class VelMesh;
class VelMeshVertexColorsLayer;
class VelObject3DDelegate;
class VelObjectRenderingManager;
class VelPropertyMap;
class VelRotation3F;
class VelSavedTransform;
class VelSphereF;

class VelObject3D : public VelObject {
public:
    enum Flags : uint16_t {
        FlagHidden = 0x0001,
        FlagDepthWriteOff = 0x0002,
        FlagDepthTestOff = 0x0004,
        FlagVisibleOutsideFrustum = 0x0008,
        FlagInViewOutsideFrustum = 0x0010,
        FlagIgnoreColor = 0x0020,
        FlagCullFront = 0x0040,
        FlagCullBack = 0x0080,
        FlagDisabled = 0x0100,
        FlagTexturesOff = 0x0200,
        FlagStaticTransform = 0x0400,
        FlagLookAt = 0x0800,
        FlagLookAtCamera = 0x1000,
        FlagLit = 0x2000,
        FlagNormalsOff = 0x4000,
        FlagSharesMeshColors = 0x8000,
    };
    enum State : uint8_t {
        StateVisible = 0x1,
        StateAppearanceChanged = 0x2,
        StateTransformDirty = 0x4,
    };
    enum BlendMode : uint8_t {
        BlendNone = 0,
        BlendCustom = 1,
        BlendAlpha = 2,
        BlendAdditive = 3,
        BlendMultiply = 4,
    };
    // Masks of the saved-transform operations.
    enum TransformPart : uint32_t {
        TransformPosition = 1,
        TransformRotation = 2,
        TransformScale = 4,
    };
    // Animated property codes.
    enum Property : uint32_t {
        PropertyPositionXY = 2,
        PropertyPosition = 3,
        PropertyGray = 9,
        PropertyColor3 = 10,
        PropertyColor4 = 11,
        PropertyGrayAlt = 13,
        PropertyAlpha = 14,
        PropertyMesh = 16,
        PropertyPositionX = 17,
        PropertyPositionY = 18,
        PropertyPositionZ = 19,
        PropertyPositionXYAlt = 20,
        PropertyPositionAlt = 21,
        PropertyRotationX = 22,
        PropertyRotationY = 23,
        PropertyRotationZ = 24,
        PropertyRotation = 25,
        PropertyRotationAxis = 26,
        PropertyRotationAngle = 27,
        PropertyRotationQuaternion = 28,
        PropertyScaleX = 29,
        PropertyScaleY = 30,
        PropertyScaleZ = 31,
        PropertyScaleXY = 32,
        PropertyScale = 33,
        PropertyScaleXYSame = 34,
        PropertyScaleUniform = 35,
        PropertyFovY = 36,
        PropertyShapeWeight = 37,
        PropertyHide = 41,
        PropertyFloat = 44,
        PropertyInt32 = 45,
        PropertyUVOffset = 52,
        PropertyVOffset = 54,
    };

    VelObject3D();
    ~VelObject3D() override;

    // Slots shared with VelObject.
    int update(VelObject* sender, double dt) override;
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    void setAnimatedProperty(VelObject* sender, uint32_t code, uint32_t index, const void* value)
    {
        handleMessage(sender, code, index, value);
    }
    int objectType() const override { return TypeObject3D; }
    VelObject3D* retain() { VelObject::retain(); return this; }

    // Identity and sort keys.
    void setName(const char* text);  // null or empty removes it
    const char* name() const;
    uint32_t nameHash() const;
    void setTag(int32_t tag) { tag_ = tag; }
    int32_t tag() const { return tag_; }
    void setOrder(int16_t order) { order_ = order; }
    int16_t order() const { return order_; }
    void setLayer(uint8_t layer) { layer_ = layer; }
    uint8_t layer() const { return layer_; }
    void setLayerRecursive(uint8_t layer);
    virtual void setDepth(float depth) { depth_ = depth; }
    float depth() const { return depth_; }
    // -1 below min, 1 above max, else 0.
    int compareOrderRange(int16_t min, int16_t max) const;
    static bool compareOrderAscending(const VelObject3D* a, const VelObject3D* b);
    static bool compareOrderDescending(const VelObject3D* a, const VelObject3D* b);
    static bool compareDepthAscending(const VelObject3D* a, const VelObject3D* b);
    static bool compareDepthDescending(const VelObject3D* a, const VelObject3D* b);

    // Position; the setters create the vector, none marks the transform dirty.
    virtual void setPosition(const VelPoint3F* p);  // null deletes
    virtual void setPositionValue(VelPoint3F p);
    virtual void setPositionXYZ(float x, float y, float z);
    virtual void setPositionArray(const float* xyz);
    virtual void setPositionX(float x);
    virtual void setPositionY(float y);
    virtual void setPositionZ(float z);
    virtual void setPositionXY(float x, float y);
    virtual void translate(const VelPoint3F* d);
    // Subtracts; a missing position becomes the negated point.
    virtual void translateBack(const VelPoint3F* d);
    const VelPoint3F* position() const { return position_.get(); }
    float positionX() const;
    float positionY() const;
    float positionZ() const;
    VelPoint2F positionXY() const;
    VelPoint2F positionXZ() const;

    // Euler rotation in degrees (Y, then Z, then X).
    void setRotation(const VelPoint3F* r);  // null is ignored
    void setRotationXYZ(float x, float y, float z);
    void setRotationArray(const float* xyz);
    void setRotationX(float x);
    void setRotationY(float y);
    void setRotationZ(float z);
    void rotate(const VelPoint3F* d);
    void rotateX(float dx);
    void rotateY(float dy);
    void rotateZ(float dz);
    void rotateBack(const VelPoint3F* d);
    const VelPoint3F* rotation() const { return rotation_.get(); }
    float rotationX() const;
    float rotationY() const;
    float rotationZ() const;

    void setScale(const VelPoint3F* s);  // null deletes
    void setScaleXYZ(float x, float y, float z);
    void setScaleArray(const float* xyz);
    void setScaleUniform(float s);
    void setScaleX(float x);
    void setScaleY(float y);
    void setScaleZ(float z);
    const VelPoint3F* scale() const { return scale_.get(); }
    float scaleX() const;
    float scaleY() const;
    float scaleZ() const;
    float maxScale() const;

    void setRotationObjectEnabled(bool enabled);
    VelRotation3F* rotationObject() const { return rotationObject_.get(); }
    // Position (through setPosition), scale and rotation object go; the
    // Euler rotation stays.
    void resetTransform();
    // The world matrix's translation (zero until the first update).
    VelPoint3F worldPosition() const;

    void saveTransform(uint32_t mask);
    void restoreTransform(uint32_t mask);
    void clearSavedTransform(uint32_t mask);
    // 1 existed, 0 created, -1 no memory.
    int createSavedTransform();
    void deleteSavedTransform();
    VelSavedTransform* savedTransform() const { return savedTransform_.get(); }

    // Mesh: 1 when already attached, else 0.
    int setMesh(VelMesh* mesh);
    // setMesh with the shared resource manager's prepared resource; -1 when
    // it gives no mesh.
    int setMeshFromResource(uint32_t resourceIndex);
    // 0, or -2 when the mesh file cannot be loaded (the object keeps none).
    int loadMesh(const char* path);
    VelMesh* mesh() const { return mesh_.get(); }
    void releaseMesh();

    // Colour and alpha; changes mark the appearance changed.
    void setColor(float r, float g, float b, float a);
    void setColorRGB(float r, float g, float b);
    void setGray(float v);
    void setGrayRecursive(uint16_t depth, float v);
    void setColorFrom(const VelColor3F* c);  // null deletes
    void setColorFromRecursive(const VelColor3F* c, uint16_t depth);
    void setColor3FNoNull(const VelColor3F* c);
    // Null deletes; a present colour takes the values, else a clone (so a
    // multi-colour stays one).
    void setColor4F(const VelColor4F* c);
    void setColorValue(const VelColor4F& c);
    void setColorFromFloats(const float* rgba);
    void removeColor();
    void setColorAlpha(float a);
    virtual VelColor4F* color() const;
    VelColor4F* effectiveColor() const;
    float colorAlpha() const;
    void setAlpha(float alpha) { alpha_ = alpha; }
    float alpha() const { return alpha_; }
    void setColorMode(uint8_t mode);
    uint8_t colorMode() const { return colorMode_; }
    void setVertexColorLayerIndex(uint16_t index);
    uint16_t vertexColorLayerIndex() const { return vertexColorLayerIndex_; }
    void setAppearanceChanged(bool changed);
    VelMeshVertexColorsLayer* vertexColors() const { return vertexColors_.get(); }

    // Flags.
    uint16_t flags() const { return flags_; }
    uint8_t state() const { return state_; }
    void hide() { setHidden(true); }
    void show() { setHidden(false); }
    virtual void setHidden(bool hidden);
    void disable() { setEnabled(0); }
    void enable() { setEnabled(1); }
    // 0 disables, positive enables, negative keeps.
    void setEnabled(int enabled);
    void disableDepthWrite() { flags_ |= FlagDepthWriteOff; }
    void enableDepthWrite() { flags_ &= uint16_t(~FlagDepthWriteOff); }
    bool isDepthWriteDisabled() const { return flags_ & FlagDepthWriteOff; }
    void disableDepthTest() { flags_ |= FlagDepthTestOff; }
    void enableDepthTest() { flags_ &= uint16_t(~FlagDepthTestOff); }
    bool isDepthTestDisabled() const { return flags_ & FlagDepthTestOff; }
    void setIgnoreColor(bool ignore) { setFlag(FlagIgnoreColor, ignore); }
    void setFaceVisibility(bool front, bool back);
    void setFaceVisibilityRecursive(bool front, bool back, int recursive);
    bool isFrontVisible() const { return !(flags_ & FlagCullFront); }
    bool isBackVisible() const { return !(flags_ & FlagCullBack); }
    void setTexturesDisabled(bool off) { setFlag(FlagTexturesOff, off); }
    void setStaticTransform(bool on) { setFlag(FlagStaticTransform, on); }
    void setLookAt(bool lookAt, bool atCamera);
    bool isLookAt(bool atCamera) const;
    void setNormalsDisabled(bool off) { setFlag(FlagNormalsOff, off); }
    void setSharesMeshColors(bool share);
    bool sharesMeshColors() const { return flags_ & FlagSharesMeshColors; }
    int isHidden() const { return flags_ & FlagHidden ? 1 : 0; }
    int isDisabled() const { return flags_ & FlagDisabled ? 1 : 0; }
    bool isHiddenOrDisabled() const { return flags_ & (FlagHidden | FlagDisabled); }
    bool isUnlit() const { return !(flags_ & FlagLit); }
    void enableLightingRecursive();
    void disableLightingRecursive();
    void enableLightingForNormals(bool vertexNormals, bool faceNormals);
    void setDepthFunction(uint8_t index) { depthFunction_ = index; }
    uint8_t depthFunction() const { return depthFunction_; }
    void setBlending(uint8_t mode) { blending_ = mode; }
    uint8_t blending() const { return blending_; }
    void setTransformDirty(bool dirty);
    void clearVisibleRecursive(bool recursive);
    bool isVisibleThisFrame() const { return state_ & StateVisible; }

    // Properties (the drawing reads them in applyProperties).
    int createProperties();
    VelPropertyMap* properties() const { return properties_.get(); }
    void deleteProperties();

    // Collision spheres: flags 0 deletes them (null); same flags keep them.
    VelCollisionSpheres* setCollisionSpheres(uint8_t sphereFlags);
    void deleteCollisionSpheres();
    VelCollisionSpheres* collisionSpheres() const { return collisionSpheres_.get(); }
    virtual bool intersects(VelObject3D* other);
    virtual bool intersectsSphere(const VelSphereF* sphere);
    // line: start xyz, end xyz.
    virtual bool intersectsSegment(const float* line);
    virtual bool containsPoint(const VelPoint3F* p);

    const VelGLMatrix4x4* matrix() const { return &matrix_; }
    void setDelegate(VelObject3DDelegate* delegate) { delegate_ = delegate; }
    VelObject3DDelegate* delegate() const { return delegate_; }

    // Children, retained. A child that would close a cycle (this object or
    // one of its ancestors) is refused: -1; null too; else 0.
    int addChild(VelObject3D* child);
    // Before index; an index past the end appends.
    int insertChildAt(VelObject3D* child, uint32_t index);
    int addChildRelative(VelObject3D* child, bool subtractPosition, bool subtractRotation);
    uint32_t childCount() const;
    VelObject3D* childAt(uint32_t index) const;
    VelObject3D* lastChild() const;
    const std::vector<VelObject3D*>* children() const { return children_.get(); }
    // -1 for null, -2 when not a child.
    int32_t indexOfChild(const VelObject3D* child) const;
    VelObject3D* childByTag(int32_t tag) const;
    // True when object is this one or below it.
    bool isInSubtree(const VelObject3D* object) const;
    void removeChild(VelObject3D* child);
    void removeChildAt(uint32_t index);
    void removeChildrenWithTag(int32_t tag);
    void removeAllChildren();

    // Copies this object's state into dest (the depth function stays
    // dest's); children cloned down to depth levels, shared at depth 0.
    VelObject3D* copyTo(uint32_t meshCopyFlags, int keepName, uint32_t depth, VelObject3D* dest) const;
    // A new object named after this one with " copy"; null without memory.
    VelObject3D* clone(uint32_t meshCopyFlags, uint32_t depth) const;

    // Update (once per frame, before the camera's view is applied).
    virtual int updateQueued(VelObject* sender, VelObjectRenderingManager* queue, float dt);
    // 0 hidden or culled, 1 otherwise (subclasses may answer 2: remove me).
    virtual int updateWithParent(VelObject* sender, VelLightingManager* lights,
                                 VelObjectRenderingManager* queue, float dt);
    void refreshVertexColors(VelLightingManager* lights);

    // Transform and drawing.
    virtual void updateTransform();
    void orientTowards(const VelPoint3F* direction, const VelPoint3F* up);
    virtual int8_t render();
    virtual int8_t renderWithChildren();
    virtual void drawWithState();
    void drawMesh(VelMesh* mesh);
    void applyProperties();

protected:
    // For subclasses: the culling bits 0x0008 and 0x0010 have no setter.
    void setFlag(uint16_t bit, bool on);

private:
    VelPoint3F* ensurePosition();
    VelPoint3F* ensureRotation();
    VelPoint3F* ensureScale();
    VelRotation3F* ensureRotationObject();
    void markAppearanceChanged() { state_ |= StateAppearanceChanged; }
    void attachMesh(VelMesh* mesh);
    void applyShapeWeight(uint32_t shape, float weight);
    bool adoptsChild(const VelObject3D* child) const;
    // The shared layer's values from when this object first took it.
    void restoreSharedColors();

    uint16_t flags_ = FlagCullBack;
    uint8_t state_ = StateVisible | StateAppearanceChanged | StateTransformDirty;
    std::unique_ptr<VelId> name_;
    int32_t tag_ = 0;
    int16_t order_ = 0;
    uint8_t layer_ = 0;
    float depth_ = 0.0f;
    std::unique_ptr<VelPoint3F> position_;
    std::unique_ptr<VelPoint3F> rotation_;
    std::unique_ptr<VelPoint3F> scale_;
    std::unique_ptr<VelRotation3F> rotationObject_;
    VelRef<VelMesh> mesh_;
    uint8_t blending_ = BlendAlpha;
    uint8_t depthFunction_ = 1;
    float alpha_ = 1.0f;
    std::unique_ptr<VelColor4F> color_;
    uint8_t colorMode_ = 2;
    VelRef<VelMeshVertexColorsLayer> vertexColors_;
    std::vector<float> sharedColorsOriginal_;
    uint16_t vertexColorLayerIndex_ = 0;
    std::unique_ptr<VelPropertyMap> properties_;
    std::unique_ptr<VelCollisionSpheres> collisionSpheres_;
    std::unique_ptr<VelSavedTransform> savedTransform_;
    VelGLMatrix4x4 matrix_;
    VelObject3DDelegate* delegate_ = nullptr;
    std::unique_ptr<std::vector<VelObject3D*>> children_;
};
