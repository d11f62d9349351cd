// Port: when the flipped frames are shown, and what reached the screen. The
// play frame tells the display when its frame is due (its base plus one
// period), so that a backend shows the frames evenly however the frame
// clock lets them go; the backend tells what it showed, for --stats.
#pragma once

#include <functional>
#include <optional>

#include "platform/types.h"

namespace plat {

// The next flip's frame is to be shown at dwDueTicks (timeGetTime's clock).
// A flip without it is shown at once.
void ShowNextFlipAt(DWORD dwDueTicks);
// For the backends: the due time the coming flip carries, taken once.
std::optional<DWORD> TakeNextFlipDue();

// For the backends: the refresh rate of the display simulated for the tests
// (platform/testing/refresh_control.h), 0 for the real one.
int SimulatedRefreshHz();

enum class PresentEvent {
    Shown,       // a new frame reached the screen
    Repeat,      // a refresh showed the frame before again (no newer one was due)
    NeverShown,  // a frame was overtaken before it was shown
};
// bPaced: the frame had a due time (a play frame).
using PresentObserver = std::function<void(PresentEvent event, bool bPaced)>;
void SetPresentObserver(PresentObserver observer);
void NotePresent(PresentEvent event, bool bPaced);

}  // namespace plat
