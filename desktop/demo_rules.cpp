/*
 * Maps the rules line of a script's demo header to the loop rules it is played under; `error` is
 * written only when nothing is returned.
 */
#include "desktop/demo_rules.h"

#include "desktop/demo_header.h"
#include "util/parse.h"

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
