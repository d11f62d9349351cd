// The page's keyboard, focus and visibility. The browser calls back between
// turns of the game's loop; what it tells is kept in order and turned into
// messages by the loop itself, as the SDL backend does with its event queue.
// Hiding the tab or leaving the window is switching away from the game.
#include <emscripten/html5.h>

#include <cstring>
#include <deque>
#include <iterator>

#include "platform/backend/backend.h"
#include "platform/web/web.h"
#include "platform/window.h"

namespace plat::web {
namespace {

// The keys the game reads, by the physical key (KeyboardEvent.code).
struct KeyName {
    const char* pCode;
    int iVirtKey;
};

constexpr KeyName kKeys[] = {
    {"Enter", VK_RETURN},        {"NumpadEnter", VK_RETURN}, {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL}, {"Escape", VK_ESCAPE},      {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},          {"ArrowRight", VK_RIGHT},   {"ArrowDown", VK_DOWN},
    {"NumpadAdd", VK_ADD},       {"NumpadSubtract", VK_SUBTRACT}, {"F1", VK_F1},
    {"F11", VK_F11},             {"F12", VK_F12},
};
constexpr int kNoKey = -1;

struct Event {
    enum class Kind { KeyDown, KeyUp, Activate };
    Kind kind = Kind::KeyDown;
    int iKey = kNoKey;  // index into kKeys, or kNoKey for a key the game does not read
    bool bActive = false;
};

struct Input {
    bool bStarted = false;
    std::deque<Event> events;
    // The keyboard as the translated events have left it.
    bool held[std::size(kKeys)] = {};
    // Alt+Enter is the page's (fullscreen): neither its down nor its up reaches the game.
    bool swallowed[std::size(kKeys)] = {};
    bool bActive = true;  // as last told to the game
};

Input g_input;

int KeyIndex(const char* pCode) {
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        if (std::strcmp(kKeys[i].pCode, pCode) == 0) return static_cast<int>(i);
    return kNoKey;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* e, void* pUser) {
    (void)pUser;
    const int key = KeyIndex(e->code);
    const bool bDown = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    if (key != kNoKey && kKeys[key].iVirtKey == VK_RETURN && e->altKey && bDown) {
        g_input.swallowed[key] = true;
        return EM_FALSE;  // the page's own handler switches fullscreen
    }
    if (key != kNoKey && g_input.swallowed[key]) {
        if (!bDown) g_input.swallowed[key] = false;
        return EM_TRUE;
    }
    // Keys the game does not read still arm its key latch, as on the desktop.
    if (bDown || key != kNoKey) g_input.events.push_back(Event{bDown ? Event::Kind::KeyDown : Event::Kind::KeyUp, key});
    // The game's keys are not the page's: no scrolling, no help page, no find bar.
    return key != kNoKey ? EM_TRUE : EM_FALSE;
}

void NoteActivation() {
    const bool bActive = tyvok_page_visible() != 0 && tyvok_page_focused() != 0;
    g_input.events.push_back(Event{Event::Kind::Activate, kNoKey, bActive});
}

EM_BOOL OnFocus(int eventType, const EmscriptenFocusEvent* e, void* pUser) {
    (void)eventType;
    (void)e;
    (void)pUser;
    NoteActivation();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* e, void* pUser) {
    (void)eventType;
    (void)e;
    (void)pUser;
    NoteActivation();
    return EM_FALSE;
}

}  // namespace

void StartInput() {
    if (g_input.bStarted) return;
    g_input.bStarted = true;
    const char* pWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(pWindow, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(pWindow, nullptr, EM_TRUE, OnKey);
    // Not in the capture phase: the focus moving between the page's own
    // elements (its buttons) is no switch.
    emscripten_set_blur_callback(pWindow, nullptr, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(pWindow, nullptr, EM_FALSE, OnFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
}

bool bInputWaiting() { return !g_input.events.empty(); }

bool bTranslateInput() {
    while (!g_input.events.empty()) {
        const Event e = g_input.events.front();
        g_input.events.pop_front();
        switch (e.kind) {
        case Event::Kind::KeyDown:
            if (e.iKey != kNoKey) g_input.held[e.iKey] = true;
            backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(e.iKey != kNoKey ? kKeys[e.iKey].iVirtKey : 0), 0);
            return true;
        case Event::Kind::KeyUp:
            g_input.held[e.iKey] = false;
            break;
        case Event::Kind::Activate:
            if (e.bActive == g_input.bActive) break;
            g_input.bActive = e.bActive;
            if (!e.bActive) {
                // Keys let go while the page was away would stay held.
                for (bool& h : g_input.held) h = false;
                ReleaseGamepads();
            }
            backend::Enqueue(WM_ACTIVATEAPP, e.bActive ? TRUE : FALSE, 0);
            break;
        }
    }
    return false;
}

bool bKeyHeld(int iVirtKey) {
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        if (g_input.held[i] && kKeys[i].iVirtKey == iVirtKey) return true;
    return false;
}

}  // namespace plat::web
