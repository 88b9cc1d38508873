// Shared pieces of the widget suites: a fixture that starts without a
// camera, focus or theme and checks at teardown that no font was leaked,
// an action receiver, and fonts and pointer helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/VelPointerState.h"
#include "core/VelRef.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "scene/VelCamera.h"
#include "text/VelFont.h"
#include "ui/VelUIControl.h"
#include "ui/VelUITheme.h"
#include "ui/VelUIView.h"

namespace uitest {

inline std::string fixture(const std::string& name)
{
    return std::string(VEL_FIXTURES_DIR) + "/" + name;
}

// Records every action it receives.
class Receiver : public VelObject {
public:
    struct Call {
        VelUIControl* sender;
        uint32_t event;
        uintptr_t argument;
    };
    int32_t act(VelUIControl* sender, uint32_t event, uintptr_t argument)
    {
        calls.push_back(Call{sender, event, argument});
        if (onAct)
            onAct(sender);
        return answer;
    }
    int count(uint32_t event) const
    {
        int n = 0;
        for (const Call& c : calls)
            n += c.event == event;
        return n;
    }

    std::vector<Call> calls;
    int32_t answer = 1;
    std::function<void(VelUIControl*)> onAct;
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VelCamera::releaseCurrent();
        VelUIView::releaseFocusHolder();
        VelUITheme::releaseCurrent();
    }
    void TearDown() override
    {
        VelUITheme::releaseCurrent();
        for (VelFont* font : fonts)
            velRelease(font);
        fonts.clear();
        EXPECT_TRUE(fontRegistry.empty()) << "a font was leaked";
        EXPECT_TRUE(textureContainer().empty()) << "a texture was leaked";
    }
    // A texture of that size with zeroed pixels, never uploaded.
    static VelRef<VelTexture> blankTexture(int width, int height)
    {
        auto texture = VelRef<VelTexture>::adopt(new VelTexture());
        texture->allocatePixels(width, height);
        return texture;
    }
    // The page-less fixture font: height 20, baseline 15, advance 10, space 5.
    VelFont* plainFont()
    {
        VelFont* font = nullptr;
        EXPECT_GE(VelFont::acquire(fixture("fonts/plain.vft").c_str(), &font), 0);
        fonts.push_back(font);
        return font;
    }
    VelPointerState* press(int x, int y)
    {
        const VelPoint2I p(x, y);
        pointer.press(0, &p);
        return &pointer;
    }
    VelPointerState* move(int x, int y)
    {
        const VelPoint2I p(x, y);
        pointer.move(0, &p);
        return &pointer;
    }
    VelPointerState* release(int x, int y)
    {
        const VelPoint2I p(x, y);
        pointer.release(0, &p);
        return &pointer;
    }

    VelPointerState pointer{1};
    std::vector<VelFont*> fonts;
};

// Adds a fresh view to parent and gives up the creator's reference.
template <typename T>
T* adopt(VelUIView* parent, T* view)
{
    parent->addChild(view);
    velRelease(view);
    return view;
}

}  // namespace uitest
