// Port: the rules of the game's loop a key script is played under (app/loop_rules.h).
#pragma once

#include <optional>
#include <string>

#include "app/loop_rules.h"

// A demo's (its header's rules line, the original's when it has none), the
// latest for a script without a demo header. Nothing, with a one-line
// reason, for rules this version does not know.
std::optional<LoopRules> ScriptLoopRules(const std::string& script, std::string& error);
