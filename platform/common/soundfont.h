// Which General MIDI soundfont a backend's synthesiser plays with.
#pragma once

#include <string>
#include <vector>

namespace plat::common {

// The soundfont to play with: the preferred file (the player's choice) when
// it exists, else the value of the environment variable when it is set and
// not empty, else the first of the candidates that exists, else "".
std::string FindSoundFont(const std::string& preferred, const char* pEnvValue,
                          const std::vector<std::string>& candidates);
// The system's usual General MIDI soundfonts, in the order they are tried.
const std::vector<std::string>& SystemSoundFonts();

}  // namespace plat::common
