// SDL music: the MIDI file through SDL_mixer on FluidSynth, with a General
// MIDI soundfont found on the system. Pausing keeps the position.
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio_options.h"
#include "platform/music.h"
#include "platform/music_backend.h"
#include "platform/sdl/sound_device.h"

namespace plat::music_backend {
namespace {

Mix_Music* g_pMusic = nullptr;

// The soundfont, looked for once; "" when there is none.
const std::string& SoundFont() {
    static const std::string font = [] {
        std::string found = plat::music::FindSoundFont(GetAudioOptions().soundfont, std::getenv("SDL_SOUNDFONTS"),
                                                       plat::music::SystemSoundFonts());
        if (found.empty())
            std::fprintf(stderr,
                         "tyvok: no General MIDI soundfont found, playing without music "
                         "(install timgm6mb-soundfont or fluid-soundfont-gm, or set SDL_SOUNDFONTS)\n");
        return found;
    }();
    return font;
}

}  // namespace

bool bLoad(const char* pFileName) {
    if (GetAudioOptions().bNoMusic || SoundFont().empty()) return false;
    if (!sdl_audio::bAcquire()) return false;
    Mix_SetSoundFonts(SoundFont().c_str());
    g_pMusic = Mix_LoadMUS(pFileName);
    if (g_pMusic == nullptr) {
        sdl_audio::Release();
        return false;
    }
    return true;
}

void Unload() {
    if (g_pMusic == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(g_pMusic);
    g_pMusic = nullptr;
    sdl_audio::Release();
}

bool bPlayFromStart() {
    if (g_pMusic == nullptr) return false;
    Mix_HaltMusic();
    return Mix_PlayMusic(g_pMusic, 0) == 0;
}

void Pause() { Mix_PauseMusic(); }

bool bResume() {
    Mix_ResumeMusic();
    return true;
}

bool bEnded() { return Mix_PlayingMusic() == 0; }

void Record(const std::string& command, bool bResult) {
    (void)command;
    (void)bResult;
}

}  // namespace plat::music_backend
