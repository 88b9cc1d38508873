// One layer of the render queue: the objects queued this frame (one
// reference per insertion), its sort flags and the sort predicate.
#pragma once

#include <cstdint>
#include <vector>

class VelObject3D;

struct VelRenderLayer {
    enum Flags : uint8_t {
        FlagSort = 0x01,
        FlagSortOnce = 0x02,
        FlagByDepth = 0x04,
        FlagDescending = 0x08,
        FlagCameraDepth = 0x10,
    };
    using Compare = bool (*)(const VelObject3D*, const VelObject3D*);

    void setSortEnabled(bool on) { setFlag(FlagSort, on); }
    bool isSortEnabled() const { return flags & FlagSort; }
    void enableSort() { flags |= FlagSort; }
    void setCameraDepth(bool on) { setFlag(FlagCameraDepth, on); }
    bool isCameraDepth() const { return flags & FlagCameraDepth; }
    uint32_t objectCount() const { return uint32_t(objects.size()); }
    // Forgets the objects without releasing them, clears the flags.
    void reset()
    {
        objects.clear();
        flags = 0;
    }

    std::vector<VelObject3D*> objects;
    uint8_t flags = 0;
    // Null until setSortMode; sorting then goes by order, ascending.
    Compare compare = nullptr;

private:
    void setFlag(uint8_t bit, bool on) { flags = on ? uint8_t(flags | bit) : uint8_t(flags & ~bit); }
};
