/*
 * Forwards window, sound effect and music events to one set of optional callbacks; an unset
 * callback is skipped, and setting a new observer replaces the earlier one whole.
 */
#include "platform/testing/observer.h"

#include <utility>

namespace plat::control {
namespace {

Observer g_observer;

}  // namespace

void SetObserver(Observer observer) { g_observer = std::move(observer); }

void NoteWindowDestroying() {
    if (g_observer.windowDestroying) g_observer.windowDestroying();
}

void NoteEffectPlayed(const DirectSoundBuffer& buffer) {
    if (g_observer.effectPlayed) g_observer.effectPlayed(buffer);
}

void NoteMusicCommand(const std::string& command, bool bSucceeded) {
    if (g_observer.musicCommand) g_observer.musicCommand(command, bSucceeded);
}

}  // namespace plat::control
