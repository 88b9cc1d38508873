// One frame of an animation framer; the subclasses (mesh frames, texture
// frames) hold what a frame shows. Owned by its framer.
#pragma once

class VelAnimFrame {
public:
    VelAnimFrame() = default;
    virtual ~VelAnimFrame() = default;
    VelAnimFrame(const VelAnimFrame&) = delete;
    VelAnimFrame& operator=(const VelAnimFrame&) = delete;
};
