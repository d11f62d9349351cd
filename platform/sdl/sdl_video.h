// What the SDL backend's window, picture and gamepad parts share.
#pragma once

#include <SDL.h>

#include <mutex>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/options/video_options.h"

namespace plat::sdl {

SDL_Window* pWindow();
const VideoOptions& Options();

// The picture: renderer and textures for a frame of the given size.
// MakeRenderer makes the renderer alone, before the window is first shown:
// an OpenGL renderer may make the window anew, and a window made anew once
// it is on the screen would vanish and come back under another id.
void MakeRenderer();
// With vsync the renderer is a presenting thread's (scaler.cpp); the event
// thread then makes its SDL calls under LockVideo (an empty lock without).
bool bThreadedPresent();
std::unique_lock<std::mutex> LockVideo();
bool bOpenPicture(int iWidth, int iHeight);
// A flipped frame waits until it is due (plat::ShowNextFlipAt; at once
// without), and is shown when a wait reaches that time: ShowDueFrames shows
// the newest frame due by now, ShowWaitingFrames the newest whatever its time
// (the program is about to block), NextFrameDue says when one is next due.
void ShowFrame(const DirectDrawSurface& front);
void ShowDueFrames();
void ShowWaitingFrames();
std::optional<DWORD> NextFrameDue();
void Redraw();  // the last frame again, after the window was resized or uncovered
void DeviceReset();
void ClosePicture();
// The last frame shown, 640 x 480 as the player sees it, as a PNG file.
bool bSaveScreenshot(std::string& pathOrError);

// The game's icon from the data folder on the window; none when the file is
// missing or bad (one line on stderr).
void SetWindowIcon(SDL_Window* pWindow);

// Gamepads: opened as they are plugged in. bGamepadEvent takes any event and
// tells whether it posted a key-down message.
void OpenGamepads();
bool bGamepadEvent(const SDL_Event& e);
void RefreshGamepads();  // the window came back to the front: held buttons are read afresh
void ReleaseGamepads();  // the window went to the back: the pads hold nothing
bool bGamepadHeld(int iVirtKey);
void CloseGamepads();

}  // namespace plat::sdl
