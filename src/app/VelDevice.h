// The process-wide record of the machine the program runs on: names of the
// device, processor and system, memory and clock, and the display size in
// pixels with the pixel scale that turns points (layout units) into pixels.
// The platform layer fills it at start-up and keeps the display size current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "math/VelPoint.h"
#include "math/VelSize.h"

class VelDevice {
public:
    VelDevice();
    ~VelDevice();
    VelDevice(const VelDevice&) = delete;
    VelDevice& operator=(const VelDevice&) = delete;

    // The stored device, created on first use (null when out of memory).
    static VelDevice* instance();
    static void setInstance(VelDevice* device);

    // Text fields: null leaves the field as it is (setDeviceName: clears it).
    void setProducer(const char* text);
    void setDeviceName(const char* text);
    void setModel(const char* text);
    void setCpuName(const char* text);
    void setSystemName(const char* text);
    void setSystemVersion(const char* text);
    const std::string* producer() const { return producer_.get(); }
    const std::string* cpuName() const { return cpuName_.get(); }
    const std::string* systemName() const { return systemName_.get(); }
    const std::string* rawDeviceName() const { return deviceName_.get(); }
    const std::string* model() const { return model_.get(); }
    const std::string* systemVersion() const { return systemVersion_.get(); }
    // "name model" and "system version", each part only when known.
    std::string deviceName() const;
    std::string systemDescription() const;

    void setKind(int8_t kind) { kind_ = kind; }
    int8_t kind() const { return kind_; }
    void setDeviceTrait(int8_t trait) { deviceTrait_ = trait; }
    int8_t deviceTrait() const { return deviceTrait_; }
    void setRamSize(uint64_t bytes) { ramSize_ = bytes; }
    uint64_t ramSize() const { return ramSize_; }
    void setCpuClock(uint64_t hertz) { cpuClock_ = hertz; }
    uint64_t cpuClock() const { return cpuClock_; }

    void setPixelScale(float scale) { pixelScale_ = scale; }
    float pixelScale() const { return pixelScale_; }

    void setDisplaySize(float width, float height);
    VelSize2F displaySize() const { return displaySize_; }
    float displayWidth() const { return displaySize_.width(); }
    float displayHeight() const { return displaySize_.height(); }
    bool displaySizeDiffers(float width, float height) const;

    float displayWidthInPoints() const;
    float displayHeightInPoints() const;
    VelSize2F displaySizeInPoints() const;
    float diagonal();
    float diagonalInPoints();

    void setPortrait(int8_t portrait) { portrait_ = portrait; }
    // 1 portrait, 0 landscape, -1 while a side of the display is 0.
    int8_t isPortrait();

    float pointsToPixels(float points) const;
    float pixelsToPoints(float pixels) const;
    // Null gives zero.
    VelPoint2F pointToPixels(const VelPoint2F* point) const;
    VelPoint2F pointToPixels(const VelPoint2I* point) const;
    VelPoint2F pointFromPixels(const VelPoint2F* point) const;
    VelSize2F sizeToPixels(const VelSize2F* size) const;
    VelSize2F sizeFromPixels(const VelSize2F* size) const;

private:
    // A scale of 0 would zero or divide every conversion: it counts as 1.
    float effectiveScale() const { return pixelScale_ == 0.0f ? 1.0f : pixelScale_; }

    int8_t kind_ = -1;
    std::unique_ptr<std::string> producer_;
    std::unique_ptr<std::string> deviceName_;
    std::unique_ptr<std::string> model_;
    std::unique_ptr<std::string> cpuName_;
    std::unique_ptr<std::string> systemName_;
    std::unique_ptr<std::string> systemVersion_;
    float pixelScale_ = 1.0f;
    VelSize2F displaySize_;
    float cachedDiagonal_ = -1.0f;
    int8_t portrait_ = -1;
    int8_t deviceTrait_ = -1;
    uint64_t ramSize_ = 0;
    uint64_t cpuClock_ = 0;
};
