/*
 * Holds one resource-list entry: copied path texts, owned options, a weak link to the loaded
 * object, and a use count paired with the last acquired object. release gives back one use at a
 * time, and the destructor repeats it until none remain.
 */
#include "io/VelResourceEntry.h"

namespace {

std::unique_ptr<std::string> copyText(const char* text)
{
    return text ? std::make_unique<std::string>(text) : nullptr;
}

}  // namespace

VelResourceEntry::VelResourceEntry(const char* fileName, const char* folder, int32_t type, VelPropertyMap* options)
    : type_(type), folder_(copyText(folder)), fileName_(copyText(fileName)), options_(options)
{
}

VelResourceEntry::~VelResourceEntry()
{
    while (useCount_ > 0)
        release();
}

void VelResourceEntry::setPrepared(bool prepared)
{
    if (prepared)
        flags_ |= FlagPrepared;
    else
        flags_ &= static_cast<uint8_t>(~FlagPrepared);
}

int32_t VelResourceEntry::acquireObject(VelObject* o)
{
    if (o) {
        acquired_ = o;
        ++useCount_;
    }
    return useCount_;
}

int32_t VelResourceEntry::release()
{
    if (useCount_ < 1)
        return useCount_;
    // Uses beyond the last drop only one reference; the final use goes through velRelease and
    // clears the pointer.
    if (--useCount_ > 0) {
        acquired_->release();
        return useCount_;
    }
    velRelease(acquired_);
    acquired_ = nullptr;
    return 0;
}
