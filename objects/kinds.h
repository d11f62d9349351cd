// The object kinds: the identifier ranges the stage script and the object
// chain use, the explosions' kinds, and the layers objects are drawn in.
#pragma once

#include "platform/types.h"

// Ground pieces; the light ones move on every frame, the heavier ones rest.
inline constexpr WORD kGroundFirst = 0;
inline constexpr WORD kGroundLast = 6;
inline constexpr WORD kGroundLightLast = 1;

// The player's craft: level, banked left (two), banked right (two).
inline constexpr WORD kCraftFirst = 300;
inline constexpr WORD kCraftLast = 304;
// The player's shot.
inline constexpr WORD kCraftShot = 400;

// Enemy craft.
inline constexpr WORD kAlipl0First = 500;
inline constexpr WORD kAlipl0Last = 508;
// The enemies' shot.
inline constexpr WORD kAlipl0Shot = 600;

// Stones.
inline constexpr WORD kStoneFirst = 700;
inline constexpr WORD kStoneLast = 701;

// Everything from the first enemy on can hit the player's craft.
constexpr bool bIsHostile(WORD wID) { return wID >= kAlipl0First; }
// Original: what the player's shot can hit is enemy craft and stones; enemy
// shots pass through it, though the craft itself is hit by them.
constexpr bool bIsShootable(WORD wID) { return wID >= kAlipl0First && wID <= kStoneLast && wID != kAlipl0Shot; }

// An explosion's kind is its first frame in the explosion set.
inline constexpr WORD kExplosionSmall = 0;
inline constexpr WORD kExplosionMedium = 6;
inline constexpr WORD kExplosionBig = 13;

// Drawing layers: ground pieces under everything that flies.
inline constexpr BYTE kLayerGround = 0;
inline constexpr BYTE kLayerAir = 200;
