// Port: which of the game's sprite globals (base/globals.h) holds the sprite
// set of each object kind of kObjectKinds (objects/kinds.h), so that the
// stage loads, restores and releases them from the one table.
#pragma once

#include "base/globals.h"

SSpriteDX*& SpriteSetOf(int iKind);
