/*
 * Turns a theme JSON tree into draw styles, check box and cycle button images, font requirements
 * and fonts, and writes the same tree back. Each style key maps by its table position to one Style
 * entry. Its text flag picks whether a text style or a plain style is built. After the entries are
 * read, the six fonts are matched from the font set against the requirements. One static current
 * theme is held with its own reference, and a theme that is constructed or reset while none is
 * current takes that place.
 */
#include "ui/VelUITheme.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <new>

#include "graphics/VelJSONFileWriter.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "graphics/VelVertexArrayData.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "io/VelJSON.h"
#include "io/VelLoadFailures.h"

namespace {

struct StyleInfo {
    const char* key;
    bool text;
};

// Holds one key per Style entry in enum order; the index into this table is the entry itself. The
// text field marks entries whose styles are built as text styles.
constexpr StyleInfo kStyles[VelUITheme::StyleCount] = {
    {"style_main_background", false},
    {"style_label_background", false},
    {"style_label_text", true},
    {"style_image_background", false},
    {"style_image", false},
    {"style_button_background", false},
    {"style_button_text", true},
    {"style_slider_background", false},
    {"style_slider_handler", false},
    {"style_scrollview_background", false},
    {"style_edittext_background", false},
    {"style_edittext_text", true},
    {"style_dialog_background", false},
    {"style_dialog_message_text", true},
    {"style_dialog_button_background", false},
    {"style_dialog_button_text", true},
    {"style_inputdialog_edittext_background", false},
    {"style_inputdialog_edittext_text", true},
    {"style_cycle_button_background", false},
    {"style_cycle_button_text", true},
    {"style_cycle_button_image", false},
    {"style_commandline_background", false},
    {"style_commandline_input_field_background", false},
    {"style_commandline_input_field_text", true},
    {"style_commandline_text", true},
    {"style_commandline_command_text", true},
    {"style_commandline_slider", false},
};

constexpr const char* kFontNames[VelUITheme::FontCount] = {
    "proportional_small", "proportional_medium", "proportional_big",
    "monospace_small",    "monospace_medium",    "monospace_big",
};

// Index 0 is the unchecked state and 1 the checked state, matching the bool used to index the
// check box arrays.
constexpr const char* kCheckKeys[2] = {"unchecked", "checked"};

void addStyle(cJSON* root, const char* key, const VelDrawStyle* style)
{
    if (!style)
        return;
    // A style that produces no JSON leaves its key out.
    if (cJSON* json = style->stateStylesToJSON())
        cJSON_AddItemToObject(root, key, json);
}

}  // namespace

VelUITheme::VelUITheme()
{
    // The current slot takes its own reference, so a theme made current here stays alive while it
    // is current, even after its creator releases it.
    if (!current_)
        setCurrent(this);
}

VelUITheme::~VelUITheme()
{
    clear();
}

bool VelUITheme::isTextStyle(Style entry)
{
    return entry < StyleCount && kStyles[entry].text;
}

const char* VelUITheme::styleKey(Style entry)
{
    return entry < StyleCount ? kStyles[entry].key : nullptr;
}

const char* VelUITheme::fontIndexName(uint8_t index)
{
    return index < FontCount ? kFontNames[index] : nullptr;
}

void VelUITheme::setName(const char* name)
{
    // A null name clears the stored one, and so does a failed allocation.
    name_.reset(name ? new (std::nothrow) std::string(name) : nullptr);
}

void VelUITheme::setStyle(Style entry, VelDrawStyle* style)
{
    if (entry < StyleCount)
        styles_[entry].set(style);
}

VelDrawTextStyle* VelUITheme::textStyle(Style entry) const
{
    VelDrawStyle* s = style(entry);
    return s && s->styleKind() == VelDrawStyle::KindTextStyle ? static_cast<VelDrawTextStyle*>(s) : nullptr;
}

void VelUITheme::setFont(uint8_t index, VelFont* font)
{
    if (index < FontCount)
        fonts_[index].set(font);
}

void VelUITheme::setFontSet(VelFontInfoSet* set)
{
    fontSet_.set(set);
    // Clearing the file name makes toJSON write the set's own name instead of a file name read
    // earlier.
    fontSetFileName_.clear();
}

void VelUITheme::clear()
{
    name_.reset();
    for (auto& s : styles_)
        s.reset();
    for (auto& f : fonts_)
        f.reset();
    for (auto& r : requirements_)
        r.reset();
    fontSet_.reset();
    fontSetFileName_.clear();
    for (auto& s : checkBoxText_)
        s.reset();
    for (auto& s : checkBoxImageStyle_)
        s.reset();
    for (auto& i : checkBoxImage_)
        i.reset();
    cycleButtonImage_.reset();
}

void VelUITheme::reset()
{
    clear();
    if (!current_)
        setCurrent(this);
}

VelFontRequirements* VelUITheme::fontRequirements(uint8_t index, bool create)
{
    if (index >= FontCount)
        return nullptr;
    // Requirements are made only on request. fontRequirementsToJSON skips a null slot, and
    // loadFonts passes it to findBestMatch as null.
    if (!requirements_[index] && create)
        requirements_[index] = VelRef<VelFontRequirements>::adopt(new (std::nothrow) VelFontRequirements());
    return requirements_[index].get();
}

VelRef<VelDrawStyle> VelUITheme::readStyle(const cJSON* value, bool text)
{
    // Anything but a string or an object, including a missing key, yields a null style.
    if (!cJSON_IsString(value) && !cJSON_IsObject(value))
        return VelRef<VelDrawStyle>();
    // The text flag decides the class, and that is what makes the casts in textStyle and in the
    // check box text slot match the object.
    VelDrawStyle* made = text ? new (std::nothrow) VelDrawTextStyle() : new (std::nothrow) VelDrawStyle();
    VelRef<VelDrawStyle> style = VelRef<VelDrawStyle>::adopt(made);
    if (!style)
        return style;
    if (cJSON_IsString(value)) {
        // A string names a style file under data/styles/ in the data directory, with the vds
        // extension given to buildFilePath. An object holds the per-state styles inline.
        const std::string path = buildFilePath("vds", {dataDirectory, "data/styles/", value->valuestring});
        if (style->loadFromFile(path.c_str()) != 0)
            style.reset();
    } else if (style->stateStylesFromJSON(value) < 0) {
        style.reset();
    }
    return style;
}

VelRef<VelGraphicData> VelUITheme::readImage(const cJSON* value)
{
    VelRef<VelGraphicData> image;
    if (!cJSON_IsObject(value))
        return image;
    const cJSON* vector = cJSON_GetObjectItem(value, "vector_image");
    const cJSON* bitmap = cJSON_GetObjectItem(value, "bitmap_image");
    // vector_image wins when both keys are present, and a failed load leaves the result null.
    if (cJSON_IsString(vector)) {
        auto data = VelRef<VelVertexArrayData>::adopt(new (std::nothrow) VelVertexArrayData());
        const std::string path = buildFilePath("vva", {dataDirectory, "data/vectors/", vector->valuestring});
        if (data && data->loadFromFile(path.c_str()) >= 0)
            image.set(data.get());
    } else if (cJSON_IsString(bitmap)) {
        VelTexture* texture = nullptr;
        const std::string path = buildFilePath("tga", {dataDirectory, "data/textures/", bitmap->valuestring});
        const int32_t loaded = loadTexture(path.c_str(), &texture);
        // The texture reference is adopted even when the load fails, so whatever loadTexture set
        // is released when held goes out of scope.
        auto held = VelRef<VelTexture>::adopt(texture);
        if (loaded >= 0)
            image.set(held.get());
    }
    return image;
}

cJSON* VelUITheme::imageToJSON(const VelGraphicData* image)
{
    cJSON* object = cJSON_CreateObject();
    if (!object || !image->name())
        return object;
    // Written without the extension, the form the reader resolves.
    const std::string& file = *image->name();
    // rfind finds the last dot, so check.tga becomes check, and a name without a dot is written
    // whole. Graphic kinds other than these two get an empty object.
    const std::string base = file.substr(0, file.rfind('.'));
    if (image->typeId() == VelGraphicData::TypeVertexArrayData)
        cJSON_AddStringToObject(object, "vector_image", base.c_str());
    else if (image->typeId() == VelGraphicData::TypeTexture)
        cJSON_AddStringToObject(object, "bitmap_image", base.c_str());
    return object;
}

int8_t VelUITheme::fromJSON(const cJSON* root)
{
    if (!root)
        return -1;
    const cJSON* name = cJSON_GetObjectItem(root, "theme_name");
    if (cJSON_IsString(name))
        setName(name->valuestring);

    const cJSON* set = cJSON_GetObjectItem(root, "font_set");
    // A font set that cannot be read leaves the previous set and file name in place.
    if (cJSON_IsString(set)) {
        VelRef<VelFontInfoSet> fonts = VelRef<VelFontInfoSet>::adopt(new (std::nothrow) VelFontInfoSet());
        const std::string path = buildFilePath("vfs", {dataDirectory, "data/fonts/", set->valuestring});
        if (fonts && fonts->loadFromFile(path.c_str()) >= 0) {
            fontSet_ = fonts;
            fontSetFileName_ = set->valuestring;
        }
    }

    // Every style entry is assigned, so a key missing from the file leaves that entry null.
    for (uint8_t i = 0; i < StyleCount; ++i)
        styles_[i] = readStyle(cJSON_GetObjectItem(root, kStyles[i].key), kStyles[i].text);

    const cJSON* checkText = cJSON_GetObjectItem(root, "style_checkbox_text");
    const cJSON* checkImage = cJSON_GetObjectItem(root, "style_checkbox_image");
    for (int checked = 0; checked < 2; ++checked) {
        const cJSON* textValue = cJSON_GetObjectItem(checkText, kCheckKeys[checked]);
        // Check box styles are taken only from objects, not from file names. The text ones are
        // built as text styles, which makes the cast below exact.
        if (cJSON_IsObject(textValue)) {
            VelRef<VelDrawStyle> s = readStyle(textValue, true);
            checkBoxText_[checked].set(static_cast<VelDrawTextStyle*>(s.get()));
        }
        const cJSON* imageValue = cJSON_GetObjectItem(checkImage, kCheckKeys[checked]);
        if (cJSON_IsObject(imageValue))
            checkBoxImageStyle_[checked] = readStyle(imageValue, false);
    }

    const cJSON* checkImages = cJSON_GetObjectItem(root, "checkbox_image");
    if (cJSON_IsObject(checkImages))
        for (int checked = 0; checked < 2; ++checked)
            checkBoxImage_[checked] = readImage(cJSON_GetObjectItem(checkImages, kCheckKeys[checked]));
    // Unlike the check box images, the cycle button image is always assigned, and it is null when
    // the key is absent.
    cycleButtonImage_ = readImage(cJSON_GetObjectItem(root, "cycle_button_image"));

    readFontRequirements(cJSON_GetObjectItem(root, "theme_fonts"));
    // Fonts come last because matching needs both the font set and the requirements read above.
    // Passing true replaces every font that is already set.
    loadFonts(true);
    return 0;
}

void VelUITheme::readFontRequirements(const cJSON* fonts)
{
    if (!cJSON_IsObject(fonts))
        return;
    for (uint8_t i = 0; i < FontCount; ++i) {
        const cJSON* entry = cJSON_GetObjectItem(fonts, kFontNames[i]);
        // Only the font names present in the object get requirements; the other slots are left
        // untouched.
        if (!entry)
            continue;
        VelFontRequirements* req = fontRequirements(i, true);
        if (!req)
            continue;
        const cJSON* item = cJSON_GetObjectItem(entry, "font_file_name");
        if (cJSON_IsString(item))
            req->setFileName(item->valuestring);
        item = cJSON_GetObjectItem(entry, "font_family");
        if (cJSON_IsString(item))
            req->setFamilyName(item->valuestring);
        item = cJSON_GetObjectItem(entry, "font_height");
        if (cJSON_IsString(item))
            req->setHeightExpression(item->valuestring);
        item = cJSON_GetObjectItem(entry, "font_attributes");
        if (cJSON_IsArray(item))
            req->setAttributes(jsonReadFontStyle(item));
    }
}

int8_t VelUITheme::loadFonts(bool releaseExisting)
{
    if (!fontSet_)
        return -1;
    for (uint8_t i = 0; i < FontCount; ++i) {
        // With releaseExisting false, fonts that are already set are kept and only empty slots are
        // filled.
        if (fonts_[i]) {
            if (!releaseExisting)
                continue;
            fonts_[i].reset();
        }
        const VelFontInfo* info = fontSet_->findBestMatch(requirements_[i].get(), nullptr);
        VelFont* font = nullptr;
        // A slot with no match, or whose font cannot be acquired, stays null.
        if (info && VelFont::acquireForInfo(info, &font) >= 0)
            fonts_[i] = VelRef<VelFont>::adopt(font);
    }
    return 0;
}

cJSON* VelUITheme::toJSON(bool withHeader)
{
    cJSON* root = cJSON_CreateObject();
    if (!root)
        return nullptr;
    if (withHeader) {
        jsonSetDataType(root, "VELTHM");
        jsonSetVersion(root, "1.0");
    }
    if (name_ && !name_->empty())
        cJSON_AddStringToObject(root, "theme_name", name_->c_str());
    if (fontSet_) {
        // A set read from a file is written as the name it was read by.
        if (!fontSetFileName_.empty()) {
            cJSON_AddStringToObject(root, "font_set", fontSetFileName_.c_str());
        } else {
            // A set made in code is given the name unnamed so the key is never written without a
            // value. This renames the shared set itself.
            if (!fontSet_->name())
                fontSet_->setName("unnamed");
            cJSON_AddStringToObject(root, "font_set", fontSet_->name()->c_str());
        }
    }
    // Styles are written in three runs around the check box and cycle button blocks; together the
    // runs cover indices 0 to 17, 18 to 20 and 21 to 26, every entry once.
    for (uint8_t i = 0; i <= InputDialogEditTextText; ++i)
        addStyle(root, kStyles[i].key, styles_[i].get());
    const char* groupKeys[2] = {"style_checkbox_text", "style_checkbox_image"};
    for (int group = 0; group < 2; ++group) {
        const VelDrawStyle* pair[2] = {group == 0 ? static_cast<VelDrawStyle*>(checkBoxText_[0].get())
                                                  : checkBoxImageStyle_[0].get(),
                                       group == 0 ? static_cast<VelDrawStyle*>(checkBoxText_[1].get())
                                                  : checkBoxImageStyle_[1].get()};
        // A group whose two styles are both null is left out.
        if (!pair[0] && !pair[1])
            continue;
        cJSON* object = cJSON_AddObjectToObject(root, groupKeys[group]);
        for (int checked = 0; object && checked < 2; ++checked)
            addStyle(object, kCheckKeys[checked], pair[checked]);
    }
    if (checkBoxImage_[0] || checkBoxImage_[1]) {
        if (cJSON* images = cJSON_AddObjectToObject(root, "checkbox_image")) {
            for (int checked = 0; checked < 2; ++checked)
                if (checkBoxImage_[checked])
                    cJSON_AddItemToObject(images, kCheckKeys[checked], imageToJSON(checkBoxImage_[checked].get()));
        }
    }
    for (uint8_t i = CycleButtonBackground; i <= CycleButtonImage; ++i)
        addStyle(root, kStyles[i].key, styles_[i].get());
    if (cycleButtonImage_)
        cJSON_AddItemToObject(root, "cycle_button_image", imageToJSON(cycleButtonImage_.get()));
    for (uint8_t i = ConsoleBackground; i < StyleCount; ++i)
        addStyle(root, kStyles[i].key, styles_[i].get());
    if (cJSON* fonts = fontRequirementsToJSON())
        cJSON_AddItemToObject(root, "theme_fonts", fonts);
    return root;
}

cJSON* VelUITheme::fontRequirementsToJSON() const
{
    cJSON* fonts = nullptr;
    for (uint8_t i = 0; i < FontCount; ++i) {
        const VelFontRequirements* req = requirements_[i].get();
        if (!req)
            continue;
        // The object is created at the first requirement found. A theme with no requirements
        // therefore returns null, and toJSON leaves theme_fonts out.
        if (!fonts && !(fonts = cJSON_CreateObject()))
            return nullptr;
        cJSON* entry = cJSON_CreateObject();
        if (!entry)
            continue;
        if (req->fileName())
            cJSON_AddStringToObject(entry, "font_file_name", req->fileName()->c_str());
        if (req->familyName())
            cJSON_AddStringToObject(entry, "font_family", req->familyName()->c_str());
        if (req->heightExpression())
            cJSON_AddStringToObject(entry, "font_height", req->heightExpression()->c_str());
        if (req->attributes() != 0)
            cJSON_AddItemToObject(entry, "font_attributes", jsonWriteFontStyle(req->attributes()));
        // An entry with no fields is deleted rather than written as an empty object.
        if (entry->child)
            cJSON_AddItemToObject(fonts, kFontNames[i], entry);
        else
            cJSON_Delete(entry);
    }
    return fonts;
}

int8_t VelUITheme::loadFromFile(const char* path)
{
    if (!path)
        return -1;
    char* data = nullptr;
    uint32_t size = 0;
    if (readWholeFile(path, &data, &size) != 0)
        return -2;
    if (size == 0) {
        free(data);
        noteLoadFailure(path, VelLoadFailure::Empty);
        return -3;
    }
    cJSON* root = cJSON_ParseWithLength(data, size);
    free(data);
    if (!root) {
        noteLoadFailure(path, VelLoadFailure::NotJSON);
        return -4;
    }
    // The theme is cleared only after the text has parsed, so an unreadable file, an empty file or
    // bad JSON leaves the current entries as they were.
    clear();
    const int8_t result = fromJSON(root);
    cJSON_Delete(root);
    return result;
}

int8_t VelUITheme::saveToFile(const char* path, bool formatted)
{
    if (!path)
        return -1;
    cJSON* root = toJSON(true);
    if (!root)
        return -1;
    const int32_t result = writeJSONFile(root, path, formatted);
    cJSON_Delete(root);
    return result;
}

void VelUITheme::makeCurrent()
{
    setCurrent(this);
}

VelUITheme* VelUITheme::current()
{
    return current_;
}

void VelUITheme::setCurrent(VelUITheme* theme)
{
    // Setting the theme that is already current does nothing, so its reference count is unchanged.
    if (theme == current_)
        return;
    VelUITheme* old = current_;
    current_ = theme;
    // The new theme is retained before the old one is released.
    if (theme)
        theme->retain();
    velRelease(old);
}

void VelUITheme::releaseCurrent()
{
    setCurrent(nullptr);
}

int8_t VelUITheme::loadCurrent(const char* path)
{
    VelUITheme* theme = new (std::nothrow) VelUITheme();
    if (!theme)
        return -1;
    // On failure the local reference is released. On success makeCurrent holds the theme, and the
    // local reference is then dropped.
    if (theme->loadFromFile(path) < 0) {
        velRelease(theme);
        return -1;
    }
    theme->makeCurrent();
    velRelease(theme);
    return 0;
}
