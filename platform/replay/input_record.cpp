/*
 * Turns live input into script events for a tap, and feeds script events to the game in place of
 * live input. Recording compares the backend's key state with the state last told to the tap, and
 * reports releases before the message at hand. In playback, each step applies the script lines
 * that are due, while the player's own keys and switches are held back. Esc or a close line only
 * marks the playback as over; it stays active until StopPlayback().
 */
#include "platform/replay/input_record.h"

#include <optional>

#include "platform/backend/backend.h"
#include "platform/display.h"
#include "platform/replay/input_hooks.h"
#include "platform/common/keys.h"
#include "platform/replay/script_queue.h"
#include "platform/window.h"

namespace plat::replay {
namespace {


struct Recording {
    std::function<void(const ScriptEvent&)> tap;
    bool held[256] = {};  // as last told to the tap
};

struct Playback {
    ScriptQueue script;
    ProgressSource progress;
    DWORD dwStartMs = 0;
    bool keys[256] = {};
    bool bOver = false;
    bool bEscaped = false;  // the player's Esc ended it
};

Recording g_rec;
std::optional<Playback> g_play;
// The Esc that ended a playback is not the game's, nor is its auto-repeat.
bool g_bEscapeSwallowed = false;

bool bHeldNow(int vk) { return (static_cast<WORD>(backend::KeyState(vk)) & 0x8000) != 0; }

ScriptEvent KeyEvent(int vk, bool bDown) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Key;
    e.iVirtKey = vk;
    e.bDown = bDown;
    return e;
}

// Keys let go since the last look: a release sends no message of its own.
// A key that goes down always comes with its key-down message, and is told
// with it.
void TapReleasedKeys() {
    for (const common::GameKey& key : common::GameKeys()) {
        const int vk = key.iVirtKey;
        if (!g_rec.held[vk] || bHeldNow(vk)) continue;
        g_rec.held[vk] = false;
        g_rec.tap(KeyEvent(vk, false));
    }
}

void ApplyScripted(const ScriptEvent& e) {
    switch (e.kind) {
    case ScriptEvent::Kind::Key:
        // The state changes before the message goes out, so a handler that polls the key agrees
        // with it. Key 0 (OTHER) has no state, and its release does nothing.
        if (e.iVirtKey != 0) g_play->keys[e.iVirtKey & 0xFF] = e.bDown;
        if (e.bDown) detail::QueueMessage(WM_KEYDOWN, static_cast<WPARAM>(e.iVirtKey), 0);
        else if (e.iVirtKey != 0) detail::SendToWindow(WM_KEYUP, static_cast<WPARAM>(e.iVirtKey), 0);
        break;
    case ScriptEvent::Kind::Activate: detail::QueueMessage(WM_ACTIVATEAPP, e.bDown ? TRUE : FALSE, 0); break;
    case ScriptEvent::Kind::Lose: MarkAllSurfacesLost(); break;
    // No WM_CLOSE is sent to the game: the owner of the playback learns of it through
    // bPlaybackOver().
    case ScriptEvent::Kind::Close: g_play->bOver = true; break;
    // Nothing to apply: the script queue answers for late frames through bLate().
    case ScriptEvent::Kind::Late: break;
    }
}

}  // namespace

void SetInputTap(std::function<void(const ScriptEvent&)> tap) {
    g_rec = Recording{};
    g_rec.tap = std::move(tap);
    if (!g_rec.tap) return;
    // Keys already down are noted without an event, so the tap may get a release for which it
    // never got a key-down.
    for (const common::GameKey& key : common::GameKeys()) g_rec.held[key.iVirtKey] = bHeldNow(key.iVirtKey);
}

void StartPlayback(std::vector<ScriptEvent> events, ProgressSource progress) {
    g_play.emplace();
    g_play->script = ScriptQueue(std::move(events));
    g_play->progress = std::move(progress);
    g_play->dwStartMs = backend::Ticks();
}

void StopPlayback() {
    // Esc may still be down when the playback stops; without this its auto-repeat would reach the
    // game as a fresh press.
    if (g_play && g_play->bEscaped) g_bEscapeSwallowed = true;
    g_play.reset();
}
bool bPlaybackActive() { return g_play.has_value(); }
bool bPlaybackOver() { return g_play && (g_play->bOver || g_play->script.bFinished()); }

namespace input {

void TapMessage(UINT uMsg, WPARAM wParam) {
    if (!g_rec.tap) return;
    switch (uMsg) {
    case WM_KEYDOWN: {
        TapReleasedKeys();
        const int vk = static_cast<int>(wParam);
        bool bRead = false;
        // Only keys in the game's table are looked up in held, which also keeps other codes from
        // indexing it. They go to the tap as 0, and auto-repeats are told like first presses.
        for (const common::GameKey& key : common::GameKeys()) bRead = bRead || key.iVirtKey == vk;
        if (bRead) g_rec.held[vk] = true;
        g_rec.tap(KeyEvent(bRead ? vk : 0, true));
        break;
    }
    case WM_KEYUP: TapReleasedKeys(); break;
    case WM_ACTIVATEAPP: {
        TapReleasedKeys();
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Activate;
        e.bDown = wParam != 0;
        g_rec.tap(e);
        break;
    }
    case WM_CLOSE: {
        TapReleasedKeys();
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Close;
        g_rec.tap(e);
        break;
    }
    default: break;
    }
}

void TapKeyState() {
    if (g_rec.tap) TapReleasedKeys();
}

void TapLose() {
    if (!g_rec.tap) return;
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Lose;
    g_rec.tap(e);
}

bool bPass(UINT uMsg, WPARAM wParam) {
    // Looked at on each message, whatever its kind: the first one that finds Esc up ends the
    // swallowing.
    if (g_bEscapeSwallowed) g_bEscapeSwallowed = bHeldNow(VK_ESCAPE);
    if (!g_play) return !(g_bEscapeSwallowed && uMsg == WM_KEYDOWN && static_cast<int>(wParam) == VK_ESCAPE);
    switch (uMsg) {
    case WM_KEYDOWN:
        // This Esc ends the playback but is itself kept from the game, as every other key is.
        if (static_cast<int>(wParam) == VK_ESCAPE) g_play->bOver = g_play->bEscaped = true;
        return false;
    case WM_KEYUP:
    case WM_ACTIVATEAPP: return false;
    default: return true;
    }
}

// Call only while a playback is active, since g_play is read without a test.
SHORT KeyState(int iVirtKey) {
    return g_play->keys[iVirtKey & 0xFF] ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

bool bStep() {
    // Once over, no more lines are applied, but the answer stays true until the playback is
    // stopped.
    if (!g_play || g_play->bOver) return g_play.has_value();
    const GameProgress p = ProgressOf(g_play->progress);
    ScriptClock now;
    // The unsigned difference holds across a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    now.ms = static_cast<DWORD>(backend::Ticks() - g_play->dwStartMs);
    now.playFrame = p.playFrame;
    now.turns = p.turns;
    const std::vector<std::size_t>& due = g_play->script.TakeDue(now);
    // A close line does not cut this short; the other lines taken in the same step are still
    // applied.
    for (std::size_t i : due) ApplyScripted(g_play->script.Event(i));
    return !due.empty() || bPlaybackOver();
}

bool bImposesVerdict() { return g_play.has_value(); }
bool bLate(DWORD dwStageFrame) { return g_play && g_play->script.bLate(dwStageFrame); }

}  // namespace input
}  // namespace plat::replay
