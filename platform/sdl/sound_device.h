// The one SDL mixer device that effects and music share. It opens on first
// use and closes when its last user lets go; opening fails quietly when
// there is no audio driver or the device cannot be opened.
#pragma once

#include <SDL.h>

namespace plat::sdl {

bool bAcquire();
void Release();
// The device's sample layout, valid while acquired.
int Frequency();
Uint16 Format();
int Channels();

// The mixer's volumes (0 to MIX_MAX_VOLUME, 128) for the player's effects
// and music volumes of 0 to 100.
int EffectsMixVolume(int iVolume);
int MusicMixVolume(int iVolume);

}  // namespace plat::sdl
