// The key script's lines: every time form and event, read and written back,
// and the lines refused with the reason.
#include <gtest/gtest.h>

#include <string>

#include "platform/replay/key_script.h"
#include "platform/window.h"

namespace {

using plat::replay::ScriptEvent;

// Checks the key script's text form in both directions: ParseKeyScript turns lines into
// ScriptEvents or gives an error with the line number, and FormatScriptEvent writes an event back
// in its standard form. Times are a bare number, @N or +N, and the tests look at the text, the
// parsed fields and the refusals in turn. Both table tests use this pair; for refused lines
// pWritten holds the expected error message.
struct Case {
    const char* pLine;
    const char* pWritten;  // as FormatScriptEvent writes it back
};

TEST(KeyScriptTest, EveryLineReadsAndIsWrittenBackTheSame) {
    // Extra blanks and a trailing # comment are dropped on writing. A late count of 1 is the
    // default and is left out, so "@40 late 1" comes back as "@40 late".
    const Case cases[] = {
        {"300 RETURN down", "300 RETURN down"},
        {"@20 CONTROL up", "@20 CONTROL up"},
        {"+0 F1 down", "+0 F1 down"},
        {"+125 SUBTRACT up", "+125 SUBTRACT up"},
        {"@7 OTHER down", "@7 OTHER down"},
        {"1500 activate 0", "1500 activate 0"},
        {"@1500 activate 1", "@1500 activate 1"},
        {"@9 lose", "@9 lose"},
        {"+4 close", "+4 close"},
        {"@40 late", "@40 late"},
        {"@40 late 1", "@40 late"},
        {"@40 late 12", "@40 late 12"},
        {"  @3   LEFT   down   # steer", "@3 LEFT down"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto events = plat::replay::ParseKeyScript(c.pLine, error);
        // Fatal on failure, because the lines below dereference the result.
        ASSERT_TRUE(events) << c.pLine << ": " << error;
        ASSERT_EQ(events->size(), 1u) << c.pLine;
        EXPECT_EQ(plat::replay::FormatScriptEvent(events->front()), c.pWritten) << c.pLine;
    }
}

TEST(KeyScriptTest, TheFieldsOfTheNewLines) {
    std::string error;
    // Events keep the order of the text and are not sorted by time: the one at frame 8 stays
    // behind the one at 40.
    const auto events = plat::replay::ParseKeyScript("+3 OTHER down\n@40 late 12\n@8 close\n", error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 3u);
    const ScriptEvent& other = (*events)[0];
    // The + form sets bAfterTurns and the @ form sets bAtFrame; the number itself goes to at in
    // both.
    EXPECT_TRUE(other.bAfterTurns);
    EXPECT_FALSE(other.bAtFrame);
    EXPECT_EQ(other.at, 3u);
    EXPECT_EQ(other.kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(other.iVirtKey, 0) << "a key the game does not read";
    EXPECT_TRUE(other.bDown);
    const ScriptEvent& late = (*events)[1];
    EXPECT_TRUE(late.bAtFrame);
    EXPECT_EQ(late.at, 40u);
    EXPECT_EQ(late.kind, ScriptEvent::Kind::Late);
    EXPECT_EQ(late.count, 12u);
    EXPECT_EQ((*events)[2].kind, ScriptEvent::Kind::Close);
}

TEST(KeyScriptTest, BadLinesAreNamedWithTheirReason) {
    const Case cases[] = {
        {"# fine\nx RETURN down", "line 2: bad time"},
        {"+ RETURN down", "line 1: bad time"},
        {"+-3 RETURN down", "line 1: bad time"},
        {"@ LEFT down", "line 1: bad time"},
        {"300 late", "line 1: late needs a stage frame (@N)"},
        {"+3 late 2", "line 1: late needs a stage frame (@N)"},
        {"@40 late 0", "line 1: bad count of late frames"},
        {"@40 late x", "line 1: bad count of late frames"},
        {"@40 late 2 3", "line 1: expected KEY down|up, activate 0|1, lose, close or late [K]"},
        {"@4 close now", "line 1: expected KEY down|up, activate 0|1, lose, close or late [K]"},
        {"@4 SHIFT down", "line 1: expected KEY down|up, activate 0|1, lose, close or late [K]"},
        {"@4 OTHER held", "line 1: expected KEY down|up, activate 0|1, lose, close or late [K]"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(plat::replay::ParseKeyScript(c.pLine, error)) << c.pLine;
        EXPECT_EQ(error, c.pWritten) << c.pLine;
    }
}

TEST(KeyScriptTest, EveryGameKeyHasItsName) {
    const std::pair<int, const char*> keys[] = {
        {plat::VK_UP, "UP"},       {plat::VK_DOWN, "DOWN"},     {plat::VK_LEFT, "LEFT"},
        {plat::VK_RIGHT, "RIGHT"}, {plat::VK_RETURN, "RETURN"}, {plat::VK_ESCAPE, "ESCAPE"},
        {plat::VK_F1, "F1"},       {plat::VK_F11, "F11"},       {plat::VK_F12, "F12"},
        {plat::VK_CONTROL, "CONTROL"}, {plat::VK_ADD, "ADD"},   {plat::VK_SUBTRACT, "SUBTRACT"},
        {0, "OTHER"},
    };
    for (const auto& [vk, pName] : keys) EXPECT_STREQ(plat::replay::pScriptKeyName(vk), pName);
    // 0x41 is the letter A's virtual key, which the script cannot name. The result is null, not
    // OTHER, which belongs to code 0 alone among the codes tried here.
    EXPECT_EQ(plat::replay::pScriptKeyName(0x41), nullptr);
}

}  // namespace
