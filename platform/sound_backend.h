// What a backend provides below the shared sound-effect code: the device, and
// one voice per buffer that plays the buffer's samples.
#pragma once

#include "platform/sound.h"

namespace plat::sound_backend {

// Opens the output device; false when there is none (no driver, or it cannot open).
bool bOpenDevice();
void CloseDevice();
// A voice for a new buffer; null when the backend cannot make one.
void* pCreateVoice(const WAVEFORMATEX& format, DWORD dwBytes);
void DestroyVoice(void* pVoice);
// The buffer's samples were written.
void UpdateVoice(void* pVoice, const DirectSoundBuffer& buffer);
// Starts the voice from this byte of the buffer, which restarts it if it plays.
void StartVoice(void* pVoice, const DirectSoundBuffer& buffer, DWORD dwFromByte, bool bLoop);
void StopVoice(void* pVoice);
bool bVoicePlaying(void* pVoice);
// The game asked the buffer to play (whether or not it was sounding), for the records.
void NotePlay(const DirectSoundBuffer& buffer);

}  // namespace plat::sound_backend
