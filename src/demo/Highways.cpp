#include "demo/Highways.h"

#include <new>

#include "demo/Application.h"
#include "scene/VelCamera.h"
#include "text/VelTextAlignment.h"
#include "ui/VelUILabel.h"
#include "ui/VelViewFlags.h"

Highways::Highways()
{
    setClearColor(0.0f, 0.5f, 0.0f, 1.0f);
    setClearMask(FlagClearColor | FlagClearDepth);
    VelUIView* root = new (std::nothrow) VelUIView(VelViewFlags::fillWidth | VelViewFlags::fillHeight);
    setRootView(root);
    velRelease(root);
}

Highways::~Highways()
{
    for (VelObject* resource : resources_)
        velRelease(resource);
}

int Highways::activated(bool firstTime)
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
    label->setText("Highways", 0);
    label->setAlignment(VelAlignCenter);
    root->addChild(label);
    velRelease(label);
    return 0;
}

int8_t Highways::render(double dt)
{
    if (BaseActivity::render(dt) != 0)
        return 1;
    if (firstFrame) {
        const uint32_t* group = Application::resourceGroupOfActivity(Application::ActivityHighways);
        (void)group;
        firstFrame = 0;
    }
    if (VelCamera* camera = VelCamera::currentCamera())
        camera->applyPixelOrtho();
    drawUI();
    return 0;
}
