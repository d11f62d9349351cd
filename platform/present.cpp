/*
 * Carries the coming flip's due time to the backend and its reports to an optional observer.
 */
#include "platform/present.h"

#include <utility>

#include "platform/testing/refresh_control.h"

namespace plat {
namespace {

std::optional<DWORD> g_due;
int g_simulatedHz = 0;
PresentObserver g_observer;

}  // namespace

void ShowNextFlipAt(DWORD dwDueTicks) { g_due = dwDueTicks; }

// Taking empties the slot, so a due time serves one flip and cannot carry over to the next.
std::optional<DWORD> TakeNextFlipDue() { return std::exchange(g_due, std::nullopt); }

int SimulatedRefreshHz() { return g_simulatedHz; }

void control::SimulateDisplayRefresh(int hz) { g_simulatedHz = hz; }

void SetPresentObserver(PresentObserver observer) { g_observer = std::move(observer); }

void NotePresent(PresentEvent event, bool bPaced) {
    if (g_observer) g_observer(event, bPaced);
}

}  // namespace plat
