#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "ui/VelUIControl.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIScrollView.h"
#include "ui/VelUISlider.h"
#include "ui/VelUITheme.h"

namespace {

class VelUIApplyThemeTest : public uitest::WidgetTest {
protected:
    // Every entry a distinct style, so each view's choice shows.
    VelRef<VelUITheme> fullTheme(std::initializer_list<VelUITheme::Style> missing = {})
    {
        auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
        for (uint8_t i = 0; i < VelUITheme::StyleCount; ++i) {
            const auto entry = VelUITheme::Style(i);
            if (std::find(missing.begin(), missing.end(), entry) != missing.end())
                continue;
            VelDrawStyle* style = VelUITheme::isTextStyle(entry) ? new VelDrawTextStyle() : new VelDrawStyle();
            theme->setStyle(entry, style);
            velRelease(style);
        }
        theme->setFont(VelUITheme::ProportionalMedium, plainFont());
        return theme;
    }
};

}  // namespace

TEST_F(VelUIApplyThemeTest, EachKindTakesItsEntries)
{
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
    };
    auto theme = fullTheme();
    for (const Case& c : cases) {
        auto view = VelRef<VelUIView>::adopt(c.make());
        view->setNeedsLayout(false);
        view->applyTheme(theme.get(), false);
        SCOPED_TRACE(c.kind);
        c.check(view.get(), theme.get());
        EXPECT_TRUE(view->needsLayout());
        view->applyTheme(nullptr, true);  // nothing for no theme
        c.check(view.get(), theme.get());
    }
}

TEST_F(VelUIApplyThemeTest, MissingEntriesFallBack)
{
    auto theme = fullTheme({VelUITheme::ScrollViewBackground, VelUITheme::SliderHandler});
    VelUIScrollView scroll;
    scroll.applyTheme(theme.get(), false);
    EXPECT_EQ(scroll.backgroundStyle(), theme->style(VelUITheme::MainBackground));
    auto slider = VelRef<VelUISlider>::adopt(new VelUISlider());
    slider->applyTheme(theme.get(), false);
    EXPECT_EQ(slider->thumb()->backgroundStyle(), theme->style(VelUITheme::ButtonBackground));
}

TEST_F(VelUIApplyThemeTest, RecursionReachesChildrenButNotASlidersThumb)
{
    auto theme = fullTheme();
    auto root = VelRef<VelUIView>::adopt(new VelUIView());
    auto* label = uitest::adopt(root.get(), new VelUILabel());
    auto* slider = uitest::adopt(root.get(), new VelUISlider());
    auto* inner = uitest::adopt(static_cast<VelUIView*>(slider), new VelUILabel());
    root->applyTheme(theme.get(), false);
    EXPECT_EQ(label->backgroundStyle(), nullptr);
    VelUITheme::setCurrent(theme.get());
    root->applyCurrentTheme(true);
    EXPECT_EQ(label->backgroundStyle(), theme->style(VelUITheme::LabelBackground));
    EXPECT_EQ(slider->backgroundStyle(), theme->style(VelUITheme::SliderBackground));
    EXPECT_EQ(inner->backgroundStyle(), nullptr);
    EXPECT_EQ(slider->thumb()->backgroundStyle(), theme->style(VelUITheme::SliderHandler));
}
