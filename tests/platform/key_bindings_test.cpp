// Key and gamepad names as the settings file writes them, lists of them, and
// the default bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/options/key_bindings.h"
#include "platform/window.h"

namespace {

using Names = std::vector<std::string>;

// Checks the text side of the bindings: single names are brought to one spelling, comma-separated
// lists are parsed and formatted again, and the default bindings are held against both. An unknown
// name gives an empty string from KeyName and PadInputName, and a list containing one is refused
// as a whole. The defaults must already be in the spelling the name functions return.
TEST(KeyBindingsTest, KeyNamesInAnyCase) {
    // Case is ignored but spacing is not, so LeftCtrl is unknown. A comma is written as Comma,
    // since the sign itself separates list entries. The two bytes of one UTF-8 letter pass, while
    // its lead byte alone is refused.
    const struct {
        const char* pWritten;
        const char* pName;  // "" when unknown
    } cases[] = {
        {"Z", "Z"}, {"z", "Z"}, {"left ctrl", "Left Ctrl"}, {"LEFT CTRL", "Left Ctrl"}, {"keypad +", "Keypad +"},
        {"Keypad Enter", "Keypad Enter"}, {"=", "="}, {"+", "+"}, {"-", "-"}, {"comma", "Comma"}, {"f10", "F10"},
        {"F24", "F24"}, {"space", "Space"}, {"\xc3\xb6", "\xc3\xb6"},  // ö, a key of its own on some layouts
        {"", ""}, {" ", ""}, {",", ""}, {"F25", ""}, {"LeftCtrl", ""}, {"Hyperdrive", ""}, {"\xc3", ""},
        {"\x7f", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pWritten);
        EXPECT_EQ(plat::KeyName(c.pWritten), c.pName);
    }
    EXPECT_EQ(plat::PadInputName("A"), "a");
    EXPECT_EQ(plat::PadInputName("DpUp"), "dpup");
    EXPECT_EQ(plat::PadInputName("leftx-"), "leftx-");
    // An axis without a sign names no direction and is refused; triggers are written without one.
    EXPECT_EQ(plat::PadInputName("leftx"), "");
    EXPECT_EQ(plat::PadInputName("select"), "");
}

TEST(KeyBindingsTest, ListsOfNames) {
    // Blank text is a valid empty list, but a trailing comma leaves an empty name and fails with
    // nothing to report. On failure names stays empty, even where Z was read before the bad entry.
    // bPad picks the set of names: Z is a key but no pad input.
    const struct {
        const char* pText;
        bool bPad;
        bool bOk;
        Names names;
        const char* pUnknown;
    } cases[] = {
        {"", false, true, {}, ""},
        {"   ", false, true, {}, ""},
        {"Z", false, true, {"Z"}, ""},
        {"z ,  Space,left ctrl", false, true, {"Z", "Space", "Left Ctrl"}, ""},
        {"Z, z", false, true, {"Z"}, ""},  // a repeat counts once
        {"Keypad +, =, +", false, true, {"Keypad +", "=", "+"}, ""},
        {"Z, Warp", false, false, {}, "Warp"},
        {"Z,", false, false, {}, ""},
        {"a, righttrigger", true, true, {"a", "righttrigger"}, ""},
        {"a, Z", true, false, {}, "Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pText);
        Names names;
        std::string unknown;
        EXPECT_EQ(plat::bParseKeyList(c.pText, c.bPad, names, unknown), c.bOk);
        EXPECT_EQ(names, c.names);
        if (!c.bOk) {
            EXPECT_EQ(unknown, c.pUnknown);
        } else {
            Names again;
            // Formatting and parsing again must give the same names in the same order, or saved
            // settings would change when read back.
            EXPECT_TRUE(plat::bParseKeyList(plat::FormatKeyList(names), c.bPad, again, unknown));
            EXPECT_EQ(again, names);
        }
    }
}

TEST(KeyBindingsTest, TheDefaultsKeepTheOldKeysAndAddTheUsualOnes) {
    const plat::KeyBindings b = plat::DefaultBindings();
    // Four physical keys stand for one action, which reaches the game as the single virtual key
    // VK_CONTROL. The order of the names is compared too.
    EXPECT_EQ(b.Keys(plat::Action::Fire), (Names{"Left Ctrl", "Right Ctrl", "Z", "Space"}));
    EXPECT_EQ(b.Keys(plat::Action::Faster), (Names{"Keypad +", "=", "+"}));
    EXPECT_EQ(b.Keys(plat::Action::Slower), (Names{"Keypad -", "-"}));
    EXPECT_EQ(b.Keys(plat::Action::Choose), (Names{"Return", "Keypad Enter"}));
    EXPECT_EQ(b.Pad(plat::Action::Fire), (Names{"a", "righttrigger"}));
    EXPECT_EQ(b.Pad(plat::Action::Left), (Names{"dpleft", "leftx-"}));
    // Every action has a key, and every default name reads back as itself.
    for (const plat::ActionInfo& a : plat::Actions()) {
        SCOPED_TRACE(a.pName);
        EXPECT_FALSE(b.Keys(a.action).empty());
        // A default in another spelling would fail here, since KeyName returns its own form of a
        // name and an empty string for an unknown one.
        for (const std::string& k : b.Keys(a.action)) EXPECT_EQ(plat::KeyName(k), k);
        for (const std::string& p : b.Pad(a.action)) EXPECT_EQ(plat::PadInputName(p), p);
    }
    // The actions stand for the virtual keys the game reads.
    EXPECT_EQ(plat::InfoOf(plat::Action::Fire).iVirtKey, plat::VK_CONTROL);
    EXPECT_EQ(plat::InfoOf(plat::Action::Faster).iVirtKey, plat::VK_ADD);
    EXPECT_EQ(plat::InfoOf(plat::Action::InvincibleOn).iVirtKey, plat::VK_F12);
    EXPECT_EQ(plat::InfoOf(plat::Action::InvincibleOff).iVirtKey, plat::VK_F11);
    EXPECT_EQ(plat::InfoOf(plat::Action::Leave).iVirtKey, plat::VK_ESCAPE);
}

}  // namespace
