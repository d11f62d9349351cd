// The object kinds: one table of the identifier ranges the stage script and
// the object chain use, the sprite file each kind is drawn from and what makes
// one; the explosions' kinds, and the layers objects are drawn in. The game,
// the data tools, the demo header, the tests and the fuzz targets read it.
#pragma once

#include "platform/types.h"

// What makes an object of a kind.
enum class EMadeBy : BYTE {
    Script,       // a record of the stage script
    GameStart,    // the start of a stage (the player's craft)
    CraftFire,    // the player's craft firing
    EnemyFire,    // an enemy craft firing
    Destruction,  // something destroyed
};

struct SObjectKind {
    const char* pName;        // for messages and tests
    WORD wFirst;              // identifiers wFirst to wLast
    WORD wLast;
    const char* pSpriteFile;  // the sprite set its frames come from
    WORD wFrames;             // frames in that set
    EMadeBy madeBy;
};

// Indices into kObjectKinds.
enum EObjectKind : int {
    kKindGround,
    kKindCraft,
    kKindCraftShot,
    kKindAlipl0,
    kKindAlipl0Shot,
    kKindStone,
    kKindExplosion,
    kKindCount,
};

// Original: the sprite sets are loaded in this order, and the first that fails
// ends the loading; restored and released in the same order.
inline constexpr SObjectKind kObjectKinds[kKindCount] = {
    // Ground pieces; the light ones move on every frame, the heavier ones rest.
    {"ground", 0, 6, "GROUND.SPR", 7, EMadeBy::Script},
    // The player's craft: level, banked left (two), banked right (two).
    {"craft", 300, 304, "PELOX.SPR", 5, EMadeBy::GameStart},
    {"craft shot", 400, 400, "SPELOX0.SPR", 1, EMadeBy::CraftFire},
    {"enemy craft", 500, 508, "ALIPL0.SPR", 9, EMadeBy::Script},
    {"enemy shot", 600, 600, "SALIPL0.SPR", 1, EMadeBy::EnemyFire},
    {"stone", 700, 701, "STONE.SPR", 2, EMadeBy::Script},
    // An explosion's identifier is its first frame in the set (the three kinds below).
    {"explosion", 0, 13, "EXPLODE.SPR", 22, EMadeBy::Destruction},
};

constexpr bool bIsKind(EObjectKind kind, long lID) {
    return lID >= kObjectKinds[kind].wFirst && lID <= kObjectKinds[kind].wLast;
}

// An identifier a stage script record may carry to make something.
constexpr bool bScriptMakes(long lID) {
    for (int k = 0; k < kKindCount; ++k)
        if (kObjectKinds[k].madeBy == EMadeBy::Script && bIsKind(static_cast<EObjectKind>(k), lID)) return true;
    return false;
}

inline constexpr WORD kGroundFirst = kObjectKinds[kKindGround].wFirst;
inline constexpr WORD kGroundLast = kObjectKinds[kKindGround].wLast;
inline constexpr WORD kGroundLightLast = 1;

inline constexpr WORD kCraftFirst = kObjectKinds[kKindCraft].wFirst;
inline constexpr WORD kCraftLast = kObjectKinds[kKindCraft].wLast;
inline constexpr WORD kCraftShot = kObjectKinds[kKindCraftShot].wFirst;

inline constexpr WORD kAlipl0First = kObjectKinds[kKindAlipl0].wFirst;
inline constexpr WORD kAlipl0Last = kObjectKinds[kKindAlipl0].wLast;
inline constexpr WORD kAlipl0Shot = kObjectKinds[kKindAlipl0Shot].wFirst;

inline constexpr WORD kStoneFirst = kObjectKinds[kKindStone].wFirst;
inline constexpr WORD kStoneLast = kObjectKinds[kKindStone].wLast;

// Everything from the first enemy on can hit the player's craft.
constexpr bool bIsHostile(WORD wID) { return wID >= kAlipl0First; }
// Original: what the player's shot can hit is enemy craft and stones; enemy
// shots pass through it, though the craft itself is hit by them.
constexpr bool bIsShootable(WORD wID) { return wID >= kAlipl0First && wID <= kStoneLast && wID != kAlipl0Shot; }

// An explosion's kind is its first frame in the explosion set.
inline constexpr WORD kExplosionSmall = 0;
inline constexpr WORD kExplosionMedium = 6;
inline constexpr WORD kExplosionBig = kObjectKinds[kKindExplosion].wLast;

// Drawing layers: ground pieces under everything that flies.
inline constexpr BYTE kLayerGround = 0;
inline constexpr BYTE kLayerAir = 200;
