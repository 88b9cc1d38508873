// Test views for the toolkit's suites: a view that can take the focus,
// counts its destruction, records its hooks and answers pointer presses
// through a replaceable handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/VelUIView.h"

namespace viewtest {

class ProbeView : public VelUIView {
public:
    explicit ProbeView(const VelRectF& frame = VelRectF(), uint32_t flags = 0, int* deaths = nullptr)
        : VelUIView(frame, flags), deaths_(deaths)
    {
    }
    ~ProbeView() override
    {
        if (deaths_)
            ++*deaths_;
        if (sharedLog)
            sharedLog->push_back("destroyed");
    }

    bool canBecomeFocused() const override { return focusable; }
    void didBecomeFocused() override { note("become"); }
    void didResignFocus() override
    {
        note("resign");
        if (onResign)
            onResign(this);
    }
    void tick(double) override
    {
        ++ticks;
        if (onTick)
            onTick(this);
    }
    void drawContent(uint8_t state) override
    {
        drawnStates.push_back(state);
        if (onDraw)
            onDraw(this);
    }
    uint8_t state() const override { return ownState; }
    void setState(uint8_t s) override { ownState = s; }
    void layoutSubviews() override
    {
        ++layouts;
        if (onLayout)
            onLayout(this);
    }
    int pointerDown(int32_t button, VelPointerState* pointer) override
    {
        if (VelUIView::pointerDown(button, pointer) > 0)
            return 1;
        return onPress ? onPress(this) : 0;
    }

    void note(const char* what)
    {
        log.push_back(what);
        if (sharedLog)
            sharedLog->push_back(what);
    }

    bool focusable = true;
    // Outlives the view: hooks and the destructor append to it too.
    std::vector<std::string>* sharedLog = nullptr;
    uint8_t ownState = StateNormal;
    int ticks = 0;
    int layouts = 0;
    std::vector<std::string> log;
    std::vector<uint8_t> drawnStates;
    std::function<void(ProbeView*)> onTick;
    std::function<void(ProbeView*)> onDraw;
    std::function<void(ProbeView*)> onLayout;
    std::function<void(ProbeView*)> onResign;
    std::function<int(ProbeView*)> onPress;

private:
    int* deaths_;
};

// Adds a fresh probe to parent and gives up the creator's reference.
inline ProbeView* addProbe(VelUIView* parent, const VelRectF& frame = VelRectF(), uint32_t flags = 0,
                           int* deaths = nullptr)
{
    auto* view = new ProbeView(frame, flags, deaths);
    parent->addChild(view);
    velRelease(view);
    return view;
}

}  // namespace viewtest
