// What the player asked of sound and music on the command line. Set before
// start-up; the sound and music services read it when they start.
#pragma once

#include <string>

namespace plat {

struct AudioOptions {
    bool bNoEffects = false;  // the effects device is not started
    bool bNoMusic = false;    // no music is played
    std::string soundfont;    // an absolute path tried before the usual places, or empty
};

void SetAudioOptions(const AudioOptions& options);
const AudioOptions& GetAudioOptions();

}  // namespace plat
