// Port: the game changes into its data folder before it starts, and reads
// some paths from the environment after that (the soundfont at the music's
// start, the screenshots' folder at F10, the settings when they are written
// back): the relative ones are made absolute at start, against the folder
// the game was started in. The XDG variables need nothing: a relative one
// counts as unset, as the XDG base directory rules have it.
#pragma once

#include <filesystem>
#include <string>

// Each entry of a list separated by any of `separators` made absolute from `from`.
std::string AbsolutePathList(const std::string& list, const std::filesystem::path& from, const char* separators);

// HOME and SDL_SOUNDFONTS, as above, in this process's environment.
void MakeEnvironmentPathsAbsolute();
