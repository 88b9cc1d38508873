// VelObject3D: the local transform, the GL state around the mesh and the
// mesh passes, and the drawing keys of the property map.
#include <GL/gl.h>

#include <cstring>

#include "core/VelPropertyMap.h"
#include "core/VelPropertyValue.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelMesh.h"
#include "graphics/VelMeshTextureLayer.h"
#include "graphics/VelMeshVertexColorsLayer.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "math/VelColor4F.h"
#include "math/VelRotation3F.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"
#include "scene/VelObject3DDelegate.h"

namespace {

// The table is indexed with depthFunction_ & 7, so any stored value selects one of these eight
// comparisons. For example, 3 and 11 both select GL_LEQUAL.
const GLenum kDepthFunctions[8] = {GL_NEVER, GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

// Selects unit 0 for both the server-side texture state and the client texture-coordinate array,
// so the glEnable, glTexParameteri and glTexCoordPointer calls that follow in drawMesh all act on
// the same unit.
void useTextureUnit0()
{
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
}

// A bool false, an integer 0 or the text "false".
bool isFalseValue(const VelPropertyValue* v)
{
    // A missing value does not count as false, so a key absent from the property map never sets a
    // flag in applyProperties.
    if (!v)
        return false;
    switch (v->type()) {
    case VelPropertyValue::TypeBool:
        return !v->toBool();
    case VelPropertyValue::TypeInt:
        return v->toInt() == 0;
    case VelPropertyValue::TypeString:
        return v->toString() == "false";
    // Any other type, a float for instance, is never treated as false.
    default:
        return false;
    }
}

}  // namespace

// The transform is composed onto the current GL matrix as translate, then Euler rotations about Y,
// Z and X, then the rotation object, then scale. Because GL post-multiplies, vertices are scaled
// first and translated last. The result is captured into matrix_ by updateWithParent.
void VelObject3D::updateTransform()
{
    if (position_)
        glTranslatef(position_->x(), position_->y(), position_->z());
    if (rotation_ && !(flags_ & FlagLookAt)) {
        glRotatef(rotation_->y(), 0.0f, 1.0f, 0.0f);
        glRotatef(rotation_->z(), 0.0f, 0.0f, 1.0f);
        glRotatef(rotation_->x(), 1.0f, 0.0f, 0.0f);
    }
    if (rotationObject_)
        glMultMatrixd(rotationObject_->matrix());
    if (scale_)
        glScalef(scale_->x(), scale_->y(), scale_->z());
    if (!(flags_ & FlagLookAt))
        return;
    VelCamera* camera = VelCamera::current();
    VelPoint3F target;
    // If there is no camera, or the camera has no position, the target keeps its
    // default-constructed value.
    if (flags_ & FlagLookAtCamera) {
        if (camera && camera->position())
            target = *camera->position();
    } else if (rotation_) {
        target = *rotation_;
    }
    // The current GL matrix is read, reset with setIdentity(true) and written back, and its
    // translation is then taken as the origin for the look direction.
    VelGLMatrix4x4 m;
    m.loadFromGL();
    m.setIdentity(true);
    m.loadIntoGL();
    const VelPoint3F origin = m.translation();
    VelPoint3F direction;
    direction.setDifference(&origin, &target);
    // The direction is normalized because orientTowards uses it directly as a basis axis.
    direction.normalize();
    orientTowards(&direction, camera ? camera->up() : nullptr);
}

// Without an up vector, world Y is the helper axis, switched to X when d is ±Y because the cross
// product would then be zero. Worked example: d=(0,1,0) gives a=(1,0,0), r=a×d=(0,0,1),
// u=d×r=(1,0,0). With an up vector, u is that vector exactly as given.
void VelObject3D::orientTowards(const VelPoint3F* direction, const VelPoint3F* up)
{
    if (!direction)
        return;
    const VelPoint3F& d = *direction;
    VelPoint3F r;
    VelPoint3F u;
    if (up) {
        r = up->cross(d);
        r.normalize();
        u = *up;
    } else {
        VelPoint3F a(0.0f, 1.0f, 0.0f);
        const VelPoint3F minusA(0.0f, -1.0f, 0.0f);
        if (d.equals(a) || d.equals(minusA))
            a.set(1.0f, 0.0f, 0.0f);
        r = a.cross(d);
        r.normalize();
        u = d.cross(r);
        u.normalize();
    }
    // glMultMatrixd reads column-major, so each group of four values is one column. Local X maps
    // to -r, Y to u and Z to -d, with no translation.
    const double m[16] = {-r.x(), -r.y(), -r.z(), 0, u.x(), u.y(), u.z(), 0,
                          -d.x(), -d.y(), -d.z(), 0, 0,     0,     0,     1};
    glMultMatrixd(m);
}

// Returns 0 without drawing when updateWithParent left the object invisible or it is disabled.
// Otherwise it multiplies the matrix_ captured during update onto the GL stack, lets the delegate
// act, draws, pops and returns 1.
int8_t VelObject3D::render()
{
    if (!(state_ & StateVisible) || (flags_ & FlagDisabled))
        return 0;
    VelMatrixStack::pushCurrent();
    matrix_.multiplyGL();
    if (delegate_)
        delegate_->willRender(this);
    drawWithState();
    VelMatrixStack::popCurrent();
    return 1;
}

int8_t VelObject3D::renderWithChildren()
{
    // A parent that does not render skips its whole subtree.
    if (render() < 1)
        return 0;
    // Children are drawn after the parent has popped its matrix, because each child's matrix_ was
    // captured during update with the parent's transform already on the GL stack.
    for (uint32_t i = 0; i < childCount(); ++i)
        (*children_)[i]->renderWithChildren();
    return 1;
}

// State is set only for a visible mesh, but it is always restored afterwards. The next object
// starts with depth test on, depth writes on, GL_LESS and texgen off. Culling and blending are not
// restored.
void VelObject3D::drawWithState()
{
    if (!mesh_)
        return;
    if (mesh_->isVisible()) {
        applyBlendMode(blending_);
        // Both cull bits give GL_FRONT_AND_BACK, only the back bit gives GL_BACK and only the
        // front bit gives GL_FRONT.
        const uint16_t cull = flags_ & (FlagCullFront | FlagCullBack);
        if (!cull) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == (FlagCullFront | FlagCullBack) ? GL_FRONT_AND_BACK
                       : (cull & FlagCullBack)                ? GL_BACK
                                                              : GL_FRONT);
        }
        // Additive blending never writes depth, even when FlagDepthWriteOff is clear.
        glDepthMask((flags_ & FlagDepthWriteOff) || blending_ == BlendAdditive ? GL_FALSE : GL_TRUE);
        if (flags_ & FlagDepthTestOff)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        glDepthFunc(kDepthFunctions[depthFunction_ & 7]);
    }
    drawMesh(mesh_.get());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

// Child meshes are drawn recursively with this object's flags, colour and alpha. They are drawn
// even when the parent mesh is invisible or has no vertices or triangles.
void VelObject3D::drawMesh(VelMesh* mesh)
{
    if (!mesh)
        return;
    const uint32_t vertexCount = mesh->vertexCount();
    if (mesh->isVisible() && mesh->vertices() && mesh->triangles()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, mesh->vertices());

        // An array goes to GL only with one entry per vertex of this mesh
        // (child meshes may have more vertices than the object's colours).
        if (mesh->vertexNormals() && mesh->vertexNormalCount() == vertexCount && !(flags_ & FlagNormalsOff)) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, mesh->vertexNormals());
        } else {
            glDisableClientState(GL_NORMAL_ARRAY);
        }

        const VelMeshVertexColorsLayer* colours = vertexColors_.get();
        if (colours && colours->isEnabled() && colours->values() && colours->count() == vertexCount) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(colours->components(), GL_FLOAT, 0, colours->values());
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            // Colour precedence is the object colour, then the mesh's active material colour, then
            // white. alpha_ scales the colour's alpha only when below 1: alpha 0.8 with alpha_ 0.5
            // gives 0.4.
            if (!(flags_ & FlagIgnoreColor)) {
                const VelColor4F* c = color();
                if (!c)
                    c = mesh->activeMaterialColor();
                if (c)
                    glColor4f(c->red(), c->green(), c->blue(), alpha_ < 1.0f ? c->alpha() * alpha_ : c->alpha());
                else
                    glColor4f(1.0f, 1.0f, 1.0f, alpha_);
            }
        }

        // There are three unsigned-int indices per triangle, so 12 triangles draw 36 indices.
        const GLsizei indexCount = GLsizei(mesh->triangleCount() * 3);
        const uint16_t layerCount = mesh->textureLayerCount();
        // Each enabled layer is a separate draw of the full triangle list.
        if (layerCount > 0 && !(flags_ & FlagTexturesOff)) {
            uint32_t passes = 0;
            for (uint16_t i = 0; i < layerCount; ++i) {
                VelMeshTextureLayer* layer = mesh->textureLayer(i);
                if (!layer || !layer->isEnabled())
                    continue;
                // From the second pass on, depth writes are off and the test is LEQUAL. Later
                // passes then cover the first pass's pixels at equal depth without changing the
                // depth buffer.
                if (passes == 1) {
                    glDepthMask(GL_FALSE);
                    glDepthFunc(GL_LEQUAL);
                }
                // A negative texIndex falls back to the first entry of texIndices, or to 0 when
                // that list is empty.
                int32_t index = layer->texIndex();
                if (index < 0)
                    index = layer->texIndexCount() > 0 ? layer->texIndices()[0] : 0;
                // The layer colour stays in effect for the following passes as well, since nothing
                // resets it.
                if (const VelColor4F* c = layer->color())
                    glColor4f(c->red(), c->green(), c->blue(), c->alpha());
                VelTexture* texture = mesh->texture(index);
                glEnable(GL_TEXTURE_2D);
                const bool hasUVs = layer->uvs() && layer->uvCount() == vertexCount;
                // A texture is applied only when bind() returns 0 and the layer is either
                // sphere-mapped or has one UV per vertex. Otherwise the pass still draws,
                // untextured.
                if (texture && (layer->isSphereMapped() || hasUVs) && texture->bind() == 0) {
                    useTextureUnit0();
                    if (layer->isSphereMapped()) {
                        // GL generates S and T from eye-space positions and normals, so no UV
                        // array is needed.
                        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                        glEnable(GL_TEXTURE_GEN_S);
                        glEnable(GL_TEXTURE_GEN_T);
                    } else {
                        glDisable(GL_TEXTURE_GEN_S);
                        glDisable(GL_TEXTURE_GEN_T);
                        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                        // Wrap mode 0 of the layer sets S and wrap mode 1 sets T, on the texture
                        // just bound.
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrapMode(layer->wrapMode(0)));
                        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrapMode(layer->wrapMode(1)));
                        glTexCoordPointer(2, GL_FLOAT, 0, layer->uvs());
                    }
                } else {
                    useTextureUnit0();
                    glDisable(GL_TEXTURE_2D);
                    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                }
                ++passes;
                glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, mesh->triangles());
            }
        } else {
            // With no texture layers, or with FlagTexturesOff, the mesh is drawn once untextured.
            useTextureUnit0();
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, mesh->triangles());
        }
        // The colour, normal and texture-coordinate arrays are switched off after each mesh, so
        // the next draw does not read this mesh's pointers.
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (const auto* children = mesh->children())
        for (VelMesh* child : *children)
            drawMesh(child);
}

// Unrecognized strings leave the current setting unchanged. The depth flags are only ever set
// here, never cleared.
void VelObject3D::applyProperties()
{
    if (!properties_)
        return;
    const VelPropertyMap& p = *properties_;
    if (const VelPropertyValue* v = p.valueOfType("blending", VelPropertyValue::TypeString))
        blending_ = parseBlendMode(v->toString().c_str());
    if (const VelPropertyValue* v = p.valueOfType("face_visibility", VelPropertyValue::TypeString)) {
        const std::string text = v->toString();
        if (text == "front")
            setFaceVisibility(true, false);
        else if (text == "back")
            setFaceVisibility(false, true);
        else if (text == "front_back")
            setFaceVisibility(true, true);
        else if (text == "none")
            setFaceVisibility(false, false);
    }
    if (const VelPropertyValue* v = p.valueOfType("look_at", VelPropertyValue::TypeString)) {
        const std::string text = v->toString();
        if (text == "camera")
            setLookAt(true, true);
        else if (text == "point")
            setLookAt(true, false);
    }
    // A depth_mask of 0, false or "false" sets FlagDepthWriteOff. A value of 1 or "true" changes
    // nothing.
    if (isFalseValue(p.value("depth_mask")))
        flags_ |= FlagDepthWriteOff;
    if (isFalseValue(p.value("depth_test")))
        flags_ |= FlagDepthTestOff;
}
