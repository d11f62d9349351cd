// What the web backend's parts share: the browser functions of library.js,
// and the input the page's events leave for the message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/display.h"
#include "platform/types.h"
#include "platform/window.h"

extern "C" {
int tyvok_canvas_open(int iWidth, int iHeight);
void tyvok_canvas_put(int iSlot, int iWidth, int iHeight, int bNow, double dueMs);
// Called by library.js: the frame in the slot in the canvas's colours.
const std::uint8_t* tyvok_frame_rgba(int iSlot, int bCopy);
void tyvok_canvas_show();
void tyvok_input_wait(int iMilliseconds);
void tyvok_input_wake();
void tyvok_canvas_hide_cursor();
void tyvok_page_message(const char* pText, const char* pCaption);
void tyvok_page_closed();
void tyvok_page_exited(int iCode);
void tyvok_page_title(const char* pTitle);
void tyvok_page_hold(const char* pLabel, const std::uint8_t* pIndices, int iLength);
int tyvok_page_holding();
int tyvok_page_visible();
int tyvok_page_focused();

int tyvok_audio_open(double gain);
void tyvok_audio_close();
int tyvok_voice_create();
void tyvok_voice_destroy(int iVoice);
void tyvok_voice_set(int iVoice, const std::uint8_t* pSamples, int iFrames, int iChannels, int iBits, int iRate);
void tyvok_voice_start(int iVoice, int iFromFrame, int bLoop);
void tyvok_voice_stop(int iVoice);
int tyvok_voice_playing(int iVoice);

void tyvok_music_prepare(const std::uint8_t* pBytes, int iLength);
int tyvok_music_load(const std::uint8_t* pBytes, int iLength, double volume);
void tyvok_music_unload();
int tyvok_music_play(int bFromStart);
void tyvok_music_pause();
int tyvok_music_ended();
}

namespace plat::web {

// When the frame being presented is due, in the game's ticks: a play frame's
// period begins then (the program's frame clock); none for other frames.
void SetFrameDue(std::function<std::optional<DWORD>()> due);

// The music's recordings in the data folder (the current one), decoded ahead.
void PrepareMusic();

// The page's keyboard, focus and visibility events, registered once.
void StartInput();
// Turns the input that came since the last call into messages. Stops after a
// key-down, so that the game handles it while its key still reads as held;
// true when it did.
bool bTranslateInput();
bool bInputWaiting();
bool bKeyHeld(int iVirtKey);

// Gamepads through the browser: polled at every turn of the loop while the
// page's events (registered by StartGamepads) say a pad is in. True when a
// pad's key went down or up (its messages are queued).
void StartGamepads();
bool bPollGamepads();
bool bGamepadHeld(int iVirtKey);
bool bGamepadConnected();
void ReleaseGamepads();

// The replay (platform/web/replay_options.h): false when its script is bad.
bool bStartReplay();
bool bReplaying();
// A `late` line of the script marks this stage frame (FrameVerdict::Clock otherwise).
FrameVerdict ReplayVerdict(DWORD dwStageFrame);
void ReplayTurn(bool bWait);
void ReplayIdle();  // a wait of the game: no virtual time, the browser's turn now and then
DWORD ReplayTicks();
SHORT ReplayKeyState(int iVirtKey);
void ReplayBeforePresent();  // a hold by time gets the frame on the canvas before the new one
void ReplayPresented(const DirectDrawSurface& front);

}  // namespace plat::web
