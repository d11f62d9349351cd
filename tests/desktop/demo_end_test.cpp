// A demo's header names the rules it is recorded under, and its end line the
// craft at the stage's last play frame, not the count Esc cleared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "desktop/demo_header.h"
#include "desktop/demo_recorder.h"
#include "base/globals.h"
#include "app/lives_at_end.h"
#include "desktop/demo_rules.h"
#include "tests/support/files.h"

namespace {

std::string Recorded(LoopRules rules) {
    TempDir dir;
    const std::string file = dir.path() + "/run.demo";
    SetLoopRules(rules);
    std::string error;
    EXPECT_TRUE(bStartDemoRecording(file, error)) << error;
    EndDemoRecording();
    SetLoopRules(kLatestLoopRules);
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(DemoEndTest, TheHeaderNamesTheRulesAndScriptsAreReadUnderTheirs) {
    EXPECT_EQ(ReadDemoHeader(Recorded(LoopRules::Mended)).rules, "2");
    EXPECT_EQ(ReadDemoHeader(Recorded(LoopRules::Original)).rules, "1");
    const struct Case {
        std::string script;
        std::optional<LoopRules> rules;
    } cases[] = {
        {Recorded(LoopRules::Mended), LoopRules::Mended},
        {Recorded(LoopRules::Original), LoopRules::Original},
        {"# tyvok demo: old\n# version 1.0.0\n+3 RETURN down\n", LoopRules::Original},  // before the rules line
        {"300 RETURN down\n", kLatestLoopRules},                                        // a plain key script
        {"# a comment\n# rules 1\n300 RETURN down\n", kLatestLoopRules},                // no demo header
        {"# tyvok demo: x\n# rules 7\n", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ScriptLoopRules(c.script, error), c.rules) << c.script.substr(0, 120);
        EXPECT_EQ(error.empty(), c.rules.has_value()) << error;
    }
}

TEST(DemoEndTest, TheEndLineNamesTheCraftOfTheLastPlayFrame) {
    ASSERT_EQ(::chdir(TYVOK_DATA_DIR), 0);
    ResetLivesAtEnd();
    dwScore = 1234;
    dwStageFrame = 401;
    NotePlayFrameLives(2);
    NoteStageLeft(2);       // Esc ...
    NotePlayFrameLives(0);  // ... and the frame that ends the stage, its craft cleared
    const std::string demo = Recorded(LoopRules::Mended);
    EXPECT_NE(demo.find("\n# end: score 1234, stage_frame 401, lives_at_end 2\n"), std::string::npos) << demo;
    ResetLivesAtEnd();
    EXPECT_NE(Recorded(LoopRules::Mended).find("\n# end: score 1234, stage_frame 401\n"), std::string::npos)
        << "no stage played: no craft to name";
    dwScore = 0;
    dwStageFrame = 0;
}

}  // namespace
