// The stage-2 background: a tile set and a tile map, and the view cache that
// tells when the work surface must be composed again.
#pragma once

#include "platform/types.h"

struct STile {
    BYTE byWidth;
    BYTE byHeight;
    WORD wNum;
    BYTE* pData;  // wNum tiles of byWidth x byHeight bytes
    BYTE* pAttr;  // one byte per tile; kept, never consulted
};

struct SMap {
    WORD wWidth;   // in tiles
    WORD wHeight;  // in tiles
    WORD* pData;   // wWidth x wHeight tile numbers, row by row
};

// The only tile size the map drawing knows.
inline constexpr int kTileSide = 32;
// The smallest map that covers the display.
inline constexpr int kMinMapWidth = 20;
inline constexpr int kMinMapHeight = 15;

// The view's top-left cell as last computed, and the one the work surface was
// composed from (null: compose at the next draw).
extern const WORD* pMapCell;
extern const WORD* pMapCellDrawn;
