#include "desktop/demo_playback.h"


#include "desktop/demo_header.h"
#include "base/globals.h"
#include "app/lives_at_end.h"
#include "desktop/demo_rules.h"
#include "desktop/game_progress.h"
#include "desktop/options.h"
#include "app/win_main.h"
#include "objects/vel_list.h"
#include "platform/replay/input_record.h"
#include "platform/replay/key_script.h"

bool bStartDemoPlayback(const std::string& file, bool bForce, std::string& error) {
    std::string text;
    if (!plat::replay::bReadKeyScriptFile(file, text, error)) return false;
    std::string why;
    auto events = plat::replay::ParseKeyScript(text, why);
    if (!events) {
        error = file + ": " + why;
        return false;
    }
    const DemoHeaderFacts facts = ReadDemoHeader(text);
    // Port: a stage the game does not have would end the game at its start ("Invalid Stage Number").
    if (facts.stage && (*facts.stage < 1 || *facts.stage > kLastStage)) {
        error = file + ": stage " + std::to_string(*facts.stage) + " is not one of the game's (1 to " +
                std::to_string(kLastStage) + ")";
        return false;
    }
    if (!bForce) {
        if (const auto differing = DifferingDataFile(facts)) {
            error = file + " was recorded with other data: " + *differing + " differs (--force plays it anyway)";
            return false;
        }
        // A demo cut short before its header was written (or not one at all).
        if (!facts.bVersion || !facts.stage || facts.data.empty()) {
            error = file + ": not a whole demo, its header (version, stage, data files) is missing (--force plays it anyway)";
            return false;
        }
    }
    const auto rules = ScriptLoopRules(text, why);
    if (!rules) {
        error = file + ": " + why;
        return false;
    }
    SetLoopRules(*rules);  // a demo plays under the rules it was recorded with
    if (facts.stage) byStage = static_cast<BYTE>(*facts.stage);
    plat::replay::StartPlayback(std::move(*events), GameProgressNow);
    return true;
}

bool bDemoPlaybackActive() { return plat::replay::bPlaybackActive(); }

void CheckDemoPlayback() {
    if (plat::replay::bPlaybackOver()) EndDemoPlayback();
}

void EndDemoPlayback() {
    if (!plat::replay::bPlaybackActive()) return;
    plat::replay::StopPlayback();
    // The player takes over from where the demo stopped: not paused, not
    // switched away, with keys of its own.
    SetLoopRules(kLatestLoopRules);
    bPause = FALSE;
    ShowPauseInTitle();
    bKeyPressed = FALSE;
    bMenuKeyPressed = FALSE;
    if (!bActive) OnActivateApp(TRUE);
    if (wTask == TASK_PLAY && pVelList != nullptr) {
        NoteStageLeft(pVelList->cGetLife());
        pVelList->SetPlayState(FALSE, 0, 1);
    }
    if (wTask == TASK_QUIT) {
        wTask = TASK_MENU;
        wMenuTask = MENU_SHOW;
    }
}
