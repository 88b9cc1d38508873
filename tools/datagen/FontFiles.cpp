// The five bitmap fonts (VELFNT with their 8-bit alpha pages).
#include <filesystem>

#include "Face.h"
#include "FontBaker.h"
#include "Jobs.h"
#include "Json.h"

namespace datagen {

// Only builds the fixed file names under the folder. A missing file shows up later as the error
// from Face::open.
Fonts fontsIn(const std::string& directory)
{
    std::filesystem::path d(directory);
    Fonts f;
    f.sans = (d / "DejaVuSans.ttf").string();
    f.sansBold = (d / "DejaVuSans-Bold.ttf").string();
    f.mono = (d / "DejaVuSansMono.ttf").string();
    f.monoBold = (d / "DejaVuSansMono-Bold.ttf").string();
    f.serifBold = (d / "DejaVuSerif-Bold.ttf").string();
    return f;
}

namespace {

// lineHeight is the wanted line height in pixels, matched as closely as whole pixel sizes allow.
// gutter is the spacing around cells on the page.
struct FontSpec {
    const char* name;
    const char* family;
    int lineHeight;
    bool mono;
    bool bold;
    int gutter;
};

void writeFont(const Context& ctx, FileSet& out, const FontSpec& spec)
{
    // mono and bold together pick one of four face files.
    const std::string& path = spec.mono ? (spec.bold ? ctx.fonts.monoBold : ctx.fonts.mono)
                                        : (spec.bold ? ctx.fonts.sansBold : ctx.fonts.sans);
    Face face;
    std::string error = face.open(path);
    if (!error.empty()) {
        out.fail(path, error);
        return;
    }
    // The size search leaves the face at its last tried size. bake sets the chosen size again
    // before rendering.
    int size = pixelSizeForLineHeight(face, spec.lineHeight);
    BakedFont font = bake(face, size, spec.gutter, fontCharacters());
    std::string file = std::string("fonts/") + spec.name;
    if (font.glyphs.empty() || font.height <= 0) {
        out.fail(file + ".vft", "no glyphs baked");
        return;
    }
    cJSON* root = json::document("VELFNT", "3.0");
    json::add(root, "name", spec.name);
    json::add(root, "family_name", spec.family);
    json::add(root, "attributes", json::strings({spec.mono ? "monospace" : "proportional"}));
    // A monospace font must have one advance for every glyph, which is written as width. Any
    // difference fails the file.
    if (spec.mono) {
        int advance = font.glyphs.front().advance;
        for (const BakedGlyph& g : font.glyphs)
            if (g.advance != advance) {
                // root has not yet been handed to addJson, which would delete it, so it is freed
                // here.
                cJSON_Delete(root);
                out.fail(file + ".vft", "monospace face with unequal advances");
                return;
            }
        json::addInt(root, "width", advance);
    }
    json::addInt(root, "height", font.height);
    json::addInt(root, "baseline", font.baseline);
    cJSON* chars = cJSON_CreateArray();
    for (const BakedGlyph& g : font.glyphs) {
        cJSON* c = cJSON_CreateObject();
        json::addInt(c, "char_code", g.code);
        // Texture coordinates are the cell's pixel box: x from x0 to x0 + advance, y from y0 to y0
        // + height.
        json::add(c, "tex_coords", json::ints({g.x0, g.y0, g.x0 + g.advance, g.y0 + font.height}));
        cJSON_AddItemToArray(chars, c);
    }
    json::add(root, "characters", chars);
    // Names the page without its extension. The image itself is written as fonts/<name>_page.tga
    // next to the .vft.
    json::add(root, "texture_file_name", std::string(spec.name) + "_page");
    json::add(root, "texture_pixel_format", "alpha");
    out.addJson(file + ".vft", root);
    out.addImage(file + "_page.tga", font.page);
}

const FontSpec kFonts[] = {
    {"fps_report", "DejaVu Sans Mono", 48, true, true, 2},
    {"launcher_small", "DejaVu Sans", 16, false, false, 2},
    {"launcher_medium", "DejaVu Sans", 20, false, false, 2},
    {"launcher_large", "DejaVu Sans", 26, false, true, 2},
    // Mip-mapped far down in the end part: a wider gutter keeps glyphs apart.
    {"endpart", "DejaVu Sans", 72, false, false, 4},
};

} // namespace

void addFontJobs(std::vector<Job>& jobs)
{
    for (const FontSpec& spec : kFonts)
        jobs.push_back({"fonts", spec.name, [spec](const Context& ctx, FileSet& out) { writeFont(ctx, out, spec); }});
}

// The launcher's heights, for the theme's requirements.
int fontLineHeight(const Context& ctx, const char* name)
{
    // Repeats writeFont's size choice so the theme gets the height the baked font really has.
    // Returns 0 for an unknown name or a face that fails to open. It chooses only between the sans
    // faces.
    for (const FontSpec& spec : kFonts)
        if (std::string(spec.name) == name) {
            Face face;
            const std::string& path = spec.bold ? ctx.fonts.sansBold : ctx.fonts.sans;
            if (!face.open(path).empty())
                return 0;
            face.setPixelSize(pixelSizeForLineHeight(face, spec.lineHeight));
            return face.lineHeight();
        }
    return 0;
}

} // namespace datagen
