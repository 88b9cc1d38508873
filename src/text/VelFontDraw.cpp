// Drawing text with GL: the draw entries place the text through the
// current matrix stack, then the shadow, outline and fill passes run over
// one triangle list with the glyph page bound.
#include <GL/gl.h>

#include <algorithm>

#include "app/VelCameraNode.h"
#include "graphics/VelDrawTextStyle.h"
#include "math/VelColor4F.h"
#include "scene/VelMatrixStack.h"
#include "text/VelFont.h"
#include "text/VelStringU16.h"

namespace {

// Sets the GL colour from colour, or from fallback when colour is null, so a style that lacks a
// shadow, outline or main colour still draws: half-transparent black for the first two, white for
// the fill.
void setColour(const VelColor4F* colour, const VelColor4F& fallback)
{
    const VelColor4F& c = colour ? *colour : fallback;
    glColor4f(c.red(), c.green(), c.blue(), c.alpha());
}

}  // namespace

// Draws with the matrix the caller has already set. It does nothing when the font has no page, or
// when there is neither a cache nor scratch geometry. Geometry is rebuilt only while it is marked
// as needing an update, so a built cache is drawn again without rebuilding. The passes run shadow,
// then outline, then fill, so the fill lands on top.
void VelFont::drawGeometry(VelStringU16* text, bool is2D, uint32_t alignment, const VelDrawTextStyle* style,
                           VelVertexArrayData* cache, uint32_t maxLines)
{
    if (!texture_)
        return;
    // A cache passed in takes the place of the scratch geometry.
    VelRef<VelVertexArrayData> geometry(cache ? cache : geometry_.get());
    if (!geometry)
        return;
    if (geometry->needsUpdate())
        buildGeometry(text, alignment, style, geometry.get(), maxLines);

    glEnable(GL_TEXTURE_2D);
    texture_->bind();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    // Formats that carry alpha, and the default format, blend by source alpha. RGB and luminance
    // pages draw opaque. Any other format code leaves the blend state as it was.
    switch (texture_->formatCode()) {
    case VelTexture::FormatDefault:
    case VelTexture::FormatRGBA:
    case VelTexture::FormatLuminanceAlpha:
    case VelTexture::FormatAlpha:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case VelTexture::FormatRGB:
    case VelTexture::FormatLuminance:
        glDisable(GL_BLEND);
        break;
    default:
        break;
    }

    // Vertices and texture coordinates are on for every pass, and normals are off.
    const uint32_t base = VelVertexArrayData::MaskVertices | VelVertexArrayData::MaskTexCoords;
    geometry->enableClientArraysMasked(base);
    geometry->disableClientArrays(VelVertexArrayData::MaskNormals);
    const VelColor4F halfBlack(0, 0, 0, 0.5f);
    // Without a style there is one white pass, so modulate shows the page colours unchanged.
    if (!style) {
        geometry->disableClientArrays(VelVertexArrayData::MaskColors);
        glColor4f(1, 1, 1, 1);
        geometry->drawElements();
    } else {
        const float height = float(height_);
        // The shadow offset is d = height * shadowShift. For example, height 20 and shift 0.1 give
        // d = 2: the copy moves 2 right and 2 down (the geometry's y grows upward), and also 2
        // along -z outside 2-D. The push/pop keeps the shift from reaching the later passes.
        if (style->flags() & VelDrawStyle::FlagShadow) {
            geometry->disableClientArrays(VelVertexArrayData::MaskColors);
            glPushMatrix();
            const float d = height * style->shadowShift();
            glTranslatef(d, -d, is2D ? 0.0f : -d);
            setColour(style->colorAt(VelDrawStyle::ColorShadow), halfBlack);
            geometry->drawElements();
            glPopMatrix();
        }
        // The outline is four copies of the text, shifted by o = height * outlineSize down, up,
        // left and right, all in the outline colour and all drawn beneath the fill.
        if (style->flags() & VelDrawStyle::FlagOutline) {
            geometry->disableClientArrays(VelVertexArrayData::MaskColors);
            glPushMatrix();
            const float o = height * style->outlineSize();
            const float z = is2D ? 0.0f : -o;
            setColour(style->colorAt(VelDrawStyle::ColorOutline), halfBlack);
            const float shifts[4][2] = {{0, -o}, {0, o}, {-o, 0}, {o, 0}};
            for (const auto& shift : shifts) {
                // Each shift is undone before the next one, so the four offsets never add up.
                glPushMatrix();
                glTranslatef(shift[0], shift[1], z);
                geometry->drawElements();
                glPopMatrix();
            }
            glPopMatrix();
        }
        // A gradient fill takes its colours from the per-vertex colour array that buildGeometry
        // filled. Any other fill uses one main colour, which is white when unset.
        if (style->fillMode() & (VelDrawStyle::FillHorizontalGradient | VelDrawStyle::FillVerticalGradient)) {
            // Off first: a colour array left on by someone else must not be read.
            geometry->disableClientArrays(VelVertexArrayData::MaskColors);
            geometry->enableClientArraysMasked(VelVertexArrayData::MaskColors);
        } else {
            geometry->disableClientArrays(VelVertexArrayData::MaskColors);
            setColour(style->colorAt(VelDrawStyle::ColorMain), VelColor4F(1, 1, 1, 1));
        }
        geometry->drawElements();
    }
    // The scratch geometry never keeps another caller's text.
    if (geometry.get() == geometry_.get()) {
        geometry_->clearArrays();
        geometry_->clearIndices();
        // Marked so that the next draw without a cache builds from its own text instead of drawing
        // the emptied arrays.
        geometry_->markNeedsUpdate();
    }
}

// Every draw entry ends here. It returns before touching the matrix stack for a null or empty text
// or a font without a page. The order is translate, then rotate about x, y and z, then scale, so
// scaling acts in the rotated text frame. In 2-D, y goes through the camera's convertY, z is 0,
// the x and y rotations are skipped, and the font scale is not applied, so glyphs keep page-pixel
// size.
void VelFont::drawPlaced(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                         VelVertexArrayData* cache, const Placement& p)
{
    if (!text || text->unitCount() == 0 || !texture_)
        return;
    const bool is2D = VelCameraNode::isCurrent2D() == 1;
    // The pushCurrent/popCurrent pair keeps this placement from outliving the draw.
    VelMatrixStack::pushCurrent();
    const VelCameraNode* camera = VelCameraNode::currentNode();
    const float y = is2D && camera ? camera->convertY(p.y) : p.y;
    const float z = is2D ? 0.0f : p.z;
    if (p.x != 0 || y != 0 || z != 0)
        glTranslatef(p.x, y, z);
    if (!is2D && p.rx != 0)
        glRotatef(p.rx, 1, 0, 0);
    if (!is2D && p.ry != 0)
        glRotatef(p.ry, 0, 1, 0);
    if (p.rz != 0)
        glRotatef(p.rz, 0, 0, 1);
    // Style factors count only when the style reports isScaled. For example, kx 2, ky 1, scale_
    // 0.05 and sz 1 with depth scaling give sx 0.1, sy 0.05 and sz 1 * min(2, 1) * 0.05 = 0.05.
    const bool styled = style && style->isScaled();
    const float kx = styled ? style->scaleX() : 1.0f;
    const float ky = styled ? style->scaleY() : 1.0f;
    float sx = p.sx * kx;
    float sy = p.sy * ky;
    float sz = 1.0f;
    if (!is2D) {
        sx *= scale_;
        sy *= scale_;
        // Flat scaling leaves z at 1.
        if (p.kind == ScaleWithDepth)
            sz = p.sz * (styled ? std::min(kx, ky) : 1.0f) * scale_;
    }
    // An identity scale is skipped.
    if (sx != 1 || sy != 1 || sz != 1)
        glScalef(sx, sy, sz);
    drawGeometry(text, is2D, alignment, style, cache, p.maxLines);
    VelMatrixStack::popCurrent();
}

// Placement defaults: no rotation, unit scale, depth scaling, every line.
void VelFont::drawText(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                       VelVertexArrayData* cache, float x, float y)
{
    Placement p;
    p.x = x;
    p.y = y;
    drawPlaced(text, alignment, style, cache, p);
}

void VelFont::drawTextXYZ(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                          VelVertexArrayData* cache, float x, float y, float z)
{
    Placement p;
    p.x = x;
    p.y = y;
    p.z = z;
    drawPlaced(text, alignment, style, cache, p);
}

// This is the only entry that passes maxLines, and it scales flat: z stays unscaled even outside
// 2-D.
void VelFont::drawTextScaled(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                             VelVertexArrayData* cache, float x, float y, float sx, float sy, uint32_t maxLines)
{
    Placement p;
    p.x = x;
    p.y = y;
    p.sx = sx;
    p.sy = sy;
    p.kind = ScaleFlat;
    p.maxLines = maxLines;
    drawPlaced(text, alignment, style, cache, p);
}

void VelFont::drawTextScaledXYZ(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                                VelVertexArrayData* cache, float x, float y, float z, float sx, float sy, float sz)
{
    Placement p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.sx = sx;
    p.sy = sy;
    p.sz = sz;
    drawPlaced(text, alignment, style, cache, p);
}

// A rotation about z only, which 2-D applies as well.
void VelFont::drawTextRotated(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                              VelVertexArrayData* cache, float x, float y, float angle)
{
    Placement p;
    p.x = x;
    p.y = y;
    p.rz = angle;
    drawPlaced(text, alignment, style, cache, p);
}

void VelFont::drawTextRotatedScaled(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                                    VelVertexArrayData* cache, float x, float y, float angle, float sx, float sy)
{
    Placement p;
    p.x = x;
    p.y = y;
    p.rz = angle;
    p.sx = sx;
    p.sy = sy;
    p.kind = ScaleFlat;
    drawPlaced(text, alignment, style, cache, p);
}

// The x and y angles take effect only outside 2-D.
void VelFont::drawTextRotatedXYZ(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                                 VelVertexArrayData* cache, float x, float y, float z, float rx, float ry, float rz)
{
    Placement p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.rx = rx;
    p.ry = ry;
    p.rz = rz;
    drawPlaced(text, alignment, style, cache, p);
}

void VelFont::drawTextTransformed(VelStringU16* text, uint32_t alignment, const VelDrawTextStyle* style,
                                  VelVertexArrayData* cache, float x, float y, float z, float rx, float ry, float rz,
                                  float sx, float sy, float sz)
{
    Placement p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.rx = rx;
    p.ry = ry;
    p.rz = rz;
    p.sx = sx;
    p.sy = sy;
    p.sz = sz;
    drawPlaced(text, alignment, style, cache, p);
}
