#include "demo/Report.h"

#include <new>

#include "scene/VelCamera.h"
#include "text/VelTextAlignment.h"
#include "ui/VelUILabel.h"
#include "ui/VelViewFlags.h"

Report::Report(const char* defaultFileName) : fileName_(defaultFileName ? defaultFileName : "")
{
    setClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    setClearMask(FlagClearColor | FlagClearDepth);
    VelUIView* root = new (std::nothrow) VelUIView(VelViewFlags::fillWidth | VelViewFlags::fillHeight);
    setRootView(root);
    velRelease(root);
}

int Report::activated(bool firstTime)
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
    label->setText("Report", 0);
    label->setAlignment(VelAlignCenter);
    root->addChild(label);
    velRelease(label);
    return 0;
}

int8_t Report::render(double dt)
{
    if (BaseActivity::render(dt) != 0)
        return 1;
    firstFrame = 0;
    if (VelCamera* camera = VelCamera::currentCamera())
        camera->applyPixelOrtho();
    drawUI();
    return 0;
}
