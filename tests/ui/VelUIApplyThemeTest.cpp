/*
 * Checks that applyTheme gives each view kind the theme entries it should, that missing entries
 * fall back to more general ones, and that recursion reaches children but not a slider's thumb.
 * The fixture builds a theme with a separate style object for every entry, so pointer comparisons
 * show which entry a view took; an optional list leaves chosen entries out. The table-driven test
 * builds each kind fresh, applies the theme without recursion, runs that kind's check and confirms
 * layout was requested. It then applies a null theme and expects nothing to change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "ui/VelUIBitmapImage.h"
#include "ui/VelUIButton.h"
#include "ui/VelUICheckBox.h"
#include "ui/VelUIControl.h"
#include "ui/VelUICycleButton.h"
#include "ui/VelUIVectorImage.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIScrollView.h"
#include "ui/VelUISlider.h"
#include "ui/VelUITheme.h"

namespace {

// Shared by the three image kinds and by the button's image: background comes from ImageBackground
// and tint from Image. The cast assumes the caller passes an image view.
void checkImage(VelUIView* v, VelUITheme* t)
{
    auto* image = static_cast<VelUIImage*>(v);
    EXPECT_EQ(image->backgroundStyle(), t->style(VelUITheme::ImageBackground));
    EXPECT_EQ(image->tintStyle(), t->style(VelUITheme::Image));
}

// A checked box with both images.
VelUIView* makeCheckBox()
{
    // One texture serves both state images; only the tags tell them apart. The images must exist
    // before theming so applyTheme has image children to tint, and checking the box makes the
    // checked-state entries the ones in use.
    auto* box = new VelUICheckBox(VelUICheckBox::HasLabel);
    auto texture = VelRef<VelTexture>::adopt(new VelTexture());
    box->addImage(texture.get(), VelUICheckBox::kCheckedImageTag, 1);
    box->addImage(texture.get(), VelUICheckBox::kUncheckedImageTag, 1);
    box->setChecked(1);
    return box;
}

VelUIView* makeCycleButton()
{
    // The icon is set here because a cycle button has none by default, and without it the icon
    // tint could not be checked.
    auto* cycle = new VelUICycleButton();
    auto texture = VelRef<VelTexture>::adopt(new VelTexture());
    cycle->setIcon(texture.get(), 1);
    return cycle;
}

class VelUIApplyThemeTest : public uitest::WidgetTest {
protected:
    // Every entry a distinct style, so each view's choice shows.
    VelRef<VelUITheme> fullTheme(std::initializer_list<VelUITheme::Style> missing = {})
    {
        // Walks every index below StyleCount. Text entries get a VelDrawTextStyle so textStyle()
        // lookups have the right type, and each object is a new one so no two entries compare
        // equal.
        auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
        for (uint8_t i = 0; i < VelUITheme::StyleCount; ++i) {
            const auto entry = VelUITheme::Style(i);
            if (std::find(missing.begin(), missing.end(), entry) != missing.end())
                continue;
            VelDrawStyle* style = VelUITheme::isTextStyle(entry) ? new VelDrawTextStyle() : new VelDrawStyle();
            theme->setStyle(entry, style);
            // The creation reference is dropped right after handing the style to the theme, just
            // as adopt does for the other objects here.
            velRelease(style);
        }
        // Label, button, check box and stacked button checks read these two font slots.
        theme->setFont(VelUITheme::ProportionalMedium, plainFont());
        theme->setFont(VelUITheme::ProportionalSmall, plainFont());
        // StyleCount is not a real entry, so it serves as the marker in missing that leaves out
        // the check box text and tint styles for both states, 0 and 1.
        for (int checked = 0; checked < 2; ++checked) {
            if (std::find(missing.begin(), missing.end(), VelUITheme::StyleCount) == missing.end()) {
                auto text = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
                theme->setCheckBoxTextStyle(checked, text.get());
                auto tint = VelRef<VelDrawStyle>::adopt(new VelDrawStyle());
                theme->setCheckBoxImageStyle(checked, tint.get());
            }
        }
        return theme;
    }
};

}  // namespace

TEST_F(VelUIApplyThemeTest, EachKindTakesItsEntries)
{
    // kind names the SCOPED_TRACE so a failure says which view broke, make builds a new view each
    // time, and check compares its styles with the theme's entries.
    struct Case {
        const char* kind;
        std::function<VelUIView*()> make;
        std::function<void(VelUIView*, VelUITheme*)> check;
    };
    using T = VelUITheme;
    const std::vector<Case> cases = {
        {"view", [] { return new VelUIView(); },
         [](VelUIView* v, T* t) { EXPECT_EQ(v->backgroundStyle(), t->style(T::MainBackground)); }},
        {"control", [] { return new VelUIControl(); },
         [](VelUIView* v, T* t) { EXPECT_EQ(v->backgroundStyle(), t->style(T::MainBackground)); }},
        {"label", [] { return new VelUILabel(); },
         [](VelUIView* v, T* t) {
             auto* label = static_cast<VelUILabel*>(v);
             EXPECT_EQ(label->backgroundStyle(), t->style(T::LabelBackground));
             EXPECT_EQ(label->textStyle(), t->textStyle(T::LabelText));
             EXPECT_EQ(label->font(), t->font(T::ProportionalMedium));
         }},
        {"slider", [] { return new VelUISlider(); },
         [](VelUIView* v, T* t) {
             auto* slider = static_cast<VelUISlider*>(v);
             EXPECT_EQ(slider->backgroundStyle(), t->style(T::SliderBackground));
             EXPECT_EQ(slider->thumb()->backgroundStyle(), t->style(T::SliderHandler));
         }},
        {"scroll view", [] { return new VelUIScrollView(); },
         [](VelUIView* v, T* t) { EXPECT_EQ(v->backgroundStyle(), t->style(T::ScrollViewBackground)); }},
        {"image", [] { return new VelUIImage(); }, checkImage},
        {"bitmap image", [] { return new VelUIBitmapImage(); }, checkImage},
        {"vector image", [] { return new VelUIVectorImage(); }, checkImage},
        {"button", [] { return new VelUIButton(VelUIButton::HasTitle | VelUIButton::HasImage, 0); },
         [](VelUIView* v, T* t) {
             auto* button = static_cast<VelUIButton*>(v);
             EXPECT_EQ(button->backgroundStyle(), t->style(T::ButtonBackground));
             EXPECT_EQ(button->titleLabel()->backgroundStyle(), t->style(T::LabelBackground));
             EXPECT_EQ(button->titleLabel()->textStyle(), t->textStyle(T::ButtonText));
             EXPECT_EQ(button->titleLabel()->font(), t->font(T::ProportionalMedium));
             checkImage(button->image(), t);  // themed without recursion
         }},
        {"stacked button", [] { return new VelUIButton(3, VelViewFlags::arrangeColumn); },
         [](VelUIView* v, T* t) {
             // Only the font is checked here: the column arrangement gives the title the small
             // proportional font.
             EXPECT_EQ(static_cast<VelUIButton*>(v)->titleLabel()->font(), t->font(T::ProportionalSmall));
         }},
        {"check box", makeCheckBox,
         [](VelUIView* v, T* t) {
             auto* box = static_cast<VelUICheckBox*>(v);
             EXPECT_EQ(box->backgroundStyle(), nullptr);  // its own background is cleared
             EXPECT_EQ(box->label()->backgroundStyle(), nullptr);
             // The box was checked in makeCheckBox, so the label takes the checked-state text
             // style.
             EXPECT_EQ(box->label()->textStyle(), t->checkBoxTextStyle(true));
             EXPECT_EQ(box->label()->font(), t->font(T::ProportionalMedium));
             auto* on = static_cast<VelUIImage*>(box->childWithTag(VelUICheckBox::kCheckedImageTag));
             auto* off = static_cast<VelUIImage*>(box->childWithTag(VelUICheckBox::kUncheckedImageTag));
             // Each state image gets its own state's tint, whether or not it is currently shown.
             EXPECT_EQ(on->tintStyle(), t->checkBoxImageStyle(true));
             EXPECT_EQ(off->tintStyle(), t->checkBoxImageStyle(false));
         }},
        {"cycle button", makeCycleButton,
         [](VelUIView* v, T* t) {
             auto* cycle = static_cast<VelUICycleButton*>(v);
             EXPECT_EQ(cycle->backgroundStyle(), t->style(T::CycleButtonBackground));
             EXPECT_EQ(cycle->label()->textStyle(), t->textStyle(T::CycleButtonText));
             EXPECT_EQ(cycle->label()->font(), nullptr);  // the theme sets no font here
             EXPECT_EQ(cycle->icon()->tintStyle(), t->style(T::CycleButtonImage));
         }},
    };
    // A single theme serves every case, so each check compares against the same objects.
    auto theme = fullTheme();
    for (const Case& c : cases) {
        auto view = VelRef<VelUIView>::adopt(c.make());
        // Clearing the flag first means needsLayout() being true afterwards can only come from
        // applyTheme.
        view->setNeedsLayout(false);
        view->applyTheme(theme.get(), false);
        SCOPED_TRACE(c.kind);
        c.check(view.get(), theme.get());
        EXPECT_TRUE(view->needsLayout());
        view->applyTheme(nullptr, true);  // nothing for no theme
        // Running the same check again proves the null theme left every style as it was.
        c.check(view.get(), theme.get());
    }
}

TEST_F(VelUIApplyThemeTest, MissingEntriesFallBack)
{
    // Trace of the fallbacks this test expects: ButtonText, CycleButtonText and the check box text
    // fall back to LabelText; the check box and cycle button tints fall back to Image;
    // ScrollViewBackground falls back to MainBackground; SliderHandler falls back to
    // ButtonBackground.
    auto theme = fullTheme({VelUITheme::ScrollViewBackground, VelUITheme::SliderHandler, VelUITheme::ButtonText,
                            VelUITheme::CycleButtonText, VelUITheme::CycleButtonImage, VelUITheme::StyleCount});
    auto button = VelRef<VelUIButton>::adopt(new VelUIButton(VelUIButton::HasTitle));
    button->applyTheme(theme.get(), false);
    EXPECT_EQ(button->titleLabel()->textStyle(), theme->textStyle(VelUITheme::LabelText));
    auto box = VelRef<VelUIView>::adopt(makeCheckBox());
    box->applyTheme(theme.get(), false);
    auto* checkBox = static_cast<VelUICheckBox*>(box.get());
    EXPECT_EQ(checkBox->label()->textStyle(), theme->textStyle(VelUITheme::LabelText));
    // currentImage is the checked image, since makeCheckBox checked the box.
    EXPECT_EQ(checkBox->currentImage()->tintStyle(), theme->style(VelUITheme::Image));
    auto cycle = VelRef<VelUIView>::adopt(makeCycleButton());
    cycle->applyTheme(theme.get(), false);
    auto* cycleButton = static_cast<VelUICycleButton*>(cycle.get());
    EXPECT_EQ(cycleButton->label()->textStyle(), theme->textStyle(VelUITheme::LabelText));
    EXPECT_EQ(cycleButton->icon()->tintStyle(), theme->style(VelUITheme::Image));
    VelUIScrollView scroll;
    scroll.applyTheme(theme.get(), false);
    EXPECT_EQ(scroll.backgroundStyle(), theme->style(VelUITheme::MainBackground));
    auto slider = VelRef<VelUISlider>::adopt(new VelUISlider());
    slider->applyTheme(theme.get(), false);
    EXPECT_EQ(slider->thumb()->backgroundStyle(), theme->style(VelUITheme::ButtonBackground));
}

TEST_F(VelUIApplyThemeTest, CheckBoxTextFallsBackToTheOtherState)
{
    // Every regular entry is present but both check box states are left out; then only the
    // unchecked text style is set.
    auto theme = fullTheme({VelUITheme::StyleCount});
    auto only = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle());
    theme->setCheckBoxTextStyle(false, only.get());
    auto box = VelRef<VelUIView>::adopt(makeCheckBox());
    box->applyTheme(theme.get(), false);
    auto* checkBox = static_cast<VelUICheckBox*>(box.get());
    // The box is checked, yet the only state style present is the unchecked one, so that one is
    // used.
    EXPECT_EQ(checkBox->label()->textStyle(), only.get());
    checkBox->setChecked(0);  // a later toggle keeps the style
    EXPECT_EQ(checkBox->label()->textStyle(), only.get());
}

TEST_F(VelUIApplyThemeTest, RecursionReachesChildrenButNotASlidersThumb)
{
    auto theme = fullTheme();
    auto root = VelRef<VelUIView>::adopt(new VelUIView());
    auto* label = uitest::adopt(root.get(), new VelUILabel());
    auto* slider = uitest::adopt(root.get(), new VelUISlider());
    // This label is a child of the slider itself, not of root.
    auto* inner = uitest::adopt(static_cast<VelUIView*>(slider), new VelUILabel());
    // Without recursion only root is themed, so its label child keeps no background.
    root->applyTheme(theme.get(), false);
    EXPECT_EQ(label->backgroundStyle(), nullptr);
    VelUITheme::setCurrent(theme.get());
    // Recursive application through the current theme reaches root's direct children.
    root->applyCurrentTheme(true);
    EXPECT_EQ(label->backgroundStyle(), theme->style(VelUITheme::LabelBackground));
    EXPECT_EQ(slider->backgroundStyle(), theme->style(VelUITheme::SliderBackground));
    // The slider's own children are not themed by recursion, while the slider still themes its
    // thumb itself.
    EXPECT_EQ(inner->backgroundStyle(), nullptr);
    EXPECT_EQ(slider->thumb()->backgroundStyle(), theme->style(VelUITheme::SliderHandler));
}
