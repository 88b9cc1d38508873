// The UI's data: font set, draw styles, the default theme with its check
// box and cycle images, and the locale files.
#include <cmath>

#include "Jobs.h"
#include "Json.h"
#include "Paint.h"
#include "Vec.h"

namespace datagen {

namespace {

// Builds an RGBA array from four components.
cJSON* color(double r, double g, double b, double a) { return json::nums({r, g, b, a}, 3); }

// A VELDST style that fills with one colour. The shadow key is written only when shadow is set.
cJSON* flatStyle(double r, double g, double b, double a, bool shadow = false)
{
    cJSON* s = json::document("VELDST", "1.0");
    json::add(s, "fill_mode", "flat_color");
    cJSON* fill = cJSON_CreateObject();
    json::add(fill, "color_1", color(r, g, b, a));
    json::add(s, "flat_color", fill);
    if (shadow)
        json::addBool(s, "shadow", true);
    return s;
}

// Each array is r, g, b, a. color_1 takes top and color_2 takes bottom.
cJSON* gradientStyle(const double top[4], const double bottom[4])
{
    cJSON* s = json::document("VELDST", "1.0");
    json::add(s, "fill_mode", "vertical_gradient");
    cJSON* fill = cJSON_CreateObject();
    json::add(fill, "color_1", color(top[0], top[1], top[2], top[3]));
    json::add(fill, "color_2", color(bottom[0], bottom[1], bottom[2], bottom[3]));
    json::add(s, "vertical_gradient", fill);
    return s;
}

// Keys are state names such as state_normal, or bitmap_image for image entries. Values are style
// or bitmap names.
cJSON* states(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    cJSON* o = cJSON_CreateObject();
    for (const auto& [state, file] : entries)
        json::add(o, state, file);
    return o;
}

void writeStyles(FileSet& out)
{
    // Each array is r, g, b, a. The pressed gradient runs dark to light, the reverse of the normal
    // button's direction.
    const double buttonTop[4] = {0.25, 0.4, 0.65, 0.95}, buttonBottom[4] = {0.1, 0.18, 0.35, 0.95};
    const double pressedTop[4] = {0.1, 0.18, 0.35, 1}, pressedBottom[4] = {0.3, 0.5, 0.8, 1};
    // The file names under styles/ are the style names the theme refers to, without the .vds
    // extension.
    out.addJson("styles/main_background.vds", flatStyle(0.04, 0.07, 0.16, 0.82));
    out.addJson("styles/label_text.vds", flatStyle(0.95, 0.95, 0.97, 1, true));
    out.addJson("styles/image.vds", flatStyle(1, 1, 1, 1));
    out.addJson("styles/button_background.vds", gradientStyle(buttonTop, buttonBottom));
    out.addJson("styles/button_pressed.vds", gradientStyle(pressedTop, pressedBottom));
    out.addJson("styles/button_disabled.vds", flatStyle(0.2, 0.22, 0.26, 0.7));
    out.addJson("styles/button_text.vds", flatStyle(1, 1, 1, 1, true));
    out.addJson("styles/button_text_disabled.vds", flatStyle(0.55, 0.55, 0.6, 1));
    out.addJson("styles/slider_background.vds", flatStyle(0.08, 0.12, 0.22, 0.6));
    out.addJson("styles/slider_handler.vds", flatStyle(0.45, 0.65, 0.95, 0.95));
    out.addJson("styles/checkbox_text_checked.vds", flatStyle(1.0, 0.9, 0.5, 1, true));
    out.addJson("styles/checkbox_image_checked.vds", flatStyle(1.0, 0.85, 0.35, 1));
}

void writeTheme(const Context& ctx, FileSet& out)
{
    cJSON* t = json::document("VELTHM", "1.0");
    json::add(t, "theme_name", "default");
    json::add(t, "font_set", "default_fonts");
    json::add(t, "style_main_background", "main_background");
    json::add(t, "style_label_text", "label_text");
    json::add(t, "style_image", "image");
    // The button background has three states, while the button text has only normal and disabled.
    json::add(t, "style_button_background",
              states({{"state_normal", "button_background"}, {"state_disabled", "button_disabled"},
                      {"state_pressed", "button_pressed"}}));
    json::add(t, "style_button_text", states({{"state_normal", "button_text"}, {"state_disabled", "button_text_disabled"}}));
    json::add(t, "style_slider_background", "slider_background");
    json::add(t, "style_slider_handler", "slider_handler");
    // Draws nothing, so a themed scroll view without a background of its own
    // does not fall back to the main background.
    cJSON* none = cJSON_CreateObject();
    cJSON* normal = cJSON_CreateObject();
    json::add(normal, "fill_mode", "none");
    json::add(none, "state_normal", normal);
    json::add(t, "style_scrollview_background", none);
    // Check box text and image each take a style per checked state. The unchecked states reuse the
    // plain label_text and image styles.
    cJSON* cbText = cJSON_CreateObject();
    json::add(cbText, "unchecked", states({{"state_normal", "label_text"}}));
    json::add(cbText, "checked", states({{"state_normal", "checkbox_text_checked"}}));
    json::add(t, "style_checkbox_text", cbText);
    cJSON* cbImage = cJSON_CreateObject();
    json::add(cbImage, "unchecked", states({{"state_normal", "image"}}));
    json::add(cbImage, "checked", states({{"state_normal", "checkbox_image_checked"}}));
    json::add(t, "style_checkbox_image", cbImage);
    cJSON* images = cJSON_CreateObject();
    // These bitmap names match textures/checkbox_off.tga and checkbox_on.tga, which writeInterface
    // writes.
    json::add(images, "unchecked", states({{"bitmap_image", "checkbox_off"}}));
    json::add(images, "checked", states({{"bitmap_image", "checkbox_on"}}));
    json::add(t, "checkbox_image", images);
    json::add(t, "style_cycle_button_background",
              states({{"state_normal", "button_background"}, {"state_pressed", "button_pressed"}}));
    json::add(t, "style_cycle_button_text", "button_text");
    json::add(t, "style_cycle_button_image", "image");
    json::add(t, "cycle_button_image", states({{"bitmap_image", "cycle_arrows"}}));
    cJSON* fonts = cJSON_CreateObject();
    // names and files are parallel arrays. Each theme font slot asks for the line height of the
    // matching launcher font.
    const char* names[3] = {"proportional_small", "proportional_medium", "proportional_big"};
    const char* files[3] = {"launcher_small", "launcher_medium", "launcher_large"};
    for (int i = 0; i < 3; ++i) {
        // The height comes from a fresh face at the same size writeFont picks, so the requirement
        // matches the baked font. Zero means the face could not open or the name is unknown.
        int h = fontLineHeight(ctx, files[i]);
        if (h <= 0) {
            // Neither tree has reached addJson, and fonts is not yet attached to t, so each needs
            // its own delete before failing.
            cJSON_Delete(fonts);
            cJSON_Delete(t);
            out.fail("themes/default_theme.vth", std::string("no line height for ") + files[i]);
            return;
        }
        cJSON* req = cJSON_CreateObject();
        // Written as a tilde followed by the number, for example "~19".
        json::add(req, "font_height", "~" + std::to_string(h));
        json::add(fonts, names[i], req);
    }
    json::add(t, "theme_fonts", fonts);
    out.addJson("themes/default_theme.vth", t);
}

Image checkbox(bool checked)
{
    // The picture is 32 x 32 RGBA in transparent white. White strokes then change only the alpha
    // where they land.
    Image img(32, 32, 4);
    img.fill({1, 1, 1, 0});
    // The border is 2.5 pixels wide and inset 3 pixels. The tick is two 3.5-pixel strokes meeting
    // at (14, 23).
    img.frame(3, 2.5, {1, 1, 1, 1});
    if (checked) {
        img.line(8, 16, 14, 23, 3.5, {1, 1, 1, 1});
        img.line(14, 23, 25, 8, 3.5, {1, 1, 1, 1});
    }
    return img;
}

Image cycleArrows()
{
    Image img(32, 32, 4);
    img.fill({1, 1, 1, 0});
    for (int half = 0; half < 2; ++half) {
        // Each half is an arc of radius 10 around the centre, running from 0.3 to pi - 0.3 past
        // its half turn. This leaves a 0.6-radian gap between the two arcs. Sixteen short segments
        // approximate each arc.
        double a0 = half * kPi + 0.3, a1 = half * kPi + kPi - 0.3;
        for (int i = 0; i < 16; ++i) {
            double p = a0 + (a1 - a0) * i / 16, q = a0 + (a1 - a0) * (i + 1) / 16;
            img.line(16 + 10 * std::cos(p), 16 + 10 * std::sin(p), 16 + 10 * std::cos(q), 16 + 10 * std::sin(q), 2.5,
                     {1, 1, 1, 1});
        }
        // The arrowhead sits at the arc's end. (dx, dy) is the tangent toward increasing angle,
        // and the two strokes go back 5 along it and 4 outward or inward along the radius.
        double tx = 16 + 10 * std::cos(a1), ty = 16 + 10 * std::sin(a1);
        double dx = -std::sin(a1), dy = std::cos(a1);
        img.line(tx, ty, tx - 5 * dx + 4 * dy, ty - 5 * dy - 4 * dx, 2.5, {1, 1, 1, 1});
        img.line(tx, ty, tx - 5 * dx - 4 * dy, ty - 5 * dy + 4 * dx, 2.5, {1, 1, 1, 1});
    }
    return img;
}

void writeInterface(const Context& ctx, FileSet& out)
{
    cJSON* set = json::document("VELFIS", "1.0");
    json::add(set, "font_set_name", "default_fonts");
    json::add(set, "font_file_names", json::strings({"launcher_small", "launcher_medium", "launcher_large"}));
    out.addJson("fonts/default_fonts.vfs", set);
    writeStyles(out);
    writeTheme(ctx, out);
    out.addImage("textures/checkbox_off.tga", checkbox(false));
    out.addImage("textures/checkbox_on.tga", checkbox(true));
    out.addImage("textures/cycle_arrows.tga", cycleArrows());

    // Writes a single English locale. locales.vlo lists it, and locale/en/strings.vst carries only
    // its code and name.
    cJSON* locales = cJSON_CreateObject();
    cJSON* list = cJSON_CreateArray();
    cJSON* en = cJSON_CreateObject();
    json::add(en, "language_name", "English");
    json::add(en, "language_code", "en");
    cJSON_AddItemToArray(list, en);
    json::add(locales, "locales", list);
    out.addJson("locale/locales.vlo", locales);
    cJSON* strings = cJSON_CreateObject();
    json::add(strings, "language_code", "en");
    json::add(strings, "language_name", "English");
    out.addJson("locale/en/strings.vst", strings);
}

} // namespace

void addInterfaceJobs(std::vector<Job>& jobs)
{
    // A single job of stage "interface" writes every interface file.
    jobs.push_back({"interface", "theme", writeInterface});
}

} // namespace datagen
