#include "platform/sdl/sound_device.h"

#include <SDL_mixer.h>
#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

#include "platform/common/mix_levels.h"

namespace plat::sdl {
namespace {

int g_iUsers = 0;
int g_iFrequency = 0;
Uint16 g_wFormat = 0;
int g_iChannels = 0;

// A machine without sound is not worth a word: the audio libraries' own
// complaints while the device is looked for (ALSA prints several lines when
// there is no card) are kept off stderr.
class QuietStderr {
public:
    QuietStderr() : m_iSaved(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (m_iSaved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (m_iSaved < 0) return;
        dup2(m_iSaved, STDERR_FILENO);
        close(m_iSaved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_iSaved;
};

bool bOpen() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool bAcquire() {
    if (g_iUsers > 0) {
        ++g_iUsers;
        return true;
    }
    if (!bOpen()) return false;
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

namespace {

// The mixer's 0 to MIX_MAX_VOLUME for a gain of the mix.
int MixVolume(double gain) { return static_cast<int>(std::lround(MIX_MAX_VOLUME * gain)); }

}  // namespace

int EffectsMixVolume(int iVolume) { return MixVolume(common::EffectsGain(iVolume)); }
int MusicMixVolume(int iVolume) { return MixVolume(common::MusicGain(iVolume)); }

int Frequency() { return g_iFrequency; }
Uint16 Format() { return g_wFormat; }
int Channels() { return g_iChannels; }

}  // namespace plat::sdl
