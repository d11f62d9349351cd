// The player's craft that replaces a lost one: CPelox(250, 410, 300, 200),
// made with new; null when it cannot be allocated (the list reports it).
#pragma once

class CVelObj;

CVelObj* pNewPlayerCraft();
