/*
 * Implements the view tree, the flag word and the focus of VelUIView. A parent holds one retained
 * reference per entry of a child list that is created lazily and freed again when some removals
 * empty it. Every attach and detach goes through attachChild and detachChildAt, which keep parent_
 * in step with the list, fire the add and remove hooks, and mark layout when the parent's wrap or
 * gravity flags depend on its children. The focus lives in the node-level focused slot, and
 * setFocus runs the resign and become hooks around changing it. Removing a subtree that holds the
 * focus, hiding a focused view, or dropping its last reference clears the focus.
 */
#include "ui/VelUIView.h"

#include "graphics/VelDrawStyle.h"

#include <algorithm>
#include <cstdio>
#include <new>

using namespace VelViewFlags;

VelUIView::VelUIView() : VelUIView(VelRectF(), 0) {}

VelUIView::VelUIView(uint32_t viewFlags) : VelUIView(VelRectF(), viewFlags) {}

VelUIView::VelUIView(const VelRectF& frame) : VelUIView(frame, 0) {}

// Every new view starts marked for layout, whatever flags are passed.
VelUIView::VelUIView(const VelRectF& frame, uint32_t viewFlags)
    : frame_(frame), flags_(viewFlags | VelViewFlags::needsLayout)
{
}

VelUIView::~VelUIView()
{
    // Each child goes through removeChild, so it loses parent_, is released, and has a focus
    // within it dropped.
    background_.reset();
    while (children_ && !children_->empty())
        removeChild(children_->front());
    // Deleted while still listed (deleted without a release): leave the
    // parent's list, whose reference is the one being destroyed.
    if (parent_ && parent_->children_) {
        ChildList& siblings = *parent_->children_;
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end())
            siblings.erase(it);
        if (siblings.empty())
            parent_->children_.reset();
    }
}

int32_t VelUIView::release()
{
    // Only the last reference clears the focus, so the focused slot does not keep pointing at the
    // view about to be freed.
    if (retainCount() == 1 && isFocused())
        setFocus(nullptr);
    return VelObject::release();
}

void VelUIView::layoutSubviews() {}
// Base defaults: a plain view takes no focus and reports itself disabled.
bool VelUIView::canBecomeFocused() const { return false; }
bool VelUIView::isFocused() const { return focusedNode() == this; }
void VelUIView::becomeFocused() { setFocus(this); }
void VelUIView::didBecomeFocused() {}
void VelUIView::didResignFocus() {}
bool VelUIView::isEnabled() const { return false; }
bool VelUIView::focusesOnClick() const { return false; }
void VelUIView::didAddSubview() {}
void VelUIView::didMoveToSuperview() {}
void VelUIView::didRemoveSubview(VelUIView*) {}
void VelUIView::didRemoveFromSuperview(VelUIView*) {}
void VelUIView::tick(double) {}
void VelUIView::setState(uint8_t) {}
uint8_t VelUIView::state() const { return StateNormal; }
bool VelUIView::isDisabled() const { return true; }
uint8_t VelUIView::viewType() const { return TypeView; }

// ---- tree

bool VelUIView::isAncestorOf(const VelUIView* view) const
{
    for (; view; view = view->parent_) {
        if (view == this)
            return true;
    }
    return false;
}

bool VelUIView::marksOnChildChange(const VelUIView* child) const
{
    // A child change needs a relayout when this view wraps to or places its children, asks for it
    // explicitly, or the child places itself by gravity.
    return (flags_ & (wrapWidth | wrapHeight | childGravityMask | relayoutOnChildChange)) != 0
        || (child->flags_ & ownGravityMask) != 0;
}

void VelUIView::addChild(VelUIView* child)
{
    attachChild(child, UINT32_MAX, true);
}

void VelUIView::insertChildAt(VelUIView* child, uint32_t index)
{
    // Uses the full marking rule only when no list exists yet; inserting into an existing list
    // marks only for wrap or child gravity.
    attachChild(child, index, !children_);
}

void VelUIView::attachChild(VelUIView* child, uint32_t index, bool addMarks)
{
    // A view inside its own subtree would form a cycle.
    if (!child || child->isAncestorOf(this))
        return;
    VelRef<VelUIView> keep(child);  // outlives leaving the old parent
    // Moving within this list: the index counts the entries before the move.
    const int32_t oldIndex = indexOfChild(child);
    // For example, moving B from index 1 to index 3 of [A,B,C,D] lowers the index to 2, and after
    // removal [A,C,D] becomes [A,C,B,D].
    if (oldIndex >= 0 && static_cast<uint32_t>(oldIndex) < index)
        --index;
    // removeChild drops a focus in the child's subtree and releases the old list's reference while
    // keep holds the child.
    if (child->parent_)
        child->parent_->removeChild(child);
    if (!children_) {
        children_.reset(new (std::nothrow) ChildList);
        // On allocation failure the child is left detached, and keep releases it.
        if (!children_)
            return;
    }
    // Indexes past the end, such as UINT32_MAX from addChild, append.
    const size_t at = std::min<size_t>(index, children_->size());
    // The list takes over keep's reference, so each entry holds one retain.
    children_->insert(children_->begin() + static_cast<std::ptrdiff_t>(at), keep.detach());
    child->parent_ = this;
    const bool marks = addMarks ? marksOnChildChange(child)
                                : (flags_ & (wrapWidth | wrapHeight | childGravityMask)) != 0;
    if (marks)
        setNeedsLayout(true);
    didAddSubview();
    child->didMoveToSuperview();
}

void VelUIView::dropFocusWithin(const VelUIView* child)
{
    VelUIView* focused = focusedView();
    // Checks the focused view's ancestry, so a focus on the child or on any descendant is cleared.
    if (focused && child->isAncestorOf(focused))
        setFocus(nullptr);
}

void VelUIView::detachChildAt(size_t index, bool freeEmptiedList)
{
    // The caller must pass an index inside an existing list.
    VelUIView* child = (*children_)[index];
    children_->erase(children_->begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    // The hooks run before the release so that the child is still alive for them.
    child->didRemoveFromSuperview(this);
    didRemoveSubview(child);
    // Drops the list's reference, which may destroy the child.
    velRelease(child);
    if (flags_ & (wrapWidth | wrapHeight | childGravityMask))
        setNeedsLayout(true);
    // removeChildAt and removeHiddenChildren keep an emptied list; removeChild and
    // removeChildWithTag free it.
    if (freeEmptiedList && children_ && children_->empty())
        children_.reset();
}

void VelUIView::detachChild(VelUIView* child, bool freeEmptiedList)
{
    dropFocusWithin(child);
    // The resign hook may have changed the list: find the child again.
    const int32_t index = indexOfChild(child);
    if (index >= 0)
        detachChildAt(static_cast<size_t>(index), freeEmptiedList);
}

void VelUIView::removeChild(VelUIView* child)
{
    // indexOfChild is negative both for a missing list and for a non-child, so either case does
    // nothing.
    if (indexOfChild(child) >= 0)
        detachChild(child, true);
}

void VelUIView::removeChildAt(uint32_t index)
{
    if (VelUIView* child = childAt(index))
        detachChild(child, false);
}

void VelUIView::removeChildWithTag(int32_t tag)
{
    if (VelUIView* child = childWithTag(tag))
        detachChild(child, true);
}

void VelUIView::removeHiddenChildren()
{
    // i advances only when the child stays, because a detach shifts the next child into slot i.
    for (size_t i = 0; children_ && i < children_->size();) {
        VelUIView* child = (*children_)[i];
        if (child->isHidden())
            detachChild(child, false);
        else
            ++i;
    }
}

void VelUIView::removeAllChildren()
{
    // Always takes the front; removeChild frees the emptied list, and that ends the loop.
    while (children_ && !children_->empty())
        removeChild(children_->front());
}

void VelUIView::removeFromParent()
{
    if (parent_)
        parent_->removeChild(this);
}

int32_t VelUIView::childCount() const
{
    return children_ ? static_cast<int32_t>(children_->size()) : 0;
}

VelUIView* VelUIView::childAt(uint32_t index) const
{
    return children_ && index < children_->size() ? (*children_)[index] : nullptr;
}

VelUIView* VelUIView::lastChild() const
{
    return children_ && !children_->empty() ? children_->back() : nullptr;
}

VelUIView* VelUIView::childWithTag(int32_t tag) const
{
    if (!children_)
        return nullptr;
    for (VelUIView* child : *children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

int32_t VelUIView::indexOfChild(const VelUIView* child) const
{
    if (!child || !children_)
        return -1;
    auto it = std::find(children_->begin(), children_->end(), child);
    return it == children_->end() ? -2 : static_cast<int32_t>(it - children_->begin());
}

VelUIView* VelUIView::ancestorOfType(uint8_t type)
{
    // Starts with this view, so a view of the requested type returns itself.
    for (VelUIView* view = this; view; view = view->parent_) {
        if (view->viewType() == type)
            return view;
    }
    return nullptr;
}

VelUIView* VelUIView::rootView()
{
    VelUIView* view = this;
    while (view->parent_)
        view = view->parent_;
    return view;
}

void VelUIView::setChildrenHidden(int32_t mode)
{
    // childAt returns null past the end, which ends the loop; the count is re-read on each step.
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i)
        child->setHidden(mode);
}

void VelUIView::setChildrenState(uint8_t state)
{
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i)
        child->setState(state);
}

void VelUIView::resetPressedChildren()
{
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i) {
        if (child->state() == StatePressed)
            child->setState(StateNormal);
    }
}

// ---- flags

bool VelUIView::storeNeedsLayout(bool needs)
{
    const uint32_t old = flags_;
    flags_ = needs ? (flags_ | VelViewFlags::needsLayout) : (flags_ & ~VelViewFlags::needsLayout);
    // True only when the bit flipped; for example, marking an already marked view returns false.
    return flags_ != old;
}

void VelUIView::setNeedsLayout(bool needs)
{
    storeNeedsLayout(needs);
}

void VelUIView::setNeedsLayoutRecursive(bool needs)
{
    setNeedsLayout(needs);
    setChildrenNeedLayout(needs);
}

void VelUIView::setChildrenNeedLayout(bool needs)
{
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i)
        child->setNeedsLayoutRecursive(needs);
}

void VelUIView::setHidden(int32_t mode)
{
    // Mode -1 hides a shown view and shows a hidden one; a focused view gives up the focus before
    // it hides.
    const bool hide = mode > 0 || (mode < 0 && !isHidden());
    if (hide) {
        if (isFocused())
            setFocus(nullptr);
        flags_ |= hidden;
    } else {
        flags_ &= ~hidden;
    }
}

void VelUIView::setClipsChildren(bool clips)
{
    flags_ = clips ? (flags_ | VelViewFlags::clipsChildren) : (flags_ & ~VelViewFlags::clipsChildren);
}

void VelUIView::enableInput()
{
    flags_ &= ~inputDisabled;
}

void VelUIView::disableInput()
{
    flags_ |= inputDisabled;
}

void VelUIView::enableChildrenInput()
{
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i)
        child->enableInput();
}

void VelUIView::disableChildrenInput()
{
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i)
        child->disableInput();
}

void VelUIView::setGroup(uint32_t mask, uint32_t bits)
{
    // Only bits inside mask are replaced; for example, mask 0xF0 with bits 0x35 keeps the low
    // nibble and writes 3 into the high one.
    flags_ = (flags_ & ~mask) | (bits & mask);
    setNeedsLayout(true);
}

void VelUIView::setSizeMode(uint32_t bits)
{
    setGroup(sizeModeMask, bits);
}

void VelUIView::setOwnGravity(uint32_t bits)
{
    setGroup(ownGravityMask, bits);
}

void VelUIView::setChildGravity(uint32_t bits)
{
    setGroup(childGravityMask, bits);
}

void VelUIView::setFlags(uint32_t mask)
{
    flags_ |= mask;
    setNeedsLayout(true);
}

void VelUIView::clearFlags(uint32_t mask)
{
    flags_ &= ~mask;
    setNeedsLayout(true);
}

// ---- focus

VelUIView* VelUIView::focusedView()
{
    // Null when the focused node is not a UI view.
    return dynamic_cast<VelUIView*>(focusedNode());
}

void VelUIView::setFocus(VelUIView* view)
{
    VelUIView* old = focusedView();
    // Re-focusing the current view does nothing, so its hooks do not fire twice.
    if (old && old == view)
        return;
    if (old) {
        // Holds old alive across its resign hook.
        VelRef<VelUIView> keep(old);
        old->didResignFocus();
        // The hook may already have moved the focus elsewhere.
        if (focusedView() == old)
            setFocusedNode(nullptr);
    }
    // The old focus is already cleared here, so a refused view leaves nothing focused.
    if (!view || !view->canBecomeFocused() || !view->weakRef())
        return;
    setFocusedNode(view);
    view->didBecomeFocused();
}

std::string VelUIView::dumpTree(std::string listing, uint32_t depth) const
{
    // Two spaces of indent per depth level.
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    char line[255];
    // snprintf cuts a longer line to fit the 255-byte buffer.
    std::snprintf(line, sizeof line, "%sptr=%p, tag=%d, ref=%d\n", indent.c_str(),
                  static_cast<const void*>(this), tag_, retainCount());
    listing += line;
    for (uint32_t i = 0; const VelUIView* child = childAt(i); ++i)
        listing = child->dumpTree(std::move(listing), depth + 1);
    return listing;
}
