// The player's craft, at the stage's start and for every lost one:
// CPelox(250, 410, 300, 200). Port: made without throwing; null when it
// cannot be allocated, which the list reports.
#pragma once

class CVelObj;

CVelObj* pNewPlayerCraft();
