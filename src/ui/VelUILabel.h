// A view that shows 16-bit text in a bitmap font and a text style: one
// line or several, word-wrapped to its width or broken only at line
// breaks, aligned in its content box, sized to its text on request, and
// scrolled as a marquee when the text does not fit.
#pragma once

#include <cstdint>
#include <memory>

#include "core/VelRef.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelVertexArrayData.h"
#include "text/VelFont.h"
#include "text/VelStringU16.h"
#include "ui/VelUIView.h"

class VelColor4F;

class VelUILabel : public VelUIView {
public:
    enum LabelFlags : uint16_t {
        cacheGeometry = 0x1,
        verticalScroll = 0x2,
        scrollDisabled = 0x4,
        scrollAlways = 0x8,
        scrollFromOutside = 0x10,
        scrollOnce = 0x20,
        noWordWrap = 0x40,
        customScrollSpeed = 0x80,
        marqueeRestart = 0x100,
        customScrollPause = 0x200,
        scrollEased = 0x400,
        hideWhenScrolledOut = 0x800,
    };
    struct Marquee {
        float position = 0;        // distance travelled
        float offset = 0;          // the text's displacement along the axis
        float speed = 50.0f;       // points per second
        float extent = 0;          // the text's length along the axis
        float pause = 1.0f;        // seconds
        float pauseRemaining = 0;  // seconds
    };

    VelUILabel();
    explicit VelUILabel(uint16_t labelFlags);
    VelUILabel(uint16_t labelFlags, uint32_t viewFlags);
    explicit VelUILabel(const VelRectF& frame);
    VelUILabel(const VelRectF& frame, uint16_t labelFlags);
    VelUILabel(const VelRectF& frame, uint16_t labelFlags, uint32_t viewFlags);
    ~VelUILabel() override;

    void layoutSubviews() override;
    bool sizeToFit() override;
    void drawContent(uint8_t state) override;
    void tick(double dt) override;
    void setNeedsLayout(bool needs) override;
    void applyTheme(VelUITheme* theme, bool recursive) override;
    uint8_t viewType() const override { return TypeLabel; }

    // Null or empty releases the text. With max lines 1 line breaks become
    // spaces in a plain string; otherwise the text is a split string.
    void setText(const char* text, uint32_t escapeFlags);
    void setText(const VelStringU16* text);
    void setPlainText(const char* text, uint32_t escapeFlags);
    void setPlainText(const VelStringU16* text);
    void setSplitText(const char* text, uint32_t escapeFlags);
    void setSplitText(const VelStringU16* text);
    VelStringU16* text() const { return text_.get(); }
    VelStringU16* editableText();

    void setMaxLines(uint32_t lines);
    uint32_t maxLines() const { return maxLines_; }
    void setFont(VelFont* font);
    VelFont* font() const { return font_.get(); }
    void setTextStyle(VelDrawTextStyle* style);
    VelDrawTextStyle* textStyle() const { return textStyle_.get(); }
    VelDrawTextStyle* editableTextStyle();
    // Sets the colour on the style, or makes a flat-colour style holding it.
    void setTextColor(const VelColor4F* colour);
    void setAlignment(uint8_t alignment);
    uint8_t alignment() const { return alignment_; }
    uint16_t labelFlags() const { return labelFlags_; }

    void setWordWrap(bool wrap);
    bool isWordWrap() const { return !(labelFlags_ & noWordWrap); }
    void setCacheGeometry(bool cache);
    bool cachesGeometry() const { return (labelFlags_ & cacheGeometry) != 0; }
    VelVertexArrayData* geometryCache() const { return cache_.get(); }
    void setVerticalScroll(bool vertical);
    bool isVerticalScroll() const { return (labelFlags_ & verticalScroll) != 0; }
    void enableScrolling(bool always);
    void disableScrolling();
    void setScrollSpeed(float pointsPerSecond);
    // -1 without a font.
    int32_t setScrollSpeedInLines(float linesPerSecond);
    void resetScrollSpeed();
    void setScrollPause(float seconds);
    void resetScrollPause();
    // 1 when a marquee exists; else one is made to restart: 0.
    int8_t ensureMarquee();
    // 1 when the owner's settings keep the marquee; else it goes: 0.
    int32_t releaseIdleMarquee();
    // -1 without a marquee; 1 once the text has left the box.
    int32_t hasScrolledPast() const;
    const Marquee* marqueeState() const { return marquee_.get(); }
    float visibleExtent() const;
    float textExtent() const;
    void setLabelFlags(uint16_t mask, bool on);

private:
    // The text's length along the marquee axis over the shown lines.
    float measureExtent() const;
    void layoutMarquee();
    void restartMarquee(float available, float extent);
    void tickLinear(float newPosition, float available, float extent);
    void tickEased(float newPosition, float available, float extent);

    VelRef<VelStringU16> text_;
    uint32_t maxLines_ = 1;
    VelRef<VelDrawTextStyle> textStyle_;
    uint8_t alignment_ = 0;
    VelRef<VelFont> font_;
    VelRef<VelVertexArrayData> cache_;
    uint16_t labelFlags_ = 0;
    std::unique_ptr<Marquee> marquee_;
};
