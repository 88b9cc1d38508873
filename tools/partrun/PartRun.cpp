/*
 * Sets up the shared state a part relies on (depth test, display size, a current matrix stack, a
 * seeded shared randomizer, particles, the data directory and a shared resource manager). A caller
 * then starts a part, advances it with step or runTo, and reads the offscreen frame back. time_
 * counts the seconds stepped since the last start. The destructor undoes the setup and restores
 * the saved data directory.
 */
#include "PartRun.h"

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <vector>

#include "app/VelActivity.h"
#include "app/VelDevice.h"
#include "demo/Application.h"
#include "demo/PartWarmUp.h"
#include "demo/RegisterResourceTypes.h"
#include "demo/ResourcesManager.h"
#include "graphics/VelFrameGrab.h"
#include "graphics/VelImage.h"
#include "io/VelResourceManager.h"
#include "io/VelFilePath.h"
#include "math/VelRandomizer.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelParticlesSystem.h"

// For a program at /x/build/partrun this checks /x/data/res.vrs and returns "/x/"; any error
// reading /proc/self/exe or testing the file gives an empty string.
std::string PartRun::generatedDataRoot()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::string();
    const std::string root = exe.parent_path().parent_path().string() + "/";
    return std::filesystem::exists(root + "data/res.vrs", error) ? root : std::string();
}

PartRun::PartRun(int32_t width, int32_t height, uint32_t seed, const std::string& dataRoot)
    : width_(width), height_(height), framebuffer_(width, height)
{
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    VelDevice::instance()->setDisplaySize(float(width), float(height));
    VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
    VelRandomizer::initShared(true, seed);
    // The tunnel's crash, trail and vent particles go through it.
    particles_.reset(new (std::nothrow) VelParticlesSystem());
    // Saved so the destructor can put back the data directory that was current before.
    savedDir_ = dataDirectory;
    setDataDirectory(dataRoot.c_str());
    registerResourceTypes();
    manager_ = new (std::nothrow) ResourcesManager;
    // A null allocation or a resource list status other than 0 leaves ok_ false; the shared
    // manager pointer is published either way.
    ok_ = framebuffer_.complete() && particles_ && manager_ && manager_->loadResourceList() == 0;
    sharedResourceManager = manager_;
}

PartRun::~PartRun()
{
    VelActivity::setCurrent(nullptr);
    part_.reset();
    sharedResourceManager = nullptr;
    delete manager_;
    VelCamera::releaseCurrent();
    VelMatrixStack::releaseCurrent();
    VelRandomizer::releaseShared();
    particles_.reset();
    setDataDirectory(savedDir_.c_str());
}

VelActivity* PartRun::start(int32_t activityId)
{
    VelActivity* part = Application::newPart(activityId);
    part_ = VelRef<VelActivity>::adopt(part);
    time_ = 0.0;
    if (part)
        part->makeCurrent();
    return part;
}

void PartRun::step(double dt, bool finish)
{
    if (part_)
        part_->render(dt);
    time_ += dt;
    if (finish)
        glFinish();
}

void PartRun::runTo(double seconds, double dt)
{
    // Half a frame of slack picks the nearest frame: with dt 1/30 and seconds 0.1, three steps
    // bring time_ to 0.1, and rounding in the sum cannot add a fourth.
    while (time_ + dt * 0.5 < seconds)
        step(dt, false);
    glFinish();
}

void PartRun::stepUnseen(double dt)
{
    // The one-pixel scissor is switched off after the frame so later whole frames are not clipped.
    PartWarmUp::clipToOnePixel();
    step(dt, false);
    glDisable(GL_SCISSOR_TEST);
}

void PartRun::runTo(double seconds, FrameClock& clock)
{
    while (time_ + clock.peek() * 0.5 < seconds) {
        const double dt = clock.take();
        // A frame is drawn unseen while the next one would still end before the target less half
        // its length, so only the last frame is drawn whole.
        if (time_ + dt + clock.peek() * 0.5 < seconds)
            stepUnseen(dt);
        else
            step(dt, false);
    }
    glFinish();
}

VelImage* PartRun::grab() const
{
    return grabFramebuffer(0, 0, width_, height_);
}

void PartRun::stats(double* luminance, size_t* colours) const
{
    *luminance = 0.0;
    *colours = 0;
    VelImage* image = grab();
    if (!image)
        return;
    // Blue, green, red a pixel.
    const uint8_t* bgr = image->pixels();
    const size_t count = size_t(image->width()) * image->height();
    double sum = 0;
    std::vector<uint32_t> seen(count);
    // Rec. 601 weights give each pixel a luma of 0..1. Colours pack as 0xRRGGBB, so sorting and
    // std::unique count the distinct ones.
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = bgr + i * 3;
        sum += (0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0]) / 255.0;
        seen[i] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    velRelease(image);
    std::sort(seen.begin(), seen.end());
    *luminance = count ? sum / double(count) : 0.0;
    *colours = size_t(std::unique(seen.begin(), seen.end()) - seen.begin());
}

bool PartRun::save(const std::string& path) const
{
    VelImage* image = grab();
    const bool saved = image && image->saveTGA(path.c_str()) == 0;
    velRelease(image);
    return saved;
}
