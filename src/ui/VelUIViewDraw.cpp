// Drawing of a view tree: backgrounds, content, the children's clip as a GL
// scissor box in 2-D camera modes, and the translation to each content box.
#include <GL/gl.h>

#include <algorithm>

#include "app/VelDevice.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelPrimitiveDraw.h"
#include "ui/VelUIView.h"

namespace {

// Turns a clip rectangle given in points into the GL scissor box through scissorBox, using the
// device's pixel scale and display height and the current camera's viewport origin. With no device
// or no camera the scissor box is left as it was.
void applyScissor(const VelRectF& clip)
{
    const VelDevice* device = VelDevice::instance();
    const VelCamera* camera = VelCamera::currentCamera();
    if (!device || !camera)
        return;
    const VelPoint2F viewportOrigin(camera->viewportX(), camera->viewportY());
    const VelRectI box = VelUIView::scissorBox(clip, device->pixelScale(), viewportOrigin, device->displayHeight());
    glScissor(box.x(), box.y(), box.width(), box.height());
}

}  // namespace

// Scales the clip into pixels, offsets it by the viewport origin and flips y, because the GL
// scissor box counts y up from the bottom edge. Example: clip (10, 20, 100, 50), scale 2, origin
// (0, 0), display height 600: x = 20, bottom = 140, y = 460, width 200, height 100. Each cast
// truncates toward zero.
VelRectI VelUIView::scissorBox(const VelRectF& clip, float pixelScale, const VelPoint2F& viewportOrigin,
                               float displayHeight)
{
    const float bottom = pixelScale * clip.maxY() + viewportOrigin.y();
    // Padding wider than its frame leaves a negative content box: clip all.
    return VelRectI(static_cast<int32_t>(pixelScale * clip.x() + viewportOrigin.x()),
                    static_cast<int32_t>(displayHeight - bottom),
                    static_cast<int32_t>(std::max(0.0f, pixelScale * clip.width())),
                    static_cast<int32_t>(std::max(0.0f, pixelScale * clip.height())));
}

// Walks up the parent chain. Each level adds its parent's left and top padding plus its own frame
// position. The root adds the current camera's viewport offset, converted from pixels to points.
// Example: a root at (5, 5) with no camera and left padding 4 holds a child with frame x 10; the
// child's origin is (19, 5).
VelPoint2F VelUIView::absoluteOrigin() const
{
    if (parent_) {
        const VelPoint2F base = parent_->absoluteOrigin();
        return VelPoint2F(base.x() + parent_->paddingLeft() + frame_.x(),
                          base.y() + parent_->paddingTop() + frame_.y());
    }
    const VelCamera* camera = VelCamera::currentCamera();
    const VelDevice* device = VelDevice::instance();
    if (!camera || !device)
        return VelPoint2F(frame_.x(), frame_.y());
    const VelPoint2F pixels(camera->viewportX(), camera->viewportY());
    const VelPoint2F offset = device->pointFromPixels(&pixels);
    return VelPoint2F(frame_.x() + offset.x(), frame_.y() + offset.y());
}

void VelUIView::setBackgroundStyle(VelDrawStyle* style)
{
    // Setting the same style again neither replaces it nor marks layout.
    if (style == background_.get())
        return;
    background_.set(style);
    setNeedsLayout(true);
}

VelDrawStyle* VelUIView::editableBackgroundStyle()
{
    // Layout is marked before the style is handed out, because the caller may change it through
    // the returned pointer, which can be null.
    setNeedsLayout(true);
    return background_.get();
}

// An existing style is recoloured in place; otherwise a flat-fill style is created. Unlike
// setBackgroundStyle, neither path marks layout.
void VelUIView::setBackgroundColor(const VelColor4F* colour)
{
    if (background_) {
        background_->setColor(colour);
        return;
    }
    background_ = VelRef<VelDrawStyle>::adopt(new (std::nothrow) VelDrawStyle(VelDrawStyle::FillFlat, colour));
}

void VelUIView::drawBackground(uint8_t state)
{
    if (!background_)
        return;
    // The frame is drawn in the parent's content space, which drawTree has already translated to.
    // The last argument tells whether the current camera node is 2-D.
    VelPrimitiveDraw::drawStyledRectangle(frame_, background_->styleForState(state),
                                          VelCameraNode::isCurrent2D() == 1);
}

// The base view draws nothing here and ignores the state.
void VelUIView::drawContent(uint8_t) {}

void VelUIView::drawTree(const VelPoint2F* parentOrigin, const VelRectF* clip, uint8_t inheritedState)
{
    if (isHidden())
        return;
    // A non-normal inherited state wins, so a parent drawn in another state draws its whole
    // subtree in that state. A normal one lets each view use its own state.
    const uint8_t drawState = inheritedState == StateNormal ? state() : inheritedState;
    // The absolute content origin is built up from the parent's origin. Only a root asks
    // contentOrigin for it.
    const VelPoint2F origin = parentOrigin ? VelPoint2F(parentOrigin->x() + contentX(), parentOrigin->y() + contentY())
                                           : contentOrigin();
    const VelRectF ownContent(origin.x(), origin.y(), contentWidth(), contentHeight());
    VelRectF childClip;
    const VelRectF* childClipPtr = nullptr;

    // Scissor clipping happens only under a 2-D camera. Otherwise everything is drawn, and
    // children get no clip.
    if (VelCameraNode::isCurrent2D() == 1) {
        bool visible = true;
        if (clip) {
            glEnable(GL_SCISSOR_TEST);
            applyScissor(*clip);
            // A frame-sized rectangle placed at the content origin is tested against the clip.
            // When they are disjoint, background and content are skipped, but the children are
            // still visited.
            const VelRectF test(origin.x(), origin.y(), frame_.width(), frame_.height());
            visible = test.intersects(clip);
        }
        if (visible)
            drawBackground(drawState);
        // The background was scissored to the inherited clip; the content drawn below is scissored
        // to the narrower child clip.
        if (clipsChildren()) {
            // Without a clip this is the content box itself; disjoint gives zero.
            childClip.setIntersection(clip, &ownContent);
            childClipPtr = &childClip;
            glEnable(GL_SCISSOR_TEST);
            applyScissor(childClip);
        } else if (clip) {
            // A non-clipping view passes its own clip on unchanged.
            childClip = *clip;
            childClipPtr = &childClip;
        }
        if (visible)
            drawContent(drawState);
    } else {
        drawBackground(drawState);
        drawContent(drawState);
    }
    // Turned off before the children, so each child re-enables it only for its own clip. Without
    // this, a child drawn with no clip would stay scissored.
    glDisable(GL_SCISSOR_TEST);

    if (childCount() == 0)
        return;
    VelMatrixStack::pushCurrent();
    // y is negated because view coordinates grow downward, the same flip scissorBox applies.
    glTranslatef(contentX(), -contentY(), 0.0f);
    // The loop ends at the first index for which childAt yields null.
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i) {
        if (!child->isHidden())
            child->drawTree(&origin, childClipPtr, drawState);
    }
    // Restores the parent's matrix for the drawing that follows.
    VelMatrixStack::popCurrent();
}
