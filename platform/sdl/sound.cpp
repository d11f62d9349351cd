// SDL sound effects: one mixer channel per buffer, so that playing a buffer
// again restarts it and different buffers mix. The buffer's samples are
// converted to the device's layout whenever they are written.
#include <SDL_mixer.h>

#include <vector>

#include "platform/backend/backend.h"
#include "platform/options/audio_options.h"
#include "platform/sdl/sound_device.h"

namespace plat::backend {
namespace {

struct Voice {
    WAVEFORMATEX format;
    int iChannel = -1;
    std::vector<Uint8> samples;  // in the device's layout
    Mix_Chunk view = {};         // the part being played
};

std::vector<bool> g_channelUsed;

int TakeChannel() {
    std::size_t i = 0;
    while (i < g_channelUsed.size() && g_channelUsed[i]) ++i;
    if (i == g_channelUsed.size()) g_channelUsed.push_back(false);
    g_channelUsed[i] = true;
    // The mixer only ever grows to the channels in use (a reopened device starts with its default).
    const int needed = static_cast<int>(i) + 1;
    if (Mix_AllocateChannels(-1) < needed) Mix_AllocateChannels(needed);
    return static_cast<int>(i);
}

int DeviceFrameBytes() { return SDL_AUDIO_BITSIZE(sdl::Format()) / 8 * sdl::Channels(); }

}  // namespace

bool bOpenSoundDevice() { return !GetAudioOptions().bNoEffects && sdl::bAcquire(); }

void CloseSoundDevice() { sdl::Release(); }

void* pCreateVoice(const WAVEFORMATEX& format, DWORD dwBytes) {
    (void)dwBytes;
    Voice* v = new Voice();
    v->format = format;
    v->iChannel = TakeChannel();
    return v;
}

void DestroyVoice(void* pVoice) {
    Voice* v = static_cast<Voice*>(pVoice);
    if (v == nullptr) return;
    Mix_HaltChannel(v->iChannel);
    g_channelUsed[static_cast<std::size_t>(v->iChannel)] = false;
    delete v;
}

void UpdateVoice(void* pVoice, const DirectSoundBuffer& buffer) {
    Voice* v = static_cast<Voice*>(pVoice);
    Mix_HaltChannel(v->iChannel);
    v->samples.clear();
    const WAVEFORMATEX& f = buffer.Format();
    const DWORD dwFrames = buffer.dwBytes() / f.nBlockAlign;
    if (dwFrames == 0) return;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat src = f.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, src, static_cast<Uint8>(f.nChannels), static_cast<int>(f.nSamplesPerSec),
                          sdl::Format(), static_cast<Uint8>(sdl::Channels()), sdl::Frequency()) < 0)
        return;
    cvt.len = static_cast<int>(dwFrames * f.nBlockAlign);
    std::vector<Uint8> work(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
    SDL_memcpy(work.data(), buffer.pSamples(), static_cast<std::size_t>(cvt.len));
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return;
    const int iLen = cvt.needed ? cvt.len_cvt : cvt.len;
    work.resize(static_cast<std::size_t>(iLen - iLen % DeviceFrameBytes()));
    v->samples = std::move(work);
}

void StartVoice(void* pVoice, const DirectSoundBuffer& buffer, DWORD dwFromByte, bool bLoop) {
    (void)buffer;
    Voice* v = static_cast<Voice*>(pVoice);
    Mix_HaltChannel(v->iChannel);
    // The same point of the sound in the device's layout.
    const std::uint64_t frame = dwFromByte / v->format.nBlockAlign;
    const std::uint64_t deviceFrame = frame * static_cast<std::uint64_t>(sdl::Frequency()) /
                                      v->format.nSamplesPerSec;
    const std::size_t offset = static_cast<std::size_t>(deviceFrame) * static_cast<std::size_t>(DeviceFrameBytes());
    if (offset >= v->samples.size()) return;
    v->view.allocated = 0;
    v->view.abuf = v->samples.data() + offset;
    v->view.alen = static_cast<Uint32>(v->samples.size() - offset);
    v->view.volume = static_cast<Uint8>(sdl::EffectsMixVolume(GetAudioOptions().iEffectsVolume));
    Mix_PlayChannel(v->iChannel, &v->view, bLoop ? -1 : 0);
}

void StopVoice(void* pVoice) { Mix_HaltChannel(static_cast<Voice*>(pVoice)->iChannel); }

bool bVoicePlaying(void* pVoice) { return Mix_Playing(static_cast<Voice*>(pVoice)->iChannel) != 0; }

}  // namespace plat::backend
