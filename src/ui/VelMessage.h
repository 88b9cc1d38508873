// An on-screen notice: a text, how long it stays, the poster's category and
// the factory that gives it its look. The manager queues it, asks it for a
// view when it is shown and drops it once its update answers 2. A message
// that gets no view when shown (the base kind never has one) is finished.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "core/VelWeak.h"
#include "math/VelSize.h"
#include "text/VelStringU16.h"
#include "ui/VelMessageFactory.h"
#include "ui/VelUIView.h"

class VelMessage : public VelObject {
public:
    enum UpdateResult : int8_t {
        Running = 1,
        Finished = 2,
    };

    VelMessage();
    VelMessage(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageFactory* factory, float duration);
    // Takes the view out of its parent.
    ~VelMessage() override;

    void init(const char* text, uint32_t escapeFlags, uint32_t type, VelMessageFactory* factory, float duration);

    // 1 running, 2 finished.
    int update(VelObject* sender, double dt) override;
    // The view for the message, made once; null without one.
    virtual VelUIView* createView(const VelSize2F* area);

    uint32_t type() const { return type_; }
    VelStringU16* text() const { return text_.get(); }
    float duration() const { return duration_; }
    VelUIView* view() const { return view_.get(); }
    VelMessageFactory* factory() const { return factory_.get(); }

protected:
    // The view is stored here; a message shown without one is finished.
    void storeView(VelUIView* view);
    // True once createView ran and gave nothing: the message can never show.
    bool isViewless() const { return shown_ && !view_; }
    void markShown() { shown_ = true; }

private:
    uint32_t type_ = 0;
    VelRef<VelStringU16> text_;
    float duration_ = 0;
    VelRef<VelUIView> view_;
    VelWeak<VelMessageFactory> factory_;
    bool shown_ = false;
};
