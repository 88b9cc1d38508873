// Draws every object of a scene once, hidden ones included, into the back
// buffer and clears it again, so that the GL driver builds its per-state
// programs and vertex paths while the show loads rather than on the first
// frame that shows the object. GL state, matrices and the buffer's
// contents are as before.
#pragma once

#include <cstdint>

class VelObject3D;
class VelScene3D;

class SceneWarmUp {
public:
    // The number of objects drawn.
    static uint32_t draw(VelScene3D* scene);

private:
    static uint32_t drawWithChildren(VelObject3D* object);
};
