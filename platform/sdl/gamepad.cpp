// Game controllers, opened as they are plugged in and closed as they go; what
// they hold is mapped onto the keys the game polls (platform/gamepad.h).
#include <SDL.h>

#include <map>

#include "platform/backend/backend.h"
#include "platform/common/gamepad.h"
#include "platform/options/key_bindings.h"
#include "platform/sdl/sdl_video.h"

namespace plat::sdl {
namespace {

// One opened controller and a running copy of its inputs. ReadNow fills the copy whole when the
// pad is opened, and button and axis events then patch single fields. The struct has no
// destructor, so whoever drops an entry must close pController first, as Remove and CloseGamepads
// do.
struct Pad {
    SDL_GameController* pController = nullptr;
    common::GamepadState state;
};

struct Pads {
    bool bStarted = false;
    // Keyed by instance ID, since that is what the removal, button and axis events carry; a device
    // index can come to mean another pad when one is unplugged.
    std::map<SDL_JoystickID, Pad> open;
    common::GamepadKeys keys;
};

Pads g_pads;

// Each SDL button and axis, and where it goes in the pad's state.
struct ButtonSlot {
    SDL_GameControllerButton button;
    bool common::GamepadState::*field;
};
struct AxisSlot {
    SDL_GameControllerAxis axis;
    int common::GamepadState::*field;
};
using State = common::GamepadState;
const ButtonSlot kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, &State::bA},
    {SDL_CONTROLLER_BUTTON_B, &State::bB},
    {SDL_CONTROLLER_BUTTON_X, &State::bX},
    {SDL_CONTROLLER_BUTTON_Y, &State::bY},
    {SDL_CONTROLLER_BUTTON_BACK, &State::bBack},
    {SDL_CONTROLLER_BUTTON_GUIDE, &State::bGuide},
    {SDL_CONTROLLER_BUTTON_START, &State::bStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, &State::bLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, &State::bRightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, &State::bLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, &State::bRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, &State::bDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, &State::bDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, &State::bDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, &State::bDpadRight},
    {SDL_CONTROLLER_BUTTON_MISC1, &State::bMisc1},
    {SDL_CONTROLLER_BUTTON_PADDLE1, &State::bPaddle1},
    {SDL_CONTROLLER_BUTTON_PADDLE2, &State::bPaddle2},
    {SDL_CONTROLLER_BUTTON_PADDLE3, &State::bPaddle3},
    {SDL_CONTROLLER_BUTTON_PADDLE4, &State::bPaddle4},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, &State::bTouchpad},
};
const AxisSlot kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, &State::iLeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, &State::iLeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, &State::iRightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, &State::iRightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, &State::iLeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, &State::iRightTrigger},
};

common::GamepadState ReadNow(SDL_GameController* p) {
    common::GamepadState s;
    for (const ButtonSlot& b : kButtons) s.*b.field = SDL_GameControllerGetButton(p, b.button) != 0;
    for (const AxisSlot& a : kAxes) s.*a.field = SDL_GameControllerGetAxis(p, a.axis);
    return s;
}

// A button that is not in kButtons leaves the state as it was.
void SetButton(common::GamepadState& s, Uint8 button, bool bDown) {
    for (const ButtonSlot& b : kButtons)
        if (b.button == button) s.*b.field = bDown;
}

void SetAxis(common::GamepadState& s, Uint8 axis, int value) {
    for (const AxisSlot& a : kAxes)
        if (a.axis == axis) s.*a.field = value;
}

// The player's gamepad bindings, as virtual keys and the inputs that hold them.
common::PadBindings PlayersBindings() { return common::PadBindingsOf(GetKeyBindings()); }

// The pads together onto the keys; a key-up for each key let go, a key-down message for each key that went down.
bool bApply() {
    common::GamepadState all;
    // Built from scratch each time, so a pad that has been removed or cleared drops out of the
    // total, and the keys that it alone held come up.
    for (const auto& [id, pad] : g_pads.open) all = common::CombineGamepads(all, pad.state);
    // Update comes first, because Released is read for the change it has just worked out. Key-ups
    // then go out before the new key-downs. The result tells whether a key went down; releases
    // alone give false.
    const std::vector<int> pressed = g_pads.keys.Update(all);
    for (int vk : g_pads.keys.Released()) backend::Send(WM_KEYUP, static_cast<WPARAM>(vk), 0);
    for (int vk : pressed) backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    return !pressed.empty();
}

// Takes a device index, which is valid just for now, and turns it into the lasting instance ID.
void Add(int iDevice) {
    if (SDL_IsGameController(iDevice) != SDL_TRUE) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(iDevice);
    // SDL counts opens of the same controller, so a second open here would need a second close
    // that Remove never makes.
    if (g_pads.open.count(id) != 0) return;
    SDL_GameController* p = SDL_GameControllerOpen(iDevice);
    if (p == nullptr) return;
    // The pad is read at once, so a button already held while plugging in counts without waiting
    // for its next event.
    g_pads.open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p))] = Pad{p, ReadNow(p)};
}

void Remove(SDL_JoystickID id) {
    auto it = g_pads.open.find(id);
    if (it == g_pads.open.end()) return;
    SDL_GameControllerClose(it->second.pController);
    g_pads.open.erase(it);
}

}  // namespace

void OpenGamepads() {
    // Without a controller subsystem the game is played on the keyboard alone.
    g_pads.bStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    g_pads.keys.SetBindings(PlayersBindings());
}

// True when the event made at least one key go down. Releases, unknown events and events of pads
// that are not open give false, the last two without reaching bApply.
bool bGamepadEvent(const SDL_Event& e) {
    if (!g_pads.bStarted) return false;
    switch (e.type) {
    // For this event "which" is a device index; for the removal below it is an instance ID.
    case SDL_CONTROLLERDEVICEADDED: Add(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Remove(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = g_pads.open.find(e.cbutton.which);
        if (it == g_pads.open.end()) return false;
        SetButton(it->second.state, e.cbutton.button, e.cbutton.state == SDL_PRESSED);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = g_pads.open.find(e.caxis.which);
        if (it == g_pads.open.end()) return false;
        SetAxis(it->second.state, e.caxis.axis, e.caxis.value);
        break;
    }
    default: return false;
    }
    return bApply();
}

// Replaces the copies kept from events with what SDL reports now, so changes that no event brought
// in are caught up with, including buttons still held after ReleaseGamepads.
void RefreshGamepads() {
    for (auto& [id, pad] : g_pads.open) pad.state = ReadNow(pad.pController);
    bApply();
}

// Treats each pad as untouched while leaving it open. A button still held stays up here until its
// next event or RefreshGamepads.
void ReleaseGamepads() {
    for (auto& [id, pad] : g_pads.open) pad.state = common::GamepadState{};
    bApply();
}

bool bGamepadHeld(int iVirtKey) { return g_pads.keys.bHeld(iVirtKey); }

// Controllers are closed before their subsystem is shut down. Clearing bStarted makes
// bGamepadEvent ignore later events and keeps a second call from quitting the subsystem twice.
void CloseGamepads() {
    for (auto& [id, pad] : g_pads.open) SDL_GameControllerClose(pad.pController);
    g_pads.open.clear();
    g_pads.keys.Reset();
    if (g_pads.bStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_pads.bStarted = false;
}

}  // namespace plat::sdl
