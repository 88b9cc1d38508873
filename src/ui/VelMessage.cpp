/*
 * Base notice: init stores the text as a UTF-16 string, the type, the duration and a weak factory
 * link. Its createView only marks the message shown and returns null, so its next update reports
 * Finished. The kinds override createView and keep their view through storeView.
 */
#include "ui/VelMessage.h"

#include <new>

#include "ui/VelMessageFactory.h"

VelMessage::VelMessage() = default;

VelMessage::VelMessage(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageFactory* factory,
                       float duration)
{
    init(text, escapeFlags, type, factory, duration);
}

VelMessage::~VelMessage()
{
    text_.reset();
    if (view_)
        view_->removeFromParent();
    view_.reset();
    factory_.reset();
}

void VelMessage::init(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageFactory* factory,
                      float duration)
{
    type_ = type;
    text_ = VelRef<VelStringU16>::adopt(new (std::nothrow) VelStringU16(text, escapeFlags));
    duration_ = duration;
    factory_.set(factory);
}

int VelMessage::update(VelObject*, double)
{
    return isViewless() ? Finished : Running;
}

VelUIView* VelMessage::createView(const VelSize2F*)
{
    markShown();
    return nullptr;
}

void VelMessage::storeView(VelUIView* view)
{
    view_.set(view);
}
