/*
 * Stores the optional name and answers the type code of the graphic-data base.
 */
#include "graphics/VelGraphicData.h"

#include <new>

VelGraphicData::VelGraphicData() = default;

VelGraphicData::~VelGraphicData() = default;

int32_t VelGraphicData::typeId() const
{
    return TypeGraphicData;
}

void VelGraphicData::setName(const char* name)
{
    if (!name) {
        name_.reset();
        return;
    }
    if (name_)
        name_->assign(name);
    else
        name_.reset(new (std::nothrow) std::string(name));
}

VelGraphicData* VelGraphicData::retain()
{
    // Returns this as the derived type, so a caller can retain and keep the pointer in one
    // expression.
    VelObject::retain();
    return this;
}
