// Which General MIDI soundfont a backend's synthesiser plays with.
#pragma once

#include <string>
#include <vector>

namespace plat::sdl {

struct SoundFontChoice {
    std::string path;                // "" when there is none
    std::vector<std::string> notes;  // a line for each named file that is missing
};

// The soundfont to play with: the preferred file (the player's choice, from
// where it was given) when it exists; else the first file of the
// environment variable's list (SDL_SOUNDFONTS, separated by ':' or ';') that
// exists; else the first soundfont found in the places, in order. A place
// is a file, or a folder in which the usual names come first
// (default-GM.sf3, default-GM.sf2, default.sf3, default.sf2, FluidR3_GM.sf2,
// TimGM6mb.sf2), then any .sf2 or .sf3 file by name. A preferred file or a
// variable that names nothing there gets a note, and the search goes on.
SoundFontChoice ChooseSoundFont(const std::string& preferred, const std::string& preferredFrom,
                                const char* pEnvValue, const std::vector<std::string>& places);

// $XDG_DATA_HOME/soundfonts (default ~/.local/share/soundfonts); Debian's
// soundfonts in /usr/share/sounds/sf3 and sf2, the usual names first;
// soundfonts/ in each folder of $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share); and /usr/share/soundfonts (Fedora, Arch) in any case.
std::vector<std::string> SoundFontPlaces(const char* pXdgDataHome, const char* pHome, const char* pXdgDataDirs);

}  // namespace plat::sdl
