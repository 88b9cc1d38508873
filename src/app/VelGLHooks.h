// Where the layers that own GL objects meet the platform that owns the
// context: the platform runs the teardown hook while the context is still
// current, just before destroying it, so textures are deleted with a live
// context. The graphics layer installs the hook when its first texture is
// made.
#pragma once

class VelGLHooks {
public:
    using TeardownHook = void (*)();

    // Null removes the hook.
    static void setTeardownHook(TeardownHook hook) { teardown_ = hook; }
    static void teardown()
    {
        if (teardown_)
            teardown_();
    }

private:
    static inline TeardownHook teardown_ = nullptr;
};
