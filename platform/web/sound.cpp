// Web sound effects: one WebAudio voice per buffer, so that playing a buffer
// again restarts it and different buffers mix. The samples go to the browser
// whenever they are written; the browser resamples them to its device.
#include "platform/backend/backend.h"
#include "platform/common/mix_levels.h"
#include "platform/options/audio_options.h"
#include "platform/web/web.h"

namespace plat::backend {
namespace {

struct Voice {
    WAVEFORMATEX format;
    int iId = -1;
};

}  // namespace

bool bOpenSoundDevice() {
    const AudioOptions& o = GetAudioOptions();
    return !o.bNoEffects && tyvok_audio_open(common::EffectsGain(o.iEffectsVolume)) != 0;
}

void CloseSoundDevice() { tyvok_audio_close(); }

void* pCreateVoice(const WAVEFORMATEX& format, DWORD dwBytes) {
    (void)dwBytes;
    return new Voice{format, tyvok_voice_create()};
}

void DestroyVoice(void* pVoice) {
    Voice* v = static_cast<Voice*>(pVoice);
    if (v == nullptr) return;
    tyvok_voice_destroy(v->iId);
    delete v;
}

void UpdateVoice(void* pVoice, const DirectSoundBuffer& buffer) {
    const Voice* v = static_cast<const Voice*>(pVoice);
    const WAVEFORMATEX& f = buffer.Format();
    const DWORD dwFrames = buffer.dwBytes() / f.nBlockAlign;
    tyvok_voice_set(v->iId, buffer.pSamples(), static_cast<int>(dwFrames), f.nChannels, f.wBitsPerSample,
                    static_cast<int>(f.nSamplesPerSec));
}

void StartVoice(void* pVoice, const DirectSoundBuffer& buffer, DWORD dwFromByte, bool bLoop) {
    (void)buffer;
    const Voice* v = static_cast<const Voice*>(pVoice);
    tyvok_voice_start(v->iId, static_cast<int>(dwFromByte / v->format.nBlockAlign), bLoop ? 1 : 0);
}

void StopVoice(void* pVoice) { tyvok_voice_stop(static_cast<const Voice*>(pVoice)->iId); }

bool bVoicePlaying(void* pVoice) { return tyvok_voice_playing(static_cast<const Voice*>(pVoice)->iId) != 0; }

}  // namespace plat::backend
