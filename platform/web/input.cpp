// The page's keyboard, focus and visibility. The browser calls back between
// turns of the game's loop; what it tells is kept in order and turned into
// messages by the loop itself, as the SDL backend does with its event queue.
// Keys mean what the player's bindings say (platform/options/key_bindings.h,
// the defaults in the browser). Hiding the tab or leaving the window is
// switching away from the game.
#include <emscripten/html5.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "platform/backend/backend.h"
#include "platform/options/key_bindings.h"
#include "platform/web/key_codes.h"
#include "platform/web/web.h"
#include "platform/window.h"

namespace plat::web {
namespace {

constexpr unsigned long kLocationNumpad = 3;  // KeyboardEvent.location of a keypad key

// Whether the key of this event is the one the binding names: by the
// physical key for named keys, by the character the layout gives for others.
bool bNames(const std::string& name, const EmscriptenKeyboardEvent& e) {
    const std::string code = CodeOfName(name);
    if (!code.empty()) return code == e.code;
    const std::string character = name == "Comma" ? "," : name;
    if (character.size() != 1 || e.location == kLocationNumpad) return false;
    return std::strlen(e.key) == 1 &&
           std::tolower(static_cast<unsigned char>(e.key[0])) == std::tolower(static_cast<unsigned char>(character[0]));
}

// The actions this key is bound to, one bit each.
std::uint32_t ActionsOf(const EmscriptenKeyboardEvent& e) {
    const KeyBindings& bindings = GetKeyBindings();
    std::uint32_t actions = 0;
    for (std::size_t a = 0; a < kActionCount; ++a)
        for (const std::string& name : bindings.keys[a])
            if (bNames(name, e)) actions |= 1u << a;
    return actions;
}

// The virtual key of the first action; 0 for a key the game does not read.
int VirtualKeyOf(std::uint32_t actions) {
    for (std::size_t a = 0; a < kActionCount; ++a)
        if ((actions & (1u << a)) != 0) return Actions()[a].iVirtKey;
    return 0;
}

struct Event {
    enum class Kind { KeyDown, KeyUp, Activate };
    Kind kind = Kind::KeyDown;
    std::string code;           // the physical key
    std::uint32_t actions = 0;  // KeyDown: what it is bound to
    bool bActive = false;
};

struct Input {
    bool bStarted = false;
    std::deque<Event> events;
    // The keys held as the translated events have left them, by physical
    // key, with the actions each holds.
    std::map<std::string, std::uint32_t> held;
    // Alt+Enter is the page's (fullscreen): neither its down nor its up reaches the game.
    std::map<std::string, bool> swallowed;
    bool bActive = true;  // as last told to the game
};

Input g_input;

bool bEnter(const EmscriptenKeyboardEvent& e) {
    return std::strcmp(e.code, "Enter") == 0 || std::strcmp(e.code, "NumpadEnter") == 0;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* e, void* pUser) {
    (void)pUser;
    const bool bDown = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    if (bDown && e->altKey && bEnter(*e)) {
        g_input.swallowed[e->code] = true;
        return EM_FALSE;  // the page's own handler switches fullscreen
    }
    if (g_input.swallowed[e->code]) {
        if (!bDown) g_input.swallowed.erase(e->code);
        return EM_TRUE;
    }
    const std::uint32_t actions = bDown ? ActionsOf(*e) : 0;
    g_input.events.push_back(Event{bDown ? Event::Kind::KeyDown : Event::Kind::KeyUp, e->code, actions});
    tyvok_input_wake();
    // The game's keys are not the page's: no scrolling, no help page, no find bar.
    return bDown && actions != 0 ? EM_TRUE : EM_FALSE;
}

void NoteActivation() {
    const bool bActive = tyvok_page_visible() != 0 && tyvok_page_focused() != 0;
    g_input.events.push_back(Event{Event::Kind::Activate, "", 0, bActive});
    tyvok_input_wake();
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
    StartGamepads();
    // A page opened in a tab behind others starts switched away. (Without
    // the focus it still counts as in front until it loses the focus once,
    // so that the title shows; keys come once it has the focus.)
    if (tyvok_page_visible() == 0) g_input.events.push_back(Event{Event::Kind::Activate, "", 0, false});
}

bool bInputWaiting() { return !g_input.events.empty(); }

bool bTranslateInput() {
    while (!g_input.events.empty()) {
        const Event e = g_input.events.front();
        g_input.events.pop_front();
        switch (e.kind) {
        case Event::Kind::KeyDown:
            // Any key arms the game's key latch, a key it does not read too, as on the desktop.
            g_input.held.emplace(e.code, e.actions);
            backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(VirtualKeyOf(e.actions)), 0);
            return true;
        case Event::Kind::KeyUp: {
            const auto it = g_input.held.find(e.code);
            if (it == g_input.held.end()) break;
            const std::uint32_t actions = it->second;
            g_input.held.erase(it);
            if (actions != 0) backend::Send(WM_KEYUP, static_cast<WPARAM>(VirtualKeyOf(actions)), 0);
            break;
        }
        case Event::Kind::Activate:
            if (e.bActive == g_input.bActive) break;
            g_input.bActive = e.bActive;
            if (!e.bActive) {
                // Keys let go while the page was away would stay held: they are let go now.
                const auto held = std::move(g_input.held);
                g_input.held.clear();
                for (const auto& [code, actions] : held)
                    if (actions != 0) backend::Send(WM_KEYUP, static_cast<WPARAM>(VirtualKeyOf(actions)), 0);
                ReleaseGamepads();
            }
            backend::Enqueue(WM_ACTIVATEAPP, e.bActive ? TRUE : FALSE, 0);
            break;
        }
    }
    return false;
}

bool bKeyHeld(int iVirtKey) {
    for (const auto& [code, actions] : g_input.held)
        for (std::size_t a = 0; a < kActionCount; ++a)
            if ((actions & (1u << a)) != 0 && Actions()[a].iVirtKey == iVirtKey) return true;
    return false;
}

}  // namespace plat::web
