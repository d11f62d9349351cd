#include "platform/sdl/sound_device.h"

#include <SDL_mixer.h>

namespace plat::sdl_audio {
namespace {

int g_iUsers = 0;
int g_iFrequency = 0;
Uint16 g_wFormat = 0;
int g_iChannels = 0;

}  // namespace

bool bAcquire() {
    if (g_iUsers > 0) {
        ++g_iUsers;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&g_iFrequency, &g_wFormat, &g_iChannels);
    Mix_Init(MIX_INIT_MID);
    g_iUsers = 1;
    return true;
}

void Release() {
    if (g_iUsers == 0 || --g_iUsers > 0) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Frequency() { return g_iFrequency; }
Uint16 Format() { return g_wFormat; }
int Channels() { return g_iChannels; }

}  // namespace plat::sdl_audio
