/*
 * Fade message: createView builds a label from the factory's settings on a private style copy,
 * makes its main colour fully transparent and starts a chain of three updaters (fade in, wait for
 * the duration, fade out) in the current update manager. The fade-out's finish callback sets
 * finished_, and update then answers Finished so the manager drops the message.
 */
#include "ui/VelMessageFadeInOut.h"

#include <new>

#include "anim/VelColorUpdaters.h"
#include "anim/VelPointUpdaters.h"
#include "app/VelObjectUpdateManager.h"
#include "math/VelColor4F.h"
#include "ui/VelMessageFactory.h"
#include "ui/VelUILabel.h"

VelMessageFadeInOut::VelMessageFadeInOut() = default;

VelMessageFadeInOut::VelMessageFadeInOut(const char* text, uint32_t escapeFlags, uint32_t type,
                                         VelMessageFactory* factory, float duration)
    : VelMessage(text, escapeFlags, type, factory, duration)
{
}

VelMessageFadeInOut::VelMessageFadeInOut(const char* text, uint32_t escapeFlags, uint32_t type,
                                         VelMessageFactory* factory, float duration, float fadeIn, float fadeOut)
    : VelMessage(text, escapeFlags, type, factory, duration), fadeIn_(fadeIn), fadeOut_(fadeOut)
{
}

int32_t VelMessageFadeInOut::setFadeTimes(float fadeIn, float fadeOut)
{
    fadeIn_ = fadeIn;
    fadeOut_ = fadeOut;
    // Clearing the flag lets a message that has a view report Running again.
    finished_ = 0;
    return 0;
}

int VelMessageFadeInOut::update(VelObject*, double)
{
    // finished_ only counts once there is a view; without one, isViewless decides.
    if (isViewless() || (view() && finished_))
        return Finished;
    return Running;
}

void VelMessageFadeInOut::fadeFinished(int32_t, VelUpdater*)
{
    finished_ = 1;
}

VelUIView* VelMessageFadeInOut::createView(const VelSize2F*)
{
    // Later calls return the same label, so the fade is set up only once.
    if (view())
        return view();
    markShown();
    VelMessageFactory* maker = factory();
    if (!maker || !maker->font())
        return nullptr;

    // Each message fades its own copy of the style.
    VelRef<VelDrawTextStyle> style = VelRef<VelDrawTextStyle>::adopt(
        maker->textStyle() ? static_cast<VelDrawTextStyle*>(maker->textStyle()->clone())
                           : new (std::nothrow) VelDrawTextStyle());
    VelRef<VelUILabel> label =
        VelRef<VelUILabel>::adopt(new (std::nothrow) VelUILabel(VelRectF(), maker->labelFlags(), maker->viewFlags()));
    if (!style || !label)
        return nullptr;
    label->setTextStyle(style.get());
    label->setFont(maker->font());
    label->setAlignment(maker->alignment());
    label->setMaxLines(maker->maxLines());
    label->setText(text());

    // Only the alpha fades: the style's RGB is kept (white without a main colour) and the alpha
    // runs from 0 to 1 and back to 0.
    const VelColor4F* main = style->colorAt(VelDrawStyle::ColorMain);
    const VelColor4F opaque(main ? main->red() : 1.0f, main ? main->green() : 1.0f, main ? main->blue() : 1.0f, 1.0f);
    const VelColor4F clear(opaque.red(), opaque.green(), opaque.blue(), 0.0f);
    style->setColorAt(VelDrawStyle::ColorMain, &clear);

    auto fadeIn = VelRef<VelColor4FUpdater>::adopt(
        new (std::nothrow) VelColor4FUpdater(VelDrawStyle::ColorMain, &clear, &opaque, 1, 0, fadeIn_));
    auto wait = VelRef<VelPoint1FUpdater>::adopt(new (std::nothrow) VelPoint1FUpdater(1, 0, duration(), 0.0f, duration()));
    auto fadeOut = VelRef<VelColor4FUpdater>::adopt(
        new (std::nothrow) VelColor4FUpdater(VelDrawStyle::ColorMain, &opaque, &clear, 1, 0, fadeOut_));
    VelObjectUpdateManager* manager = VelUpdater::currentManager();
    // Only the first updater goes to the manager; the other two are chained behind it through
    // addNextUpdater.
    if (fadeIn && wait && fadeOut && manager) {
        fadeIn->addTarget(style.get());
        fadeOut->addTarget(style.get());
        fadeOut->setFinishCallback(this, &VelMessageFadeInOut::fadeFinished);
        wait->addNextUpdater(fadeOut.get());
        fadeIn->addNextUpdater(wait.get());
        // With fade times of 0.5 and a duration of 2, the label is fully shown after 0.5 seconds
        // and gone after about 3.
        manager->addUpdater(fadeIn.get());
    } else {
        // Nothing will fade: the message ends with its next update.
        finished_ = 1;
    }
    // Even without a fade the label is stored and shown until the next update drops it.
    storeView(label.get());
    return label.get();
}
