// What the player asked of sound and music on the command line. Set before
// start-up; the sound and music services read it when they start.
#pragma once

#include <string>

namespace plat {

struct AudioOptions {
    bool bNoEffects = false;  // the effects device is not started
    bool bNoMusic = false;    // no music is played
    std::string soundfont;    // an absolute path tried before the usual places, or empty
    std::string soundfontFrom;  // where that path came from, for the line that says it is missing
    int iEffectsVolume = 100;   // 0 to 100
    int iMusicVolume = 100;
};

void SetAudioOptions(const AudioOptions& options);
const AudioOptions& GetAudioOptions();

}  // namespace plat
