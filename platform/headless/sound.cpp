// Headless sound effects: no device, the voices keep virtual time, and every
// play is recorded under the buffer's file name.
#include "platform/testing/headless.h"
#include "platform/backend/backend.h"

namespace plat::headless {
namespace {

struct Voice {
    std::uint64_t bytesPerSecond = 1;
    std::uint32_t bytes = 0;
    bool bStarted = false;
    bool bLoop = false;
    std::uint64_t startMs = 0;
    std::uint32_t fromByte = 0;
};

struct SoundState {
    std::vector<EffectStart> starts;
    int voices = 0;
    std::vector<Voice*> live;
};

SoundState& Sound() {
    static SoundState s;
    return s;
}

bool bSounding(const Voice& v) {
    if (!v.bStarted) return false;
    if (v.bLoop) return true;
    // At 22050 bytes per second, 500 ms come to 11025 bytes, so a voice of 11025 bytes started at
    // byte 0 has just stopped sounding. The subtraction below is unsigned and needs fromByte to be
    // no greater than bytes.
    const std::uint64_t playedBytes = (VirtualMs() - v.startMs) * v.bytesPerSecond / 1000;
    return playedBytes < v.bytes - v.fromByte;
}

}  // namespace

std::vector<EffectStart>& EffectStarts() { return Sound().starts; }

// Each voice is asked anew, because one that has run out still has bStarted set.
int PlayingEffects() {
    int n = 0;
    for (const Voice* v : Sound().live) n += bSounding(*v) ? 1 : 0;
    return n;
}

}  // namespace plat::headless

namespace plat::backend {

using namespace plat::headless;

bool bOpenSoundDevice() { return !CurrentConfig().bNoSound; }

void CloseSoundDevice() {}

void* pCreateVoice(const WAVEFORMATEX& format, DWORD dwBytes) {
    Voice* v = new Voice();
    // Widened before the multiplication, so the product is formed in 64 bits.
    v->bytesPerSecond = std::uint64_t{format.nSamplesPerSec} * format.nBlockAlign;
    v->bytes = dwBytes;
    Sound().live.push_back(v);
    return v;
}

void DestroyVoice(void* pVoice) {
    // The pointer has to leave the live list before the delete, or PlayingEffects would read freed
    // memory.
    auto& live = Sound().live;
    for (std::size_t i = 0; i < live.size(); ++i)
        if (live[i] == pVoice) live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    delete static_cast<Voice*>(pVoice);
}

void UpdateVoice(void* pVoice, const DirectSoundBuffer& buffer) {
    (void)pVoice;
    (void)buffer;
}

void StartVoice(void* pVoice, const DirectSoundBuffer& buffer, DWORD dwFromByte, bool bLoop) {
    Voice* v = static_cast<Voice*>(pVoice);
    v->bStarted = true;
    v->bLoop = bLoop;
    // Starting a voice that is already sounding restarts its timing from now, and each start adds
    // its own record.
    v->startMs = VirtualMs();
    v->fromByte = dwFromByte;
    Sound().starts.push_back(EffectStart{buffer.Label(), v->startMs, dwFromByte});
}

// No position is kept; the next StartVoice says which byte to begin from.
void StopVoice(void* pVoice) { static_cast<Voice*>(pVoice)->bStarted = false; }

bool bVoicePlaying(void* pVoice) { return bSounding(*static_cast<Voice*>(pVoice)); }

}  // namespace plat::backend
