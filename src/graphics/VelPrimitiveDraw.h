// Free drawing functions over GL client arrays: rectangles filled with a
// flat colour, a two-colour gradient or a texture in a blend mode (every
// view background, image and caret), and debug lines and a wire sphere.
// They keep no state; client-array and texture enables stay as the last
// draw needed them.
#pragma once

#include <cstdint>

#include "math/VelPoint.h"
#include "math/VelRect.h"

class VelColor4F;
class VelDrawStyle;
class VelTexture;

namespace VelPrimitiveDraw {

// One (s, t) pair per corner: (min x, min y), (max x, min y), (max x, max y), (min x, max y).
inline constexpr float kDefaultTexCoords[8] = {0, 1, 1, 1, 1, 0, 0, 0};

// fillMode as in VelDrawStyle (texture may be combined with a colour fill);
// colour1 is the main colour, colour2 the second gradient colour. With
// camera2D, y is measured from the top through the current camera.
void drawRectangle(const VelRectF& rect, uint8_t fillMode, const VelColor4F* colour1,
                   const VelColor4F* colour2, VelTexture* texture, const float* texCoords,
                   uint8_t blendMode, bool camera2D);
// The style's fill, colours and blend mode; nothing for a null style.
void drawStyledRectangle(const VelRectF& rect, const VelDrawStyle* style, bool camera2D);
void drawTexturedRectangle(const VelRectF& rect, VelTexture* texture, const float* texCoords, bool camera2D);
void drawTexture(const VelRectF& rect, VelTexture* texture, bool camera2D);
// The given texture under the style's fill, colours and blend mode;
// without a style as drawTexturedRectangle.
void drawStyledTexture(const VelRectF& rect, VelTexture* texture, const float* texCoords,
                       const VelDrawStyle* style, bool camera2D);

// Debug lines, green at the start and red at the end; null points draw nothing.
void drawVector(const VelPoint3F* origin, const VelPoint3F* offset);
void drawVectorFromOrigin(const VelPoint3F* tip);
void drawVector2D(const VelPoint2F* origin, const VelPoint2F* offset);
void drawVectorFromOrigin2D(const VelPoint2F* tip);
// Seven latitude rings and five meridian loops around the current origin,
// in the current colour.
void drawWireSphere(float radius);

}  // namespace VelPrimitiveDraw
