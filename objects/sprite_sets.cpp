/*
 * Hands out a reference to the global pointer itself, so a caller can also replace the set; an
 * unlisted kind gets pSpriteExplosion.
 */
#include "objects/sprite_sets.h"

#include "objects/kinds.h"

SSpriteDX*& SpriteSetOf(int iKind) {
    switch (iKind) {
    case kKindGround: return pSpriteGround;
    case kKindCraft: return pSpritePelox;
    case kKindCraftShot: return pSpriteShotPelox;
    case kKindAlipl0: return pSpriteAlipl0;
    case kKindAlipl0Shot: return pSpriteShotAlipl0;
    case kKindStone: return pSpriteStone;
    default: return pSpriteExplosion;
    }
}
