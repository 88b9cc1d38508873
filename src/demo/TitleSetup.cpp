/*
 * Prepares the two loaded title scenes once. For the first scene, buildOutlineVariants gives each
 * mesh marked by an outline property four hidden jittered copies as children, either of a black
 * hull grown along its normals or of a named stroke mesh. It then removes the objects named
 * "_outline", and the butterfly part meshes are taken out and shared by five butterflies. For the
 * second scene, the strips are tagged and set to wrap, and up to 39 row butterflies share another
 * set of part meshes, with a grey per row and random flap values. SetupReport looks objects up and
 * records what is missing.
 */
#include "demo/TitleSetup.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/VelPropertyMap.h"
#include "core/VelPropertyValue.h"
#include "core/VelRef.h"
#include "demo/ButterflyObject3D.h"
#include "demo/SetupReport.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelTexture.h"
#include "math/VelColorFloat.h"
#include "math/VelRandomizer.h"
#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

namespace {

// The paper fills the view and is only ever magnified, where its mipmaps
// give the same pixels as the full image: sampling without them saves the
// level choice on every pixel of the frame.
void samplePaperWithoutMipmaps(VelScene3D* scene)
{
    VelObject3D* paper = scene->objectByName("paper");
    VelMesh* mesh = paper ? paper->mesh() : nullptr;
    VelTexture* texture = mesh && mesh->textureCount() > 0 ? mesh->texture(0) : nullptr;
    // Nothing changes unless the texture binds with result 0.
    if (!texture || texture->bind() != 0)
        return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Leaves no texture bound after the filter change.
    glBindTexture(GL_TEXTURE_2D, 0);
}

constexpr float kHullScale = 0.7f;
constexpr float kHullJitter = 0.021f;
constexpr float kStrokeJitter = 0.04f;
// The hull copies only vertices and triangles; buildHull then gives it its own black material
// colour.
constexpr uint32_t kHullCopyFlags = VelMesh::PartVertices | VelMesh::PartTriangles;

// The meshes of three objects, taken out of the scene.
struct ButterflyMeshes {
    VelRef<VelMesh> body, left, right;

    void take(VelScene3D* scene, SetupReport& report, const char* prefix)
    {
        const char* parts[] = {"_trunk", "_wing_left", "_wing_right"};
        VelRef<VelMesh>* meshes[] = {&body, &left, &right};
        for (int i = 0; i < 3; ++i) {
            // With prefix "butterfly_1", the objects are butterfly_1_trunk, butterfly_1_wing_left
            // and butterfly_1_wing_right.
            const std::string name = prefix + std::string(parts[i]);
            VelObject3D* o = report.object(scene, name.c_str());
            if (!o)
                continue;
            // The mesh is held here before its object leaves the scene; a missing object leaves
            // that part's ref empty.
            meshes[i]->set(report.meshOf(o));
            scene->removeObject(o);
        }
    }
};

// Four hidden copies of source, each vertex moved by a random offset
// within jitter on x and y (and z when jitterZ), appended to parent.
void addJitteredVariants(VelMesh* source, VelMesh* parent, VelRandomizer& random, float jitter, bool jitterZ)
{
    for (int n = 0; n < TitleSetup::kVariants; ++n) {
        // Each variant draws its own offsets from the one randomizer, so the four differ, and the
        // whole run repeats for the same seed and object order.
        auto copy = VelRef<VelMesh>::adopt(source->copy(VelMesh::PartAll));
        if (!copy)
            continue;
        copy->setVisible(false);
        VelPoint3F* v = copy->vertices();
        for (uint32_t i = 0; v && i < copy->vertexCount(); ++i) {
            const float dx = random.nextFloatBetween(-jitter, jitter);
            const float dy = random.nextFloatBetween(-jitter, jitter);
            const float dz = jitterZ ? random.nextFloatBetween(-jitter, jitter) : 0.0f;
            v[i].set(v[i].x() + dx, v[i].y() + dy, v[i].z() + dz);
        }
        parent->addChild(copy.get());
    }
}

// The black hull around the object's mesh, and its variants. False when
// the mesh cannot give one.
bool buildHull(VelObject3D* object, VelMesh* mesh, float size, VelRandomizer& random, SetupReport& report)
{
    const uint32_t count = mesh->vertexCount();
    // Every vertex needs a normal at the same index, since the loop below reads normals[i] for
    // each vertex.
    if (!mesh->vertices() || count == 0 || !mesh->vertexNormals() || mesh->vertexNormalCount() != count) {
        report.miss(std::string("object \"") + (object->name() ? object->name() : "") +
                    "\" has no normal for every vertex");
        return false;
    }
    auto hull = VelRef<VelMesh>::adopt(mesh->copy(kHullCopyFlags));
    // The copy must match the source vertex for vertex, for the same reason.
    if (!hull || !hull->vertices() || hull->vertexCount() != count)
        return false;
    const VelPoint3F* normals = mesh->vertexNormals();
    VelPoint3F* v = hull->vertices();
    const float push = kHullScale * size;
    for (uint32_t i = 0; i < count; ++i)
        v[i].set(v[i].x() + push * normals[i].x(), v[i].y() + push * normals[i].y(),
                 v[i].z() + push * normals[i].z());
    hull->setMaterialColorRGBA(0, 0, 0, 1);
    hull->flipTriangles();
    // The variants are copies of the hull, hung under the original mesh; the hull itself is
    // released when this function returns.
    addJitteredVariants(hull.get(), mesh, random, kHullJitter, true);
    return true;
}

bool endsWith(const char* text, const char* suffix)
{
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    // False when the suffix is longer than the text, so the offset never points before the text's
    // start.
    return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

}  // namespace

void TitleSetup::buildOutlineVariants(VelScene3D* scene, SetupReport& report)
{
    if (!scene)
        return;
    // A local randomizer on kOutlineSeed, consumed in object order, gives the same boil on every
    // run.
    VelRandomizer random(kOutlineSeed);
    for (uint32_t i = 0; i < scene->objectCount(); ++i) {
        VelObject3D* object = scene->objectAt(i);
        // A mesh that already has children is passed over, so a mesh shared with an object handled
        // earlier gets its variants only once.
        VelMesh* mesh = object->mesh();
        // Not every object is outlined: no mesh or properties is no miss.
        if (!mesh || mesh->childCount() > 0 || !mesh->properties())
            continue;
        const VelPropertyMap* properties = mesh->properties();
        if (const VelPropertyValue* size = properties->value("outline_size")) {
            // outline_size wins over use_outline_object when a mesh has both; the tag is set only
            // when the hull was built.
            if (buildHull(object, mesh, size->toFloat(), random, report))
                object->setTag(kOutlinedTag);
        } else if (const VelPropertyValue* name = properties->value("use_outline_object")) {
            const std::string templateName = name->toString();
            VelObject3D* stroke = report.object(scene, templateName.c_str());
            if (!stroke)
                continue;
            // A template without a mesh still tags the object as outlined, but adds no variants.
            if (VelMesh* strokeMesh = stroke->mesh())
                addJitteredVariants(strokeMesh, mesh, random, kStrokeJitter, false);
            object->setTag(kOutlinedTag);
        }
    }
    // Runs backwards, so removing index i leaves the unvisited lower indices in place. It comes
    // after the first loop, so a template whose name ends in "_outline" is still found there.
    for (uint32_t i = scene->objectCount(); i-- > 0;) {
        VelObject3D* object = scene->objectAt(i);
        if (object->name() && endsWith(object->name(), "_outline"))
            scene->removeObjectAt(i);
    }
}

void TitleSetup::setupScene1(VelScene3D* scene, SetupReport& report)
{
    if (!scene)
        return;
    // Outlines come first, while the butterfly part objects are still in the scene and can receive
    // variants.
    buildOutlineVariants(scene, report);
    samplePaperWithoutMipmaps(scene);
    ButterflyMeshes meshes;
    meshes.take(scene, report, "butterfly_1");
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "butterfly_%d", i);
        ButterflyObject3D* b = report.butterfly(scene, name);
        if (!b)
            continue;
        b->setMeshes(meshes.body.get(), meshes.left.get(), meshes.right.get());
        b->setFlapParameters(VelObject3D::PropertyRotationY, 0.15f, -75, 75);
        // butterfly_1 flies the widest circle and the other four stay near their places; their
        // tags run from 500 to 504.
        b->setFlightRadius(i == 1 ? 0.13f : 0.03f);
        b->setTag(kLeadButterflyTag + i - 1);
    }
    if (VelObject3D* hand = report.object(scene, "hand_left")) {
        // The hand ignores depth both ways: it draws over what came before it and hides nothing
        // drawn after it.
        hand->disableDepthWrite();
        hand->disableDepthTest();
    }
}

void TitleSetup::setupScene2(VelScene3D* scene, SetupReport& report)
{
    if (!scene)
        return;
    samplePaperWithoutMipmaps(scene);
    for (int i = 1; i <= 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "scroll_%d", i);
        VelObject3D* strip = report.object(scene, name);
        if (!strip)
            continue;
        // scroll_1 to scroll_3 become tags 71 to 73.
        strip->setTag(kFirstStripTag + i - 1);
        if (VelMeshTextureLayer* layer = report.textureLayerOf(strip))
            layer->setWrapModes(1, 1);
    }
    ButterflyMeshes meshes;
    meshes.take(scene, report, "butterfly_2");
    const VelColor3F greys[3] = {VelColor3F(0, 0, 0), VelColor3F(0.2f, 0.2f, 0.2f), VelColor3F(0.4f, 0.4f, 0.4f)};
    // The shared randomizer is not reseeded here, so the flap values depend on what drew from it
    // before.
    VelRandomizer* random = VelRandomizer::shared();
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 13; ++column) {
            char name[32];
            std::snprintf(name, sizeof name, "bfly_%d_%d", row, column);
            ButterflyObject3D* b = report.butterfly(scene, name);
            if (!b)
                continue;
            b->setTag(kRowButterflyTag);
            b->setMeshes(meshes.body.get(), meshes.left.get(), meshes.right.get());
            // Row 1 is black, row 2 grey 0.2 and row 3 grey 0.4.
            b->setColorFromRecursive(&greys[row - 1], 1);
            if (!random)
                continue;
            // Each butterfly flaps between −a and a, with a from 73 to 77 and d from 0.1 to 0.15.
            // Without a shared randomizer, the flap parameters stay as they were.
            const float a = random->nextFloatBetween(73, 77);
            const float d = random->nextFloatBetween(0.1f, 0.15f);
            b->setFlapParameters(VelObject3D::PropertyRotationX, d, -a, a);
        }
    }
}
