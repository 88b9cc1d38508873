/*
 * Checks the UI theme. The tests cover reading styles, font requirements, images and a font set
 * from JSON or theme files, and refusing entries that cannot be read. They also cover loading the
 * fonts the requirements pick, keeping a single current theme with its references, writing a theme
 * and reading it back, and resetting every entry. Both fixtures point the data directory at the
 * uidata fixture and restore the saved directory afterwards. The image fixture runs on a GL
 * context, because bitmap pictures are uploaded as they load, and at the end it checks that no
 * fonts or textures are left registered.
 */
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <fstream>
#include <string>

#include "UITestSupport.h"
#include "io/VelFilePath.h"
#include "support/GLTestContext.h"
#include "support/JSONTestUtil.h"
#include "ui/VelUICheckBox.h"
#include "ui/VelUICycleButton.h"
#include "ui/VelUIImage.h"
#include "ui/VelUITheme.h"

namespace {

class VelUIThemeTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Keeps the previous data directory so TearDown can restore it.
        saved = dataDirectory;
        setDataDirectory(uitest::fixture("uidata").c_str());
    }
    void TearDown() override
    {
        setDataDirectory(saved.c_str());
        WidgetTest::TearDown();
    }
    // A theme read from JSON text; the fixture keeps no theme current.
    VelRef<VelUITheme> themeFrom(const char* json)
    {
        auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
        // A new theme becomes current when none is, as OneThemeIsCurrent shows. Releasing it here
        // leaves the returned VelRef as its only owner.
        VelUITheme::releaseCurrent();
        veltest::JSONPtr root = veltest::parseJSON(json);
        EXPECT_TRUE(root) << json;
        // fromJSON returns 0 even when it refuses single entries, as the next test relies on.
        EXPECT_EQ(theme->fromJSON(root.get()), 0);
        return theme;
    }
    std::string write(const std::string& name, const std::string& text)
    {
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned.
        std::ofstream(tmp.file(name)) << text;
        return tmp.file(name);
    }

    std::string saved;
    veltest::TempDir tmp;
};

}  // namespace

TEST_F(VelUIThemeTest, ReadsOnlyWhatIsThere)
{
    auto theme = themeFrom(R"({"style_label_text": "label_text"})");
    ASSERT_NE(theme->textStyle(VelUITheme::LabelText), nullptr);
    // The kerning comes from the label_text style file in the fixture data.
    EXPECT_FLOAT_EQ(theme->textStyle(VelUITheme::LabelText)->kerning(), 0.1f);
    for (uint8_t i = 0; i < VelUITheme::StyleCount; ++i) {
        if (i != VelUITheme::LabelText) {
            EXPECT_EQ(theme->style(VelUITheme::Style(i)), nullptr) << VelUITheme::styleKey(VelUITheme::Style(i));
        }
    }
    EXPECT_EQ(theme->checkBoxTextStyle(true), nullptr);
    EXPECT_EQ(theme->fontSet(), nullptr);
    // Without a font set there is nothing to load fonts from, so loadFonts returns -1.
    EXPECT_EQ(theme->loadFonts(true), -1);
    for (uint8_t i = 0; i < VelUITheme::FontCount; ++i)
        EXPECT_EQ(theme->font(i), nullptr);
}

TEST_F(VelUIThemeTest, RefusesUnreadableEntries)
{
    // Each entry is malformed in its own way: an empty object, a number, a missing name, a path
    // outside the styles directory, a bad sub-style, a string where state styles are expected, and
    // font entries of several shapes.
    auto theme = themeFrom(R"({
        "style_main_background": {},
        "style_label_background": 3,
        "style_image": "missing",
        "style_button_background": "../themes/default",
        "style_slider_background": {"state_pressed": "red"},
        "style_checkbox_text": {"checked": "label_text", "unchecked": {"state_normal": "label_text"}},
        "style_checkbox_image": {"checked": {"state_normal": "red"}},
        "font_set": "../fonts/ui",
        "theme_fonts": {"proportional_small": {"font_attributes": ["bold", "plain"]},
                        "proportional_big": {"font_attributes": []},
                        "monospace_small": 4}
    })");
    // An empty object, a number and a missing file name each leave their style null.
    EXPECT_EQ(theme->style(VelUITheme::MainBackground), nullptr);
    EXPECT_EQ(theme->style(VelUITheme::LabelBackground), nullptr);
    EXPECT_EQ(theme->style(VelUITheme::Image), nullptr);
    EXPECT_EQ(theme->style(VelUITheme::ButtonBackground), nullptr);  // outside data/styles/
    EXPECT_NE(theme->style(VelUITheme::SliderBackground), nullptr);  // a sub-style was read
    EXPECT_EQ(theme->checkBoxTextStyle(true), nullptr);               // a string is not accepted there
    EXPECT_NE(theme->checkBoxTextStyle(false), nullptr);
    // A checked image style given as state styles is accepted, unlike the checked text style given
    // as a string.
    EXPECT_NE(theme->checkBoxImageStyle(true), nullptr);
    EXPECT_EQ(theme->fontSet(), nullptr);
    ASSERT_NE(theme->fontRequirements(0, false), nullptr);
    // proportional_small lists two attribute names.
    EXPECT_EQ(theme->fontRequirements(0, false)->attributes(), 2);
    EXPECT_EQ(theme->fontRequirements(2, false)->attributes(), 1);
    // The number given for monospace_small still creates a requirement, which stays empty.
    EXPECT_NE(theme->fontRequirements(3, false), nullptr);  // created, empty
    EXPECT_EQ(theme->fontRequirements(1, false), nullptr);
    // Index 6 returns null even when asked to create.
    EXPECT_EQ(theme->fontRequirements(6, true), nullptr);
}

TEST_F(VelUIThemeTest, LoadsTheFontsItsRequirementsPick)
{
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    // Loading a theme file reads the name, styles, font set and requirements, and then loads the
    // fonts.
    ASSERT_EQ(theme->loadFromFile(uitest::fixture("uidata/data/themes/default.vth").c_str()), 0);
    EXPECT_EQ(*theme->name(), "Default");
    ASSERT_NE(theme->fontSet(), nullptr);
    EXPECT_EQ(theme->fontSet()->count(), 2u);
    ASSERT_NE(theme->font(VelUITheme::ProportionalSmall), nullptr);
    EXPECT_EQ(theme->font(VelUITheme::ProportionalSmall)->lineHeight(), 10.0f);
    ASSERT_NE(theme->font(VelUITheme::ProportionalMedium), nullptr);
    EXPECT_EQ(theme->font(VelUITheme::ProportionalMedium)->lineHeight(), 20.0f);
    // Two requirements resolve to the same font, and the theme holds one shared instance.
    EXPECT_EQ(theme->font(VelUITheme::MonospaceBig), theme->font(VelUITheme::ProportionalSmall));  // shared
    EXPECT_EQ(theme->font(VelUITheme::MonospaceSmall), nullptr);
    const VelFontRequirements* big = theme->fontRequirements(VelUITheme::MonospaceBig, false);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(*big->fileName(), "small.vft");
    EXPECT_EQ(big->attributes(), 2);
    EXPECT_NE(theme->style(VelUITheme::ButtonBackground)->stateStyle(VelUIView::StatePressed), nullptr);

    VelFont* kept = theme->font(VelUITheme::ProportionalMedium);
    // Loading again without forcing keeps fonts already loaded, so the pointer is unchanged.
    EXPECT_EQ(theme->loadFonts(false), 0);
    EXPECT_EQ(theme->font(VelUITheme::ProportionalMedium), kept);

    // Error codes: -1 for a null path, -2 for a missing file, -3 for an empty file, -4 for JSON
    // that does not parse.
    EXPECT_EQ(theme->loadFromFile(nullptr), -1);
    EXPECT_EQ(theme->loadFromFile(tmp.file("missing.vth").c_str()), -2);
    EXPECT_EQ(theme->loadFromFile(write("empty.vth", "").c_str()), -3);
    EXPECT_EQ(theme->loadFromFile(write("bad.vth", "{").c_str()), -4);
    EXPECT_NE(theme->font(VelUITheme::ProportionalMedium), nullptr);  // a failed read changes nothing
}

TEST_F(VelUIThemeTest, OneThemeIsCurrent)
{
    // The fixture releases any current theme, so none is current here.
    EXPECT_EQ(VelUITheme::current(), nullptr);
    auto* first = new VelUITheme();
    // Constructed while none is current, first becomes current, and the current slot holds a
    // second reference.
    EXPECT_EQ(VelUITheme::current(), first);
    EXPECT_EQ(first->retainCount(), 2);
    auto* second = new VelUITheme();
    // A theme made while another is current does not replace it.
    EXPECT_EQ(VelUITheme::current(), first);
    VelUITheme::setCurrent(first);
    // Setting the theme that is already current adds no reference.
    EXPECT_EQ(first->retainCount(), 2);
    second->makeCurrent();
    // makeCurrent gives back the slot's reference to the previous theme.
    EXPECT_EQ(first->retainCount(), 1);
    velRelease(first);
    velRelease(second);
    // first is destroyed, while second survives through the current slot alone.
    EXPECT_EQ(VelUITheme::current(), second);
    EXPECT_EQ(second->retainCount(), 1);
    // Clearing the current theme releases the slot's reference.
    VelUITheme::setCurrent(nullptr);
    EXPECT_EQ(VelUITheme::current(), nullptr);

    const std::string path = uitest::fixture("uidata/data/themes/default.vth");
    // A failure without a current theme leaves the attempt current, empty.
    EXPECT_EQ(VelUITheme::loadCurrent(tmp.file("none.vth").c_str()), -1);
    ASSERT_NE(VelUITheme::current(), nullptr);
    EXPECT_EQ(VelUITheme::current()->name(), nullptr);
    // The attempt survives only through the current slot.
    EXPECT_EQ(VelUITheme::current()->retainCount(), 1);
    EXPECT_EQ(VelUITheme::loadCurrent(path.c_str()), 0);
    VelUITheme* loaded = VelUITheme::current();
    ASSERT_NE(loaded->name(), nullptr);
    // A successful load replaces the empty attempt, and only the current slot holds the new theme.
    EXPECT_EQ(loaded->retainCount(), 1);
    EXPECT_EQ(VelUITheme::loadCurrent(tmp.file("none.vth").c_str()), -1);
    EXPECT_EQ(VelUITheme::current(), loaded);  // a failure keeps the current theme
}

TEST_F(VelUIThemeTest, WritesWhatItReadsBack)
{
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    ASSERT_EQ(theme->loadFromFile(uitest::fixture("uidata/data/themes/default.vth").c_str()), 0);
    const std::string path = tmp.file("saved.vth");
    ASSERT_EQ(theme->saveToFile(path.c_str(), true), 0);
    EXPECT_EQ(theme->saveToFile(nullptr, true), -1);
    // An unwritable path returns -2, a null path -1.
    EXPECT_EQ(theme->saveToFile(tmp.file("no/dir.vth").c_str(), true), -2);

    auto copy = VelRef<VelUITheme>::adopt(new VelUITheme());
    ASSERT_EQ(copy->loadFromFile(path.c_str()), 0);
    EXPECT_EQ(*copy->name(), "Default");
    ASSERT_NE(copy->fontSet(), nullptr);  // written as the name it was read by
    EXPECT_EQ(copy->fontSet()->count(), 2u);
    // Compares every style slot: both must be present or both absent, and present ones must print
    // the same state styles as JSON.
    for (uint8_t i = 0; i < VelUITheme::StyleCount; ++i) {
        const VelDrawStyle* a = theme->style(VelUITheme::Style(i));
        const VelDrawStyle* b = copy->style(VelUITheme::Style(i));
        ASSERT_EQ(a == nullptr, b == nullptr) << VelUITheme::styleKey(VelUITheme::Style(i));
        if (a) {
            veltest::JSONPtr ja(a->stateStylesToJSON());
            veltest::JSONPtr jb(b->stateStylesToJSON());
            EXPECT_EQ(veltest::printJSON(ja.get()), veltest::printJSON(jb.get()));
        }
    }
    ASSERT_NE(copy->checkBoxTextStyle(true), nullptr);
    EXPECT_FLOAT_EQ(copy->checkBoxTextStyle(true)->kerning(), 0.1f);
    // The copy gets the very same font objects, so reading the file again shares fonts instead of
    // loading new ones.
    for (uint8_t i = 0; i < VelUITheme::FontCount; ++i)
        EXPECT_EQ(copy->font(i), theme->font(i)) << int(i);
}

TEST_F(VelUIThemeTest, ResetEmptiesEveryEntryAndReleasesIt)
{
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    // Releasing the current theme here makes reset, below, behave like construction with no
    // current theme.
    VelUITheme::releaseCurrent();
    ASSERT_EQ(theme->loadFromFile(uitest::fixture("uidata/data/themes/default.vth").c_str()), 0);
    // Creates an extra requirement so reset also has to clear one made in code.
    theme->fontRequirements(VelUITheme::MonospaceBig, true);
    // Extra references let the test see whether reset gives back the theme's own references.
    VelRef<VelDrawStyle> label(theme->style(VelUITheme::LabelText));
    VelRef<VelFontInfoSet> set(theme->fontSet());
    ASSERT_TRUE(label && set);
    ASSERT_NE(theme->checkBoxTextStyle(true), nullptr);
    ASSERT_NE(theme->font(VelUITheme::ProportionalMedium), nullptr);

    theme->reset();
    EXPECT_EQ(theme->name(), nullptr);
    for (uint8_t i = 0; i < VelUITheme::StyleCount; ++i)
        EXPECT_EQ(theme->style(VelUITheme::Style(i)), nullptr) << VelUITheme::styleKey(VelUITheme::Style(i));
    for (uint8_t i = 0; i < VelUITheme::FontCount; ++i) {
        EXPECT_EQ(theme->font(i), nullptr) << int(i);
        EXPECT_EQ(theme->fontRequirements(i, false), nullptr) << int(i);
    }
    EXPECT_EQ(theme->fontSet(), nullptr);
    for (bool checked : {false, true}) {
        EXPECT_EQ(theme->checkBoxTextStyle(checked), nullptr);
        EXPECT_EQ(theme->checkBoxImageStyle(checked), nullptr);
        EXPECT_EQ(theme->checkBoxImage(checked), nullptr);
    }
    EXPECT_EQ(theme->cycleButtonImage(), nullptr);
    EXPECT_EQ(label->retainCount(), 1) << "the theme's reference is given back";
    EXPECT_EQ(set->retainCount(), 1);
    veltest::JSONPtr json(theme->toJSON(false));
    // A reset theme writes no keys at all.
    EXPECT_EQ(veltest::printJSON(json.get()), "{}");

    // Like construction: current when there is none, else left alone.
    EXPECT_EQ(VelUITheme::current(), theme.get());
    // reset made the theme current because none was, adding the slot's reference.
    EXPECT_EQ(theme->retainCount(), 2);
    auto other = VelRef<VelUITheme>::adopt(new VelUITheme());
    // While theme is current, resetting another theme leaves it alone.
    other->reset();
    EXPECT_EQ(VelUITheme::current(), theme.get());
    EXPECT_EQ(other->retainCount(), 1);
    // Leaves no current theme behind for later tests.
    VelUITheme::releaseCurrent();
}

TEST_F(VelUIThemeTest, NamesASetMadeInCode)
{
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    auto set = VelRef<VelFontInfoSet>::adopt(new VelFontInfoSet());
    // A font set made in code has no name yet.
    theme->setFontSet(set.get());
    theme->fontRequirements(1, true);
    veltest::JSONPtr json(theme->toJSON(false));
    // Writing gives the unnamed set the name "unnamed" and stores that name on the set itself.
    // theme_fonts is written empty even though requirement 1 was created.
    EXPECT_EQ(veltest::printJSON(json.get()), R"({"font_set":"unnamed","theme_fonts":{}})");
    ASSERT_NE(set->name(), nullptr);
    EXPECT_EQ(*set->name(), "unnamed");
    veltest::JSONPtr header(theme->toJSON(true));
    // Asking for the header adds a vel_info object.
    EXPECT_NE(cJSON_GetObjectItem(header.get(), "vel_info"), nullptr);
    // A null JSON root is refused with -1.
    EXPECT_EQ(theme->fromJSON(nullptr), -1);
}

namespace {

// Bitmap pictures are uploaded as they load: these tests need the context.
class VelUIThemeImagesTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        VelUITheme::releaseCurrent();
        saved = dataDirectory;
        setDataDirectory(uitest::fixture("uidata").c_str());
    }
    void TearDown() override
    {
        setDataDirectory(saved.c_str());
        VelUITheme::releaseCurrent();
        // Test-body references are destroyed before TearDown runs, so any font or texture still
        // registered is held somewhere else.
        EXPECT_TRUE(fontRegistry.empty());
        EXPECT_TRUE(textureContainer().empty());
    }
    std::string saved;
    veltest::TempDir tmp;
};

}  // namespace

TEST_F(VelUIThemeImagesTest, ReadsAndWritesBothKindsOfPicture)
{
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    ASSERT_EQ(theme->loadFromFile(uitest::fixture("uidata/data/themes/pictures.vth").c_str()), 0);
    ASSERT_NE(theme->checkBoxImage(true), nullptr);
    EXPECT_EQ(theme->checkBoxImage(true)->typeId(), VelGraphicData::TypeVertexArrayData);  // the vector wins
    ASSERT_NE(theme->checkBoxImage(false), nullptr);
    // The unchecked picture is loaded as a texture.
    EXPECT_EQ(theme->checkBoxImage(false)->typeId(), VelGraphicData::TypeTexture);
    ASSERT_NE(theme->cycleButtonImage(), nullptr);

    const std::string path = tmp.file("pictures.vth");
    // Writes the pictures to a temporary file and reads them into a fresh theme.
    ASSERT_EQ(theme->saveToFile(path.c_str(), false), 0);
    auto copy = VelRef<VelUITheme>::adopt(new VelUITheme());
    ASSERT_EQ(copy->loadFromFile(path.c_str()), 0);
    for (int checked = 0; checked < 2; ++checked) {
        ASSERT_NE(copy->checkBoxImage(checked), nullptr) << checked;
        EXPECT_EQ(copy->checkBoxImage(checked)->typeId(), theme->checkBoxImage(checked)->typeId());
        // Each picture is written by the name it was read by, so the copy finds the same file.
        EXPECT_EQ(*copy->checkBoxImage(checked)->name(), *theme->checkBoxImage(checked)->name());
    }
    // The texture is shared, the vector data read again.
    EXPECT_EQ(copy->checkBoxImage(false), theme->checkBoxImage(false));
    ASSERT_NE(copy->cycleButtonImage(), nullptr);
    EXPECT_EQ(*copy->cycleButtonImage()->name(), "green_box.vva");
    ASSERT_NE(copy->style(VelUITheme::Image), nullptr);

    // A check box made with theme images takes them from the current theme.
    VelUITheme::setCurrent(copy.get());
    auto box = VelRef<VelUICheckBox>::adopt(new VelUICheckBox(VelUICheckBox::ThemeImages));
    EXPECT_EQ(box->childCount(), 2);
    // An unchecked box shows the bitmap image made from the theme's texture.
    EXPECT_EQ(box->currentImage()->viewType(), VelUIView::TypeBitmapImage);
    EXPECT_FALSE(box->currentImage()->isHidden());
    // The checked image exists as a child but stays hidden until the box is checked.
    EXPECT_TRUE(box->childWithTag(VelUICheckBox::kCheckedImageTag)->isHidden());
    auto cycle = VelRef<VelUICycleButton>::adopt(new VelUICycleButton());
    ASSERT_NE(cycle->icon(), nullptr);
    // The cycle button's icon comes from the theme's vector picture.
    EXPECT_EQ(cycle->icon()->viewType(), VelUIView::TypeVectorImage);
}

TEST_F(VelUIThemeImagesTest, RefusesPicturesItCannotRead)
{
    // The bitmap path leaves the textures directory, the vector name does not exist, and the cycle
    // button image is a plain string rather than an object.
    veltest::JSONPtr json = veltest::parseJSON(R"({
        "checkbox_image": {"checked": {"bitmap_image": "../textures/cb_on"}, "unchecked": {"vector_image": "nope"}},
        "cycle_button_image": "cb_on"})");
    auto theme = VelRef<VelUITheme>::adopt(new VelUITheme());
    // Refused pictures do not fail the read as a whole: fromJSON still returns 0 and leaves each
    // picture null.
    EXPECT_EQ(theme->fromJSON(json.get()), 0);
    EXPECT_EQ(theme->checkBoxImage(true), nullptr);
    EXPECT_EQ(theme->checkBoxImage(false), nullptr);
    EXPECT_EQ(theme->cycleButtonImage(), nullptr);
}
