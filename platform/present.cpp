#include "platform/present.h"

#include <utility>

namespace plat {
namespace {

std::optional<DWORD> g_due;
PresentObserver g_observer;

}  // namespace

void ShowNextFlipAt(DWORD dwDueTicks) { g_due = dwDueTicks; }

std::optional<DWORD> TakeNextFlipDue() { return std::exchange(g_due, std::nullopt); }

void SetPresentObserver(PresentObserver observer) { g_observer = std::move(observer); }

void NotePresent(PresentEvent event, bool bPaced) {
    if (g_observer) g_observer(event, bPaced);
}

}  // namespace plat
