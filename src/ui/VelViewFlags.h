// The flag word of a UI view: layout modes, gravity, visibility, clipping
// and input bits, their groups, and the gravity selectors the layout uses.
#pragma once

#include <cstdint>

namespace VelViewFlags {

inline constexpr uint32_t needsLayout = 0x1;
inline constexpr uint32_t clipsChildren = 0x2;
inline constexpr uint32_t hidden = 0x4;
inline constexpr uint32_t wrapWidth = 0x8;
inline constexpr uint32_t wrapHeight = 0x10;
inline constexpr uint32_t fillWidth = 0x20;
inline constexpr uint32_t fillHeight = 0x40;
inline constexpr uint32_t matchWidth = 0x80;
inline constexpr uint32_t matchHeight = 0x100;
inline constexpr uint32_t arrangeRow = 0x200;
inline constexpr uint32_t arrangeColumn = 0x400;
inline constexpr uint32_t arrangeReverse = 0x800;
inline constexpr uint32_t childrenLeft = 0x1000;
inline constexpr uint32_t childrenCenterX = 0x2000;
inline constexpr uint32_t childrenRight = 0x4000;
inline constexpr uint32_t childrenTop = 0x8000;
inline constexpr uint32_t childrenCenterY = 0x10000;
inline constexpr uint32_t childrenBottom = 0x20000;
inline constexpr uint32_t alignTop = 0x40000;
inline constexpr uint32_t alignCenterY = 0x80000;
inline constexpr uint32_t alignBottom = 0x100000;
inline constexpr uint32_t alignLeft = 0x200000;
inline constexpr uint32_t alignCenterX = 0x400000;
inline constexpr uint32_t alignRight = 0x800000;
inline constexpr uint32_t alignToDisplay = 0x1000000;
inline constexpr uint32_t inputDisabled = 0x2000000;
inline constexpr uint32_t relayoutOnChildChange = 0x4000000;

inline constexpr uint32_t sizeModeMask = 0x1f8;
inline constexpr uint32_t childGravityMask = 0x3f000;
inline constexpr uint32_t ownGravityMask = 0xfc0000;

// Each answers the first of its three bits present in flags, else fallback.
uint32_t ownHorizontalGravity(uint32_t flags, uint32_t fallback);
uint32_t ownVerticalGravity(uint32_t flags, uint32_t fallback);
uint32_t childHorizontalGravity(uint32_t flags, uint32_t fallback);
uint32_t childVerticalGravity(uint32_t flags, uint32_t fallback);
// The children gravity of flags as the matching own gravity bit, 0 without.
uint32_t childToOwnHorizontal(uint32_t flags);
uint32_t childToOwnVertical(uint32_t flags);

}  // namespace VelViewFlags
