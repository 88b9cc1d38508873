// What the messages of one look share: font, text style, the label and
// view flags of their labels, alignment, line limit, how many may be on
// screen at once and the duration of posts that give none. The kinds add
// their timing and post the messages.
#pragma once

#include <cstdint>

#include "core/VelRef.h"
#include "graphics/VelDrawTextStyle.h"
#include "text/VelFont.h"

class VelMessage;
class VelMessageManager;

class VelMessageFactory : public VelObject {
public:
    static constexpr uint16_t kDefaultMaxVisible = 3;

    VelMessageFactory();
    VelMessageFactory(VelFont* font, VelDrawTextStyle* style);
    ~VelMessageFactory() override;

    // Restores the defaults and takes the two; 0.
    int32_t init(VelFont* font, VelDrawTextStyle* style);

    void setFont(VelFont* font);
    VelFont* font() const { return font_.get(); }
    void setTextStyle(VelDrawTextStyle* style);
    VelDrawTextStyle* textStyle() const { return textStyle_.get(); }
    uint16_t labelFlags() const { return labelFlags_; }
    uint32_t viewFlags() const { return viewFlags_; }
    uint8_t alignment() const { return alignment_; }
    uint32_t maxLines() const { return maxLines_; }
    uint16_t maxVisible() const { return maxVisible_; }
    float defaultDuration() const { return defaultDuration_; }

    // In points; 0.05 and 0.1 of it are the scroll kinds' default speeds.
    static float displayDiagonal();

protected:
    void setLabelSettings(uint16_t labelFlags, uint32_t viewFlags, uint8_t alignment, uint32_t maxLines);
    // -1 without a manager, -2 without a message; else the manager's
    // answer after the creator's reference is given up.
    static int32_t postMessage(VelMessage* message, VelMessageManager* manager);

private:
    VelRef<VelDrawTextStyle> textStyle_;
    VelRef<VelFont> font_;
    uint16_t labelFlags_ = 0;
    uint32_t viewFlags_ = 0;
    uint8_t alignment_ = 0;
    uint32_t maxLines_ = 5;
    uint16_t maxVisible_ = kDefaultMaxVisible;
    float defaultDuration_ = 2.0f;
};
