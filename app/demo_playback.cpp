/*
 * Starts a demo from its file, hands its events to the platform's playback, and gives the game to
 * the player when the playback ends. The start goes through its checks first and changes the loop
 * rules, the stage and the input only once they have passed, so a refused demo leaves these as
 * they were. CheckDemoPlayback has to be called repeatedly, since it is what notices that the
 * events are over.
 */
#include "app/demo_playback.h"

#include <fstream>
#include <sstream>

#include "app/demo_header.h"
#include "app/globals.h"
#include "app/lives_at_end.h"
#include "app/loop_rules.h"
#include "app/win_main.h"
#include "objects/vel_list.h"
#include "platform/input_record.h"
#include "platform/key_script.h"

bool bStartDemoPlayback(const std::string& file, bool bForce, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto events = plat::ParseKeyScript(text.str(), why);
    if (!events) {
        error = file + ": " + why;
        return false;
    }
    const DemoHeaderFacts facts = ReadDemoHeader(text.str());
    if (!bForce) {
        if (const auto differing = DifferingDataFile(facts)) {
            error = file + " was recorded with other data: " + *differing + " differs (--force plays it anyway)";
            return false;
        }
    }
    const auto rules = ScriptLoopRules(text.str(), why);
    if (!rules) {
        error = file + ": " + why;
        return false;
    }
    SetLoopRules(*rules);  // a demo plays under the rules it was recorded with
    // A stage outside 0 to 255 would not fit the BYTE, so byStage then keeps its value.
    if (facts.stage && *facts.stage >= 0 && *facts.stage <= 255) byStage = static_cast<BYTE>(*facts.stage);
    plat::StartPlayback(std::move(*events), [] {
        plat::GameProgress p;
        // Outside TASK_PLAY the stage frame is reported as -1; the count of turns goes along
        // either way.
        p.playFrame = wTask == TASK_PLAY ? static_cast<long long>(dwStageFrame) : -1;
        p.turns = uLoopTurns;
        return p;
    });
    return true;
}

bool bDemoPlaybackActive() { return plat::bPlaybackActive(); }

void CheckDemoPlayback() {
    if (plat::bPlaybackOver()) EndDemoPlayback();
}

void EndDemoPlayback() {
    if (!plat::bPlaybackActive()) return;
    plat::StopPlayback();
    // The player takes over from where the demo stopped: not paused, not
    // switched away, with keys of its own.
    SetLoopRules(kLatestLoopRules);
    bPause = FALSE;
    ShowPauseInTitle();
    bKeyPressed = FALSE;
    bMenuKeyPressed = FALSE;
    if (!bActive) OnActivateApp(TRUE);
    if (wTask == TASK_PLAY && pVelList != nullptr) {
        // The count must be noted before SetPlayState clears the craft.
        NoteStageLeft(pVelList->cGetLife());
        pVelList->SetPlayState(FALSE, 0, 1);
    }
    // Left at TASK_QUIT, the next MainLoop step could close the window.
    if (wTask == TASK_QUIT) {
        wTask = TASK_MENU;
        wMenuTask = MENU_SHOW;
    }
}
