// What the tests and the harness watch the shared services do: the window
// about to be destroyed, every play asked of an effect buffer, every music
// command with its result. Nothing is watched until an observer is set; the
// game itself never sets one.
#pragma once

#include <functional>
#include <string>

#include "platform/sound.h"

namespace plat::control {

struct Observer {
    // DestroyWindow was called; the window procedure gets WM_DESTROY next.
    std::function<void()> windowDestroying;
    // Play on a buffer that is not lost, whether or not it was sounding.
    std::function<void(const DirectSoundBuffer& buffer)> effectPlayed;
    // A command string sent to the music service, and whether it succeeded.
    std::function<void(const std::string& command, bool bSucceeded)> musicCommand;
};

// Replaces the observer (an empty one watches nothing).
void SetObserver(Observer observer);

// The services tell the observer.
void NoteWindowDestroying();
void NoteEffectPlayed(const DirectSoundBuffer& buffer);
void NoteMusicCommand(const std::string& command, bool bSucceeded);

}  // namespace plat::control
