/*
 * Holds the run's one current set of rules, the latest until told otherwise, and turns 1 or 2 into
 * rules, other numbers into nothing.
 */
#include "app/loop_rules.h"

namespace {

LoopRules g_rules = kLatestLoopRules;

}  // namespace

void SetLoopRules(LoopRules rules) { g_rules = rules; }

LoopRules GetLoopRules() { return g_rules; }

std::optional<LoopRules> LoopRulesOf(int iNumber) {
    switch (iNumber) {
    case static_cast<int>(LoopRules::Original):
        return LoopRules::Original;
    case static_cast<int>(LoopRules::Mended):
        return LoopRules::Mended;
    default:
        return std::nullopt;
    }
}
