// The butterfly's parts: a body along +y with the wing hinge at the origin,
// and flat two-sided wings in the XY plane hinged on x = 0.
#pragma once

#include "Mesh.h"

namespace datagen {

// Span of one wing from the hinge.
constexpr double kWingSpan = 0.26;

// Coloured, lit body (RGB layer) or a plain one for flat colours.
Mesh butterflyBody(const std::string& name, bool vertexColors);
// left: x <= 0. Textured with "wing" or plain.
Mesh butterflyWing(const std::string& name, bool left, bool textured);
Mesh butterflyLegs(const std::string& name);

} // namespace datagen
