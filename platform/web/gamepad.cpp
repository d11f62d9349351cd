// Gamepads through the browser's Gamepad API, read at every turn of the loop
// and mapped onto the keys the game polls (platform/common/gamepad.h). Only pads in
// the browser's standard layout are read: their buttons and axes have fixed
// places. The browser is asked for the pads only while its events say one is
// in (the page hears of a pad once a button on it is pressed): asking at
// every turn costs the page's thread even with none.
#include <emscripten/html5.h>

#include <set>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/common/gamepad.h"
#include "platform/web/web.h"
#include "platform/window.h"

namespace plat::web {
namespace {

// Places in the standard layout.
constexpr int kButtonA = 0;
constexpr int kButtonRightTrigger = 7;
constexpr int kButtonBack = 8;
constexpr int kButtonStart = 9;
constexpr int kButtonUp = 12;
constexpr int kButtonDown = 13;
constexpr int kButtonLeft = 14;
constexpr int kButtonRight = 15;
constexpr int kAxisLeftX = 0;
constexpr int kAxisLeftY = 1;

common::GamepadKeys g_keys;

bool bButton(const EmscriptenGamepadEvent& pad, int i) { return i < pad.numButtons && pad.digitalButton[i] != 0; }

// Axes as SDL gives them, which the mapping expects.
int Axis(double value) {
    if (value < -1.0) value = -1.0;
    if (value > 1.0) value = 1.0;
    return static_cast<int>(value * 32767.0);
}

common::GamepadState Read(const EmscriptenGamepadEvent& pad) {
    common::GamepadState s;
    s.bDpadUp = bButton(pad, kButtonUp);
    s.bDpadDown = bButton(pad, kButtonDown);
    s.bDpadLeft = bButton(pad, kButtonLeft);
    s.bDpadRight = bButton(pad, kButtonRight);
    s.bA = bButton(pad, kButtonA);
    s.bStart = bButton(pad, kButtonStart);
    s.bBack = bButton(pad, kButtonBack);
    if (pad.numAxes > kAxisLeftY) {
        s.iLeftX = Axis(pad.axis[kAxisLeftX]);
        s.iLeftY = Axis(pad.axis[kAxisLeftY]);
    }
    if (pad.numButtons > kButtonRightTrigger) s.iRightTrigger = Axis(pad.analogButton[kButtonRightTrigger]);
    return s;
}

// A pad in the standard layout was there at the last poll.
bool g_bConnected = false;
// The pads the page's events have told of, by the browser's index.
std::set<long> g_padsIn;

EM_BOOL OnPadEvent(int eventType, const EmscriptenGamepadEvent* e, void* pUser) {
    (void)pUser;
    if (eventType == EMSCRIPTEN_EVENT_GAMEPADCONNECTED) {
        g_padsIn.insert(e->index);
    } else {
        g_padsIn.erase(e->index);
    }
    // A waiting game looks at the pads now (and, with one in, from now on as often as a pad needs).
    tyvok_input_wake();
    return EM_FALSE;
}

}  // namespace

void StartGamepads() {
    emscripten_set_gamepadconnected_callback(nullptr, EM_FALSE, OnPadEvent);
    emscripten_set_gamepaddisconnected_callback(nullptr, EM_FALSE, OnPadEvent);
}

bool bPollGamepads() {
    g_bConnected = false;
    common::GamepadState all;
    // Without a pad in, the keys a pad held are let go (once; then there are none).
    int count = 0;
    if (!g_padsIn.empty()) {
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
        count = emscripten_get_num_gamepads();
    }
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        if (!pad.connected || std::string_view(pad.mapping) != "standard") continue;
        g_bConnected = true;
        all = common::CombineGamepads(all, Read(pad));
    }
    const std::vector<int> pressed = g_keys.Update(all);
    for (int vk : g_keys.Released()) backend::Send(WM_KEYUP, static_cast<WPARAM>(vk), 0);
    for (int vk : pressed) backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    return !pressed.empty() || !g_keys.Released().empty();
}

bool bGamepadHeld(int iVirtKey) { return g_keys.bHeld(iVirtKey); }

bool bGamepadConnected() { return g_bConnected; }

void ReleaseGamepads() {
    g_keys.Update(common::GamepadState{});
    for (int vk : g_keys.Released()) backend::Send(WM_KEYUP, static_cast<WPARAM>(vk), 0);
    g_keys.Reset();
}

}  // namespace plat::web
