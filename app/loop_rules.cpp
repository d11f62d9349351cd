#include "app/loop_rules.h"

#include "desktop/demo_header.h"
#include "util/parse.h"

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

std::optional<LoopRules> ScriptLoopRules(const std::string& script, std::string& error) {
    const DemoHeaderFacts facts = ReadDemoHeader(script);
    if (!facts.bDemo) return kLatestLoopRules;
    if (!facts.rules) return LoopRules::Original;
    int iNumber = 0;
    std::optional<LoopRules> rules;
    if (util::bParseNumber(*facts.rules, iNumber)) rules = LoopRulesOf(iNumber);
    if (!rules)
        error = "recorded under rules " + *facts.rules + ", which this version does not know (it knows 1 and 2)";
    return rules;
}
