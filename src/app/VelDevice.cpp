/*
 * Keeps the device record behind one shared pointer: the first device constructed while none is
 * stored becomes the shared one, instance creates one on demand, and destroying the shared device
 * clears the pointer. Text fields live in optional heap strings that the setters fill or
 * overwrite, and the combined names join two of them with one blank. The display size is kept in
 * pixels and converted to points through the pixel scale. The diagonal and the orientation are
 * computed on first use and cached.
 */
#include "app/VelDevice.h"

#include <cmath>
#include <new>

namespace {

// Set by the constructor and by setInstance; setInstance replaces it without deleting the device
// stored before.
VelDevice* deviceInfo = nullptr;

void assignText(std::unique_ptr<std::string>& field, const char* text)
{
    // Null text leaves the field unchanged. An existing string is overwritten in place; otherwise
    // a new one is allocated, and if that allocation fails the field stays null.
    if (!text)
        return;
    if (field)
        field->assign(text);
    else
        field.reset(new (std::nothrow) std::string(text));
}

std::string joinWithBlank(const std::string* first, const std::string* second)
{
    std::string result = first ? *first : std::string();
    // A missing or empty second part adds nothing, and the blank goes in only when both sides have
    // text: "Tab" and "X2" give "Tab X2", while a null first and "X2" give "X2".
    if (second && !second->empty()) {
        if (!result.empty())
            result += ' ';
        result += *second;
    }
    return result;
}

}  // namespace

VelDevice::VelDevice()
{
    // Only a device built while no device is stored takes the shared slot; later ones stay
    // unregistered.
    if (!deviceInfo)
        deviceInfo = this;
}

VelDevice::~VelDevice()
{
    if (deviceInfo == this)
        deviceInfo = nullptr;
}

VelDevice* VelDevice::instance()
{
    // The new device registers itself through its constructor; if the allocation fails, the
    // pointer stays null and null is returned.
    if (!deviceInfo)
        new (std::nothrow) VelDevice();  // stores itself
    return deviceInfo;
}

void VelDevice::setInstance(VelDevice* device)
{
    deviceInfo = device;
}

void VelDevice::setProducer(const char* text) { assignText(producer_, text); }
void VelDevice::setModel(const char* text) { assignText(model_, text); }
void VelDevice::setCpuName(const char* text) { assignText(cpuName_, text); }
void VelDevice::setSystemName(const char* text) { assignText(systemName_, text); }
void VelDevice::setSystemVersion(const char* text) { assignText(systemVersion_, text); }

void VelDevice::setDeviceName(const char* text)
{
    // Unlike the other text setters, null here drops the stored name.
    if (!text)
        deviceName_.reset();
    else
        assignText(deviceName_, text);
}

std::string VelDevice::deviceName() const
{
    return joinWithBlank(deviceName_.get(), model_.get());
}

std::string VelDevice::systemDescription() const
{
    return joinWithBlank(systemName_.get(), systemVersion_.get());
}

void VelDevice::setDisplaySize(float width, float height)
{
    displaySize_.set(width, height);
    // Marks the diagonal cache stale so the next diagonal call recomputes it; the cached portrait
    // answer is left as it is.
    cachedDiagonal_ = -1.0f;
}

bool VelDevice::displaySizeDiffers(float width, float height) const
{
    // An exact float comparison, so any difference in either side counts.
    return displaySize_.width() != width || displaySize_.height() != height;
}

float VelDevice::displayWidthInPoints() const
{
    return pixelsToPoints(displaySize_.width());
}

float VelDevice::displayHeightInPoints() const
{
    return pixelsToPoints(displaySize_.height());
}

VelSize2F VelDevice::displaySizeInPoints() const
{
    // Passes its own stored size, so the null case of sizeFromPixels never applies here.
    return sizeFromPixels(&displaySize_);
}

float VelDevice::diagonal()
{
    // Recomputed whenever the cache is not positive, so a zero-sized display recomputes on every
    // call; 3 by 4 pixels gives 5.
    if (!(cachedDiagonal_ > 0.0f))
        cachedDiagonal_ = std::sqrt(displaySize_.width() * displaySize_.width() +
                                    displaySize_.height() * displaySize_.height());
    return cachedDiagonal_;
}

float VelDevice::diagonalInPoints()
{
    // With a pixel scale of 2, a 600 by 800 display has a 1000-pixel diagonal, which is 500
    // points.
    return pixelsToPoints(diagonal());
}

int8_t VelDevice::isPortrait()
{
    // Computed once from the display size and kept; only setPortrait puts it back to -1 for a new
    // computation. Equal sides count as landscape.
    if (portrait_ == -1) {
        if (!(displaySize_.width() > 0.0f) || !(displaySize_.height() > 0.0f))
            return -1;
        portrait_ = displaySize_.width() < displaySize_.height() ? 1 : 0;
    }
    return portrait_;
}

float VelDevice::pointsToPixels(float points) const
{
    // With a scale of 2, 10 points give 20 pixels, and pixelsToPoints turns 20 pixels back into
    // 10.
    return points * effectiveScale();
}

float VelDevice::pixelsToPoints(float pixels) const
{
    return pixels / effectiveScale();
}

VelPoint2F VelDevice::pointToPixels(const VelPoint2F* point) const
{
    if (!point)
        return VelPoint2F();
    return VelPoint2F(pointsToPixels(point->x()), pointsToPixels(point->y()));
}

VelPoint2F VelDevice::pointToPixels(const VelPoint2I* point) const
{
    if (!point)
        return VelPoint2F();
    return VelPoint2F(pointsToPixels(static_cast<float>(point->x())), pointsToPixels(static_cast<float>(point->y())));
}

VelPoint2F VelDevice::pointFromPixels(const VelPoint2F* point) const
{
    if (!point)
        return VelPoint2F();
    return VelPoint2F(pixelsToPoints(point->x()), pixelsToPoints(point->y()));
}

VelSize2F VelDevice::sizeToPixels(const VelSize2F* size) const
{
    if (!size)
        return VelSize2F();
    return VelSize2F(pointsToPixels(size->width()), pointsToPixels(size->height()));
}

VelSize2F VelDevice::sizeFromPixels(const VelSize2F* size) const
{
    if (!size)
        return VelSize2F();
    return VelSize2F(pixelsToPoints(size->width()), pixelsToPoints(size->height()));
}
