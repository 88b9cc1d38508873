/*
 * Walks a scene's object tree depth-first and draws each object that has a mesh. The drawing sits
 * between pushes and pops of all GL attribute, client-attribute and matrix stacks. It then waits
 * for the GL to finish and clears the colour, depth and stencil buffers before restoring state.
 */
#include "demo/SceneWarmUp.h"

#include <GL/gl.h>

#include "scene/VelObject3D.h"
#include "scene/VelScene3D.h"

uint32_t SceneWarmUp::draw(VelScene3D* scene)
{
    if (!scene)
        return 0;
    // Texture and projection matrices are pushed as well as modelview, so drawWithState may change
    // any of them. The pops restore each in the same mode order.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    uint32_t drawn = 0;
    for (VelObject3D* object : scene->objects())
        drawn += drawWithChildren(object);
    // Scenes drawn back to back without a swap would each leave the driver
    // one more queued frame, whose storage it keeps for reuse.
    glFinish();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    return drawn;
}

uint32_t SceneWarmUp::drawWithChildren(VelObject3D* object)
{
    if (!object)
        return 0;
    uint32_t drawn = 0;
    // An object without a mesh is not drawn or counted, but its children are still visited.
    if (object->mesh()) {
        object->drawWithState();
        ++drawn;
    }
    if (const std::vector<VelObject3D*>* children = object->children()) {
        for (VelObject3D* child : *children)
            drawn += drawWithChildren(child);
    }
    return drawn;
}
