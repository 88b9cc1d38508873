// The seventh part: credits, thanks and facts scroll up over the dimmed
// butterfly on the turning processor. A counter at the top of the text
// counts the butterflies watched while it rises into view; the left button
// or space pauses the scroll; without the looped-scroller preference the
// show ends once the text has left the top.
#pragma once

#include <cstdint>
#include <string>

#include "core/VelRef.h"
#include "demo/BaseActivity.h"
#include "demo/ProcessorButterfly.h"

class VelDrawTextStyle;
class VelFont;
class VelObject3D;
class VelPoint1FUpdater;
class VelScene3D;
class VelUIBitmapImage;
class VelUILabel;
class VelUIScrollView;
class VelUIView;
class VelUpdater;

class EndPart : public BaseActivity {
public:
    enum TextStyle : uint8_t {
        StyleGrey,
        StyleWhite,
        StyleYellow,
        StyleLightBlue,
        StyleLargeWhite,
        StyleLargeYellow,
        StyleTitle,
        StyleCount,
    };
    // What a content row holds besides plain text.
    enum RowKind : uint8_t {
        RowText,
        RowCounter,   // formatted with the shown count
        RowPicture,   // the event picture, no text
        RowTotal,     // formatted with the butterfly total
        RowEngine,    // formatted with the engine's version
        RowVersion,   // formatted with the program's version
    };
    struct Row {
        RowKind kind;
        const char* text;
        TextStyle style;
        uint8_t alignment;
    };
    static constexpr uint32_t kRowCount = 39;
    // The content, top to bottom.
    static const Row kRows[kRowCount];

    static constexpr int32_t kWingStrokeIndex = ProcessorButterfly::kWingStrokeIndex;
    static constexpr int32_t kScrollIndex = 15000;
    static constexpr int32_t kOpeningPauseIndex = ProcessorButterfly::kOpeningPauseIndex;
    static constexpr int32_t kClosingPauseIndex = ProcessorButterfly::kClosingPauseIndex;
    // Until the views have a size the scroll waits with this duration.
    static constexpr float kPlaceholderDuration = 9.0f;

    EndPart();
    ~EndPart() override;

    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    int8_t render(double dt) override;
    void didLayoutView() override;
    void didRelayoutView() override;
    int8_t pointerDown(int32_t button, VelPointerState* pointers) override;
    int keyDown(VelKey* key) override;
    int activated(bool firstTime) override;

    void layoutTexts();
    void startWingPhase(bool closing);
    void wingPauseEnded(int32_t code, VelUpdater* timer);
    void startScroll();
    void toggleScroll();
    // A wrapped, top-aligned content label; the content view holds it.
    VelUILabel* makeLabel(const char* text, VelDrawTextStyle* style, VelFont* font, uint8_t alignment);
    static std::string counterText(int32_t n);
    void hintFaded(int32_t code, VelUpdater* updater);
    void scrollFinished(int32_t code, VelUpdater* updater);

    VelScene3D* scene() const { return scene_.get(); }
    VelObject3D* leftWing() const { return leftWing_.get(); }
    VelObject3D* rightWing() const { return rightWing_.get(); }
    VelUIScrollView* scrollView() const { return scrollView_.get(); }
    VelUIView* contentView() const;
    VelUIBitmapImage* picture() const { return picture_.get(); }
    VelUILabel* hintLabel() const { return hintLabel_.get(); }
    VelDrawTextStyle* textStyle(TextStyle style) const { return styles_[style].get(); }
    VelPoint1FUpdater* scrollUpdater() const { return scrollUpdater_.get(); }
    int32_t shownCount() const { return shownCount_; }
    int32_t butterflyTotal() const { return butterflyTotal_; }
    VelUILabel* counterLabel() const { return counterLabel_.get(); }

private:
    // Takes scene 4 when it holds camera_2 and every object the part moves.
    void setUpScene();
    void buildContent();
    void updateCounter();
    // 9 s per root height of travel; 0 while the root has no height.
    float scrollDuration(float contentHeight) const;

    VelRef<VelScene3D> scene_;
    VelRef<VelObject3D> leftWing_;
    VelRef<VelObject3D> rightWing_;
    VelRef<VelUIScrollView> scrollView_;
    VelRef<VelFont> font_;
    VelRef<VelUIBitmapImage> picture_;
    VelRef<VelUILabel> hintLabel_;
    VelRef<VelDrawTextStyle> styles_[StyleCount];
    VelRef<VelPoint1FUpdater> scrollUpdater_;
    int32_t shownCount_ = 0;
    int32_t butterflyTotal_ = 0;
    VelRef<VelUILabel> counterLabel_;
};
