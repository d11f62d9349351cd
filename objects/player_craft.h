// The player's craft that replaces a lost one: CPelox(250, 410, 300, 200),
// made with new. Null while there is no craft to make.
#pragma once

class CVelObj;

CVelObj* pNewPlayerCraft();
