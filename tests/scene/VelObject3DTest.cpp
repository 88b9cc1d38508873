/*
 * Checks VelObject3D without rendering. It covers the transform getters and setters when position,
 * rotation or scale vectors are absent, and the flag and face-visibility setters. It also covers
 * keys read from a VelPropertyMap, clone and copyTo with shared or copied children, child-list
 * edits and cycle refusal, adding a child relative to its parent, saved transforms, and
 * handleMessage property codes. Missing vectors read as neutral values, 0 for position and
 * rotation and 1 for scale, and setters create them as needed. The Object3DCodes fixture sets the
 * global defaultTextureShareMode to 1 for its tests and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/VelPropertyMap.h"
#include "graphics/VelShapedMesh.h"
#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"
#include "math/VelRotation3F.h"
#include "scene/VelSavedTransform.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelObject3D.h"

namespace {

// One setter sequence, with the position, rotation and scale the getters are expected to read
// afterwards.
struct SetterCase {
    const char* what;
    std::function<void(VelObject3D&)> act;
    VelPoint3F position, rotation, scale;
};

TEST(VelObject3DTest, TransformSettersWorkOnMissingVectors)
{
    const VelPoint3F p(1, 2, 3);
    const SetterCase cases[] = {
        {"neutral getters", [](VelObject3D&) {}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"setScaleY", [](VelObject3D& o) { o.setScaleY(2); }, {0, 0, 0}, {0, 0, 0}, {1, 2, 1}},
        {"setPositionY", [](VelObject3D& o) { o.setPositionY(2); }, {0, 2, 0}, {0, 0, 0}, {1, 1, 1}},
        {"setPosition null deletes",
         [&](VelObject3D& o) {
             // setPosition(nullptr) removes the position, while setRotation(nullptr) in the next
             // case leaves the rotation in place.
             o.setPosition(&p);
             o.setPosition(nullptr);
         },
         {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"setRotation null ignored",
         [&](VelObject3D& o) {
             o.setRotation(&p);
             o.setRotation(nullptr);
         },
         {0, 0, 0}, {1, 2, 3}, {1, 1, 1}},
        {"translateBack", [&](VelObject3D& o) { o.translateBack(&p); }, {-1, -2, -3}, {0, 0, 0}, {1, 1, 1}},
        {"rotateBack", [&](VelObject3D& o) { o.rotateBack(&p); }, {0, 0, 0}, {-1, -2, -3}, {1, 1, 1}},
        {"resetTransform keeps the rotation",
         [&](VelObject3D& o) {
             o.setPosition(&p);
             o.setRotation(&p);
             o.setScaleUniform(3);
             // resetTransform clears position and scale but keeps the rotation.
             o.resetTransform();
         },
         {0, 0, 0}, {1, 2, 3}, {1, 1, 1}},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        VelObject3D o;
        c.act(o);
        EXPECT_TRUE(VelPoint3F(o.positionX(), o.positionY(), o.positionZ()).equals(c.position));
        EXPECT_TRUE(VelPoint3F(o.rotationX(), o.rotationY(), o.rotationZ()).equals(c.rotation));
        EXPECT_TRUE(VelPoint3F(o.scaleX(), o.scaleY(), o.scaleZ()).equals(c.scale));
    }
    VelObject3D o;
    EXPECT_EQ(o.position(), nullptr);
    EXPECT_EQ(o.scale(), nullptr);
    // maxScale is 1 when there is no scale vector.
    EXPECT_EQ(o.maxScale(), 1.0f);
    o.setPosition(&p);
    o.setPosition(nullptr);
    EXPECT_EQ(o.position(), nullptr);
}

TEST(VelObject3DTest, FlagSettersAndFaceVisibility)
{
    VelObject3D o;
    EXPECT_EQ(o.flags(), VelObject3D::FlagCullBack);
    EXPECT_EQ(o.state(), 0x7);
    o.disable();
    // setEnabled(-1) leaves the enabled state unchanged in both directions: a disabled object
    // stays disabled and an enabled one stays enabled.
    o.setEnabled(-1);
    EXPECT_EQ(o.isDisabled(), 1);
    o.setEnabled(1);
    EXPECT_EQ(o.isDisabled(), 0);
    o.setEnabled(-1);
    EXPECT_EQ(o.isDisabled(), 0);

    const struct {
        bool front, back;
        uint16_t bits;
    } faces[] = {{true, true, 0}, {false, false, 0x00C0}, {true, false, 0x0080}, {false, true, 0x0040}};
    for (const auto& f : faces) {
        o.setFaceVisibility(f.front, f.back);
        EXPECT_EQ(o.flags() & 0x00C0, f.bits) << f.front << f.back;
        EXPECT_EQ(o.isFrontVisible(), f.front);
        EXPECT_EQ(o.isBackVisible(), f.back);
    }
    o.setLookAt(true, true);
    EXPECT_TRUE(o.isLookAt(true));
    o.setLookAt(true, false);
    EXPECT_FALSE(o.isLookAt(true));
    EXPECT_TRUE(o.isLookAt(false));
}

TEST(VelObject3DTest, ApplyPropertiesReadsTheDrawingKeys)
{
    struct Case {
        const char* key;
        std::function<void(VelPropertyMap&)> set;
        uint16_t flagsAfter;
        uint8_t blending;
    };
    const uint16_t base = VelObject3D::FlagCullBack;
    // From the default blending of 2, "blending" gives 3 for "additive" and 0 for any other text.
    // "face_visibility" replaces the face bits, but unknown text changes nothing. "depth_mask"
    // sets 0x0002 for bool false, int 0 or the text "false", but not for float 0.0. "depth_test"
    // false sets 0x0004.
    const Case cases[] = {
        {"blending additive", [](VelPropertyMap& m) { m.setString("blending", "additive"); }, base, 3},
        {"blending other", [](VelPropertyMap& m) { m.setString("blending", "glow"); }, base, 0},
        {"face front", [](VelPropertyMap& m) { m.setString("face_visibility", "front"); }, 0x0080, 2},
        {"face back", [](VelPropertyMap& m) { m.setString("face_visibility", "back"); }, 0x0040, 2},
        {"face front_back", [](VelPropertyMap& m) { m.setString("face_visibility", "front_back"); }, 0, 2},
        {"face none", [](VelPropertyMap& m) { m.setString("face_visibility", "none"); }, 0x00C0, 2},
        {"face other text", [](VelPropertyMap& m) { m.setString("face_visibility", "sideways"); }, base, 2},
        {"look_at camera", [](VelPropertyMap& m) { m.setString("look_at", "camera"); }, base | 0x1800, 2},
        {"look_at point", [](VelPropertyMap& m) { m.setString("look_at", "point"); }, base | 0x0800, 2},
        {"depth_mask false", [](VelPropertyMap& m) { m.setBool("depth_mask", false); }, base | 0x0002, 2},
        {"depth_mask 0", [](VelPropertyMap& m) { m.setInt("depth_mask", 0); }, base | 0x0002, 2},
        {"depth_mask text", [](VelPropertyMap& m) { m.setString("depth_mask", "false"); }, base | 0x0002, 2},
        {"depth_mask 0.0", [](VelPropertyMap& m) { m.setFloat("depth_mask", 0.0f); }, base, 2},
        {"depth_mask true", [](VelPropertyMap& m) { m.setBool("depth_mask", true); }, base, 2},
        {"depth_test false", [](VelPropertyMap& m) { m.setBool("depth_test", false); }, base | 0x0004, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        VelObject3D o;
        // Before createProperties there is no map, so applyProperties does nothing.
        o.applyProperties();  // no map: nothing
        ASSERT_EQ(o.createProperties(), 0);
        c.set(*o.properties());
        o.applyProperties();
        EXPECT_EQ(o.flags(), c.flagsAfter);
        EXPECT_EQ(o.blending(), c.blending);
    }
}

VelRef<VelObject3D> named(const char* name, int32_t tag = 0)
{
    auto o = VelRef<VelObject3D>::adopt(new VelObject3D);
    o->setName(name);
    o->setTag(tag);
    return o;
}

TEST(VelObject3DTest, ClonesCarryNamesAndShareOrCopyChildren)
{
    auto box = named("box");
    auto child = named("child");
    auto grandchild = named("grandchild");
    child->addChild(grandchild.get());
    box->addChild(child.get());
    box->setPositionXYZ(1, 2, 3);

    // clone appends " copy" to the name, so a clone of a clone is "box copy copy"; an unnamed
    // object's clone stays unnamed.
    auto copy = VelRef<VelObject3D>::adopt(box->clone(0, 0));
    auto copyOfCopy = VelRef<VelObject3D>::adopt(copy->clone(0, 0));
    EXPECT_STREQ(copy->name(), "box copy");
    EXPECT_STREQ(copyOfCopy->name(), "box copy copy");
    auto unnamed = VelRef<VelObject3D>::adopt(VelObject3D().clone(0, 0));
    EXPECT_EQ(unnamed->name(), nullptr);
    EXPECT_TRUE(copy->position()->equals(VelPoint3F(1, 2, 3)));

    // Depth 0 shares: the child is held by the two copies and box.
    EXPECT_EQ(copy->childAt(0), child.get());
    // The four references are box, copy, copyOfCopy and the test's own VelRef.
    EXPECT_EQ(child->retainCount(), 1 + 3);

    // A second argument of 1 copies the children instead of sharing them, down to the grandchild,
    // each copy named with " copy".
    auto deep = VelRef<VelObject3D>::adopt(box->clone(0, 1));
    ASSERT_EQ(deep->childCount(), 1u);
    EXPECT_NE(deep->childAt(0), child.get());
    EXPECT_STREQ(deep->childAt(0)->name(), "child copy");
    ASSERT_EQ(deep->childAt(0)->childCount(), 1u);
    EXPECT_NE(deep->childAt(0)->childAt(0), grandchild.get());
    EXPECT_STREQ(deep->childAt(0)->childAt(0)->name(), "grandchild copy");

    // copyTo keeps dest's depth function and releases its old children.
    auto dest = named("dest");
    dest->setDepthFunction(5);
    auto old = named("old");
    dest->addChild(old.get());
    EXPECT_EQ(old->retainCount(), 2);
    // old drops back to the test's single reference once dest releases it, and dest ends up
    // holding box's original child, not a copy.
    box->copyTo(0, 1, 0, dest.get());
    EXPECT_EQ(dest->depthFunction(), 5);
    EXPECT_STREQ(dest->name(), "dest");  // keepName
    EXPECT_EQ(old->retainCount(), 1);
    EXPECT_EQ(dest->childAt(0), child.get());
}

TEST(VelObject3DTest, ChildListOperations)
{
    auto parent = named("parent");
    auto a = named("a", 7);
    auto b = named("b", 8);
    auto c = named("c", 7);
    // indexOfChild returns -1 for null and -2 for an object that is not a child.
    EXPECT_EQ(parent->indexOfChild(nullptr), -1);
    EXPECT_EQ(parent->indexOfChild(a.get()), -2);
    parent->addChild(a.get());
    parent->insertChildAt(b.get(), 0);
    parent->insertChildAt(c.get(), 99);  // past the end appends
    ASSERT_EQ(parent->childCount(), 3u);
    EXPECT_EQ(parent->childAt(0), b.get());
    EXPECT_EQ(parent->childAt(2), c.get());
    // childByTag returns the first match in list order: a at index 1, before c at index 2.
    EXPECT_EQ(parent->childByTag(7), a.get());
    EXPECT_EQ(parent->childAt(3), nullptr);

    // Removing by tag releases each removed child, so a is left with the test's single reference.
    parent->removeChildrenWithTag(7);
    ASSERT_NE(parent->children(), nullptr);
    EXPECT_EQ(parent->childCount(), 1u);
    EXPECT_EQ(a->retainCount(), 1);
    parent->removeChildrenWithTag(8);
    ASSERT_NE(parent->children(), nullptr);  // an empty vector stays
    EXPECT_EQ(parent->childCount(), 0u);

    parent->addChild(a.get());
    // Removing the last child with removeChild frees the list, unlike removeChildrenWithTag, which
    // keeps an empty one.
    parent->removeChild(a.get());
    EXPECT_EQ(parent->children(), nullptr);

    // Cycles are refused: itself, its child, its grandchild.
    parent->addChild(a.get());
    a->addChild(b.get());
    // addChild returns -1 and adds nothing when the new child is null, the object itself, or one
    // of its ancestors.
    EXPECT_EQ(parent->addChild(parent.get()), -1);
    EXPECT_EQ(a->addChild(parent.get()), -1);
    EXPECT_EQ(b->addChild(parent.get()), -1);
    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_EQ(parent->addChild(nullptr), -1);
}

TEST(VelObject3DTest, AddChildRelativeKeepsThePlaceInParentCoordinates)
{
    auto parent = named("parent");
    parent->setPositionXYZ(1, 1, 0);
    parent->setRotationXYZ(0, 90, 0);
    auto child = named("child");
    child->setPositionXYZ(3, 1, 0);
    // With both flags true, the child's position becomes (3, 1, 0) − (1, 1, 0) = (2, 0, 0), and
    // its rotation is the parent's negated, (0, −90, 0).
    parent->addChildRelative(child.get(), true, true);
    EXPECT_TRUE(child->position()->equals(VelPoint3F(2, 0, 0)));
    EXPECT_TRUE(child->rotation()->equals(VelPoint3F(0, -90, 0)));
}

TEST(VelObject3DTest, SavedTransformRestoresOnlyPresentVectors)
{
    VelObject3D o;
    o.setPositionXYZ(1, 2, 3);
    o.setScaleUniform(2);
    EXPECT_EQ(o.createSavedTransform(), 0);
    // Only vectors the object has are saved: position and scale are recorded, and rotation stays
    // null because the object has none.
    o.saveTransform(VelObject3D::TransformPosition | VelObject3D::TransformRotation | VelObject3D::TransformScale);
    EXPECT_EQ(o.savedTransform()->rotation(), nullptr);
    o.setPositionXYZ(9, 9, 9);
    o.setScale(nullptr);
    // The saved position (1, 2, 3) comes back over (9, 9, 9).
    o.restoreTransform(7);
    EXPECT_TRUE(o.position()->equals(VelPoint3F(1, 2, 3)));
    EXPECT_EQ(o.scale(), nullptr);  // restore creates no vector
    o.clearSavedTransform(VelObject3D::TransformPosition);
    EXPECT_EQ(o.savedTransform()->position(), nullptr);
    // createSavedTransform returns 0 when it makes the record and 1 when one already exists.
    EXPECT_EQ(o.createSavedTransform(), 1);
}

class Object3DCodes : public ::testing::Test {
protected:
    // The global is restored in TearDown, so the value 1 set here does not carry into other tests.
    void SetUp() override
    {
        saved_ = defaultTextureShareMode;
        defaultTextureShareMode = 1;
    }
    void TearDown() override { defaultTextureShareMode = saved_; }
    uint8_t saved_ = 0;
};

TEST_F(Object3DCodes, ColourCodesHonourTheIndex)
{
    const VelColor3F rgb(0.2f, 0.4f, 0.6f);
    // Colour codes with index 2 or 255 are ignored and create no colour.
    for (uint32_t index : {2u, 255u}) {
        VelObject3D o;
        o.handleMessage(nullptr, VelObject3D::PropertyColor3, index, &rgb);
        EXPECT_EQ(o.color(), nullptr) << index;
    }
    VelObject3D o;
    o.setColor(1, 1, 1, 0.5f);
    o.setAppearanceChanged(false);
    // Color3 replaces the earlier colour with full alpha, turning the 0.5 into 1, and marks the
    // appearance changed.
    o.handleMessage(nullptr, VelObject3D::PropertyColor3, 0, &rgb);
    ASSERT_NE(o.color(), nullptr);
    EXPECT_TRUE(o.color()->equals(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_TRUE(o.state() & VelObject3D::StateAppearanceChanged);

    const float half = 0.5f;
    // The alpha code is applied at index 1 as well.
    o.handleMessage(nullptr, VelObject3D::PropertyAlpha, 1, &half);
    EXPECT_EQ(o.alpha(), 0.5f);
    const float grey = 0.3f;
    o.handleMessage(nullptr, VelObject3D::PropertyGray, 0x100, &grey);  // low byte 0
    // Gray sets all three channels to one value and keeps alpha at 1.
    EXPECT_TRUE(o.color()->equals(0.3f, 0.3f, 0.3f, 1.0f));
}

TEST_F(Object3DCodes, TransformAndHideCodesReachTheSetters)
{
    VelObject3D o;
    const float v = 4;
    const VelPoint3F p(1, 2, 3);
    const VelPoint2F xy(5, 6);
    // PositionAlt sets the whole position, then PositionX replaces only x.
    o.handleMessage(nullptr, VelObject3D::PropertyPositionAlt, 0, &p);
    o.handleMessage(nullptr, VelObject3D::PropertyPositionX, 0, &v);
    EXPECT_TRUE(o.position()->equals(VelPoint3F(4, 2, 3)));
    o.handleMessage(nullptr, VelObject3D::PropertyRotationY, 0, &v);
    EXPECT_EQ(o.rotationY(), 4.0f);
    // ScaleXY leaves z at 1, and ScaleXYSame puts one value in both x and y.
    o.handleMessage(nullptr, VelObject3D::PropertyScaleXY, 0, &xy);
    EXPECT_TRUE(o.scale()->equals(VelPoint3F(5, 6, 1)));
    o.handleMessage(nullptr, VelObject3D::PropertyScaleXYSame, 0, &v);
    EXPECT_TRUE(o.scale()->equals(VelPoint3F(4, 4, 1)));
    // RotationAngle creates a rotation object holding the angle.
    o.handleMessage(nullptr, VelObject3D::PropertyRotationAngle, 0, &v);
    ASSERT_NE(o.rotationObject(), nullptr);
    EXPECT_EQ(o.rotationObject()->angle(), 4.0f);
    // Hide reads an int8_t: nonzero hides and zero shows.
    const int8_t hide = 1, showIt = 0;
    o.handleMessage(nullptr, VelObject3D::PropertyHide, 0, &hide);
    EXPECT_EQ(o.isHidden(), 1);
    o.handleMessage(nullptr, VelObject3D::PropertyHide, 0, &showIt);
    EXPECT_EQ(o.isHidden(), 0);

    // Codes without meaning for an object change nothing.
    VelObject3D plain;
    const double big[4] = {7, 7, 7, 7};
    // Each code gets a 32-byte payload of doubles and must change none of position, colour, scale,
    // flags or the appearance flag.
    for (uint32_t code : {0u, 1u, 4u, 5u, 6u, 7u, 8u, 12u, 15u, 36u, 38u, 39u, 40u, 42u, 43u, 44u, 45u,
                          46u, 47u, 48u, 49u, 50u, 51u, 55u}) {
        plain.setAppearanceChanged(false);
        plain.handleMessage(nullptr, code, 0, big);
        EXPECT_EQ(plain.position(), nullptr) << code;
        EXPECT_EQ(plain.color(), nullptr) << code;
        EXPECT_EQ(plain.scale(), nullptr) << code;
        EXPECT_EQ(plain.flags(), VelObject3D::FlagCullBack) << code;
        EXPECT_FALSE(plain.state() & VelObject3D::StateAppearanceChanged) << code;
    }
    // Position with a null payload creates no vector.
    plain.handleMessage(nullptr, VelObject3D::PropertyPosition, 0, nullptr);
    EXPECT_EQ(plain.position(), nullptr);
}

TEST_F(Object3DCodes, MeshAndShapeCodes)
{
    VelRef<VelMesh> quad = veltest::makeQuad();
    VelObject3D o;
    const float w = 0.5f;
    o.handleMessage(nullptr, VelObject3D::PropertyShapeWeight, 0, &w);  // no mesh: nothing
    EXPECT_EQ(o.mesh(), nullptr);

    o.setMesh(quad.get());
    o.setAppearanceChanged(false);
    // Sending the mesh already set does not mark the appearance changed, and setMesh with the same
    // mesh returns 1.
    o.handleMessage(nullptr, VelObject3D::PropertyMesh, 0, quad.get());
    EXPECT_FALSE(o.state() & VelObject3D::StateAppearanceChanged);
    EXPECT_EQ(o.setMesh(quad.get()), 1);

    // ShapeWeight on a plain mesh replaces it with a new mesh whose meshKind has bit value 8 set
    // and which only the object holds; sending the weight again keeps that same mesh.
    o.handleMessage(nullptr, VelObject3D::PropertyShapeWeight, 0, &w);
    VelMesh* shaped = o.mesh();
    ASSERT_NE(shaped, quad.get());
    EXPECT_TRUE(shaped->meshKind() & 8);
    EXPECT_EQ(shaped->retainCount(), 1);  // held by the object alone
    EXPECT_TRUE(o.state() & VelObject3D::StateAppearanceChanged);
    o.handleMessage(nullptr, VelObject3D::PropertyShapeWeight, 0, &w);
    EXPECT_EQ(o.mesh(), shaped);
}

}  // namespace
