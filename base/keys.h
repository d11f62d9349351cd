// The game's test of a held key: any bit of the key state's high byte.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

inline bool bKeyDown(int iVirtKey) { return (static_cast<WORD>(plat::GetAsyncKeyState(iVirtKey)) & 0xFF00) != 0; }
