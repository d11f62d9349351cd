// Where the shared window and display code meet recording and playback.
#pragma once

#include "platform/replay/key_script.h"
#include "platform/types.h"

namespace plat::replay::input {

// Recording: a message a backend posts, before it is queued; the key state
// after a backend has read its events; a display loss.
void TapMessage(UINT uMsg, WPARAM wParam);
void TapKeyState();
void TapLose();

// Playback: false when a message from the backend is the player's and is
// kept from the game; the script's key state; the lines due now (true when
// any was applied or the playback ended); its verdict on a stage frame.
bool bPass(UINT uMsg, WPARAM wParam);
SHORT KeyState(int iVirtKey);
bool bStep();
bool bImposesVerdict();
bool bLate(DWORD dwStageFrame);

}  // namespace plat::replay::input

namespace plat::detail {
// Queues a message for the game window without the checks above (the script's own).
void QueueMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
// Sends one to its window procedure now (a key-up).
void SendToWindow(UINT uMsg, WPARAM wParam, LPARAM lParam);
}  // namespace plat::detail
