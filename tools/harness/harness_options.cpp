/*
 * Turns the command line into one HarnessOptions, or into nothing plus an error text. Each
 * argument is offered to the shared replay parser first and only then matched against the
 * harness's own options. Once the loop is done, the replay settings are copied over, the time
 * bound is adjusted and the key script, if one was named, is read and parsed into events. Loop
 * rules come last because they may depend on that script's text.
 */
#include "tools/harness/harness_options.h"

#include <map>

#include "desktop/demo_rules.h"
#include "platform/replay/key_script.h"
#include "platform/replay/replay_args.h"
#include "util/parse.h"

namespace harness {

using namespace plat::replay;

namespace {

using util::bParseNumber;

// "MS:FILE" or "N:FILE" / "A-B:FILE".
bool bParseShot(const std::string& value, bool bFrame, Shot& shot) {
    // The first colon splits, so the file part may hold colons of its own. A missing colon or an
    // empty file name fails.
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos || colon + 1 >= value.size()) return false;
    const std::string when = value.substr(0, colon);
    shot.file = value.substr(colon + 1);
    shot.bAtFrame = bFrame;
    // Only frame shots know ranges: "10-12:a%d" gives at = 10 and last = 12. For a timed shot the
    // whole part before the colon must parse as one number.
    const std::size_t dash = bFrame ? when.find('-') : std::string::npos;
    if (dash == std::string::npos) {
        if (!bParseNumber(when, shot.at)) return false;
        shot.last = shot.at;
        return true;
    }
    // Both ends are inclusive, so "7-7" is a valid range of one frame, while "9-7" is refused.
    return bParseNumber(when.substr(0, dash), shot.at) && bParseNumber(when.substr(dash + 1), shot.last) &&
           shot.last >= shot.at;
}

}  // namespace

std::optional<HarnessOptions> ParseHarnessOptions(const std::vector<std::string>& args, std::string& error) {
    HarnessOptions o;
    ReplayArgs replay;
    std::optional<LoopRules> chosenRules;
    bool bBoundGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The continue moves on to the next argument, while the break leaves only this switch and
        // lets the harness's own options have a try.
        switch (TakeReplayArg(args, i, replay, error)) {
        case ArgTaken::Yes: continue;
        case ArgTaken::Bad: return std::nullopt;
        case ArgTaken::No: break;
        }
        const std::string& a = args[i];
        // Steps i onto the value so that the loop does not read it as an option. The reference a
        // was bound before the step and still names the option in error texts.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](auto& out) {
            std::string v;
            if (!value(v)) return false;
            if (!bParseNumber(v, out)) {
                error = "bad value for " + a + ": " + v;
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--verify") {
            if (!value(o.verifyFile)) return std::nullopt;
        } else if (a == "--until-ms") {
            // Parsed into a local first, so untilMs stays unset unless a number was really given.
            std::uint64_t ms = 0;
            if (!number(ms)) return std::nullopt;
            o.config.untilMs = ms;
        } else if (a == "--bound-ms") {
            if (!number(o.config.boundMs)) return std::nullopt;
            // Remembers an explicit bound, which is then kept even when --until-ms asks for a
            // longer run.
            bBoundGiven = true;
        } else if (a == "--shot-ms" || a == "--shot-frame") {
            Shot shot;
            if (!value(v)) return std::nullopt;
            if (!bParseShot(v, a == "--shot-frame", shot)) {
                error = "bad value for " + a + ": " + v;
                return std::nullopt;
            }
            o.shots.push_back(shot);
        } else if (a == "--rules") {
            int iRules = 0;
            if (!number(iRules)) return std::nullopt;
            const auto rules = LoopRulesOf(iRules);
            if (!rules) {
                error = "bad value for --rules: " + std::to_string(iRules) + " (1 or 2)";
                return std::nullopt;
            }
            chosenRules = rules;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    o.keysFile = replay.keysFile;
    o.stage = replay.stage;
    o.config.bNoSound = replay.bNoSound;
    o.config.workMs = replay.workMs;
    o.config.clockStartMs = replay.clockStartMs;
    // A run asked to last longer than the bound gets that long (a soak).
    if (!bBoundGiven && o.config.untilMs && *o.config.untilMs > o.config.boundMs) o.config.boundMs = *o.config.untilMs;
    if (!o.keysFile.empty()) {
        std::string text;
        if (!bReadKeyScriptFile(o.keysFile, text, error)) return std::nullopt;
        std::string why;
        auto events = plat::replay::ParseKeyScript(text, why);
        if (!events) {
            error = o.keysFile + ": " + why;
            return std::nullopt;
        }
        o.config.events = std::move(*events);
        // With --rules given, the script is not asked for its rules at all, so a failure to find
        // them there cannot stop the run.
        if (!chosenRules) {
            const auto rules = ScriptLoopRules(text, why);
            if (!rules) {
                error = o.keysFile + ": " + why;
                return std::nullopt;
            }
            o.rules = *rules;
        }
    }
    if (chosenRules) o.rules = *chosenRules;
    // Checked after the whole command line is known, so the order of the options does not matter.
    if (!o.verifyFile.empty() && (!o.keysFile.empty() || !o.shots.empty())) {
        error = "--verify replays the demo alone (no --keys, no shots)";
        return std::nullopt;
    }
    return o;
}

}  // namespace harness
