// The frames of a texture animation by frame id, read from and written to
// "VELTFR" files, and applied to GL for drawing (bind and texture
// coordinate pointer). Sprites get its frames through the texture
// frame-anim updater.
#pragma once

#include <cstdint>

#include "anim/VelAnimFramer.h"
#include "math/VelPoint.h"

struct cJSON;
class VelTextureAnimFrame;

class VelTextureAnimFramer : public VelAnimFramer {
public:
    // Frame ids a file may use.
    static constexpr uint32_t kMaxFrameId = 65535;

    VelTextureAnimFramer();
    explicit VelTextureAnimFramer(uint32_t count);
    ~VelTextureAnimFramer() override;

    void reset() override;
    // The base result when not 0; else a new frame in the empty slot: 0,
    // or -2 without memory.
    int32_t ensureFrame(uint32_t index) override;
    // -1 when the base refuses; -2 without memory; 0 with a new frame.
    int32_t createFrame(VelAnimFrame** out) override;

    // The frame at index, null for an empty slot or beyond the frames.
    VelTextureAnimFrame* textureFrameAt(uint32_t index);

    // The frame setters by index; empty slots and bad indices are ignored.
    void setFrameTexCoord(uint32_t index, int8_t corner, float u, float v);
    void setFrameTexCoordU(uint32_t index, int8_t corner, float u);
    void setFrameTexCoordV(uint32_t index, int8_t corner, float v);
    void resetFrameTexCoords(uint32_t index);
    void setFramePivot(uint32_t index, float x, float y);
    void setFramePivot(uint32_t index, const VelPoint2F* pivot);
    void setFramePivotX(uint32_t index, float x);
    void setFramePivotY(uint32_t index, float y);
    void setFramePixelPivot(uint32_t index, int16_t x, int16_t y);
    void setFramePixelPivot(uint32_t index, const VelPoint2S* pivot);
    void setFramePixelPivotX(uint32_t index, int16_t x);
    void setFramePixelPivotY(uint32_t index, int16_t y);

    // Binds the frame's texture and returns its corners; null for no frame.
    const float* frameTexCoords(uint32_t index);
    // -1 no such index; -2 empty slot; binds and sets the coordinate pointer: 0.
    int8_t applyFrame(uint32_t index);
    // -1 null path or bad index; -2 no frame; -3 the texture failed; 0.
    int8_t loadFrameTexture(uint32_t index, const char* path);

    cJSON* toJSON() const;
    // 0; -1 null path; -2 cannot open; -3 write failed.
    int8_t saveToFile(const char* path, bool formatted) const;
    // Textures are named relative to filePath's folder. -1 for null, else 0.
    int8_t fromJSON(const cJSON* root, const char* filePath);
    // -1 null path, -2 unreadable, -3 empty, -4 not JSON, else fromJSON's.
    int8_t loadFromFile(const char* path);
    VelTextureAnimFramer* retain();
};
