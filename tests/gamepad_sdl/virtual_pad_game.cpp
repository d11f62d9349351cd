// The game as tyvok runs it (its own entry point, the game library, the SDL
// backend), with a gamepad that SDL makes in this process: a virtual joystick
// with the buttons and axes of a standard controller, so that SDL takes it for
// a game controller. A thread beside the game plugs it in, presses, pushes and
// pulls it out as the lines of COMMANDS say, each as it comes (a FIFO, so
// that a script times them):
//
//   plug                     the pad is plugged in
//   button NAME 0|1          a button let go or held: a, start, dpup, ...
//   axis NAME VALUE          an axis, as the joystick reports it (-32768 to
//                            32767; a trigger at rest is -32768): leftx, righttrigger, ...
//   unplug                   the pad is pulled out
//
// Each line is answered on stdout ("pad: ..."); a line it cannot carry out
// says why on stderr. The game's options follow COMMANDS.
//
//   virtual_pad_game COMMANDS [tyvok options...]
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "desktop/program.h"

namespace {

std::atomic<bool> g_bGameOver{false};

class VirtualPad {
public:
    // One line of the commands.
    void Run(const std::string& line) {
        std::istringstream words(line);
        std::string what, name;
        int value = 0;
        words >> what;
        if (what == "plug") Plug();
        else if (what == "unplug") Unplug();
        else if (what == "button" && words >> name >> value) Button(name, value);
        else if (what == "axis" && words >> name >> value) Axis(name, value);
        else if (!what.empty()) std::fprintf(stderr, "pad: no such command: %s\n", line.c_str());
    }
    // After the game: a pad still plugged in goes now.
    void End() { Unplug(); }

private:
    void Plug() {
        if (m_pJoystick != nullptr) return;
        // The pad keeps the joystick subsystem up while it is plugged in,
        // so that its joystick stays valid whatever the game does.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            std::fprintf(stderr, "pad: no joysticks: %s\n", SDL_GetError());
            return;
        }
        // The standard controller's buttons A to d-pad right and its six axes,
        // in SDL's order, so that button i is SDL_GameControllerButton i and
        // axis i SDL_GameControllerAxis i.
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.button_mask = (1u << desc.nbuttons) - 1;
        desc.axis_mask = (1u << desc.naxes) - 1;
        desc.name = "Tyvok test pad";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) {
            std::fprintf(stderr, "pad: cannot attach: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            return;
        }
        const bool bController = SDL_IsGameController(device) == SDL_TRUE;
        m_pJoystick = SDL_JoystickOpen(device);
        if (m_pJoystick == nullptr) {
            std::fprintf(stderr, "pad: cannot open: %s\n", SDL_GetError());
            SDL_JoystickDetachVirtual(device);
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            return;
        }
        // The triggers at rest.
        SDL_JoystickSetVirtualAxis(m_pJoystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        SDL_JoystickSetVirtualAxis(m_pJoystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
        std::printf("pad: plugged in, %s\n", bController ? "a game controller" : "NOT a game controller");
        std::fflush(stdout);
    }

    void Unplug() {
        if (m_pJoystick == nullptr) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(m_pJoystick);
        // The device's index now: others may have come or gone since.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(m_pJoystick);
        m_pJoystick = nullptr;
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        std::printf("pad: pulled out\n");
        std::fflush(stdout);
    }

    void Button(const std::string& name, int value) {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (m_pJoystick == nullptr || button == SDL_CONTROLLER_BUTTON_INVALID ||
            SDL_JoystickSetVirtualButton(m_pJoystick, button, value != 0 ? SDL_PRESSED : SDL_RELEASED) != 0) {
            std::fprintf(stderr, "pad: cannot set the button %s\n", name.c_str());
            return;
        }
        std::printf("pad: %s %s\n", name.c_str(), value != 0 ? "held" : "let go");
        std::fflush(stdout);
    }

    void Axis(const std::string& name, int value) {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (m_pJoystick == nullptr || axis == SDL_CONTROLLER_AXIS_INVALID || value < -32768 || value > 32767 ||
            SDL_JoystickSetVirtualAxis(m_pJoystick, axis, static_cast<Sint16>(value)) != 0) {
            std::fprintf(stderr, "pad: cannot set the axis %s\n", name.c_str());
            return;
        }
        std::printf("pad: %s at %d\n", name.c_str(), value);
        std::fflush(stdout);
    }

    SDL_Joystick* m_pJoystick = nullptr;
};

// Reads the commands until they end or the game does, carrying out each line.
void DrivePad(const std::string& commands, VirtualPad& pad) {
    const int fd = ::open(commands.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        std::fprintf(stderr, "pad: cannot open %s\n", commands.c_str());
        return;
    }
    std::string pending;
    while (!g_bGameOver) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;  // every writer has closed it
        pending.append(buf, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            pad.Run(pending.substr(0, end));
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: virtual_pad_game COMMANDS [tyvok options...]\n");
        return 2;
    }
    VirtualPad pad;
    std::thread driver(DrivePad, std::string(argv[1]), std::ref(pad));
    argv[1] = argv[0];
    const int status = TyvokMain(argc - 1, argv + 1);
    g_bGameOver = true;
    driver.join();
    pad.End();
    return status;
}
