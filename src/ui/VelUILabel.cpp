// The label's text, layout, size and marquee.
#include "ui/VelUILabel.h"

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "math/VelColor4F.h"
#include "text/VelSplitStringU16.h"
#include "text/VelTextAlignment.h"
#include "ui/VelUITheme.h"

using namespace VelViewFlags;

// Each constructor delegates to the three-argument form, filling in an empty frame and zero label
// and view flags where they are not given.
VelUILabel::VelUILabel() : VelUILabel(VelRectF(), 0, 0) {}

VelUILabel::VelUILabel(uint16_t labelFlags) : VelUILabel(VelRectF(), labelFlags, 0) {}

VelUILabel::VelUILabel(uint16_t labelFlags, uint32_t viewFlags) : VelUILabel(VelRectF(), labelFlags, viewFlags) {}

VelUILabel::VelUILabel(const VelRectF& frame) : VelUILabel(frame, 0, 0) {}

VelUILabel::VelUILabel(const VelRectF& frame, uint16_t labelFlags) : VelUILabel(frame, labelFlags, 0) {}

VelUILabel::VelUILabel(const VelRectF& frame, uint16_t labelFlags, uint32_t viewFlags)
    : VelUIView(frame, viewFlags), labelFlags_(labelFlags)
{
}

VelUILabel::~VelUILabel()
{
    marquee_.reset();
    cache_.reset();
    font_.reset();
    textStyle_.reset();
    text_.reset();
}

// Sets or clears the bits of mask and asks for layout only when the stored value actually changed.
// For example, flags 0x41 with mask 0x40 turned off become 0x01, which is a change, so layout is
// requested; repeating the call changes nothing and requests no layout.
void VelUILabel::setLabelFlags(uint16_t mask, bool on)
{
    const uint16_t before = labelFlags_;
    labelFlags_ = on ? uint16_t(labelFlags_ | mask) : uint16_t(labelFlags_ & ~mask);
    if (labelFlags_ != before)
        setNeedsLayout(true);
}

// ---- text

void VelUILabel::setText(const char* text, uint32_t escapeFlags)
{
    // Null or empty input drops the string instead of storing an empty one. drawContent then
    // returns early because text_ is null.
    if (!text || !*text) {
        text_.reset();
        setNeedsLayout(true);
        return;
    }
    // The line count picks the representation. A count of 1 makes a plain string with breaks
    // flattened to spaces. Any other count, including 0, makes a split string whose lines are
    // worked out later in layoutSubviews.
    if (maxLines_ == 1)
        setPlainText(text, escapeFlags);
    else
        setSplitText(text, escapeFlags);
}

void VelUILabel::setText(const VelStringU16* text)
{
    if (!text || text->unitCount() == 0) {
        text_.reset();
        setNeedsLayout(true);
        return;
    }
    if (maxLines_ == 1)
        setPlainText(text);
    else
        setSplitText(text);
}

void VelUILabel::setPlainText(const char* text, uint32_t escapeFlags)
{
    // The 8-bit text is decoded into a local 16-bit string that lives only for this call. The
    // 16-bit overload copies its units out before returning.
    VelStringU16 decoded(text, escapeFlags);
    setPlainText(&decoded);
}

void VelUILabel::setPlainText(const VelStringU16* text)
{
    // One line: breaks become spaces.
    std::vector<uint16_t> units;
    // The units are copied into a local vector, so flattening breaks never alters the caller's
    // string and assigning from the label's own string is safe. A string with no unit buffer
    // leaves the vector empty and gives an empty plain string.
    if (text && text->units())
        units.assign(text->units(), text->units() + text->unitCount());
    for (uint16_t& u : units)
        if (u == '\n' || u == '\r')
            u = ' ';
    // A split string left from before is replaced by a new plain string, so a one-line label never
    // keeps split line ranges. An existing plain string is refilled in place. If the allocation
    // fails, text_ stays null and nothing is drawn.
    if (!text_ || text_->isSplit())
        text_ = VelRef<VelStringU16>::adopt(new (std::nothrow) VelStringU16());
    if (text_)
        text_->assign(units.data(), uint32_t(units.size()));
    setNeedsLayout(true);
}

void VelUILabel::setSplitText(const char* text, uint32_t escapeFlags)
{
    VelStringU16 decoded(text, escapeFlags);
    setSplitText(&decoded);
}

void VelUILabel::setSplitText(const VelStringU16* text)
{
    // This mirrors setPlainText: a plain string is swapped for a new split string, and an existing
    // split string is refilled in place.
    if (!text_ || !text_->isSplit())
        text_ = VelRef<VelStringU16>::adopt(new (std::nothrow) VelSplitStringU16());
    if (text_)
        text_->assign(text);
    setNeedsLayout(true);
}

// Layout is requested before the pointer is handed out, because the caller may change the text.
// Changes made after the next layout pass are not seen until layout is requested again.
VelStringU16* VelUILabel::editableText()
{
    setNeedsLayout(true);
    return text_.get();
}

void VelUILabel::setMaxLines(uint32_t lines)
{
    if (lines == maxLines_)
        return;
    maxLines_ = lines;
    // Only a plain string is rebuilt, so that, for example, going from 1 to 3 lines turns it into
    // a split string. Breaks that were already flattened to spaces do not come back. A split
    // string is kept when the count drops to 1; drawContent then draws only its first line. The
    // local reference keeps the old string alive while setText replaces text_ with a string copied
    // from it.
    if (text_ && !text_->isSplit()) {
        VelRef<VelStringU16> old = text_;
        setText(old.get());
    }
    setNeedsLayout(true);
}

void VelUILabel::setFont(VelFont* font)
{
    // The same pointer returns early, so reapplying a font costs no layout.
    if (font == font_.get())
        return;
    font_.set(font);
    setNeedsLayout(true);
}

void VelUILabel::setTextStyle(VelDrawTextStyle* style)
{
    if (style == textStyle_.get())
        return;
    textStyle_.set(style);
    setNeedsLayout(true);
}

VelDrawTextStyle* VelUILabel::editableTextStyle()
{
    setNeedsLayout(true);
    return textStyle_.get();
}

void VelUILabel::setTextColor(const VelColor4F* colour)
{
    // The style object is edited in place, so any other view holding the same object also changes.
    // Otherwise a new flat-fill style is made; if that allocation fails, the label has no text
    // style.
    if (textStyle_) {
        textStyle_->setColor(colour);
        return;
    }
    textStyle_ = VelRef<VelDrawTextStyle>::adopt(new (std::nothrow) VelDrawTextStyle(VelDrawStyle::FillFlat, colour));
}

void VelUILabel::setAlignment(uint8_t alignment)
{
    if (alignment == alignment_)
        return;
    setNeedsLayout(true);
    alignment_ = alignment;
}

void VelUILabel::setWordWrap(bool wrap)
{
    // The flag stores the absence of wrapping, so the argument is inverted.
    setLabelFlags(noWordWrap, !wrap);
}

void VelUILabel::setCacheGeometry(bool cache)
{
    setLabelFlags(cacheGeometry, cache);
}

void VelUILabel::setVerticalScroll(bool vertical)
{
    setLabelFlags(verticalScroll, vertical);
}

void VelUILabel::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    setBackgroundStyle(theme->style(VelUITheme::LabelBackground));
    setTextStyle(theme->textStyle(VelUITheme::LabelText));
    setFont(theme->font(VelUITheme::ProportionalMedium));
    if (recursive)
        applyThemeToChildren(theme, true);
    setNeedsLayout(true);
}

// ---- layout

void VelUILabel::setNeedsLayout(bool needs)
{
    // The base view is told first. A false request stops there. A true request either creates the
    // geometry cache or marks it stale when caching is on, and drops it when caching is off. It
    // also clears the computed line ranges so layoutSubviews splits the text again.
    VelUIView::setNeedsLayout(needs);
    if (!needs)
        return;
    if (labelFlags_ & cacheGeometry) {
        if (!cache_)
            cache_ = VelRef<VelVertexArrayData>::adopt(new (std::nothrow) VelVertexArrayData());
        else
            cache_->markNeedsUpdate();
    } else {
        cache_.reset();
    }
    if (text_)
        text_->invalidateLines();
}

void VelUILabel::layoutSubviews()
{
    if (text_ && text_->needsSplit()) {
        auto* split = static_cast<VelSplitStringU16*>(text_.get());
        // With word wrap off, or when the view sizes its width to the text so there is no fixed
        // width to wrap to, lines break only at line breaks. Otherwise words wrap at the content
        // width.
        if ((labelFlags_ & noWordWrap) || hasAnyFlag(wrapWidth))
            split->splitLines();
        else
            split->wordWrapDefault(font_.get(), textStyle_.get(), contentWidth());
    }
    if (cache_)
        cache_->markNeedsUpdate();
    // The marquee is laid out after splitting because its extent is measured over the new lines.
    layoutMarquee();
}

void VelUILabel::drawContent(uint8_t state)
{
    if (!text_ || !font_)
        return;
    // The anchor sits at the left edge, the right edge or the centre, matching the horizontal
    // alignment, and the font places text about it using alignment_. For example, content x 10 and
    // width 100 with centre alignment give x = 60. The vertical anchor below works the same way.
    float x = contentX();
    switch (horizontalAlignment(alignment_, VelAlignLeft)) {
    case VelAlignRight:
        x = contentMaxX();
        break;
    case VelAlignCenter:
        x = contentX() + contentWidth() / 2;
        break;
    default:
        break;
    }
    float y = contentY();
    switch (verticalAlignment(alignment_, VelAlignTop)) {
    case VelAlignBottom:
        y = contentBottom();
        break;
    case VelAlignMiddle:
        y = contentY() + contentHeight() / 2;
        break;
    default:
        break;
    }
    // The anchor is pulled back along the scroll axis by the marquee offset. A negative offset,
    // such as -available at a restart from outside, pushes the text forward beyond the box.
    if (marquee_ && !(labelFlags_ & scrollDisabled)) {
        if (isVerticalScroll())
            y -= marquee_->offset;
        else
            x -= marquee_->offset;
    }
    const VelDrawTextStyle* style = textStyle_.get();
    if (style) {
        // The per-state style is used only when it is itself a text style; otherwise the label's
        // own style applies.
        const VelDrawStyle* sub = textStyle_->styleForState(state);
        if (sub && sub->styleKind() == VelDrawStyle::KindTextStyle)
            style = static_cast<const VelDrawTextStyle*>(sub);
    }
    // The wrapped ranges are kept: only the first lines are built.
    const uint32_t lines = text_->isSplit() && maxLines_ > 0 ? maxLines_ : 0;
    font_->drawTextScaled(text_.get(), alignment_, style, cache_.get(), x, y, 1.0f, 1.0f, lines);
}

bool VelUILabel::sizeToFit()
{
    // Sizing happens only along an axis the view wraps, and needs both text and a font. A positive
    // maximum caps the result: a measured width of 240 with a maximum width of 200 gives 200. The
    // result is true only when the rounded content frame changed.
    if (!text_ || !font_ || !hasAnyFlag(wrapWidth | wrapHeight))
        return false;
    const VelRectF content = contentFrame();
    VelRectF sized = content;
    if (hasAnyFlag(wrapWidth))
        sized.setWidth(font_->textWidthLines(text_.get(), textStyle_.get(), false, maxLines_));
    if (hasAnyFlag(wrapHeight))
        sized.setHeight(font_->textHeight(text_.get(), textStyle_.get(), false, maxLines_));
    if (maxWidth() > 0 && maxWidth() < sized.width())
        sized.setWidth(maxWidth());
    if (maxHeight() > 0 && maxHeight() < sized.height())
        sized.setHeight(maxHeight());
    if (sized.equalsRounded(&content))
        return false;
    setContentFrame(&sized);
    return true;
}

// ---- marquee

float VelUILabel::visibleExtent() const
{
    return isVerticalScroll() ? contentHeight() : contentWidth();
}

float VelUILabel::measureExtent() const
{
    // Without a font the extent is 0, which layoutMarquee treats as text that fits.
    if (!font_)
        return 0;
    if (isVerticalScroll())
        return font_->textHeight(text_.get(), textStyle_.get(), false, maxLines_);
    return font_->textWidthLines(text_.get(), textStyle_.get(), false, maxLines_);
}

float VelUILabel::textExtent() const
{
    // A live marquee returns the extent stored at its last layout rather than measuring again.
    return marquee_ ? marquee_->extent : measureExtent();
}

int8_t VelUILabel::ensureMarquee()
{
    if (marquee_)
        return 1;
    // A new marquee is marked for restart, so the next layoutMarquee places it at the start
    // instead of rescaling a zero extent. The result is also 0 when the allocation fails, so
    // callers check marquee_ themselves.
    marquee_.reset(new (std::nothrow) Marquee());
    labelFlags_ |= marqueeRestart;
    return 0;
}

int32_t VelUILabel::releaseIdleMarquee()
{
    // Always-scrolling, or a custom speed or pause, keeps the marquee, because those values live
    // only inside it.
    if (labelFlags_ & (scrollAlways | customScrollSpeed | customScrollPause))
        return 1;
    marquee_.reset();
    return 0;
}

int32_t VelUILabel::hasScrolledPast() const
{
    if (!marquee_)
        return -1;
    // Offset beyond extent means the text has moved completely past its own length along the axis.
    return marquee_->offset > marquee_->extent ? 1 : 0;
}

void VelUILabel::enableScrolling(bool always)
{
    const uint16_t before = labelFlags_;
    // Scrolling is re-enabled but no marquee is made here; layoutMarquee makes one if the text
    // needs it.
    labelFlags_ = uint16_t(labelFlags_ & ~scrollDisabled);
    labelFlags_ = always ? uint16_t(labelFlags_ | scrollAlways) : uint16_t(labelFlags_ & ~scrollAlways);
    if (labelFlags_ != before)
        setNeedsLayout(true);
}

void VelUILabel::disableScrolling()
{
    const uint16_t before = labelFlags_;
    labelFlags_ = uint16_t((labelFlags_ | scrollDisabled) & ~scrollAlways);
    // The marquee is deleted together with its speed and pause values.
    marquee_.reset();
    if (labelFlags_ != before)
        setNeedsLayout(true);
}

void VelUILabel::setScrollSpeed(float pointsPerSecond)
{
    ensureMarquee();
    if (marquee_)
        marquee_->speed = pointsPerSecond;
    // The flag keeps restartMarquee from overwriting this speed and keeps releaseIdleMarquee from
    // deleting the marquee.
    labelFlags_ |= customScrollSpeed;
}

int32_t VelUILabel::setScrollSpeedInLines(float linesPerSecond)
{
    if (!font_)
        return -1;
    ensureMarquee();
    // Speed is the scaled line height times lines per second. For example, a 20-point line at 0.5
    // lines per second gives 10 points per second.
    if (marquee_)
        marquee_->speed = font_->lineHeightScaled(textStyle_.get(), false) * linesPerSecond;
    labelFlags_ |= customScrollSpeed;
    return 0;
}

void VelUILabel::resetScrollSpeed()
{
    labelFlags_ = uint16_t(labelFlags_ & ~customScrollSpeed);
    if (!marquee_)
        return;
    if (!font_) {
        marquee_->speed = 50.0f;
        return;
    }
    // The default is one line per second when scrolling vertically and 2.5 lines per second when
    // scrolling horizontally; a 16-point line scrolls horizontally at 40 points per second.
    const float line = font_->lineHeightScaled(textStyle_.get(), false);
    marquee_->speed = isVerticalScroll() ? line : 2.5f * line;
}

void VelUILabel::setScrollPause(float seconds)
{
    ensureMarquee();
    if (marquee_)
        marquee_->pause = seconds;
    labelFlags_ |= customScrollPause;
}

void VelUILabel::resetScrollPause()
{
    labelFlags_ = uint16_t(labelFlags_ & ~customScrollPause);
    if (marquee_)
        marquee_->pause = 1.0f;
}

void VelUILabel::restartMarquee(float available, float extent)
{
    // This runs only after ensureMarquee has produced a marquee. From outside, position 0 gives
    // offset -available, so the text begins just beyond the far edge of the box. Otherwise the
    // text starts at its resting place with position equal to available, matching the linear rule
    // offset = position - available.
    if (labelFlags_ & scrollFromOutside) {
        marquee_->offset = -available;
        marquee_->position = 0;
    } else {
        marquee_->offset = 0;
        marquee_->position = available;
    }
    if (!(labelFlags_ & customScrollSpeed))
        resetScrollSpeed();
    if (!(labelFlags_ & customScrollPause))
        marquee_->pause = 1.0f;
    // Only the linear mode waits before its first move. The eased mode pauses at its midpoint
    // instead.
    if (!(labelFlags_ & scrollEased))
        marquee_->pauseRemaining = marquee_->pause;
    labelFlags_ = uint16_t(labelFlags_ & ~marqueeRestart);
    marquee_->extent = extent;
}

void VelUILabel::layoutMarquee()
{
    if (labelFlags_ & scrollDisabled)
        return;
    const bool vertical = isVerticalScroll();
    const float available = visibleExtent();
    float extent = 0;
    bool needed = true;
    // Without a font the extent stays 0. In that case the marquee survives only on an axis the
    // view wraps and only with always-scrolling on.
    if (font_)
        extent = measureExtent();
    else if (!hasAnyFlag(vertical ? wrapHeight : wrapWidth))
        needed = false;
    if (needed && !(labelFlags_ & scrollAlways) && extent <= available)
        needed = false;
    if (!needed) {
        releaseIdleMarquee();
        return;
    }
    ensureMarquee();
    if (!marquee_)
        return;
    // A running marquee keeps its progress; from a zero extent it has none
    // to keep, so it starts over.
    if (!(labelFlags_ & marqueeRestart) && marquee_->extent != 0) {
        // Progress is kept as a fraction of the extent. For example, position 150 of an extent of
        // 300 becomes 300 when the extent grows to 600. The offset is brought up to date on the
        // next tick.
        marquee_->position *= extent / marquee_->extent;
        marquee_->extent = extent;
        return;
    }
    restartMarquee(available, extent);
}

void VelUILabel::tick(double dt)
{
    // Movement stops when the time step is not positive, when there is no marquee, when scrolling
    // is disabled, or when the text fits and always-scrolling is off.
    if (dt <= 0 || !marquee_ || (labelFlags_ & scrollDisabled))
        return;
    const float available = visibleExtent();
    const float extent = marquee_->extent;
    if (!(labelFlags_ & scrollAlways) && extent <= available)
        return;
    // A pause uses up the whole tick; time beyond the end of the pause is not carried over.
    if (marquee_->pauseRemaining > 0) {
        marquee_->pauseRemaining -= float(dt);
        return;
    }
    // The distance added is speed times elapsed time. For example, 40 points per second over 0.016
    // s adds 0.64.
    const float newPosition = marquee_->position + marquee_->speed * float(dt);
    if (labelFlags_ & scrollEased)
        tickEased(newPosition, available, extent);
    else
        tickLinear(newPosition, available, extent);
}

void VelUILabel::tickLinear(float newPosition, float available, float extent)
{
    Marquee& m = *marquee_;
    const float old = m.position;
    m.position = newPosition;
    // Crossing position = available means reaching offset 0, where the text rests in the box.
    // There the position is pinned and the pause starts. For example, with available 100, moving
    // from 98 to 102 is pinned at 100.
    if (m.pause > 0 && old < available && newPosition >= available) {
        m.pauseRemaining = m.pause;
        m.position = available;
    }
    // This check uses the offset from the previous tick. Once the text is fully past, looping
    // restarts from position 0, which brings the text back in from the far side. With scrollOnce
    // the position keeps growing and the view may be hidden.
    if (m.offset > extent) {
        if (!(labelFlags_ & scrollOnce))
            m.position = 0;
        else if (labelFlags_ & hideWhenScrolledOut)
            setHidden(1);
    }
    m.offset = m.position - available;
}

void VelUILabel::tickEased(float newPosition, float available, float extent)
{
    Marquee& m = *marquee_;
    // The offset runs from -available to extent, a total distance of available + extent.
    const float travel = available + extent;
    // Without a travel there is nothing to ease over.
    if (travel <= 0)
        return;
    const float half = travel / 2;
    const float old = m.position;
    m.position = newPosition;
    // At the midpoint the position is pinned and the offset is set directly to its centred value,
    // (extent - available) / 2, while the pause runs.
    if (m.pause > 0 && old < half && newPosition >= half) {
        m.pauseRemaining = m.pause;
        m.position = half;
        m.offset = (extent - available) / 2;
        return;
    }
    if (m.position > travel) {
        if (!(labelFlags_ & scrollOnce)) {
            m.position = 0;
            m.offset = -available;
            return;
        }
        // One pass only: the text stays out on the far side.
        m.position = travel;
        m.offset = extent;
        if (labelFlags_ & hideWhenScrolledOut)
            setHidden(1);
        return;
    }
    // The motion follows a sine over the travel: it is fastest at both ends and slows to a stop at
    // the middle. For example, with available 100 and extent 300 (travel 400, middle 100),
    // position 100 gives s ≈ 0.707 and swing ≈ 58.6, so the offset is about 41.4. Position 0 gives
    // -100 and position 400 gives 300.
    const float s = std::sin(m.position * std::numbers::pi_v<float> / travel);
    const float middle = (extent - available) / 2;
    const float swing = (extent + available) / 2 * (1 - s);
    m.offset = m.position < half ? middle - swing : middle + swing;
}
