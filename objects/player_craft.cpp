/*
 * Lets callers obtain a CPelox while knowing only its base class.
 */
#include "objects/player_craft.h"

#include <new>

#include "objects/kinds.h"
#include "objects/pelox.h"

CVelObj* pNewPlayerCraft() { return new (std::nothrow) CPelox(250, 410, kCraftFirst, kLayerAir); }
