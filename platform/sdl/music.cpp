// SDL music: the MIDI file through SDL_mixer on FluidSynth, with a General
// MIDI soundfont found on the system. Pausing keeps the position.
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/options/audio_options.h"
#include "platform/sdl/helpers/soundfont.h"
#include "platform/sdl/sound_device.h"

namespace plat::backend {
namespace {

// Non-null from a successful bLoadMusic to UnloadMusic; through that span it stands for one
// sdl::bAcquire still owed its Release.
Mix_Music* g_pMusic = nullptr;

// The soundfont, looked for once and named once on stderr; "" when there is none.
const std::string& SoundFont() {
    // The initialiser runs on the first call only, so later changes to the options or environment
    // do not alter the font.
    static const std::string font = [] {
        const AudioOptions& options = GetAudioOptions();
        const sdl::SoundFontChoice choice = sdl::ChooseSoundFont(
            options.soundfont, options.soundfontFrom, std::getenv("SDL_SOUNDFONTS"),
            sdl::SoundFontPlaces(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), std::getenv("XDG_DATA_DIRS")));
        for (const std::string& note : choice.notes) std::fprintf(stderr, "tyvok: %s\n", note.c_str());
        if (choice.path.empty())
            std::fprintf(stderr,
                         "tyvok: no General MIDI soundfont found, playing without music "
                         "(install timgm6mb-soundfont or fluid-soundfont-gm, or set SDL_SOUNDFONTS)\n");
        else
            std::fprintf(stderr, "tyvok: music with the soundfont %s\n", choice.path.c_str());
        return choice.path;
    }();
    return font;
}

}  // namespace

// Options and soundfont are checked before the device is acquired, so those refusals have nothing
// to give back.
bool bLoadMusic(const char* pFileName) {
    if (GetAudioOptions().bNoMusic || SoundFont().empty()) return false;
    if (!sdl::bAcquire()) return false;
    // Must precede Mix_LoadMUS: FluidSynth takes its soundfonts when the song is loaded.
    Mix_SetSoundFonts(SoundFont().c_str());
    g_pMusic = Mix_LoadMUS(pFileName);
    if (g_pMusic == nullptr) {
        sdl::Release();
        return false;
    }
    return true;
}

void UnloadMusic() {
    // A repeated call stops here, which keeps Release from running twice for one acquire.
    if (g_pMusic == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(g_pMusic);
    g_pMusic = nullptr;
    sdl::Release();
}

bool bPlayMusicFromStart() {
    if (g_pMusic == nullptr) return false;
    Mix_HaltMusic();
    Mix_VolumeMusic(sdl::MusicMixVolume(GetAudioOptions().iMusicVolume));
    // Zero loops means one pass, so bMusicEnded can turn true by itself.
    return Mix_PlayMusic(g_pMusic, 0) == 0;
}

void PauseMusic() { Mix_PauseMusic(); }

bool bResumeMusic() {
    Mix_ResumeMusic();
    return true;
}

// Mix_PlayingMusic still counts paused music as playing, so a pause is not an end; halted or never
// started music is.
bool bMusicEnded() { return Mix_PlayingMusic() == 0; }

}  // namespace plat::backend
