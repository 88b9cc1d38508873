#include "demo/EndPart.h"

#include <new>

#include "demo/AppPreferences.h"
#include "demo/Application.h"
#include "io/VelResourceManager.h"
#include "scene/VelCamera.h"
#include "text/VelTextAlignment.h"
#include "ui/VelUILabel.h"
#include "ui/VelViewFlags.h"

EndPart::EndPart()
{
    setClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    setClearMask(FlagClearColor | FlagClearDepth);
    VelUIView* root = new (std::nothrow) VelUIView(VelViewFlags::fillWidth | VelViewFlags::fillHeight);
    setRootView(root);
    velRelease(root);
}

EndPart::~EndPart()
{
    for (VelObject* resource : resources_)
        velRelease(resource);
}

int EndPart::activated(bool firstTime)
{
    auto* root = static_cast<VelUIView*>(rootView());
    if (!firstTime || !root)
        return 0;
    VelUILabel* label = new (std::nothrow)
        VelUILabel(VelUILabel::noWordWrap, VelViewFlags::wrapWidth | VelViewFlags::wrapHeight |
                                              VelViewFlags::alignCenterX | VelViewFlags::alignCenterY);
    if (!label)
        return 0;
    label->applyCurrentTheme(false);
    label->setText("EndPart", 0);
    label->setAlignment(VelAlignCenter);
    root->addChild(label);
    velRelease(label);
    return 0;
}

int8_t EndPart::render(double dt)
{
    if (BaseActivity::render(dt) != 0)
        return 1;
    if (firstFrame) {
        VelResourceManager* manager = VelResourceManager::shared();
        const uint32_t* group = Application::resourceGroupOfActivity(Application::ActivityEndPart);
        for (uint32_t i = 1; manager && group && i <= group[0]; ++i) {
            if (VelObject* resource = manager->getPrepared(group[i]))
                resources_.push_back(resource);
        }
        firstFrame = 0;
    }
    // Not looped, the scroller runs out after 10 s and the show moves on.
    elapsed_ += dt;
    AppPreferences* preferences = AppPreferences::instance();
    if (!finished_ && elapsed_ >= 10.0 && preferences && !preferences->isLoopedEndScroller()) {
        finished_ = true;
        if (auto* app = dynamic_cast<Application*>(VelApplication::shared()))
            app->skipToEnd();
    }
    if (VelCamera* camera = VelCamera::currentCamera())
        camera->applyPixelOrtho();
    drawUI();
    return 0;
}
