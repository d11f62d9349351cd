/*
 * Turns comma-separated lists of key and gamepad input names into bindings and back. The action
 * table gives each action's default lists, which go through the same parser as any other list, and
 * the result seeds the current bindings on first use. Names are stored in one usual spelling, so
 * that later comparisons are plain string equality. The action table, name indexes and bindings
 * are function-local statics, built when first needed, so no initialisation order between source
 * files has to be kept.
 */
#include "platform/options/key_bindings.h"

#include <cctype>
#include <unordered_map>
#include <utility>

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

// Compares without regard to case. Both texts must end together, so a mere prefix does not match;
// the view carries its own length and needs no terminator.
bool bSameLetters(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// One character in UTF-8: its lead byte and the continuation bytes it promises.
bool bOneCharacter(std::string_view s) {
    if (s.empty()) return false;
    const unsigned char lead = static_cast<unsigned char>(s[0]);
    // The lead byte's high bits give the length: 0xC3 (as in "é", 0xC3 0xA9) shifted right by 5 is
    // 6, so two bytes. A continuation byte in first place, such as 0xA9, fits no pattern, gives 0
    // and is refused.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || s.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    return true;
}

std::string_view Trimmed(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// The first call copies the defaults in, so bindings read before any were set are still usable.
KeyBindings& Current() {
    static KeyBindings bindings = DefaultBindings();
    return bindings;
}

}  // namespace

const std::array<ActionInfo, kActionCount>& Actions() {
    // The rows must stand in the order of the Action enum: InfoOf() indexes them by the enum's
    // value and does not look at the action field.
    static const std::array<ActionInfo, kActionCount> actions = {{
        {Action::Up, "up", VK_UP, "UP", "Up", "dpup, lefty-", "steer up; on the title menu, the other item"},
        {Action::Down, "down", VK_DOWN, "DOWN", "Down", "dpdown, lefty+", "steer down; on the title menu, the other item"},
        {Action::Left, "left", VK_LEFT, "LEFT", "Left", "dpleft, leftx-", "steer left"},
        {Action::Right, "right", VK_RIGHT, "RIGHT", "Right", "dpright, leftx+", "steer right"},
        {Action::Fire, "fire", VK_CONTROL, "CONTROL", "Left Ctrl, Right Ctrl, Z, Space", "a, righttrigger", "fire"},
        {Action::Faster, "faster", VK_ADD, "ADD", "Keypad +, =, +", "", "a faster craft"},
        {Action::Slower, "slower", VK_SUBTRACT, "SUBTRACT", "Keypad -, -", "", "a slower craft"},
        {Action::InvincibleOn, "invincible_on", VK_F12, "F12", "F12", "", "invincible craft on"},
        {Action::InvincibleOff, "invincible_off", VK_F11, "F11", "F11", "", "invincible craft off"},
        {Action::Pause, "pause", VK_F1, "F1", "F1", "start", "pause and resume"},
        {Action::Leave, "leave", VK_ESCAPE, "ESCAPE", "Escape", "back", "leave the stage; on the title menu, quit"},
        {Action::Choose, "choose", VK_RETURN, "RETURN", "Return, Keypad Enter", "a", "choose on the title menu"},
    }};
    return actions;
}

const ActionInfo& InfoOf(Action action) { return Actions()[static_cast<std::size_t>(action)]; }

KeyBindings DefaultBindings() {
    // Read once from the table, as a settings file's lines would be.
    static const KeyBindings defaults = [] {
        KeyBindings b;
        std::string unknown;
        for (const ActionInfo& a : Actions()) {
            const std::size_t i = static_cast<std::size_t>(a.action);
            // A name the parser does not know would leave that action with an empty list, since
            // the parser clears the list on failure and the result is not used here. Check the
            // spelling of new table entries against KeyName() and PadInputName().
            bParseKeyList(a.pDefaultKeys, false, b.keys[i], unknown);
            bParseKeyList(a.pDefaultPad, true, b.pad[i], unknown);
        }
        return b;
    }();
    return defaults;
}

namespace {

// The names in lower case, to their usual spelling: a name is looked up once, not compared with each.
using NameIndex = std::unordered_map<std::string, const char*>;

// The index keeps pointers to the names themselves, so the array passed in must hold strings that
// live as long as the index, as the literals above do.
template <std::size_t N>
NameIndex IndexOf(const char* const (&names)[N]) {
    NameIndex index;
    for (const char* name : names) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        index.emplace(std::move(lower), name);
    }
    return index;
}

// The usual spelling of written in names, or null. Longer than any name: none, without a copy.
const char* pLookUp(const NameIndex& names, std::string_view written) {
    // Holds names of up to 15 characters; the longest in the two tables is "rightshoulder" with
    // 13. A name of 16 or more added to a table would never be found unless this grows too.
    char lower[16];
    if (written.size() >= sizeof lower) return nullptr;
    for (std::size_t i = 0; i < written.size(); ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(written[i])));
    const auto it = names.find(std::string(lower, written.size()));
    return it != names.end() ? it->second : nullptr;
}

}  // namespace

// Tries "Comma", then the named keys, then a single typed character. The result is empty for
// anything else.
std::string KeyName(std::string_view written) {
    static const NameIndex names = IndexOf(kNamedKeys);
    // "Comma" is not in the table, and as a word of five letters it would fail the
    // single-character test below.
    if (bSameLetters(written, "Comma")) return "Comma";
    if (const char* pName = pLookUp(names, written)) return pName;
    // Any other single character names the key that types it; a letter as the keyboard shows it.
    if (written == " " || written == "," || !bOneCharacter(written)) return "";
    const unsigned char c = static_cast<unsigned char>(written[0]);
    // Control characters and DEL type nothing that could be shown as a name; the space was already
    // turned away above and goes by "Space".
    if (c < 0x80 && (c < 0x21 || c == 0x7F)) return "";
    // Only ASCII letters are raised, so "z" becomes "Z". Other characters are kept as written, so
    // "é" and "É" remain two different names.
    if (c < 0x80) return std::string(1, static_cast<char>(std::toupper(c)));
    return std::string(written);
}

// Unlike keys, inputs have no single-character fallback: only names in the table count, so "leftx"
// without its sign is unknown.
std::string PadInputName(std::string_view written) {
    static const NameIndex names = IndexOf(kPadInputs);
    const char* pName = pLookUp(names, written);
    return pName != nullptr ? pName : "";
}

// Names are replaced, not added to. With "z, Z, Space" the result is "Z" and "Space"; on failure
// the list is left empty, never half filled.
bool bParseKeyList(std::string_view text, bool bPad, std::vector<std::string>& names, std::string& unknown) {
    names.clear();
    if (Trimmed(text).empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(',', start);
        // After a trailing comma, start equals the text's size, which substr() allows. The item is
        // then empty and counts as an unknown name, so "A," and "A,,B" both fail with unknown
        // empty.
        const std::string_view item =
            Trimmed(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        std::string name = bPad ? PadInputName(item) : KeyName(item);
        if (name.empty()) {
            unknown.assign(item);
            names.clear();
            return false;
        }
        bool bRepeat = false;
        // Compared after the spelling was settled, so the same key written in two ways is still
        // found as a repeat. The first position is kept.
        for (const std::string& n : names) bRepeat = bRepeat || n == name;
        if (!bRepeat) names.push_back(std::move(name));
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// Joins with ", " in the form bParseKeyList() reads. The comma key is stored as "Comma", so no
// name can break the list apart.
std::string FormatKeyList(const std::vector<std::string>& names) {
    std::size_t size = 0;
    for (const std::string& n : names) size += n.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& n : names) {
        if (!text.empty()) text += ", ";
        text += n;
    }
    return text;
}

// Assigns into the one object, so a reference taken earlier from GetKeyBindings() sees the new
// lists.
void SetKeyBindings(const KeyBindings& bindings) { Current() = bindings; }
const KeyBindings& GetKeyBindings() { return Current(); }

}  // namespace plat
