// Base of every element of the UI toolkit: a frame in the parent's content
// coordinates, optional margins, padding and maximum size, a flag word that
// drives layout, visibility, clipping and input, a tag, and a list of
// retained child views. Lays out, draws and dispatches input for its subtree,
// and owns the process-wide input focus on behalf of the toolkit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/VelRef.h"
#include "app/VelViewNode.h"
#include "math/VelInsets.h"
#include "math/VelPoint.h"
#include "math/VelRect.h"
#include "math/VelSize.h"
#include "ui/VelViewFlags.h"

class VelColor4F;
class VelDrawStyle;
class VelUITheme;

class VelUIView : public VelViewNode {
public:
    enum ViewType : uint8_t {
        TypeView = 0,
        TypeLabel = 1,
        TypeImage = 2,
        TypeBitmapImage = 3,
        TypeVectorImage = 4,
        TypeScrollView = 5,
        TypeControl = 6,
        TypeButton = 7,
        TypeEditText = 8,
        TypeDialog = 9,
        TypeCheckBox = 10,
        TypeSlider = 11,
        TypeCycleButton = 12,
    };

    // Also the state selector of a draw style's sub-styles.
    enum ViewState : uint8_t {
        StateDisabled = 0,
        StatePressed = 1,
        StateMarked = 2,
        StateNormal = 255,
    };

    // Animated property codes the view answers (the codes 3D objects use).
    enum PropertyCode : uint32_t {
        PropertyPosition = 2,
        PropertySize = 4,
        PropertyWidth = 6,
        PropertyHeight = 7,
        PropertyX = 17,
        PropertyY = 18,
        PropertyPositionXY = 20,
        PropertyHidden = 41,
    };

    VelUIView();
    explicit VelUIView(uint32_t viewFlags);
    explicit VelUIView(const VelRectF& frame);
    VelUIView(const VelRectF& frame, uint32_t viewFlags);
    ~VelUIView() override;

    // Animated position, size and visibility.
    void handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value) override;
    // Dropping the last reference of the focused view clears the focus first.
    int32_t release() override;

    // Hooks and overridable behaviour.
    virtual void layoutSubviews();
    virtual bool canBecomeFocused() const;
    virtual bool isFocused() const;
    virtual void becomeFocused();
    virtual void didBecomeFocused();
    virtual void didResignFocus();
    virtual bool isEnabled() const;
    virtual bool focusesOnClick() const;
    virtual void didAddSubview();
    virtual void didMoveToSuperview();
    virtual void didRemoveSubview(VelUIView* child);
    virtual void didRemoveFromSuperview(VelUIView* oldParent);
    // Wraps the view to its visible children; true when its size changed.
    virtual bool sizeToFit();
    virtual void drawBackground(uint8_t state);
    virtual void drawContent(uint8_t state);
    virtual void tick(double dt);
    void setNeedsLayout(bool needs) override;
    // 0 shows, above 0 hides, below 0 toggles; hiding drops the focus.
    virtual void setHidden(int32_t mode);
    // Takes the look of the view kind from the theme (null: nothing); with
    // recursive, the children take theirs too. Marks the view for layout.
    virtual void applyTheme(VelUITheme* theme, bool recursive);
    virtual void setState(uint8_t state);
    virtual uint8_t state() const;
    virtual bool isDisabled() const;
    virtual uint8_t viewType() const;

    // Input: above 0 means consumed. Pointer presses, releases and drags go
    // to the children, topmost first; keys and moves stop here.
    int pointerMoved(VelPointerState* pointer) override;
    int pointerDown(int32_t button, VelPointerState* pointer) override;
    int pointerUp(int32_t button, VelPointerState* pointer) override;
    int pointerDragged(int32_t button, VelPointerState* pointer) override;
    int keyDown(VelKey* key) override;
    int keyUp(VelKey* key) override;
    int keyAux(VelKey* key) override;

    // Tree. A view added elsewhere is moved; adding a view to itself or to
    // one of its descendants is refused. Removing a subtree that holds the
    // focus clears the focus.
    void addChild(VelUIView* child);
    void insertChildAt(VelUIView* child, uint32_t index);  // past the end appends
    void removeChild(VelUIView* child);
    void removeChildAt(uint32_t index);
    void removeChildWithTag(int32_t tag);
    void removeHiddenChildren();
    void removeAllChildren();
    void removeFromParent();
    int32_t childCount() const;
    VelUIView* childAt(uint32_t index) const;
    VelUIView* lastChild() const;
    VelUIView* childWithTag(int32_t tag) const;
    // -1 for null or without children, -2 when not a child.
    int32_t indexOfChild(const VelUIView* child) const;
    VelUIView* ancestorOfType(uint8_t type);
    VelUIView* rootView();
    VelUIView* parent() const { return parent_; }
    // True when view is this view or lies below it.
    bool isAncestorOf(const VelUIView* view) const;
    void setChildrenHidden(int32_t mode);
    void setChildrenState(uint8_t state);
    void resetPressedChildren();

    // Flags.
    uint32_t flags() const { return flags_; }
    bool needsLayout() const override { return (flags_ & VelViewFlags::needsLayout) != 0; }
    void setNeedsLayoutRecursive(bool needs) override;
    void setChildrenNeedLayout(bool needs);
    bool isHidden() const override { return (flags_ & VelViewFlags::hidden) != 0; }
    void setClipsChildren(bool clips);
    bool clipsChildren() const { return (flags_ & VelViewFlags::clipsChildren) != 0; }
    void enableInput();
    void disableInput();
    void enableChildrenInput();
    void disableChildrenInput();
    bool isInputEnabled() const override { return (flags_ & VelViewFlags::inputDisabled) == 0; }
    // Replace one flag group and mark for layout.
    void setSizeMode(uint32_t bits);
    void setOwnGravity(uint32_t bits);
    void setChildGravity(uint32_t bits);
    // Set or clear any bits and mark for layout.
    void setFlags(uint32_t mask);
    void clearFlags(uint32_t mask);
    bool hasAllFlags(uint32_t mask) const { return (flags_ & mask) == mask; }
    bool hasAnyFlag(uint32_t mask) const { return (flags_ & mask) != 0; }
    void setTag(int32_t tag) { tag_ = tag; }
    int32_t tag() const { return tag_; }

    // Geometry in points. Setters that change the frame size mark the view
    // for layout; position setters never do.
    const VelRectF& frame() const { return frame_; }
    VelRectF& editableFrame();
    void setFrame(const VelRectF& frame);
    void setFrame(const VelRectF* frame);

    float outerX() const { return frame_.x() - marginLeft(); }
    float outerY() const override { return frame_.y() - marginTop(); }
    VelPoint2F outerOrigin() const { return VelPoint2F(outerX(), outerY()); }
    float outerWidth() const { return frame_.width() + marginLeft() + marginRight(); }
    float outerHeight() const override { return frame_.height() + marginTop() + marginBottom(); }
    VelSize2F outerSize() const { return VelSize2F(outerWidth(), outerHeight()); }
    VelRectF outerFrame() const { return VelRectF(outerX(), outerY(), outerWidth(), outerHeight()); }
    float outerMaxX() const { return frame_.maxX() + marginRight(); }
    float outerBottom() const { return frame_.maxY() + marginBottom(); }
    void setOuterX(float x);
    void setOuterY(float y);
    void setOuterPosition(float x, float y);
    void setOuterWidth(float width);
    void setOuterHeight(float height);
    void setOuterSize(float width, float height);
    // Null removes the margins and zeroes the frame.
    void setOuterFrame(const VelRectF* outer);

    float contentX() const { return frame_.x() + paddingLeft(); }
    float contentY() const { return frame_.y() + paddingTop(); }
    VelPoint2F contentOrigin() const { return VelPoint2F(contentX(), contentY()); }
    float contentWidth() const { return frame_.width() - paddingLeft() - paddingRight(); }
    float contentHeight() const { return frame_.height() - paddingTop() - paddingBottom(); }
    VelSize2F contentSize() const { return VelSize2F(contentWidth(), contentHeight()); }
    VelRectF contentFrame() const { return VelRectF(contentX(), contentY(), contentWidth(), contentHeight()); }
    float contentMaxX() const { return frame_.maxX() - paddingRight(); }
    float contentBottom() const { return frame_.maxY() - paddingBottom(); }
    void setContentX(float x);
    void setContentY(float y);
    void setContentOrigin(float x, float y);
    void setContentWidth(float width);
    void setContentHeight(float height);
    // Null removes the padding and zeroes the frame.
    void setContentFrame(const VelRectF* content);

    const VelInsets4F* margins() const { return margins_.get(); }
    float marginLeft() const { return margins_ ? margins_->left() : 0.0f; }
    float marginRight() const { return margins_ ? margins_->right() : 0.0f; }
    float marginTop() const { return margins_ ? margins_->top() : 0.0f; }
    float marginBottom() const { return margins_ ? margins_->bottom() : 0.0f; }
    VelPoint2F marginOrigin() const { return VelPoint2F(marginLeft(), marginTop()); }
    void setMargins(const VelInsets4F& margins);
    void setOrClearMargins(const VelInsets4F* margins);

    const VelInsets4F* padding() const { return padding_.get(); }
    float paddingLeft() const { return padding_ ? padding_->left() : 0.0f; }
    float paddingRight() const { return padding_ ? padding_->right() : 0.0f; }
    float paddingTop() const { return padding_ ? padding_->top() : 0.0f; }
    float paddingBottom() const { return padding_ ? padding_->bottom() : 0.0f; }
    VelPoint2F paddingOrigin() const { return VelPoint2F(paddingLeft(), paddingTop()); }
    void setPadding(const VelInsets4F& padding);
    void setOrClearPadding(const VelInsets4F* padding);
    void setPaddingLeft(float value);
    void setPaddingRight(float value);
    void setPaddingTop(float value);
    void setPaddingBottom(float value);

    // A side of 0 or less means no limit; -1 without a maximum.
    void setMaxSize(const VelSize2F* size);
    void setMaxSize(const VelSize2F& size);
    void setMaxWidth(float width);
    void setMaxHeight(float height);
    float maxWidth() const { return maxSize_ ? maxSize_->width() : -1.0f; }
    float maxHeight() const { return maxSize_ ? maxSize_->height() : -1.0f; }
    const VelSize2F* maximumSize() const { return maxSize_.get(); }

    // The frame origin in screen points.
    VelPoint2F absoluteOrigin() const;

    // applyTheme with the current theme.
    void applyCurrentTheme(bool recursive);

    // Background: the same style changes nothing; a new one marks for layout.
    void setBackgroundStyle(VelDrawStyle* style);
    VelDrawStyle* backgroundStyle() const { return background_.get(); }
    VelDrawStyle* editableBackgroundStyle();
    // Sets the colour on the style, or makes a flat-colour style holding it.
    void setBackgroundColor(const VelColor4F* colour);

    // Marks the view for layout when newSize differs from the frame size;
    // true when they are equal.
    bool markLayoutIfSizeDiffers(const VelSize2F* newSize);

    // Layout: one pass over the subtree; true when something changed.
    bool layoutTree() override;
    bool layout() { return layoutTree(); }
    // Applies fillWidth / fillHeight against the parent's content size.
    bool fillParent() override;
    // Places the visible children by gravity, in a row or in a column.
    void arrangeChildren();

    // Per-frame update and drawing of the subtree.
    void updateTree(double dt) override;
    void drawTree(const VelPoint2F* parentOrigin, const VelRectF* clip, uint8_t inheritedState) override;
    // The GL scissor box (window pixels, bottom-left origin) of a clip in
    // points, for a viewport origin in pixels and a display height in pixels.
    static VelRectI scissorBox(const VelRectF& clip, float pixelScale, const VelPoint2F& viewportOrigin,
                               float displayHeight);

    // Focus. A view whose canBecomeFocused is false takes no focus.
    static void setFocus(VelUIView* view);
    static VelUIView* focusedView();

    // Debug listing: one line per view, children indented.
    std::string dumpTree(std::string listing, uint32_t depth) const;

protected:
    // applyTheme on every child but the parts the caller themes itself.
    void applyThemeToChildren(VelUITheme* theme, bool recursive, std::initializer_list<const VelUIView*> except = {});
    // Sets or clears the needsLayout bit; true when it changed. Overrides of
    // setNeedsLayout that care whether the mark changed call it directly.
    bool storeNeedsLayout(bool needs);

private:
    using ChildList = std::vector<VelUIView*>;

    void setGroup(uint32_t mask, uint32_t bits);
    void storeFrameSize(float width, float height);
    enum Side { SideLeft, SideRight, SideTop, SideBottom };
    void setPaddingSide(Side side, float value);
    bool marksOnChildChange(const VelUIView* child) const;
    // addMarks: the marking rule of addChild, else that of insertChildAt.
    void attachChild(VelUIView* child, uint32_t index, bool addMarks);
    // Takes the entry at index out of the list and releases it.
    void detachChildAt(size_t index, bool freeEmptiedList);
    // Clears a focus inside child's subtree, then detaches the child if
    // it is still listed.
    void detachChild(VelUIView* child, bool freeEmptiedList);
    // Clears the focus when it lies in child's subtree.
    static void dropFocusWithin(const VelUIView* child);
    // The retained children to offer a pointer event to, topmost first.
    std::vector<VelRef<VelUIView>> dispatchOrder() const;
    using PointerSlot = int (VelUIView::*)(int32_t, VelPointerState*);
    // Offers the event to the visible, input-enabled children, topmost
    // first; 1 when one of them took it.
    int offerToChildren(PointerSlot slot, int32_t button, VelPointerState* pointer);

    VelRectF frame_;
    VelRef<VelDrawStyle> background_;
    std::unique_ptr<VelSize2F> maxSize_;
    std::unique_ptr<VelInsets4F> margins_;
    std::unique_ptr<VelInsets4F> padding_;
    int32_t tag_ = 0;
    std::unique_ptr<ChildList> children_;
    uint32_t flags_ = VelViewFlags::needsLayout;
    VelUIView* parent_ = nullptr;
};
