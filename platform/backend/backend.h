// The one contract between the shared platform code and a backend (SDL,
// headless, ...). Exactly one backend is linked into each program; it
// defines every function of the four sections below. The last section is
// what the shared code offers the backends in return.
#pragma once

#include "platform/display.h"
#include "platform/options/video_options.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace plat::backend {

// --- Window, input, clock, message box, picture --------------------------

bool OpenWindow(const char* pTitle);
void ShowWindow();   // the window appears; the first activation follows
void CloseWindow();
// The window's title from now on.
void SetWindowTitle(const char* pTitle);
// Turns waiting native events into messages; with bWait, blocks until at least one.
void PumpEvents(bool bWait);
// Turns native events into messages, waiting up to dwMilliseconds for the
// first when none is there (a backend whose key state changes only by its
// events may wait on until one comes, while no script is played back).
void WaitEvents(DWORD dwMilliseconds);
SHORT KeyState(int iVirtKey);
DWORD Ticks();
// Returns once Ticks() has reached dwTicks, without spinning for most of the time.
void SleepUntil(DWORD dwTicks);
void ShowMessageBox(const char* pText, const char* pCaption);
bool SetDisplayMode(DWORD dwWidth, DWORD dwHeight);
void RestoreDisplayMode();
void Present(const DirectDrawSurface& front);
void HideCursor();
// The verdict the backend's own script gives a stage frame's clock check
// (FrameVerdict::Clock when it has none).
FrameVerdict ImposedVerdict(DWORD dwStageFrame);

// --- Sound effects: the device, and one voice per buffer -----------------

// Opens the output device; false when there is none (no driver, or it cannot open).
bool bOpenSoundDevice();
void CloseSoundDevice();
// A voice for a new buffer; null when the backend cannot make one.
void* pCreateVoice(const WAVEFORMATEX& format, DWORD dwBytes);
void DestroyVoice(void* pVoice);
// The buffer's samples were written.
void UpdateVoice(void* pVoice, const DirectSoundBuffer& buffer);
// Starts the voice from this byte of the buffer, which restarts it if it plays.
void StartVoice(void* pVoice, const DirectSoundBuffer& buffer, DWORD dwFromByte, bool bLoop);
void StopVoice(void* pVoice);
bool bVoicePlaying(void* pVoice);

// --- Music: one MIDI file, played from its start, paused and resumed -----

// The file exists and is a standard MIDI file; false when it cannot be played.
bool bLoadMusic(const char* pFileName);
void UnloadMusic();
bool bPlayMusicFromStart();
void PauseMusic();
bool bResumeMusic();
// The piece has played to its end.
bool bMusicEnded();

}  // namespace plat::backend

// --- The window's options, and what the player made of the window --------

// The program calls these through platform/options/video_options.h; the
// backend defines them (one with no window takes the options and reports no
// change).
namespace plat {
void SetVideoOptions(const VideoOptions& options);
WindowChoice GetWindowChoice();
}  // namespace plat

namespace plat::backend {

// --- What the shared code offers the backends ----------------------------

// Posts the message a native event stands for.
void Enqueue(UINT uMsg, WPARAM wParam, LPARAM lParam);
// Sends it: the window procedure handles it now (WM_KEYUP, see platform/window.h).
void Send(UINT uMsg, WPARAM wParam, LPARAM lParam);

}  // namespace plat::backend
