// Runs one part on the generated data as the application would start it:
// display size, matrix stack, a seeded shared randomizer, the resource
// types and a shared ResourcesManager over build/data; the part is made
// current and stepped, drawing into an offscreen framebuffer of the
// requested size whose pixels can be read or saved as TGA.
#pragma once

// Defining this before the GL headers makes glext.h declare the framebuffer and renderbuffer entry
// points (glGenFramebuffers and the like) as plain functions, which the constructor calls
// directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/VelActivity.h"
#include "app/VelDevice.h"
#include "core/VelRef.h"
#include "demo/Highways.h"
#include "demo/RegisterResourceTypes.h"
#include "demo/ResourcesManager.h"
#include "demo/Scream.h"
#include "demo/SetupReport.h"
#include "demo/Title.h"
#include "graphics/VelTGA.h"
#include "io/VelFilePath.h"
#include "math/VelRandomizer.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelScene3D.h"

namespace parttest {

// Finds the directory two levels above the running executable (for /x/build/tests/run it is
// /x/build/) and returns it with a trailing slash, but only when data/res.vrs exists there;
// otherwise it returns an empty string.
inline std::string generatedDataRoot()
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing. On failure the root is empty,
    // so the existence check looks for data/res.vrs relative to the working directory.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string root = error ? std::string() : exe.parent_path().parent_path().string() + "/";
    return std::filesystem::exists(root + "data/res.vrs") ? root : std::string();
}

class PartRunner {
public:
    // These are the only values start switches on.
    enum Part { TitlePart = 4, HighwaysPart = 5, ScreamPart = 8 };

    // The framebuffer is built and bound first, so every later render, read and save uses this
    // width x height target. The depth renderbuffer is what makes the enabled depth test work
    // offscreen. The old data directory is saved so the destructor can restore it. ok_ records
    // whether the resource list loaded, and the manager is installed as shared either way.
    PartRunner(int width, int height, uint32_t seed = 1) : width_(width), height_(height)
    {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        glViewport(0, 0, width, height);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        VelDevice::instance()->setDisplaySize(float(width), float(height));
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        VelRandomizer::initShared(true, seed);
        savedDir_ = dataDirectory;
        setDataDirectory(generatedDataRoot().c_str());
        registerResourceTypes();
        manager_ = new ResourcesManager;
        ok_ = manager_->loadResourceList() == 0;
        sharedResourceManager = manager_;
    }
    // Teardown runs in reverse: no activity is left current before the part is released, and the
    // shared pointer is cleared before the manager it points to is deleted. The framebuffer is
    // unbound before it is deleted.
    ~PartRunner()
    {
        VelActivity::setCurrent(nullptr);
        part_.reset();
        sharedResourceManager = nullptr;
        delete manager_;
        VelCamera::releaseCurrent();
        VelMatrixStack::releaseCurrent();
        VelRandomizer::releaseShared();
        setDataDirectory(savedDir_.c_str());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, buffers_);
        glDeleteFramebuffers(1, &fbo_);
    }
    bool ok() const { return ok_; }

    VelActivity* start(Part part)
    {
        switch (part) {
        case TitlePart:
            part_ = VelRef<VelActivity>::adopt(new Title);
            break;
        case HighwaysPart:
            part_ = VelRef<VelActivity>::adopt(new Highways);
            break;
        case ScreamPart:
            part_ = VelRef<VelActivity>::adopt(new Scream);
            break;
        }
        part_->makeCurrent();
        return part_.get();
    }
    // Steps to the time (seconds since the start) at dt a frame.
    void runTo(double seconds, double dt)
    {
        // The half-step tolerance stops rounding from adding a frame. From 0 to 0.1 at dt 1/30,
        // three frames bring time_ to about 0.1, and 0.1 + 1/60 < 0.1 then fails. glFinish makes
        // drawing complete before pixels are read.
        while (time_ + dt * 0.5 < seconds) {
            part_->render(dt);
            time_ += dt;
        }
        glFinish();
    }
    double time() const { return time_; }

    std::vector<uint8_t> pixels() const
    {
        std::vector<uint8_t> rgb(size_t(width_) * height_ * 3);
        // Alignment 1 keeps rows packed at width*3 bytes; with a width of 321, rows would
        // otherwise be padded from 963 to 964 bytes and overrun the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }
    // Mean luminance 0..1 and the number of distinct colours.
    void stats(double* luminance, size_t* colours) const
    {
        const auto rgb = pixels();
        double sum = 0;
        std::vector<uint32_t> seen;
        for (size_t i = 0; i < rgb.size(); i += 3) {
            // These are the Rec. 601 luma weights, scaled to 0..1.
            sum += (0.299 * rgb[i] + 0.587 * rgb[i + 1] + 0.114 * rgb[i + 2]) / 255.0;
            // Each pixel is packed into one 24-bit value, so after sorting, std::unique counts the
            // distinct colours.
            seen.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
        }
        std::sort(seen.begin(), seen.end());
        *luminance = sum / double(rgb.size() / 3);
        *colours = size_t(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
    bool save(const std::string& path) const
    {
        auto rgb = pixels();
        for (size_t i = 0; i < rgb.size(); i += 3)
            std::swap(rgb[i], rgb[i + 2]);  // TGA keeps blue first
        return writeTGA(path.c_str(), width_, height_, 3, rgb.data(), false) == 0;
    }

private:
    int width_, height_;
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {0, 0};
    ResourcesManager* manager_ = nullptr;
    VelRef<VelActivity> part_;
    std::string savedDir_;
    bool ok_ = false;
    double time_ = 0.0;
};

}  // namespace parttest
