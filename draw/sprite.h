// Sprite frames: one record per frame of an SPR file, each with its own
// colour-keyed off-screen surface and the anchor by which objects place it.
#pragma once

#include "platform/display.h"
#include "platform/types.h"

// The base of every sprite record; it only gives the records a virtual destructor.
struct SSprite {
    SSprite() = default;
    SSprite(const SSprite&) = delete;
    SSprite& operator=(const SSprite&) = delete;
    virtual ~SSprite() = default;
};

struct SSpriteDX : SSprite {
    SHORT sHotX = 0;  // anchor inside the frame, from the left edge
    SHORT sHotY = 0;  // anchor inside the frame, from the top edge
    SHORT sWidth = 0;
    SHORT sHeight = 0;
    LPDIRECTDRAWSURFACE pSurface = nullptr;  // owned

    ~SSpriteDX() override;
};

// A sprite set is an array of records made with new[]. Sets made here carry
// their length, so that code indexing a set by a number read from a file or an
// object can tell a frame the set does not have. pLoadSprite makes its sets
// with pNewSpriteSet; ReleaseSprite gives them back through DeleteSpriteSet.
SSpriteDX* pNewSpriteSet(WORD wCount);
// Deletes the set (every record releases its surface); null is ignored.
void DeleteSpriteSet(SSpriteDX* pSprite);
// The number of records of a set made by pNewSpriteSet; 0 for null or for any
// other pointer.
DWORD dwSpriteCount(const SSpriteDX* pSprite);
