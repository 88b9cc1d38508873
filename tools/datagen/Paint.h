// Shared painting steps of the texture painters.
#pragma once

#include <string>

#include "Image.h"

namespace datagen {

class Face;

double smoothstep(double e0, double e1, double x);
double clamp01(double v);
Color mix(const Color& a, const Color& b, double t);
Color rgb(double r, double g, double b);

// Scales the picture's x by factor into a new picture of the given width
// (box-filtered), so shapes look right when stretched back.
Image resampleX(const Image& src, int width);
// Lettering that fits the width: the largest pixel size up to maxSize.
int fitTextSize(Face& face, const std::string& text, int maxWidth, int maxSize);

} // namespace datagen
