// Game controllers, opened as they are plugged in and closed as they go; what
// they hold is mapped onto the keys the game polls (platform/gamepad.h).
#include <SDL.h>

#include <map>

#include "platform/backend/backend.h"
#include "platform/common/gamepad.h"
#include "platform/sdl/sdl_video.h"

namespace plat::sdl {
namespace {

struct Pad {
    SDL_GameController* pController = nullptr;
    common::GamepadState state;
};

struct Pads {
    bool bStarted = false;
    std::map<SDL_JoystickID, Pad> open;
    common::GamepadKeys keys;
};

Pads g_pads;

common::GamepadState ReadNow(SDL_GameController* p) {
    common::GamepadState s;
    s.bDpadUp = SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
    s.bDpadDown = SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
    s.bDpadLeft = SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
    s.bDpadRight = SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
    s.bA = SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_A) != 0;
    s.bStart = SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_START) != 0;
    s.bBack = SDL_GameControllerGetButton(p, SDL_CONTROLLER_BUTTON_BACK) != 0;
    s.iLeftX = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX);
    s.iLeftY = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY);
    s.iRightTrigger = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return s;
}

void SetButton(common::GamepadState& s, Uint8 button, bool bDown) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: s.bDpadUp = bDown; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: s.bDpadDown = bDown; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: s.bDpadLeft = bDown; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: s.bDpadRight = bDown; break;
    case SDL_CONTROLLER_BUTTON_A: s.bA = bDown; break;
    case SDL_CONTROLLER_BUTTON_START: s.bStart = bDown; break;
    case SDL_CONTROLLER_BUTTON_BACK: s.bBack = bDown; break;
    default: break;
    }
}

void SetAxis(common::GamepadState& s, Uint8 axis, int value) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: s.iLeftX = value; break;
    case SDL_CONTROLLER_AXIS_LEFTY: s.iLeftY = value; break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: s.iRightTrigger = value; break;
    default: break;
    }
}

// The pads together onto the keys; a key-down message for each key that went down.
bool bApply() {
    common::GamepadState all;
    for (const auto& [id, pad] : g_pads.open) all = common::CombineGamepads(all, pad.state);
    const std::vector<int> pressed = g_pads.keys.Update(all);
    for (int vk : pressed) backend::Enqueue(WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    return !pressed.empty();
}

void Add(int iDevice) {
    if (SDL_IsGameController(iDevice) != SDL_TRUE) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(iDevice);
    if (g_pads.open.count(id) != 0) return;
    SDL_GameController* p = SDL_GameControllerOpen(iDevice);
    if (p == nullptr) return;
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
}

bool bGamepadEvent(const SDL_Event& e) {
    if (!g_pads.bStarted) return false;
    switch (e.type) {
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

void RefreshGamepads() {
    for (auto& [id, pad] : g_pads.open) pad.state = ReadNow(pad.pController);
    bApply();
}

void ReleaseGamepads() {
    for (auto& [id, pad] : g_pads.open) pad.state = common::GamepadState{};
    bApply();
}

bool bGamepadHeld(int iVirtKey) { return g_pads.keys.bHeld(iVirtKey); }

void CloseGamepads() {
    for (auto& [id, pad] : g_pads.open) SDL_GameControllerClose(pad.pController);
    g_pads.open.clear();
    g_pads.keys.Reset();
    if (g_pads.bStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_pads.bStarted = false;
}

}  // namespace plat::sdl
