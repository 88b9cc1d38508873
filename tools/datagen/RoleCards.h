// The credits' cards, shared by their textures and their scene: one card
// a 256-texel cell, the card itself inset in it.
#pragma once

namespace datagen {

constexpr int kRoleCell = 256;
// The card's texels in its cell, from the top left.
constexpr int kRoleCardX0 = 16, kRoleCardX1 = 240, kRoleCardY0 = 40, kRoleCardY1 = 216;
// Cells a lettering sheet holds side by side.
constexpr int kRoleCardsPerSheet = 4;

} // namespace datagen
