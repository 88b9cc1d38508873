// Software save/restore of the GL projection and/or modelview matrices,
// used instead of GL's own stacks around every drawing and update step.
// One process-wide current stack serves the whole engine.
#pragma once

#include <cstdint>
#include <memory>

#include "core/VelObject.h"

class VelMatrixStack : public VelObject {
public:
    enum Flags : uint32_t {
        SaveProjection = 1,
        SaveModelview = 2,
    };
    // Levels a stack may hold; far beyond any real nesting, so reaching it
    // means unbalanced pushes, and the arrays stay of a sane size.
    static constexpr uint32_t kMaxCapacity = 1u << 16;

    VelMatrixStack();  // saves both matrices
    explicit VelMatrixStack(uint32_t flags);
    ~VelMatrixStack() override;

    // Grows every present array by `extra` levels, keeping the saved ones.
    // 0, or -1 when the stack cannot grow (limit or memory); then nothing changes.
    int reserve(uint32_t extra);
    // Saves the current matrices: 0, or -1 when the stack is full and cannot
    // grow. A refused push is remembered, so its matching pop restores nothing.
    int push();
    // Restores the last saved level: 0; -2 when it matches a refused push
    // (GL untouched); -1 when the stack is empty.
    int pop();

    uint32_t depth() const { return depth_; }
    uint32_t capacity() const { return capacity_; }
    bool savesProjection() const { return (flags_ & SaveProjection) != 0; }
    bool savesModelview() const { return (flags_ & SaveModelview) != 0; }

    // Makes this the current stack, retaining it and releasing the previous one.
    void makeCurrent();
    // Replaces the current stack by a new one; flags 0 leaves none.
    static void createCurrent(uint32_t flags);
    static void releaseCurrent();
    static VelMatrixStack* current() { return current_; }
    // Push/pop on the current stack; without one they do nothing and answer 0.
    static int pushCurrent();
    static int popCurrent();

private:
    using Levels = std::unique_ptr<double[]>;

    static constexpr uint32_t kInitialCapacity = 4;
    static constexpr uint32_t kGrowth = 4;
    static constexpr uint32_t kEntrySize = 16;

    // A copy of `levels` with room for newCapacity levels; null on failure.
    Levels regrown(const Levels& levels, uint32_t newCapacity) const;

    uint32_t flags_;
    Levels projection_;
    Levels modelview_;
    uint32_t depth_ = 0;
    uint32_t capacity_ = 0;
    uint32_t refused_ = 0;

    static inline VelMatrixStack* current_ = nullptr;
};
