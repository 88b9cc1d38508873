// A bitmap font: a glyph page and a table of glyph rectangles read from a
// font file, shared process-wide by the path it was loaded from. Measures
// 16-bit text (line heights, advances, widths, aligned bounds). Font units
// are pixels of the glyph page; the font scale is 1 / line height. Draws
// text as one indexed triangle list with the page as texture, in up to
// three kinds of passes: shadow, outline and fill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VelObject.h"
#include "core/VelRef.h"
#include "graphics/VelTexture.h"
#include "graphics/VelVertexArrayData.h"
#include "math/VelRect.h"
#include "text/VelFontChar.h"

struct cJSON;
class VelDrawTextStyle;
class VelFace3F;
class VelFontInfo;
class VelStringU16;

class VelFont;
// Every live font, in creation order; not retained (fonts add and remove themselves).
extern std::vector<VelFont*> fontRegistry;

class VelFont : public VelObject {
public:
    static constexpr uint16_t kNoGlyph = 0xFFFF;
    // Glyph indices are 16-bit with 0xFFFF meaning none.
    static constexpr uint32_t kMaxGlyphs = 0xFFFF;

    // 0 loaded, 1 shared an already loaded font; -1 bad arguments, -2 no
    // memory, else the load's failure (out stays null).
    static int32_t acquire(const char* path, VelFont** out);
    static int32_t acquireForInfo(const VelFontInfo* info, VelFont** out);

    VelFont();
    ~VelFont() override;

    // 0; -1 null path; -2 unreadable; -3 not JSON; -5 a malformed entry or
    // number; -6 an entry that is not an object; -7 no glyph page; -8 no memory.
    int32_t loadFromFile(const char* path);
    // The load after the file was parsed; path is the font's file name.
    int32_t loadFromJSON(const cJSON* root, const char* path);
    // -1 null path or no JSON, -2 cannot open, -3 write failed, 0.
    int32_t writeToFile(const char* path, bool formatted) const;
    void clear();

    const std::string* name() const { return name_.get(); }
    const std::string* familyName() const { return familyName_.get(); }
    const std::string& fileName() const { return fileName_; }
    void setName(const char* name);
    void setFamilyName(const char* name);
    void setFileName(const char* name) { fileName_ = name ? name : ""; }
    uint8_t attributes() const { return attributes_; }
    void setAttributes(uint8_t attributes) { attributes_ = attributes; }
    bool hasAttributes(uint8_t mask) const { return (attributes_ & mask) == mask; }
    bool isMonospace() const;
    float scale() const { return scale_; }
    // The glyph page; null for a font file without one (such a font
    // measures but draws nothing).
    VelTexture* texture() const { return texture_.get(); }
    // The geometry a draw without a cache of its own builds and empties.
    VelVertexArrayData* scratchGeometry() const { return geometry_.get(); }
    uint16_t monospaceWidth() const { return width_; }
    uint32_t glyphCount() const { return glyphCount_; }
    uint32_t codeMapSize() const { return codeMapSize_; }
    // The glyph index of a code, kNoGlyph when none or out of the map.
    uint16_t codeMapEntry(uint32_t code) const;
    const VelFontChar* glyphAt(uint32_t index) const;

    // Null when the code is outside the map or has no glyph.
    const VelFontChar* glyphFor(uint16_t code) const;
    // -1 outside the map, 1 mapped, 0 not.
    int8_t hasGlyph(uint16_t code) const;

    // Measuring, in font units; applyFontScale multiplies by the font scale.
    float lineHeight() const { return float(height_); }
    float baseline() const { return float(baseline_); }
    float lineHeightScaled(const VelDrawTextStyle* style, bool applyFontScale) const;
    float baselineScaled(const VelDrawTextStyle* style, bool applyFontScale) const;
    float charAdvance(uint16_t code, const VelDrawTextStyle* style, bool applyFontScale) const;
    float unitsWidth(const uint16_t* units, uint32_t count, const VelDrawTextStyle* style,
                     bool applyFontScale) const;
    // maxLines 0 means every line.
    float widestLineWidth(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                          uint32_t maxLines) const;
    float textWidth(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale) const;
    float textWidthLines(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                         uint32_t maxLines) const;
    float textHeight(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                     uint32_t maxLines) const;
    float textHeightAll(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale) const;
    float heightScaleFor(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                         float targetHeight) const;
    float widthScaleFor(VelStringU16* text, const VelDrawTextStyle* style, bool applyFontScale,
                        float targetWidth) const;
    float fitScale(VelStringU16* text, const VelDrawTextStyle* style, const VelRectF* target,
                   bool applyFontScale) const;
    // The rectangle the text covers around its anchor, y growing downward. 0.
    int32_t textBounds(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style, VelRectF* out,
                       bool applyFontScale) const;
    // 1 (and a zeroed out) for an empty text or a null out; else textBounds.
    int32_t textBoundsChecked(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                              VelRectF* out, bool applyFontScale) const;
    // The bounds as two triangles at z 0 in faces[0] and faces[1], for
    // pointer hits: 0, or -1 when either face is missing.
    int32_t textFaces(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style, VelFace3F** faces,
                      bool applyFontScale) const;

    // Geometry: two triangles per drawn glyph, y growing upward from the
    // anchor. maxLines above 0 builds only the first lines. With no
    // geometry nothing happens; an empty text empties it.
    void buildGeometry(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                       VelVertexArrayData* geometry, uint32_t maxLines = 0) const;
    // The passes of one draw with the current transform; the cache, or
    // else the scratch geometry, is built first when marked.
    void drawGeometry(VelStringU16* text, bool is2D, uint32_t alignment, const VelDrawTextStyle* style,
                      VelVertexArrayData* cache, uint32_t maxLines = 0);

    // The draw entries: nothing for an empty text or a font without a page.
    void drawText(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style, VelVertexArrayData* cache,
                  float x, float y);
    void drawTextXYZ(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                     VelVertexArrayData* cache, float x, float y, float z);
    // maxLines above 0 draws only the first lines.
    void drawTextScaled(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                        VelVertexArrayData* cache, float x, float y, float sx, float sy, uint32_t maxLines = 0);
    void drawTextScaledXYZ(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                           VelVertexArrayData* cache, float x, float y, float z, float sx, float sy, float sz);
    void drawTextRotated(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                         VelVertexArrayData* cache, float x, float y, float angle);
    void drawTextRotatedScaled(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                               VelVertexArrayData* cache, float x, float y, float angle, float sx, float sy);
    void drawTextRotatedXYZ(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                            VelVertexArrayData* cache, float x, float y, float z, float rx, float ry, float rz);
    void drawTextTransformed(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                             VelVertexArrayData* cache, float x, float y, float z, float rx, float ry, float rz,
                             float sx, float sy, float sz);

private:
    // How a draw entry scales outside the 2-D projections.
    enum ScaleKind : uint8_t {
        ScaleWithDepth,  // entries with a z factor or no factors at all
        ScaleFlat,       // drawTextScaled and drawTextRotatedScaled
    };
    struct Placement {
        float x = 0, y = 0, z = 0;
        float rx = 0, ry = 0, rz = 0;
        float sx = 1, sy = 1, sz = 1;
        ScaleKind kind = ScaleWithDepth;
        uint32_t maxLines = 0;
    };
    void drawPlaced(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style, VelVertexArrayData* cache,
                    const Placement& placement);
    // Reads the page named by the file: 0, or -7 when it cannot be had.
    int32_t loadPage(const char* fontPath, const char* name, uint8_t format);

    // Sum of advances plus kerning, before the horizontal and font scales.
    float rawRunWidth(const uint16_t* units, uint32_t count, const VelDrawTextStyle* style) const;
    float applyWidthScales(float width, const VelDrawTextStyle* style, bool applyFontScale) const;
    int32_t readGlyphs(const cJSON* characters, uint32_t* highestCode);
    int32_t buildCodeMap(uint32_t highestCode);

    std::unique_ptr<std::string> name_;
    std::unique_ptr<std::string> familyName_;
    std::string fileName_;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    uint16_t baseline_ = 0;
    uint8_t attributes_ = 1;
    float scale_ = 1.0f;
    std::unique_ptr<std::unique_ptr<VelFontChar>[]> glyphs_;
    uint32_t glyphCount_ = 0;
    std::unique_ptr<uint16_t[]> codeMap_;
    uint32_t codeMapSize_ = 0;
    VelRef<VelTexture> texture_;
    VelRef<VelVertexArrayData> geometry_;
};
