// Everything that gives the UI toolkit its look: a draw style for each
// visual role of each view kind, the check box and cycle button images,
// a font set and six fonts chosen from it. Read from and written to theme
// files. One theme is current for the whole process.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/VelObject.h"
#include "core/VelRef.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelGraphicData.h"
#include "text/VelFont.h"
#include "text/VelFontInfoSet.h"
#include "text/VelFontRequirements.h"

struct cJSON;

class VelUITheme : public VelObject {
public:
    // The single-style entries, in the order the file is read.
    enum Style : uint8_t {
        MainBackground,
        LabelBackground,
        LabelText,
        ImageBackground,
        Image,
        ButtonBackground,
        ButtonText,
        SliderBackground,
        SliderHandler,
        ScrollViewBackground,
        EditTextBackground,
        EditTextText,
        DialogBackground,
        DialogMessageText,
        DialogButtonBackground,
        DialogButtonText,
        InputDialogEditTextBackground,
        InputDialogEditTextText,
        CycleButtonBackground,
        CycleButtonText,
        CycleButtonImage,
        ConsoleBackground,
        ConsoleInputFieldBackground,
        ConsoleInputFieldText,
        ConsoleText,
        ConsoleCommandText,
        ConsoleSlider,
        StyleCount,
    };
    enum FontIndex : uint8_t {
        ProportionalSmall,
        ProportionalMedium,
        ProportionalBig,
        MonospaceSmall,
        MonospaceMedium,
        MonospaceBig,
        FontCount,
    };

    // Becomes the current theme when there is none.
    VelUITheme();
    ~VelUITheme() override;

    virtual void makeCurrent();
    virtual cJSON* toJSON(bool withHeader);
    // 0, or -1 for a null tree; entries that cannot be read stay null.
    virtual int8_t fromJSON(const cJSON* root);

    // Releases every entry.
    void clear();
    // Empties every entry and, like construction, becomes the current
    // theme when there is none. The entries are released, not dropped:
    // a theme in use must not leak its styles and fonts.
    void reset();
    // -1 null path, -2 unreadable, -3 empty, -4 not JSON, else fromJSON's result.
    int8_t loadFromFile(const char* path);
    // -1 null path or no JSON, -2 cannot open, -3 write failed, 0.
    int8_t saveToFile(const char* path, bool formatted);
    // Picks the six fonts from the font set: -1 without a set, else 0.
    int8_t loadFonts(bool releaseExisting);
    // Null above index 5; created on demand with create.
    VelFontRequirements* fontRequirements(uint8_t index, bool create);

    static VelUITheme* current();
    static void setCurrent(VelUITheme* theme);
    static void releaseCurrent();
    // Loads a new theme and makes it current: 0, or -1 when the load failed.
    static int8_t loadCurrent(const char* path);

    const std::string* name() const { return name_.get(); }
    void setName(const char* name);
    VelDrawStyle* style(Style entry) const { return entry < StyleCount ? styles_[entry].get() : nullptr; }
    void setStyle(Style entry, VelDrawStyle* style);
    // The entry as a text style; null when it holds a plain style.
    VelDrawTextStyle* textStyle(Style entry) const;
    VelDrawTextStyle* checkBoxTextStyle(bool checked) const { return checkBoxText_[checked].get(); }
    void setCheckBoxTextStyle(bool checked, VelDrawTextStyle* style) { checkBoxText_[checked].set(style); }
    VelDrawStyle* checkBoxImageStyle(bool checked) const { return checkBoxImageStyle_[checked].get(); }
    void setCheckBoxImageStyle(bool checked, VelDrawStyle* style) { checkBoxImageStyle_[checked].set(style); }
    // Pictures: a texture or vector data.
    VelGraphicData* checkBoxImage(bool checked) const { return checkBoxImage_[checked].get(); }
    void setCheckBoxImage(bool checked, VelGraphicData* image) { checkBoxImage_[checked].set(image); }
    VelGraphicData* cycleButtonImage() const { return cycleButtonImage_.get(); }
    void setCycleButtonImage(VelGraphicData* image) { cycleButtonImage_.set(image); }
    VelFont* font(uint8_t index) const { return index < FontCount ? fonts_[index].get() : nullptr; }
    void setFont(uint8_t index, VelFont* font);
    VelFontInfoSet* fontSet() const { return fontSet_.get(); }
    void setFontSet(VelFontInfoSet* set);

    // Whether an entry holds text styles.
    static bool isTextStyle(Style entry);
    static const char* styleKey(Style entry);
    static const char* fontIndexName(uint8_t index);

private:
    // A style file name or a per-state style object; null when unreadable.
    static VelRef<VelDrawStyle> readStyle(const cJSON* value, bool text);
    // {"vector_image": NAME} or {"bitmap_image": NAME}; null when unreadable.
    static VelRef<VelGraphicData> readImage(const cJSON* value);
    static cJSON* imageToJSON(const VelGraphicData* image);
    void readFontRequirements(const cJSON* fonts);
    cJSON* fontRequirementsToJSON() const;

    std::unique_ptr<std::string> name_;
    std::array<VelRef<VelDrawStyle>, StyleCount> styles_;
    std::array<VelRef<VelFont>, FontCount> fonts_;
    std::array<VelRef<VelFontRequirements>, FontCount> requirements_;
    VelRef<VelFontInfoSet> fontSet_;
    // The base name the font set was read from, written back as it was.
    std::string fontSetFileName_;
    std::array<VelRef<VelDrawTextStyle>, 2> checkBoxText_;   // unchecked, checked
    std::array<VelRef<VelDrawStyle>, 2> checkBoxImageStyle_;
    std::array<VelRef<VelGraphicData>, 2> checkBoxImage_;  // unchecked, checked
    VelRef<VelGraphicData> cycleButtonImage_;

    static inline VelUITheme* current_ = nullptr;
};
