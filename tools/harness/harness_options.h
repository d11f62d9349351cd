// The harness's command line and key script.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/loop_rules.h"
#include "platform/testing/headless.h"
#include "tools/harness/shots.h"

namespace harness {

struct HarnessOptions {
    std::string dataDir = ".";
    std::string keysFile;
    std::string verifyFile;  // --verify: prove this demo instead of running a script
    plat::headless::Config config;
    std::vector<Shot> shots;
    std::optional<int> stage;
    // --rules, else the key script's (a demo's own, the latest for others).
    LoopRules rules = kLatestLoopRules;
};

// Parses the arguments; on a bad one, returns nothing and sets `error`.
std::optional<HarnessOptions> ParseHarnessOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace harness
