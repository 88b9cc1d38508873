/*
 * A scroll view holds one content view as a child and scrolls it by moving that child to a
 * negative outer position. The scroll amount is therefore read back from the content's position
 * rather than stored separately. Optional sliders act as scroll bars: they are added as children
 * with this view as their listener, and their float messages arrive in handleMessage and set the
 * scroll. scrollFlags_ holds the bar preferences and the drag state across the pointer calls down,
 * dragged and up, which run through beginDrag, dragBy and endDrag. createScrollList builds a
 * one-direction list on top of this.
 */
#include "ui/VelUIScrollView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/VelPointerState.h"
#include "ui/VelUITheme.h"
#include "ui/VelUIUnit.h"

using namespace VelViewFlags;

VelUIScrollView::VelUIScrollView() : VelUIView() {}

VelUIScrollView::VelUIScrollView(uint32_t viewFlags) : VelUIView(viewFlags) {}

VelUIScrollView::VelUIScrollView(const VelRectF& frame) : VelUIView(frame) {}

VelUIScrollView::VelUIScrollView(const VelRectF& frame, uint32_t viewFlags) : VelUIView(frame, viewFlags) {}

VelUIScrollView::~VelUIScrollView()
{
    content_.reset();
    hBar_.reset();
    vBar_.reset();
}

void VelUIScrollView::removeBar(VelRef<VelUISlider>* bar)
{
    // A bar is detached only while it is still this view's child; the reference is dropped either
    // way.
    if (*bar && (*bar)->parent() == this)
        removeChild(bar->get());
    bar->reset();
}

void VelUIScrollView::setContentView(VelUIView* view)
{
    // The new view is referenced before the old content is removed, so passing the current content
    // back in does not lose it. No bars are made here; they come back only through
    // createScrollBars or the visibility setters.
    VelRef<VelUIView> keep(view);
    if (content_) {
        removeChild(content_.get());
        content_.reset();
    }
    // Stale bars would stay behind as children and new ones be made beside them.
    removeBar(&hBar_);
    removeBar(&vBar_);
    dropScrollBars(true, true);
    if (view) {
        // Position 0,0 is the start of both scroll ranges.
        view->setOuterPosition(0, 0);
        content_ = keep;
        addChild(view);
    }
    setNeedsLayoutRecursive(true);
}

VelUIView* VelUIScrollView::editableContentView()
{
    // Both views relayout, since a change to the content can change its size and so the scroll
    // ranges.
    if (content_)
        content_->setNeedsLayout(true);
    setNeedsLayout(true);
    return content_.get();
}

float VelUIScrollView::horizontalRange() const
{
    // The range is how far the content extends beyond the visible box; it is zero or negative when
    // the content fits. For example, content 500 wide in a box 200 wide gives a range of 300.
    return content_ ? content_->outerWidth() - contentWidth() : 0.0f;
}

float VelUIScrollView::verticalRange() const
{
    return content_ ? content_->outerHeight() - contentHeight() : 0.0f;
}

void VelUIScrollView::setScrollX(bool normalized, float value)
{
    if (!isHorizontalScrollEnabled() || !content_)
        return;
    const float range = horizontalRange();
    // When the content fits, it is pinned to the start and the bar is reset to 0.
    if (range <= 0) {
        content_->setOuterX(0);
        if (hBar_)
            hBar_->setValue(0.0f);
        return;
    }
    // The result p is how far the content has moved, and it is stored as the negative outer X. For
    // example, with range 300, a normalized value of 0.5 gives p = 150, x = -150 and a bar value
    // of 0.5. An absolute value is clamped to the range.
    const float p = normalized ? std::clamp(value, 0.0f, 1.0f) * range : std::clamp(value, 0.0f, range);
    content_->setOuterX(-p);
    if (hBar_)
        hBar_->setValue(p / range);
}

void VelUIScrollView::setScrollY(bool normalized, float value)
{
    if (!isVerticalScrollEnabled() || !content_)
        return;
    const float range = verticalRange();
    if (range <= 0) {
        content_->setOuterY(0);
        if (vBar_)
            vBar_->setValue(0.0f);
        return;
    }
    const float p = normalized ? std::clamp(value, 0.0f, 1.0f) * range : std::clamp(value, 0.0f, range);
    content_->setOuterY(-p);
    if (vBar_)
        vBar_->setValue(p / range);
}

float VelUIScrollView::scrollX(bool normalized) const
{
    const float range = horizontalRange();
    if (!isHorizontalScrollEnabled() || !content_ || range <= 0)
        return 0;
    // The position is read back from the content as it is, without clamping; layoutSubviews passes
    // it through setScrollX to clamp it to the current range.
    const float p = -content_->outerX();
    return normalized ? p / range : p;
}

float VelUIScrollView::scrollY(bool normalized) const
{
    const float range = verticalRange();
    if (!isVerticalScrollEnabled() || !content_ || range <= 0)
        return 0;
    const float p = -content_->outerY();
    return normalized ? p / range : p;
}

void VelUIScrollView::setHorizontalScrollBarVisible(bool visible)
{
    // Hiding records the choice and removes the bar. Showing clears the choice but makes a bar
    // only if bars are wanted at all.
    if (!visible) {
        scrollFlags_ |= HorizontalOff;
        removeBar(&hBar_);
        dropScrollBars(true, false);
        return;
    }
    scrollFlags_ &= uint8_t(~HorizontalOff);
    if (scrollFlags_ & BarsWanted)
        createScrollBars(false);
}

void VelUIScrollView::setVerticalScrollBarVisible(bool visible)
{
    if (!visible) {
        scrollFlags_ |= VerticalOff;
        removeBar(&vBar_);
        dropScrollBars(false, true);
        return;
    }
    scrollFlags_ &= uint8_t(~VerticalOff);
    if (scrollFlags_ & BarsWanted)
        createScrollBars(false);
}

void VelUIScrollView::setShowsScrollBars(bool shows)
{
    if (!shows) {
        scrollFlags_ &= uint8_t(~BarsWanted);
        removeBar(&hBar_);
        removeBar(&vBar_);
        dropScrollBars(true, true);
        return;
    }
    // Bars are created before layout is requested, so the layout pass sizes and places them.
    scrollFlags_ |= BarsWanted;
    createScrollBars(false);
    setNeedsLayout(true);
}

void VelUIScrollView::setDragScrollEnabled(bool enabled)
{
    scrollFlags_ = enabled ? uint8_t(scrollFlags_ | DragEnabled) : uint8_t(scrollFlags_ & ~DragEnabled);
}

void VelUIScrollView::dropScrollBars(bool horizontal, bool vertical)
{
    // Only the references are released here; callers detach the bars with removeBar first.
    // Relayout on child change is turned off once neither bar remains.
    if (horizontal)
        hBar_.reset();
    if (vertical)
        vBar_.reset();
    if (!hBar_ && !vBar_ && hasAnyFlag(relayoutOnChildChange))
        clearFlags(relayoutOnChildChange);
}

VelRef<VelUISlider> VelUIScrollView::makeBar(bool horizontal)
{
    uint32_t gravity = 0;
    VelRectF frame;
    // The bar is made at its thickness with length 0; layoutSubviews gives it its length. A
    // horizontal bar sits at the bottom left. When the view wraps its height and there is no
    // vertical scrolling, it keeps only left gravity, and layout places it under the content
    // instead. The vertical bar follows the same rule on its axis.
    if (horizontal) {
        frame = VelRectF(0, 0, 0, kBarThickness);
        gravity = hasAnyFlag(wrapHeight) && !isVerticalScrollEnabled() ? alignLeft : (alignLeft | alignBottom);
    } else {
        frame = VelRectF(0, 0, kBarThickness, 0);
        gravity = hasAnyFlag(wrapWidth) && !isHorizontalScrollEnabled() ? alignTop : (alignRight | alignTop);
    }
    VelRef<VelUISlider> bar = VelRef<VelUISlider>::adopt(new (std::nothrow) VelUISlider(frame, gravity));
    if (!bar)
        return bar;
    bar->setHorizontal(horizontal);
    bar->applyCurrentTheme(true);
    if (content_) {
        const float outer = horizontal ? content_->outerWidth() : content_->outerHeight();
        const float visible = horizontal ? contentWidth() : contentHeight();
        // The thumb shows the visible fraction: a 200-point view over 500 points of content gives
        // 0.4. Empty content gives 1.
        bar->setThumbRatio(outer == 0 ? 1.0f : visible / outer);
    }
    bar->addListener(this);
    addChild(bar.get());
    setFlags(relayoutOnChildChange);
    return bar;
}

void VelUIScrollView::createScrollBars(bool recreate)
{
    if (recreate) {
        removeBar(&hBar_);
        removeBar(&vBar_);
        dropScrollBars(true, true);
    }
    if (isHorizontalScrollEnabled() && !hBar_)
        hBar_ = makeBar(true);
    if (isVerticalScrollEnabled() && !vBar_)
        vBar_ = makeBar(false);
}

void VelUIScrollView::layoutSubviews()
{
    // Scroll positions are applied again first so that they are clamped to the ranges after a size
    // change.
    setScrollX(false, scrollX(false));
    setScrollY(false, scrollY(false));
    if (!content_)
        return;
    const float width = contentWidth();
    const float height = contentHeight();
    // Without bars, a view that scrolls along one axis only stretches the content across the other
    // axis, unless the view sizes itself to the content on that axis.
    if (!(scrollFlags_ & BarsWanted)) {
        if (!isVerticalScrollEnabled() && isHorizontalScrollEnabled() && !hasAnyFlag(wrapHeight)) {
            content_->setOuterY(0);
            content_->setOuterHeight(height);
        }
        if (!isHorizontalScrollEnabled() && isVerticalScrollEnabled() && !hasAnyFlag(wrapWidth)) {
            content_->setOuterX(0);
            content_->setOuterWidth(width);
        }
        return;
    }
    // The content size is read before any padding is changed, so the thumb ratios below use the
    // size the content had on entry.
    const float contentOuterW = content_->outerWidth();
    const float contentOuterH = content_->outerHeight();
    if (vBar_ && !hBar_) {
        content_->setOuterX(0);
        vBar_->setOuterHeight(height);
        vBar_->setOuterWidth(kBarThickness);
        // A view that wraps its width puts the bar just after the content's right edge. Otherwise
        // the content is padded so the bar does not cover it. The horizontal case below works the
        // same way.
        if (hasAnyFlag(wrapWidth))
            vBar_->setOuterX(content_->outerMaxX());
        else
            content_->setPaddingRight(vBar_->outerWidth());
    } else if (hBar_ && !vBar_) {
        content_->setOuterY(0);
        hBar_->setOuterWidth(width);
        hBar_->setOuterHeight(kBarThickness);
        if (hasAnyFlag(wrapHeight))
            hBar_->setOuterY(content_->outerBottom());
        else
            content_->setPaddingBottom(hBar_->outerHeight());
    } else if (hBar_ && vBar_) {
        // With both bars, each is shortened by the other's thickness so they do not overlap in the
        // corner.
        vBar_->setOuterHeight(height - hBar_->outerHeight());
        hBar_->setOuterWidth(width - vBar_->outerWidth());
    }
    if (vBar_) {
        vBar_->setThumbRatio(contentOuterH == 0 ? 1.0f : height / contentOuterH);
        vBar_->setValue(false, scrollY(true));
    }
    if (hBar_) {
        hBar_->setThumbRatio(contentOuterW == 0 ? 1.0f : width / contentOuterW);
        hBar_->setValue(false, scrollX(true));
    }
}

void VelUIScrollView::handleMessage(VelObject* sender, uint32_t code, uint32_t index, const void* value)
{
    // The base handler runs first. The payload is read as a float fraction, and the message code
    // picks the axis.
    VelUIView::handleMessage(sender, code, index, value);
    if (!value)
        return;
    const float v = *static_cast<const float*>(value);
    if (code == VelUISlider::MessageHorizontal && isHorizontalScrollEnabled())
        setScrollX(true, v);
    else if (code == VelUISlider::MessageVertical && isVerticalScrollEnabled())
        setScrollY(true, v);
}

void VelUIScrollView::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    VelDrawStyle* style = theme->style(VelUITheme::ScrollViewBackground);
    setBackgroundStyle(style ? style : theme->style(VelUITheme::MainBackground));
    if (recursive)
        applyThemeToChildren(theme, true);
    setNeedsLayout(true);
}

// ---- dragging the content

bool VelUIScrollView::beginDrag(const VelPoint2I* pointer)
{
    if (!content_ || !pointer)
        return false;
    // The hit area is the content's on-screen rectangle, cut to this view's own box when children
    // are clipped. A press on a hidden part of the content therefore does not start a drag.
    const VelPoint2F origin = content_->absoluteOrigin();
    VelRectF visible(origin.x(), origin.y(), content_->frame().width(), content_->frame().height());
    if (clipsChildren()) {
        const VelPoint2F own = absoluteOrigin();
        const VelRectF box(own.x(), own.y(), frame().width(), frame().height());
        VelRectF clipped;
        clipped.setIntersection(&visible, &box);
        visible = clipped;
    }
    if (!visible.containsPoint(float(pointer->x()), float(pointer->y())))
        return false;
    scrollFlags_ |= PressInside;
    return true;
}

int8_t VelUIScrollView::dragBy(const VelPoint2I* delta, const VelPoint2I* offsetFromStart)
{
    if (!(scrollFlags_ & DragEnabled) || !(scrollFlags_ & PressInside) || !content_ || !delta || !offsetFromStart)
        return 0;
    if (!(scrollFlags_ & DragMoving)) {
        // A drag begins only when the pointer has moved at least one UI unit from the press along
        // a scrollable axis. Until then the result is 0, so the base view and children still get
        // the motion.
        const float unit = uiUnitValue();
        const bool across = isHorizontalScrollEnabled() && std::fabs(float(offsetFromStart->x())) >= unit;
        const bool down = isVerticalScrollEnabled() && std::fabs(float(offsetFromStart->y())) >= unit;
        if (!across && !down)
            return 0;
        // The press has become a scroll: controls under it let go.
        scrollFlags_ |= DragMoving;
        content_->resetPressedChildren();
    }
    VelRectF& frame = content_->editableFrame();
    if (isHorizontalScrollEnabled() && frame.width() > contentWidth()) {
        // The content's frame is moved directly and clamped between the full range and 0. For
        // example, with content 500 wide in a 200-wide box, x stays in [-300, 0], so x = -290 with
        // a delta of -20 stops at -300. An axis whose content fits is not moved.
        frame.setX(std::clamp(frame.x() + float(delta->x()), contentWidth() - frame.width(), 0.0f));
        if (hBar_)
            hBar_->setValue(scrollX(true));
    }
    if (isVerticalScrollEnabled() && frame.height() > contentHeight()) {
        frame.setY(std::clamp(frame.y() + float(delta->y()), contentHeight() - frame.height(), 0.0f));
        if (vBar_)
            vBar_->setValue(scrollY(true));
    }
    return 1;
}

int8_t VelUIScrollView::endDrag()
{
    // The press is always cleared. The result is 1 only after a real scroll, so a plain tap's
    // release still reaches the base view.
    scrollFlags_ &= uint8_t(~PressInside);
    if (!content_ || !(scrollFlags_ & DragMoving))
        return 0;
    scrollFlags_ &= uint8_t(~DragMoving);
    return 1;
}

int VelUIScrollView::pointerDown(int32_t button, VelPointerState* pointer)
{
    // Children and the base view get the press first; a drag is armed only when nothing else took
    // it.
    if (VelUIView::pointerDown(button, pointer) > 0)
        return 1;
    if (!(scrollFlags_ & DragEnabled) || !pointer)
        return 0;
    return beginDrag(pointer->lastPosition()) ? 1 : 0;
}

int VelUIScrollView::pointerDragged(int32_t button, VelPointerState* pointer)
{
    VelPointerRecord* record = pointer ? pointer->record(button) : nullptr;
    // Once a scroll is under way it takes the motion ahead of the base handling.
    if (record && dragBy(record->delta(), record->offsetFromStart()) > 0)
        return 1;
    return VelUIView::pointerDragged(button, pointer);
}

int VelUIScrollView::pointerUp(int32_t button, VelPointerState* pointer)
{
    if (endDrag() > 0)
        return 1;
    return VelUIView::pointerUp(button, pointer);
}

VelUIScrollView* createScrollList(const VelRectF& frame, uint32_t flags, bool wrap)
{
    // In a column, the content wraps its height, fills the width and stacks its children downward,
    // and the list may wrap its width. A row mirrors this. The content starts at the list's frame
    // size at origin 0.
    uint32_t contentFlags = needsLayout;
    uint32_t scrollFlags = needsLayout | clipsChildren;
    const bool column = (flags & arrangeColumn) != 0;
    if (column) {
        contentFlags |= wrapHeight | fillWidth | arrangeColumn | childHorizontalGravity(flags, childrenLeft);
        if (wrap)
            scrollFlags |= wrapWidth;
    } else {
        contentFlags |= wrapWidth | fillHeight | arrangeRow | childVerticalGravity(flags, childrenTop);
        if (wrap)
            scrollFlags |= wrapHeight;
    }
    VelUIScrollView* list = new (std::nothrow) VelUIScrollView(frame, scrollFlags);
    if (!list)
        return nullptr;
    VelRef<VelUIView> content =
        VelRef<VelUIView>::adopt(new (std::nothrow) VelUIView(VelRectF(0, 0, frame.width(), frame.height()), contentFlags));
    // If the content cannot be made, the list's creation reference is released and null is
    // returned.
    if (!content) {
        velRelease(list);
        return nullptr;
    }
    list->setContentView(content.get());
    // Only the bar along the arrangement axis is shown.
    list->setHorizontalScrollBarVisible(!column);
    list->setVerticalScrollBarVisible(column);
    return list;
}
