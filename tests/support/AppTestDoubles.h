// Test doubles for the application, activity and updater suites: a view
// node that records what the activity asks of it, an activity that logs its
// hooks, and an updater with a scripted advance that counts its deaths.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/VelActivity.h"
#include "app/VelUpdater.h"
#include "app/VelViewNode.h"

namespace apptest {

using Log = std::vector<std::string>;

// A view node whose overrides only count calls and return the configured results; when deaths is
// set, the destructor increments it so tests can see that the view was destroyed.
struct FakeView : VelViewNode {
    int pointerResult = 1;
    int keyResult = 0;
    bool inputEnabled = true;
    bool hidden = false;
    bool needs = false;
    bool neverSettles = false;  // every layout pass reports a change
    int changesLeft = 0;        // else this many passes report a change
    int fills = 0;
    int layoutPasses = 0;
    int draws = 0;
    int pointerCalls = 0;
    int keyCalls = 0;
    int lastButton = -1;
    VelPointerState* lastPointers = nullptr;
    double tickedDt = -1.0;
    int* deaths = nullptr;
    std::function<void()> onInput;  // runs inside every pointer and key call

    ~FakeView() override
    {
        if (deaths)
            ++*deaths;
    }

    // Shared by all four pointer overrides; pointerMoved passes -1 as the button, so lastButton
    // tells a move apart from a button event.
    int pointer(int32_t button, VelPointerState* p)
    {
        if (onInput)
            onInput();
        ++pointerCalls;
        lastButton = button;
        lastPointers = p;
        return pointerResult;
    }
    int pointerMoved(VelPointerState* p) override { return pointer(-1, p); }
    int pointerDown(int32_t b, VelPointerState* p) override { return pointer(b, p); }
    int pointerUp(int32_t b, VelPointerState* p) override { return pointer(b, p); }
    int pointerDragged(int32_t b, VelPointerState* p) override { return pointer(b, p); }
    int key()
    {
        if (onInput)
            onInput();
        // The comma operator counts the call and then returns keyResult.
        return ++keyCalls, keyResult;
    }
    int keyDown(VelKey*) override { return key(); }
    int keyUp(VelKey*) override { return key(); }
    int keyAux(VelKey*) override { return key(); }

    void updateTree(double dt) override { tickedDt = dt; }
    bool fillParent() override { return ++fills, true; }
    bool layoutTree() override
    {
        ++layoutPasses;
        needs = false;
        if (neverSettles)
            return true;
        // Clears needs on every pass. With changesLeft 2 the passes return true, true and then
        // false, and the count stops at 0.
        return changesLeft > 0 && changesLeft-- > 0;
    }
    void drawTree(const VelPoint2F*, const VelRectF*, uint8_t) override { ++draws; }
    bool isHidden() const override { return hidden; }
    bool isInputEnabled() const override { return inputEnabled; }
    bool needsLayout() const override { return needs; }
    void setNeedsLayout(bool n) override { needs = n; }
    void setNeedsLayoutRecursive(bool n) override { needs = n; }
    float outerHeight() const override { return 10.0f; }
    float outerY() const override { return 2.0f; }
};

// An activity that appends "name: event" lines to the log, when one is given, for each hook it
// overrides, and counts its destruction through deaths.
struct LoggingActivity : VelActivity {
    explicit LoggingActivity(std::string name, Log* log, int* deaths = nullptr)
        : name_(std::move(name)), log_(log), deaths_(deaths)
    {
    }
    ~LoggingActivity() override
    {
        if (deaths_)
            ++*deaths_;
    }

    int8_t render(double dt) override
    {
        // The base render runs first, so its code is the one that is logged and returned.
        const int8_t r = VelActivity::render(dt);
        add("render " + std::to_string(r));
        lastDt = dt;
        return r;
    }
    int activated(bool first) override { return add(first ? "activated first" : "activated"), 0; }
    int deactivated() override
    {
        // Records whether the activity was still current when deactivated, so tests can check the
        // order of a switch.
        add(std::string("deactivated") + (current() == this ? " while current" : ""));
        return 0;
    }
    void didLayoutView() override { add("didLayout"); }
    void didRelayoutView() override { add("didRelayout"); }
    int keyDown(VelKey*) override { return add("keyDown"), keyResult; }
    int keyUp(VelKey*) override { return add("keyUp"), keyResult; }
    int windowActivated() override { return add("windowActivated"), 0; }
    void displaySizeChanged(float ow, float oh, float os, float nw, float nh, float ns) override
    {
        // Logged as old size, new size, then old/new scale, before the base handler runs.
        add("size " + std::to_string(int(ow)) + "x" + std::to_string(int(oh)) + " " + std::to_string(int(nw)) +
            "x" + std::to_string(int(nh)) + " " + std::to_string(int(os)) + "/" + std::to_string(int(ns)));
        VelActivity::displaySizeChanged(ow, oh, os, nw, nh, ns);
    }

    // Lets tests call setRootView from outside the activity.
    void useRootView(VelViewNode* view) { setRootView(view); }
    void add(const std::string& entry)
    {
        if (log_)
            log_->push_back(name_ + ": " + entry);
    }

    int keyResult = 0;
    double lastDt = -1.0;

private:
    std::string name_;
    Log* log_;
    int* deaths_;
};

// advance answers the scripted codes in turn (then keeps the last one) and
// records the steps it was given.
struct ScriptedUpdater : VelUpdater {
    // The default script is the single code 6, so advance returns 6 on every call.
    explicit ScriptedUpdater(int* deaths = nullptr, std::deque<int32_t> script = {6}, uint16_t property = 0,
                             int32_t index = 0)
        : VelUpdater(property, index), script_(std::move(script)), deaths_(deaths)
    {
    }
    ~ScriptedUpdater() override
    {
        if (deaths_)
            ++*deaths_;
    }
    // The last code is never popped, so a script {1, 2} answers 1, 2, 2 and so on. current grows
    // by 1 on each call, and value points at it.
    int32_t advance(float dt) override
    {
        steps.push_back(dt);
        const int32_t r = script_.front();
        if (script_.size() > 1)
            script_.pop_front();
        current += 1.0f;
        return r;
    }
    const void* value() const override { return &current; }

    float current = 0.0f;
    std::vector<float> steps;

private:
    std::deque<int32_t> script_;
    int* deaths_;
};

// Logs every message it receives as "name code/index".
struct Listener : VelObject {
    Listener(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    // lastValue keeps only the pointer, so it can be read only while the sender's value is still
    // alive.
    void handleMessage(VelObject*, uint32_t code, uint32_t index, const void* value) override
    {
        lastValue = value;
        log_->push_back(name_ + " " + std::to_string(code) + "/" + std::to_string(index));
        if (onMessage) {
            auto handler = onMessage;  // the handler may replace itself
            // Calling the copy keeps the running function alive even if the handler reassigns or
            // clears onMessage.
            handler(this);
        }
    }
    // Logs the code of an updater's finish callback under this listener's name.
    void finished(int32_t code, VelUpdater*) { log_->push_back(name_ + " callback " + std::to_string(code)); }

    std::function<void(Listener*)> onMessage;
    const void* lastValue = nullptr;

private:
    std::string name_;
    Log* log_;
};

}  // namespace apptest
