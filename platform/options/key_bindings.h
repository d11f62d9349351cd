// The player's keys: every action the game reads is bound to one or more
// keyboard keys and gamepad inputs, and the game still sees only the virtual
// key of the action. Keys are named as the keyboard labels them in the
// current layout ("Z", "Space", "Left Ctrl", "Keypad +", "="), gamepad inputs
// by the standard controller's names ("a", "start", "dpup", "righttrigger",
// "leftx-" for the left stick pushed left).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class Action { Up, Down, Left, Right, Fire, Faster, Slower, InvincibleOn, InvincibleOff, Pause, Leave, Choose };
inline constexpr std::size_t kActionCount = 12;

struct ActionInfo {
    Action action;
    const char* pName;         // in the settings file: "key_" or "pad_" before it
    int iVirtKey;              // what the game polls
    const char* pScriptName;   // its key's name in the harness's key scripts ("UP", "CONTROL")
    const char* pDefaultKeys;  // a new settings file's keys, as the file writes them
    const char* pDefaultPad;   // and gamepad inputs
    const char* pHelp;
};

// Every action, in the order the settings file and --help list them: the one
// table of the actions, their keys and their gamepad inputs.
const std::array<ActionInfo, kActionCount>& Actions();
const ActionInfo& InfoOf(Action action);

struct KeyBindings {
    std::array<std::vector<std::string>, kActionCount> keys;  // keyboard key names
    std::array<std::vector<std::string>, kActionCount> pad;   // gamepad input names

    const std::vector<std::string>& Keys(Action a) const { return keys[static_cast<std::size_t>(a)]; }
    const std::vector<std::string>& Pad(Action a) const { return pad[static_cast<std::size_t>(a)]; }
};

// The keys the game always had, and those players of the genre reach for:
// fire also on Z and Space, faster and slower also on the main keyboard's
// "=", "+" and "-" for keyboards without a keypad.
KeyBindings DefaultBindings();

// A key name as written in the settings file: its usual spelling when known
// (any case is accepted), else empty. "Comma" names the "," key, which would
// otherwise end the name in a list.
std::string KeyName(std::string_view written);
std::string PadInputName(std::string_view written);

// "A, B, C" into names; an empty text is an empty list. On an unknown name,
// false and the name in unknown.
bool bParseKeyList(std::string_view text, bool bPad, std::vector<std::string>& names, std::string& unknown);
std::string FormatKeyList(const std::vector<std::string>& names);

// The bindings the backend uses; set before start-up.
void SetKeyBindings(const KeyBindings& bindings);
const KeyBindings& GetKeyBindings();

}  // namespace plat
