// Debug drawing for development views: quads, vectors, rays and a wire
// sphere, drawn with GL client arrays. Each function enables the client
// arrays it uses and leaves them enabled; other GL state is not restored.
#pragma once

#include <cstdint>

#include "math/VelPoint.h"
#include "math/VelSize.h"

// Quads from (x, y) to (x + width, y + height). The textured forms give
// texture coordinates but neither enable texturing nor bind a texture;
// drawRect disables texturing.
void drawTexturedRectI(int16_t x, int16_t y, int16_t width, int16_t height);
void drawTexturedRect(float x, float y, float z, float width, float height);
void drawRect(float x, float y, float z, float width, float height);
void drawRect(const VelPoint3F* origin, float width, float height);
void drawRect(const VelPoint3F* origin, const VelSize2F* size);

// Lines that fade from green at the start to red at the end.
void drawVector(const VelPoint3F* v, float scale);
void drawRay(const VelPoint3F* origin, const VelPoint3F* direction, float length);

// Seven latitude rings and five meridian circles around the current origin.
void drawWireSphere(float radius);
