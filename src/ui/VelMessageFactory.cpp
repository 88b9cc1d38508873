/*
 * Base for message factories: holds the shared font and style and resets the label defaults (five
 * lines, three visible, two seconds). It hands new messages to a manager through postMessage,
 * which gives up the creator's reference so the manager's queue owns the message.
 */
#include "ui/VelMessageFactory.h"

#include "app/VelDevice.h"
#include "ui/VelMessage.h"
#include "ui/VelMessageManager.h"

VelMessageFactory::VelMessageFactory() = default;

VelMessageFactory::VelMessageFactory(VelFont* font, VelDrawTextStyle* style)
{
    init(font, style);
}

VelMessageFactory::~VelMessageFactory()
{
    textStyle_.reset();
    font_.reset();
}

int32_t VelMessageFactory::init(VelFont* font, VelDrawTextStyle* style)
{
    labelFlags_ = 0;
    viewFlags_ = 0;
    alignment_ = 0;
    maxLines_ = 5;
    maxVisible_ = kDefaultMaxVisible;
    defaultDuration_ = 2.0f;
    font_.set(font);
    textStyle_.set(style);
    return 0;
}

void VelMessageFactory::setFont(VelFont* font)
{
    // Passing the current font again leaves the reference untouched.
    if (font != font_.get())
        font_.set(font);
}

void VelMessageFactory::setTextStyle(VelDrawTextStyle* style)
{
    if (style != textStyle_.get())
        textStyle_.set(style);
}

void VelMessageFactory::setLabelSettings(uint16_t labelFlags, uint32_t viewFlags, uint8_t alignment,
                                         uint32_t maxLines)
{
    labelFlags_ = labelFlags;
    viewFlags_ = viewFlags;
    alignment_ = alignment;
    maxLines_ = maxLines;
    // Every kind's label settings also put the visible limit back at three.
    maxVisible_ = kDefaultMaxVisible;
}

int32_t VelMessageFactory::postMessage(VelMessage* message, VelMessageManager* manager)
{
    if (!message)
        return -2;
    const int32_t result = manager->post(message);
    // A refused message goes with this reference.
    velRelease(message);
    return result;
}

float VelMessageFactory::displayDiagonal()
{
    VelDevice* device = VelDevice::instance();
    // Without a device this is 0, which makes the scroll kinds' default speeds 0 too.
    return device ? device->diagonalInPoints() : 0.0f;
}
