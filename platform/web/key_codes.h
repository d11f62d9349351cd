// The key names of the bindings that are no character, and the physical key
// (KeyboardEvent.code) each names; F1 to F24 and "Keypad 0" to "Keypad 9"
// follow a rule (CodeOfName). The page's settings go by the same table
// (web/key_table.cpp writes it for them).
#pragma once

#include <cctype>
#include <string>

namespace plat::web {

struct NamedKey {
    const char* pName;
    const char* pCode;
};

inline constexpr NamedKey kNamedKeys[] = {
    {"Up", "ArrowUp"},           {"Down", "ArrowDown"},          {"Left", "ArrowLeft"},
    {"Right", "ArrowRight"},     {"Return", "Enter"},            {"Keypad Enter", "NumpadEnter"},
    {"Left Ctrl", "ControlLeft"}, {"Right Ctrl", "ControlRight"}, {"Left Shift", "ShiftLeft"},
    {"Right Shift", "ShiftRight"}, {"Left Alt", "AltLeft"},        {"Right Alt", "AltRight"},
    {"Space", "Space"},          {"Escape", "Escape"},           {"Tab", "Tab"},
    {"Backspace", "Backspace"},  {"Insert", "Insert"},           {"Delete", "Delete"},
    {"Home", "Home"},            {"End", "End"},                 {"PageUp", "PageUp"},
    {"PageDown", "PageDown"},    {"Keypad +", "NumpadAdd"},      {"Keypad -", "NumpadSubtract"},
    {"Keypad *", "NumpadMultiply"}, {"Keypad /", "NumpadDivide"}, {"Keypad .", "NumpadDecimal"},
};

// The physical key a binding's name stands for, or empty for a character.
inline std::string CodeOfName(const std::string& name) {
    for (const auto& k : kNamedKeys)
        if (name == k.pName) return k.pCode;
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])))
        return name;
    if (name.size() == 8 && name.rfind("Keypad ", 0) == 0 && std::isdigit(static_cast<unsigned char>(name[7])))
        return std::string("Numpad") + name[7];
    return "";
}

}  // namespace plat::web
