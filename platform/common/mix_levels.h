// The levels of the mix, the same in every backend that sounds.
//
// Port: the headroom of the mix. The three effects peak at -3 to -4 dBFS
// each, so at full gain all three at once reach twice full scale, and the
// music on a loud soundfont clips by itself. Both are turned down so that the
// three effects at their loudest, restarting with fire held, over the music,
// stay below full scale (measured through SDL's disk driver: about -5 dBFS
// at the peak, -16 dBFS RMS in a fight), and the music sits some 5 dB under
// the effects with the Debian default soundfont (TimGM6mb; FluidR3 plays it
// some 6 dB louder, still without clipping).
#pragma once

namespace plat::common {

inline constexpr double kEffectsGain = 0.28;  // -11 dB
inline constexpr double kMusicGain = 0.6;     // -4.4 dB

// The player's 0 to 100 as heard: a square law, so that 50 is about -6 dB.
double VolumeGain(int iVolume);

// The gains (1 is full scale) for the player's effects and music volumes.
inline double EffectsGain(int iVolume) { return kEffectsGain * VolumeGain(iVolume); }
inline double MusicGain(int iVolume) { return kMusicGain * VolumeGain(iVolume); }

}  // namespace plat::common
