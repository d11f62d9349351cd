#include "platform/options/key_bindings.h"

#include <cctype>

#include "platform/window.h"

namespace plat {
namespace {

const char* const kNamedKeys[] = {
    "Return", "Escape", "Backspace", "Tab", "Space", "CapsLock", "PrintScreen", "ScrollLock", "Pause", "Insert",
    "Home", "PageUp", "Delete", "End", "PageDown", "Right", "Left", "Down", "Up", "Numlock", "Application", "Menu",
    "Keypad /", "Keypad *", "Keypad -", "Keypad +", "Keypad Enter", "Keypad .", "Keypad =", "Keypad ,",
    "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8",
    "Keypad 9", "Left Ctrl", "Left Shift", "Left Alt", "Left GUI", "Right Ctrl", "Right Shift", "Right Alt",
    "Right GUI", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15",
    "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
};

const char* const kPadInputs[] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
    "lefttrigger", "righttrigger", "leftx-", "leftx+", "lefty-", "lefty+", "rightx-", "rightx+", "righty-",
    "righty+",
};

bool bSameLetters(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// One character in UTF-8: its lead byte and the continuation bytes it promises.
bool bOneCharacter(const std::string& s) {
    if (s.empty()) return false;
    const unsigned char lead = static_cast<unsigned char>(s[0]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || s.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    return true;
}

std::string Trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

KeyBindings& Current() {
    static KeyBindings bindings = DefaultBindings();
    return bindings;
}

}  // namespace

const std::array<ActionInfo, kActionCount>& Actions() {
    static const std::array<ActionInfo, kActionCount> actions = {{
        {Action::Up, "up", VK_UP, "steer up; on the title menu, the other item"},
        {Action::Down, "down", VK_DOWN, "steer down; on the title menu, the other item"},
        {Action::Left, "left", VK_LEFT, "steer left"},
        {Action::Right, "right", VK_RIGHT, "steer right"},
        {Action::Fire, "fire", VK_CONTROL, "fire"},
        {Action::Faster, "faster", VK_ADD, "a faster craft"},
        {Action::Slower, "slower", VK_SUBTRACT, "a slower craft"},
        {Action::InvincibleOn, "invincible_on", VK_F12, "invincible craft on"},
        {Action::InvincibleOff, "invincible_off", VK_F11, "invincible craft off"},
        {Action::Pause, "pause", VK_F1, "pause and resume"},
        {Action::Leave, "leave", VK_ESCAPE, "leave the stage; on the title menu, quit"},
        {Action::Choose, "choose", VK_RETURN, "choose on the title menu"},
    }};
    return actions;
}

const ActionInfo& InfoOf(Action action) { return Actions()[static_cast<std::size_t>(action)]; }

KeyBindings DefaultBindings() {
    KeyBindings b;
    auto set = [&b](Action a, std::vector<std::string> keys, std::vector<std::string> pad) {
        b.keys[static_cast<std::size_t>(a)] = std::move(keys);
        b.pad[static_cast<std::size_t>(a)] = std::move(pad);
    };
    set(Action::Up, {"Up"}, {"dpup", "lefty-"});
    set(Action::Down, {"Down"}, {"dpdown", "lefty+"});
    set(Action::Left, {"Left"}, {"dpleft", "leftx-"});
    set(Action::Right, {"Right"}, {"dpright", "leftx+"});
    set(Action::Fire, {"Left Ctrl", "Right Ctrl", "Z", "Space"}, {"a", "righttrigger"});
    set(Action::Faster, {"Keypad +", "=", "+"}, {});
    set(Action::Slower, {"Keypad -", "-"}, {});
    set(Action::InvincibleOn, {"F12"}, {});
    set(Action::InvincibleOff, {"F11"}, {});
    set(Action::Pause, {"F1"}, {"start"});
    set(Action::Leave, {"Escape"}, {"back"});
    set(Action::Choose, {"Return", "Keypad Enter"}, {"a"});
    return b;
}

std::string KeyName(const std::string& written) {
    if (bSameLetters(written, "Comma")) return "Comma";
    for (const char* name : kNamedKeys)
        if (bSameLetters(written, name)) return name;
    // Any other single character names the key that types it; a letter as the keyboard shows it.
    if (written == " " || written == "," || !bOneCharacter(written)) return "";
    const unsigned char c = static_cast<unsigned char>(written[0]);
    if (c < 0x80 && (c < 0x21 || c == 0x7F)) return "";
    if (c < 0x80) return std::string(1, static_cast<char>(std::toupper(c)));
    return written;
}

std::string PadInputName(const std::string& written) {
    for (const char* name : kPadInputs)
        if (bSameLetters(written, name)) return name;
    return "";
}

bool bParseKeyList(const std::string& text, bool bPad, std::vector<std::string>& names, std::string& unknown) {
    names.clear();
    if (Trimmed(text).empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(',', start);
        const std::string item = Trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        const std::string name = bPad ? PadInputName(item) : KeyName(item);
        if (name.empty()) {
            unknown = item;
            names.clear();
            return false;
        }
        bool bRepeat = false;
        for (const std::string& n : names) bRepeat = bRepeat || n == name;
        if (!bRepeat) names.push_back(name);
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

std::string FormatKeyList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

void SetKeyBindings(const KeyBindings& bindings) { Current() = bindings; }
const KeyBindings& GetKeyBindings() { return Current(); }

}  // namespace plat
