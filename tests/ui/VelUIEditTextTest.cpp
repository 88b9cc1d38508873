/*
 * Tests VelUIEditText's keyboard editing, events, limits and filters, caret and text layout,
 * theming, and drawing. A replaced nothrow operator new[] lets a test make text storage fail on
 * demand, to check that a failed insert leaves the field as it was. EditTextTest builds fields
 * wired to a recording Receiver for the events in kTextEvents, then checks text, caret and event
 * order after each key. EditTextDraw and EditTextTextDraw render into a GL window, with view
 * coordinates matching window pixels, and probe single pixels for glyphs and the caret. The last
 * of them also inspects the cached triangles that the GeometryCache mode keeps between draws.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/VelDevice.h"
#include "app/VelKey.h"
#include "core/VelRef.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "support/GLTestContext.h"
#include "text/VelCharFilterUnsignedNumbers.h"
#include "text/VelTextAlignment.h"
#include "ui/VelUIEditText.h"
#include "UITestSupport.h"

namespace {

// While set, arrays allocated without exceptions fail: text storage runs out.
bool failNothrowArrays = false;

}  // namespace

// Replaces the global nothrow array allocator for the whole test binary. While the flag is set it
// returns null as if memory ran out; otherwise it forwards to the throwing operator new[].
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (failNothrowArrays)
        return nullptr;
    return ::operator new[](size);
}

namespace {

// The events a field reports to the receiver; key-down and key-up are left out, so only editing
// events are recorded.
constexpr uint16_t kTextEvents = VelUIControl::EventMarked | VelUIControl::EventUnmarked |
                                 VelUIControl::EventCharacter | VelUIControl::EventChanged |
                                 VelUIControl::EventReturn;

void expectRect(const VelRectF& actual, const VelRectF& expected)
{
    EXPECT_FLOAT_EQ(actual.x(), expected.x());
    EXPECT_FLOAT_EQ(actual.y(), expected.y());
    EXPECT_FLOAT_EQ(actual.width(), expected.width());
    EXPECT_FLOAT_EQ(actual.height(), expected.height());
}

// Flattens the recorded calls into their event codes, in order, so a whole sequence can be
// compared at once.
std::vector<uint32_t> events(const uitest::Receiver& receiver)
{
    std::vector<uint32_t> out;
    for (const auto& call : receiver.calls)
        out.push_back(call.event);
    return out;
}

class EditTextTest : public uitest::WidgetTest {
protected:
    VelRef<VelUIEditText> makeField(uint8_t mode, const char* text, uint32_t maxLength)
    {
        // Each field is 400 x 100 at the origin, so short test texts never need to scroll.
        auto field = VelRef<VelUIEditText>::adopt(new VelUIEditText(VelRectF(0, 0, 400, 100), mode));
        // Set before the text, because setting a text cuts it to the maximum length.
        field->setMaxLength(maxLength);
        field->setTextC(text, 0);
        field->setAction(&receiver, &uitest::Receiver::act, kTextEvents);
        return field;
    }

    VelRef<uitest::Receiver> receiver_ = VelRef<uitest::Receiver>::adopt(new uitest::Receiver());
    // Members initialise in declaration order, so receiver_ exists before this reference binds to
    // it.
    uitest::Receiver& receiver = *receiver_;
};

}  // namespace

TEST_F(EditTextTest, KeyTable)
{
    using E = VelUIControl::Event;
    // Multi-line without word wrap, so only explicit breaks start lines and the up/down cases see
    // fixed lines.
    constexpr uint8_t kLines = VelUIEditText::MultiLine | VelUIEditText::NoWordWrap;
    struct Case {
        const char* name;
        const char* text;
        uint32_t caret;
        uint8_t mode;
        uint32_t code;
        uint16_t character;
        uint32_t maxLength;
        const char* expectText;
        uint32_t expectCaret;
        std::vector<uint32_t> expectEvents;
        int expectAnswer;
    };
    // For example, "down clamps column" starts at column 3 of "abcd"; the next line "ef" is only 2
    // long, so the caret stops at its end, index 7. "up to longer line" keeps column 2 of "xy" and
    // lands at index 2. A full field drops the typed letter with answer 0 and no events. A return
    // in a full multi-line field is answered 1 but changes nothing. Backspace and delete edit the
    // text yet send no events.
    const Case cases[] = {
        {"full field", "abc", 3, 0, 'd', 'd', 3, "abc", 3, {}, 0},
        {"letter", "ab", 1, 0, 'x', 'x', 10, "axb", 2, {E::EventCharacter, E::EventChanged}, 1},
        {"letter into empty", "", 0, 0, 'x', 'x', 10, "x", 1, {E::EventCharacter, E::EventChanged}, 1},
        {"control character", "ab", 1, 0, 'a', 1, 10, "ab", 1, {}, 0},
        {"return multi-line", "ab", 1, kLines, 13, 13, 10, "a\rb", 2, {E::EventCharacter, E::EventChanged}, 1},
        {"return multi-line full", "ab", 1, kLines, 13, 13, 2, "ab", 1, {}, 1},
        {"return single-line", "ab", 1, 0, 13, 13, 10, "ab", 1, {E::EventUnmarked, E::EventReturn}, 1},
        {"home", "ab\ncd", 4, kLines, 278, 0, 10, "ab\ncd", 3, {}, 1},
        {"end", "ab\ncd", 3, kLines, 279, 0, 10, "ab\ncd", 5, {}, 1},
        {"down on last line", "abcd\nef", 7, kLines, 274, 0, 10, "abcd\nef", 7, {}, 1},
        {"down clamps column", "abcd\nef", 3, kLines, 274, 0, 10, "abcd\nef", 7, {}, 1},
        {"up to shorter line", "ab\nxyzw", 7, kLines, 273, 0, 10, "ab\nxyzw", 2, {}, 1},
        {"up to longer line", "abcdef\nxy", 9, kLines, 273, 0, 10, "abcdef\nxy", 2, {}, 1},
        {"up on first line", "abc", 2, 0, 273, 0, 10, "abc", 2, {}, 1},
        {"right at end", "abc", 3, 0, 275, 0, 10, "abc", 3, {}, 1},
        {"left", "abc", 3, 0, 276, 0, 10, "abc", 2, {}, 1},
        {"backspace", "abc", 2, 0, 8, 8, 10, "ac", 1, {}, 1},
        {"backspace at 0", "abc", 0, 0, 8, 8, 10, "abc", 0, {}, 1},
        {"delete", "abc", 1, 0, 127, 127, 10, "ac", 1, {}, 1},
        {"delete at end", "abc", 3, 0, 127, 127, 10, "abc", 3, {}, 1},
        {"F1", "abc", 1, 0, 282, 0, 10, "abc", 1, {}, 0},
    };
    for (const Case& c : cases) {
        VelRef<VelUIEditText> field = makeField(c.mode, c.text, c.maxLength);
        field->setCaretIndex(c.caret);
        // Every case edits a focused field, and focus is cleared at the end of the loop so the
        // next fresh field starts unfocused.
        VelUIView::setFocus(field.get());
        ASSERT_TRUE(field->isFocused()) << c.name;
        receiver.calls.clear();
        VelKey key(c.code, 0, c.character, 0);
        EXPECT_EQ(field->keyDown(&key), c.expectAnswer) << c.name;
        EXPECT_EQ(field->textString(0), c.expectText) << c.name;
        EXPECT_EQ(field->caretIndex(), c.expectCaret) << c.name;
        EXPECT_EQ(events(receiver), c.expectEvents) << c.name;
        VelUIView::setFocus(nullptr);
    }
}

TEST_F(EditTextTest, TypedAndChangedCarryTheUnitAndTheNewText)
{
    VelRef<VelUIEditText> field = makeField(0, "ab", 10);
    field->setCaretIndex(2);
    std::vector<std::string> seen;
    // Each call's argument is read as a text pointer: the character event carries the typed unit
    // "c", and the changed event carries the whole new text "abc".
    receiver.onAct = [&](VelUIControl*) {
        const auto* text = reinterpret_cast<const VelStringU16*>(receiver.calls.back().argument);
        seen.push_back(text->toStdString(0));
    };
    VelKey key('c', 0, 'c', 0);
    field->keyDown(&key);
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "abc"}));
}

TEST_F(EditTextTest, TypingThatCannotStoreTheUnitChangesNothingAndReportsNoChange)
{
    struct Case {
        const char* name;
        uint8_t mode;
        const char* text;
        uint32_t caret;
    };
    const Case cases[] = {
        {"inside", 0, "ab", 1},
        {"at the end", 0, "ab", 2},
        {"into no text", 0, "", 0},
        {"into no text, multi-line", VelUIEditText::MultiLine, "", 0},
    };
    for (const Case& c : cases) {
        VelRef<VelUIEditText> field = makeField(c.mode, c.text, 10);
        field->setCaretIndex(c.caret);
        receiver.calls.clear();
        VelKey key('x', 0, 'x', 0);
        // The flag is raised only around this one keyDown, so only the insert's allocation fails.
        failNothrowArrays = true;
        const int answer = field->keyDown(&key);
        failNothrowArrays = false;
        // The key still counts as handled and EventCharacter is still sent, but no EventChanged
        // follows, since the text stayed the same.
        EXPECT_EQ(answer, 1) << c.name;
        EXPECT_EQ(field->textString(0), c.text) << c.name;
        EXPECT_EQ(field->caretIndex(), c.caret) << c.name;
        EXPECT_EQ(events(receiver), std::vector<uint32_t>{VelUIControl::EventCharacter}) << c.name;
        // Once memory is back, typing works from the same place.
        field->keyDown(&key);
        // A second try with memory available inserts at the unchanged caret.
        EXPECT_EQ(field->caretIndex(), c.caret + 1) << c.name;
        EXPECT_EQ(events(receiver).back(), uint32_t(VelUIControl::EventChanged)) << c.name;
    }
}

TEST_F(EditTextTest, HomeThenLetterBecomesTheLinesFirstUnit)
{
    VelRef<VelUIEditText> field = makeField(VelUIEditText::MultiLine | VelUIEditText::NoWordWrap, "ab\ncd", 10);
    field->setCaretIndex(5);
    VelKey home(278, 0, 0, 0), x('x', 0, 'x', 0);
    field->keyDown(&home);
    field->keyDown(&x);
    EXPECT_EQ(field->textString(0), "ab\nxcd");
    EXPECT_EQ(field->caretPosition().x(), 1);
    EXPECT_EQ(field->caretPosition().y(), 1);
}

TEST_F(EditTextTest, SingleLineTextsTurnLineBreaksIntoSpaces)
{
    VelRef<VelUIEditText> field = makeField(0, "a\r\nb", 10);
    // Each of the two break units becomes one space, so the length stays 4.
    EXPECT_EQ(field->textString(0), "a  b");
    EXPECT_FALSE(field->text()->isSplit());
    VelRef<VelUIEditText> lines = makeField(VelUIEditText::MultiLine, "a\r\nb", 10);
    // Only a multi-line field splits its text into lines, and it keeps the breaks as given.
    EXPECT_TRUE(lines->text()->isSplit());
    EXPECT_EQ(lines->textString(0), "a\r\nb");
}

TEST_F(EditTextTest, SettersApplyFilterAndMaxLengthAndResetTheCaret)
{
    VelRef<VelUIEditText> field = makeField(0, "abcdef", 4);
    // The maximum length of 4 cuts "abcdef" as it is set.
    EXPECT_EQ(field->textString(0), "abcd");
    field->setCaretIndex(4);
    // Typed into a full field: dropped.
    VelKey e('e', 0, 'e', 0);
    // A key typed into a full field answers 0.
    EXPECT_EQ(field->keyDown(&e), 0);

    // Cutting below the caret clamps it at once.
    field->setMaxLength(2);
    EXPECT_EQ(field->textString(0), "ab");
    EXPECT_EQ(field->caretIndex(), 2u);
    VelKey left(276, 0, 0, 0);
    field->keyDown(&left);
    EXPECT_EQ(field->caretIndex(), 1u);

    // A maximum of 0 empties the field and moves the caret to the start.
    field->setMaxLength(0);
    EXPECT_EQ(field->textString(0), "");
    EXPECT_EQ(field->caretIndex(), 0u);
}

TEST_F(EditTextTest, FiltersKeepAcceptedUnitsInOrderAndRejectTypedOnes)
{
    VelRef<VelUIEditText> field = makeField(0, "a1b2c3", 10);
    field->setCaretIndex(6);
    auto digits = VelRef<VelCharFilterUnsignedNumbers>::adopt(new VelCharFilterUnsignedNumbers());
    field->setFilter(digits.get());
    // Rejected units are removed from the existing text, accepted ones keep their order, and the
    // caret at 6 is clamped to the new length 3.
    EXPECT_EQ(field->textString(0), "123");
    EXPECT_EQ(field->caretIndex(), 3u);
    receiver.calls.clear();
    VelKey letter('z', 0, 'z', 0), digit('4', 0, '4', 0);
    // A rejected key answers 0 and sends no event at all, not even EventCharacter.
    EXPECT_EQ(field->keyDown(&letter), 0);
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_EQ(field->keyDown(&digit), 1);
    EXPECT_EQ(field->textString(0), "1234");
    // Setting a text filters it too.
    field->setTextC("x9y8", 0);
    EXPECT_EQ(field->textString(0), "98");
}

TEST_F(EditTextTest, AClickFocusesWithoutMovingTheCaretAndErasingSendsNoChange)
{
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 400, 200)));
    VelRef<VelUIEditText> field = makeField(0, "hello", 10);
    root->addChild(field.get());
    field->setCaretIndex(2);
    // (5, 5) is inside the field, so the click gives focus; the only event sent is EventMarked.
    root->pointerDown(0, press(5, 5));
    root->pointerUp(0, release(5, 5));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretIndex(), 2u);
    EXPECT_EQ(events(receiver), (std::vector<uint32_t>{VelUIControl::EventMarked}));

    receiver.calls.clear();
    VelKey backspace(8, 0, 8, 0);
    field->keyDown(&backspace);
    EXPECT_EQ(field->textString(0), "hllo");
    EXPECT_TRUE(receiver.calls.empty());

    // Losing the focus sends unmarked once.
    VelUIView::setFocus(nullptr);
    EXPECT_EQ(events(receiver), (std::vector<uint32_t>{VelUIControl::EventUnmarked}));
    field->disable();
    // A disabled field can no longer take focus.
    EXPECT_FALSE(field->canBecomeFocused());
}

TEST_F(EditTextTest, CaretRectangleFollowsTheFontAndNarrowTextNeverScrolls)
{
    VelFont* font = plainFont();  // height 20, advance 10
    VelRef<VelUIEditText> field = makeField(0, "abc", 10);
    field->setFont(font);
    field->setCaretIndex(2);
    field->layoutTree();
    // The caret starts after two 10-wide glyphs, at x 20, is 2 wide and one 20-high line tall; the
    // text is 3 x 10 = 30 wide.
    expectRect(field->caretRect(), VelRectF(20, 0, 2, 20));
    EXPECT_FLOAT_EQ(field->textRect().width(), 30);
    // The codes are end, left, home, right and end again. Layout is marked dirty after each key so
    // the scroll is recomputed, and text this narrow stays at x 0 in every case.
    for (uint32_t code : {279u, 276u, 278u, 275u, 279u}) {
        VelKey key(code, 0, 0, 0);
        field->keyDown(&key);
        field->setNeedsLayout(true);
        field->layoutTree();
        EXPECT_FLOAT_EQ(field->textRect().x(), 0) << code;
    }

    // A wide text scrolls so the caret's right edge meets the content's.
    field->setMaxLength(100);
    field->setTextC("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrst", 0);
    field->setCaretIndex(46);
    field->layoutTree();
    // 46 glyphs of 10 plus the 2-wide caret make 462, so the text moves 62 left: 400 - 462.
    EXPECT_FLOAT_EQ(field->textRect().x(), 400 - 462);
    VelKey home(278, 0, 0, 0);
    field->keyDown(&home);
    field->setNeedsLayout(true);
    field->layoutTree();
    EXPECT_FLOAT_EQ(field->textRect().x(), 0);
}

TEST_F(EditTextTest, CaretOnALaterLineSitsOnThatLinesBottom)
{
    VelFont* font = plainFont();
    VelRef<VelUIEditText> field = makeField(VelUIEditText::MultiLine | VelUIEditText::NoWordWrap, "ab\ncdef", 10);
    field->setFont(font);
    // "ab\n" takes indices 0 to 2, so index 6 is column 3 of "cdef": x 30, on the second line.
    field->setCaretIndex(6);
    field->layoutTree();
    const float lineHeight = font->lineHeightScaled(nullptr, false);
    const float twoLines = font->textHeight(field->text(), nullptr, false, 2);
    // The caret's top is the two-line height minus one line height, so it spans the second line.
    expectRect(field->caretRect(), VelRectF(30, twoLines - lineHeight, 2, lineHeight));
}

TEST_F(EditTextTest, SizeToFitWrapsTheContentAroundTheText)
{
    VelFont* font = plainFont();  // height 20, advance 10
    auto field = VelRef<VelUIEditText>::adopt(new VelUIEditText(
        VelRectF(5, 5, 400, 100), VelUIEditText::MultiLine | VelUIEditText::NoWordWrap, VelViewFlags::wrapWidth));
    field->setMaxLength(20);
    field->setPaddingLeft(3);
    field->setTextC("abc\nabcde", 0);
    // Without a font nothing can be measured, so sizeToFit reports no change.
    EXPECT_FALSE(field->sizeToFit());  // no font yet
    field->setFont(font);
    EXPECT_TRUE(field->sizeToFit());
    // The widest line "abcde" is 5 x 10 = 50; the frame adds the left padding of 3 to reach 53.
    // The height stays 100 because only wrapWidth is set.
    EXPECT_FLOAT_EQ(field->contentWidth(), 50);
    EXPECT_FLOAT_EQ(field->frame().width(), 53);
    EXPECT_FLOAT_EQ(field->frame().height(), 100);
    // A second call finds nothing to change and returns false.
    EXPECT_FALSE(field->sizeToFit());
    field->setFlags(VelViewFlags::wrapHeight);
    EXPECT_TRUE(field->sizeToFit());
    // After wrapHeight is added, the content height becomes the height of all lines of the text.
    EXPECT_FLOAT_EQ(field->contentHeight(), font->textHeightAll(field->text(), nullptr, false));
}

TEST_F(EditTextTest, ThemeFallsBackToTheLabelText)
{
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    auto background = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
    auto labelText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    auto editText = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    theme->setStyle(VelUITheme::EditTextBackground, background.get());
    theme->setStyle(VelUITheme::LabelText, labelText.get());
    VelRef<VelUIEditText> field = makeField(0, "x", 10);
    // EditTextText is not set yet, so the text style falls back to LabelText.
    field->applyTheme(theme.get(), true);
    EXPECT_EQ(field->backgroundStyle(), background.get());
    EXPECT_EQ(field->textStyle(), labelText.get());
    theme->setStyle(VelUITheme::EditTextText, editText.get());
    field->applyTheme(theme.get(), false);
    EXPECT_EQ(field->textStyle(), editText.get());
    // Applying no theme leaves the existing styles in place.
    field->applyTheme(nullptr, false);
    EXPECT_EQ(field->textStyle(), editText.get());
}

namespace {

class EditTextDraw : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        // Focus can persist between tests, so it is dropped on both setup and teardown.
        VelUIView::releaseFocusHolder();
        VelDevice::instance()->setPixelScale(1.0f);
        VelDevice::instance()->setDisplaySize(veltest::kGLWindowSize, veltest::kGLWindowSize);
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        camera = VelCamera::createCurrent(VelCamera::Kind2D, 0);
        camera->setViewport(0, 0, veltest::kGLWindowSize, veltest::kGLWindowSize);
        // The pixel checks use view coordinates as window pixels, with y growing downward.
        camera->applyPixelOrtho();
        glClearColor(0, 0, 0, 1);
        // Each test starts from a black window.
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        VelUIView::releaseFocusHolder();
        // Fonts acquired during a test are released here, before the camera and matrix stack.
        for (VelFont* f : fonts)
            velRelease(f);
        VelCamera::releaseCurrent();
        VelMatrixStack::releaseCurrent();
    }
    static bool redAt(int x, int y)
    {
        unsigned char px[4];
        // Turns a top-down view y into the bottom-up row that the GL read uses.
        veltest::readPixel(x, veltest::kGLWindowSize - 1 - y, px);
        return px[0] > 200 && px[1] < 50;
    }

    VelCamera* camera = nullptr;
    std::vector<VelFont*> fonts;
};

}  // namespace

TEST_F(EditTextDraw, TheCaretIsDrawnOnlyWhileFocused)
{
    VelFont* font = nullptr;
    // acquire signals success with a non-negative result.
    ASSERT_GE(VelFont::acquire(uitest::fixture("fonts/plain.vft").c_str(), &font), 0);
    fonts.push_back(font);
    auto field = VelRef<VelUIEditText>::adopt(new VelUIEditText(VelRectF(4, 4, 56, 40)));
    field->setMaxLength(10);
    field->setFont(font);
    const VelColor4F red(1, 0, 0, 1);
    // The caret is drawn in the text style's colour, so red pixels mark both glyphs and caret.
    auto style = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle(VelDrawStyle::FillFlat, &red));
    field->setTextStyle(style.get());
    field->setTextC("ab", 0);
    field->setCaretIndex(1);
    field->layoutTree();

    // The caret covers x 14..16 and y 4..24 of the window.
    field->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    EXPECT_FALSE(redAt(14, 10));

    VelUIView::setFocus(field.get());
    ASSERT_TRUE(field->isFocused());
    field->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    // The caret spans x 14 to 16, the field's x of 4 plus one 10-wide glyph; y 23 is still inside
    // its 20-high line.
    EXPECT_TRUE(redAt(14, 10));
    EXPECT_TRUE(redAt(15, 23));
    // x 17 and 12 lie just right and just left of the caret.
    EXPECT_FALSE(redAt(17, 10));
    EXPECT_FALSE(redAt(12, 10));
}

namespace {

// The paged fixture font: 8 high, 'A' a solid 8 x 8 block, 'B' only its top row.
class EditTextTextDraw : public EditTextDraw {
protected:
    void SetUp() override
    {
        EditTextDraw::SetUp();
        ASSERT_EQ(VelFont::acquire(uitest::fixture("fonts/paged.vft").c_str(), &font), 0);
        fonts.push_back(font);
        const VelColor4F white(1, 1, 1, 1);
        style = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle(VelDrawStyle::FillFlat, &white));
    }
    VelRef<VelUIEditText> makeField(const VelRectF& frame, uint8_t mode, const char* text)
    {
        // clipsChildren keeps drawing inside the frame, which the scrolling test relies on.
        auto field = VelRef<VelUIEditText>::adopt(new VelUIEditText(frame, mode, VelViewFlags::clipsChildren));
        // The maximum is raised before the text is set, so no test text gets cut.
        field->setMaxLength(100);
        field->setFont(font);
        field->setTextStyle(style.get());
        field->setTextC(text, 0);
        return field;
    }
    static void draw(VelUIEditText* field)
    {
        // Clears first, so each probe sees only this draw.
        glClear(GL_COLOR_BUFFER_BIT);
        field->layoutTree();
        field->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    }
    static void save(const char* path)
    {
        const int n = veltest::kGLWindowSize;
        std::vector<unsigned char> rgb(size_t(n * n * 3));
        // GL returns the bottom row first, so rows are written in reverse to get the top-down
        // order PPM expects.
        glReadPixels(0, 0, n, n, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        if (FILE* f = std::fopen(path, "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", n, n);
            for (int y = n - 1; y >= 0; --y)
                std::fwrite(&rgb[size_t(y * n * 3)], 1, size_t(n * 3), f);
            std::fclose(f);
        }
    }
    static bool litAt(int x, int y)
    {
        unsigned char px[4];
        veltest::readPixel(x, veltest::kGLWindowSize - 1 - y, px);
        return px[0] > 200 && px[1] > 200 && px[2] > 200;
    }
    static void press(VelUIEditText* field, uint32_t code, uint16_t character)
    {
        VelKey key(code, 0, character, 0);
        field->keyDown(&key);
    }

    VelFont* font = nullptr;
    VelRef<VelDrawTextStyle> style;
};

}  // namespace

TEST_F(EditTextTextDraw, TextIsDrawnInsideTheFieldWithTheCaretOnlyWhileFocused)
{
    constexpr uint8_t kLines = VelUIEditText::MultiLine | VelUIEditText::NoWordWrap;
    struct Case {
        const char* name;
        uint8_t mode;
        const char* text;
        bool secondLine;  // the 'A' of a second line is drawn at y 12..20
    };
    const Case cases[] = {
        {"direct", 0, "AB", false},
        {"cached", VelUIEditText::GeometryCache, "AB", false},
        {"multi-line", kLines, "AB\nA", true},
        {"multi-line cached", kLines | VelUIEditText::GeometryCache, "AB\nA", true},
    };
    // Each case is drawn unfocused, then focused. The direct and cached paths, single- and
    // multi-line, must light the same pixels.
    for (const Case& c : cases) {
        VelRef<VelUIEditText> field = makeField(VelRectF(4, 4, 40, 30), c.mode, c.text);
        field->setCaretIndex(2);
        for (bool focused : {false, true}) {
            VelUIView::setFocus(focused ? field.get() : nullptr);
            draw(field.get());
            // Writes one focused, cached frame to an image file for inspection; no assertion reads
            // it.
            if (&c == &cases[1] && focused)
                save("/tmp/edittext_focused.ppm");
            // 'A' at x 4..12, 'B' lights only its top row at x 12..20.
            EXPECT_TRUE(litAt(5, 5)) << c.name << focused;
            EXPECT_TRUE(litAt(11, 11)) << c.name << focused;
            EXPECT_TRUE(litAt(13, 4)) << c.name << focused;
            EXPECT_FALSE(litAt(13, 7)) << c.name << focused;
            EXPECT_FALSE(litAt(2, 8)) << c.name << focused;
            EXPECT_EQ(litAt(6, 15), c.secondLine) << c.name << focused;
            // The caret: 2 wide after 'B', one line high.
            EXPECT_EQ(litAt(20, 8), focused) << c.name;
            EXPECT_EQ(litAt(21, 11), focused) << c.name;
            EXPECT_FALSE(litAt(23, 8)) << c.name << focused;
        }
        VelUIView::setFocus(nullptr);
    }
}

TEST_F(EditTextTextDraw, AlignmentPlacesTheTextInTheContent)
{
    // "AA" is 16 x 8 in content x 4..44, y 4..34; the probe is inside the first 'A'.
    struct Case {
        uint8_t alignment;
        int x, y;
    };
    // In a 40 x 30 content at (4, 4), right places "AA" at x 28 (4 + 40 - 16), center at 16,
    // bottom at y 26 (4 + 30 - 8) and middle at 15. Each probe is one pixel into the first 'A'.
    const Case cases[] = {
        {0, 5, 5},
        {VelAlignRight, 29, 5},
        {VelAlignCenter, 17, 5},
        {VelAlignBottom, 5, 27},
        {VelAlignMiddle, 5, 16},
        {VelAlignRight | VelAlignBottom, 29, 33},
    };
    for (const Case& c : cases) {
        VelRef<VelUIEditText> field = makeField(VelRectF(4, 4, 40, 30), 0, "AA");
        field->setAlignment(c.alignment);
        draw(field.get());
        EXPECT_TRUE(litAt(c.x, c.y)) << int(c.alignment);
        // x + 14 is still inside the second 'A', x - 2 lies before the text, and x + 17 lies past
        // its end.
        EXPECT_TRUE(litAt(c.x + 14, c.y)) << int(c.alignment);
        EXPECT_FALSE(litAt(c.x - 2, c.y)) << int(c.alignment);
        EXPECT_FALSE(litAt(c.x + 17, c.y)) << int(c.alignment);
    }
}

TEST_F(EditTextTextDraw, ALongTextScrollsToKeepTheCaretInView)
{
    // Nine glyphs, 72 wide, in a 40 wide field: the caret at the end scrolls
    // the text 34 to the left, which brings the final 'A' to x 34..42.
    VelRef<VelUIEditText> field = makeField(VelRectF(4, 4, 40, 12), VelUIEditText::GeometryCache, "BBBBBBBBA");
    VelUIView::setFocus(field.get());
    press(field.get(), VelKey::KeyEnd, 0);
    draw(field.get());
    save("/tmp/edittext_scrolled.ppm");
    EXPECT_FLOAT_EQ(field->textRect().x(), -34);
    EXPECT_TRUE(litAt(36, 8));
    // After the scroll the glyphs end at 42 (4 + 72 - 34), so the 2-wide caret covers 42 to 44.
    EXPECT_TRUE(litAt(43, 8));     // the caret at the field's right edge
    EXPECT_FALSE(litAt(46, 8));    // clipped beyond the field
    // x 30 falls on a 'B', which lights only its top row, so y 8 is dark.
    EXPECT_FALSE(litAt(30, 8));

    // Home scrolls back: the first 'B' starts the field again.
    press(field.get(), VelKey::KeyHome, 0);
    draw(field.get());
    EXPECT_FLOAT_EQ(field->textRect().x(), 0);
    // The first 'B' lights only its top row, y 4.
    EXPECT_TRUE(litAt(6, 4));
    EXPECT_FALSE(litAt(36, 8));
}

TEST_F(EditTextTextDraw, TheCacheIsRebuiltOnlyWhenTextSizeOrStyleChange)
{
    VelRef<VelUIEditText> field = makeField(VelRectF(4, 4, 40, 12), VelUIEditText::GeometryCache, "AB");
    field->setCaretIndex(2);
    VelUIView::setFocus(field.get());
    draw(field.get());
    VelVertexArrayData* cache = field->geometryCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->needsUpdate());
    // Two glyphs give 12 indices, 6 per glyph.
    EXPECT_EQ(cache->indexCount(), 12u);
    // A mark in the built triangles survives every draw that reuses them.
    auto* firstX = static_cast<float*>(cache->attribData(VelVertexArrayData::SlotVertices));
    ASSERT_NE(firstX, nullptr);
    *firstX = 1234.5f;

    // Frames and caret moves reuse the triangles.
    draw(field.get());
    press(field.get(), VelKey::KeyLeft, 0);
    draw(field.get());
    EXPECT_EQ(*static_cast<float*>(cache->attribData(VelVertexArrayData::SlotVertices)), 1234.5f);

    press(field.get(), 'A', 'A');
    draw(field.get());
    EXPECT_EQ(field->geometryCache(), cache);
    // The same cache object is kept, but it is rebuilt for three glyphs: 18 indices.
    EXPECT_EQ(cache->indexCount(), 18u);
    EXPECT_TRUE(litAt(13, 7));  // the typed 'A' between the two

    // A state whose style bakes other geometry (a gradient's colours).
    const VelColor4F red(1, 0, 0, 1), green(0, 1, 0, 1);
    VelDrawStyle* marked = style->stateStyleCreate(VelUIView::StateMarked);
    ASSERT_NE(marked, nullptr);
    marked->setFillMode(VelDrawStyle::FillVerticalGradient);
    marked->setColor(&red);
    marked->setColorAt(VelDrawStyle::ColorGradient, &green);
    // The field is focused, and the test expects a colour array while the gradient style of the
    // marked state is in use.
    draw(field.get());
    EXPECT_TRUE(cache->hasArray(VelVertexArrayData::SlotColors));
    VelUIView::setFocus(nullptr);
    draw(field.get());
    // Once focus is gone, that style no longer applies and the colour array is dropped.
    EXPECT_FALSE(cache->hasArray(VelVertexArrayData::SlotColors));

    // A narrower field wraps the text anew.
    VelRef<VelUIEditText> wrapped = makeField(VelRectF(4, 4, 48, 30),
                                              VelUIEditText::GeometryCache | VelUIEditText::MultiLine, "AA AA");
    draw(wrapped.get());
    // At 48 wide, "AA AA" fits on one line, so the second line's row stays dark.
    EXPECT_FALSE(litAt(6, 15));
    wrapped->setFrame(VelRectF(4, 4, 20, 30));
    draw(wrapped.get());
    // At 20 wide, the second "AA" wraps to the line at y 12 to 20, and the first line ends before
    // x 26.
    EXPECT_TRUE(litAt(6, 15));
    EXPECT_FALSE(litAt(26, 8));

    // Direct drawing drops the cache.
    field->setDirectDrawing(true);
    // Switching to direct drawing discards the cache, and the field still draws.
    EXPECT_EQ(field->geometryCache(), nullptr);
    draw(field.get());
    EXPECT_TRUE(litAt(5, 5));
}
