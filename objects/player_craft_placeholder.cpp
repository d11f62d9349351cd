// (Placeholder until the player's craft lands: no craft is made, so a lost
// craft is not replaced.)
#include "objects/player_craft.h"

CVelObj* pNewPlayerCraft() { return nullptr; }
