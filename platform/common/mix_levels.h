// The levels of the mix, the same in every backend that sounds.
//
// Port: the headroom of the mix. The three effects peak at -3 to -4 dBFS
// each, so at full gain all three at once reach twice full scale, and the
// music on a loud soundfont clips by itself. Both are turned down so that
// the three effects' peaks and the music's peak together stay below full
// scale, also when they meet: -2.5 dBFS with the Debian default soundfont
// (TimGM6mb), -0.3 dBFS with FluidR3, which plays the music some 6 dB
// louder. Measured through SDL's disk driver in a fight (the effects
// restarting, fire held) the effects reach about -20 dBFS RMS and the music
// sits about 5 dB under them with TimGM6mb.
#pragma once

namespace plat::common {

inline constexpr double kEffectsGain = 0.19;  // -14.4 dB
inline constexpr double kMusicGain = 0.42;    // -7.5 dB

// The player's 0 to 100 as heard: a square law, so that 50 is about -6 dB.
double VolumeGain(int iVolume);

// The gains (1 is full scale) for the player's effects and music volumes.
inline double EffectsGain(int iVolume) { return kEffectsGain * VolumeGain(iVolume); }
inline double MusicGain(int iVolume) { return kMusicGain * VolumeGain(iVolume); }

}  // namespace plat::common
