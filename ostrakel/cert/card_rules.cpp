// The ordered card-text rules that map agency course names to level keys.
#include "ostrakel/cert/card_rules_internal.hpp"

namespace ostrakel::detail {

namespace {

using Agencies = std::optional<std::vector<std::string>>;

// Builds the ordered table that ties patterns over card text to level keys, with an optional
// agency filter and optional changes to the resulting grant. The small helpers take a rule by
// value, set one aspect and return it, so makeRules can wrap them around a base rule in a single
// expression. cardRules builds the table on its first call and hands out the same vector from then
// on. The patterns are spelled in lower case with single spaces, the form that normalize produces.
CardRule rule(std::string pattern, std::string level, Agencies agencies = std::nullopt) {
    return CardRule{std::move(pattern), {std::move(level)}, std::move(agencies)};
}

// Overwrites the gas count even when none is passed, so a count set by an inner gases() call would
// be cleared here. Pass the count as the third argument, or put gases() on the outside.
CardRule depth(CardRule r, double m, std::optional<std::int64_t> gases = std::nullopt) {
    r.depthM = m;
    r.decoGases = gases;
    return r;
}

// Leaves the depth unset, so a rule such as "tec 45" changes the gas count to 1 without stating a
// depth of its own.
CardRule gases(CardRule r, std::int64_t n) {
    r.decoGases = n;
    return r;
}

// Sets a flag beside the other fields; a depth given by an inner call stays, as with "triox",
// which carries 30 m and no decompression.
CardRule noDeco(CardRule r) {
    r.noDeco = true;
    return r;
}

// A rule holds a single callback, so wrapping twice keeps the outer one. Changes that belong
// together go into one lambda.
CardRule adjusted(CardRule r, std::function<void(CertGrant&)> adjust) {
    r.adjust = std::move(adjust);
    return r;
}

// Place a new rule before any broader pattern that also matches its text. For example, "tec trimix
// 65" matches the 65 m rule, the 90 m "tec trimix" rule and the plain "trimix" rules, and it is
// the position that puts the 65 m reading first.
std::vector<CardRule> makeRules() {
    const Agencies tdi = std::vector<std::string>{"tdi"};
    const Agencies ndl = std::vector<std::string>{"ndl"};
    const Agencies gue = std::vector<std::string>{"gue"};
    const Agencies bsac = std::vector<std::string>{"bsac"};
    // Accepts the vehicle word and "cave" in either order with at most two words between them:
    // "scooter cave" and "cave diver propulsion" match, while three words in between do not.
    const std::string dpvVizu =
        "\\b(dpv|scooter|propulsion)( \\w+){0,2} cave\\b|\\bcave( \\w+){0,2} "
        "(dpv|scooter|propulsion)\\b";
    return {
        rule("^\\s*stage\\s+overhead\\s+diver\\s*$", "stageVizu", tdi),
        adjusted(rule(dpvVizu, "dpvVizu", tdi), [](CertGrant& g) { g.vizuDepthM = 39; }),
        rule(dpvVizu, "dpvVizu"),
        rule("\\b(multi ?stage|stage)( \\w+){0,2} cave\\b|\\bcave( \\w+){0,2} (multi "
             "?stage|stages?)\\b",
             "stageVizu"),
        rule("\\bcavern\\b", "cavern"),
        rule("\\bcave (2|ii|level 2)\\b", "techVizu", gue),
        rule("\\bintro(duction)?( to)? cave\\b|\\bcave (1|i|level 1)\\b|\\bbasic cave\\b",
             "introVizu"),
        rule("\\bapprentice( cave)?\\b|\\bcave apprentice\\b", "apprenticeVizu"),
        rule("\\b(technical|tech|tec|advanced) cave\\b|\\bcave (2|ii|3|iii|level 2|level 3)\\b",
             "techVizu"),
        adjusted(rule("\\bfull cave\\b", "fullVizu", tdi),
                 [](CertGrant& g) {
                     // The general cave pattern further down also matches "full cave" but carries
                     // no adjustment, so the 40 m depth and the stage drop bar depend on this rule
                     // standing first.
                     g.vizuDepthM = 40;
                     g.vizuNoStageDrop = true;
                 }),
        rule("\\b(full )?cave\\b", "fullVizu"),
        rule("\\b(advanced|technical|tech|tec) wreck\\b|\\bwreck penetration\\b|\\bpenetration( "
             "wreck)?\\b",
             "wreckPenetration"),
        rule("\\bwreck\\b", "wreck"),
        rule("\\b(under )?ice\\b", "ice"),
        rule("\\b(advanced |technical |tech |tec )?sidemount\\b", "sidemount"),
        rule("\\bdrysuit\\b", "drysuit"),
        depth(rule("\\b(tec )?trimix 65\\b", "trimixNormoxic"), 65),
        depth(rule("\\btec trimix\\b", "trimix"), 90),
        rule("\\b(advanced|hypoxic|full|expedition) trimix\\b|\\btrimix (2|ii|level 2)\\b",
             "trimix"),
        rule("\\b(normoxic|entry level|intro(duction)?( to)?|recreational|extended range|xr) "
             "trimix\\b|\\btrimix (1|i|level 1)\\b",
             "trimixNormoxic"),
        depth(rule("\\btech (3|iii) trimix\\b", "trimixNormoxic", ndl), 100, 3),
        depth(rule("\\btech (2|ii) trimix\\b", "trimixNormoxic", ndl), 70, 2),
        adjusted(depth(rule("\\btech (1|i) trimix\\b", "trimixNormoxic", ndl), 51, 1),
                 [](CertGrant& g) { g.heliumMinO2Pct = 21; }),
        depth(rule("\\btech (2|ii)\\b", "extRange", ndl), 54, 2),
        depth(rule("\\btech (1|i)\\b", "decoProc", ndl), 45, 1),
        depth(rule("\\b(tech|technical diver|technical) (2|ii)\\b", "trimix"), 75),
        depth(rule("\\b(tech|technical diver|technical) (1|i)\\b", "trimixNormoxic"), 51, 1),
        adjusted(rule("\\bhelitrox\\b", "helitrox", tdi),
                 [](CertGrant& g) {
                     // These two limits apply to the agency-specific rule; the general helitrox
                     // rule below it has the same level key but leaves the grant's helium limits
                     // alone.
                     g.heliumMaxPct = 35;
                     g.heliumMinO2Pct = 21;
                 }),
        rule("\\bhelitrox\\b|\\blight trimix\\b", "helitrox"),
        noDeco(depth(rule("\\btriox\\b", "helitrox"), 30)),
        rule("\\btrimix\\b", "trimix", std::vector<std::string>{"iantd"}),
        rule("\\btrimix\\b", "trimixNormoxic"),
        depth(rule("\\btec 50\\b", "extRange"), 50),
        gases(rule("\\btec 45\\b", "decoProc"), 1),
        rule("\\btec 40\\b", "tec40"),
        rule("\\bextended range\\b|\\bxr\\b|\\ber diver\\b", "extRange"),
        rule("\\b(decompression|deco) (procedures|diver|techniques|diving)\\b|\\bstaged "
             "decompression\\b|\\bdecompression\\b",
             "decoProc"),
        depth(rule("\\b(technical|tech) (diver|nitrox)\\b", "decoProc",
                   std::vector<std::string>{"iantd"}),
              55),
        rule("\\b(technical|tech) (diver|nitrox)\\b", "decoProc"),
        rule("\\badvanced (nitrox|eanx)\\b|\\bnitrox advanced\\b", "advNitrox"),
        rule("\\b(nitrox|eanx|ean)\\b", "nitrox"),
        depth(rule("\\bocean diver\\b", "ow", bsac), 20),
        depth(rule("\\bsports diver\\b", "aow", bsac), 35),
        depth(rule("\\b(dive leader|advanced diver|first class diver)\\b", "deep", bsac), 50),
        depth(rule("\\b(1|one|i) star\\b", "ow"), 20),
        rule("\\b(2|two|ii) star\\b", "aow"),
        rule("\\b(3|three|iii) star\\b", "deep"),
        rule("\\b(4|four|iv) star\\b", "pro"),
        rule("\\bfundamentals\\b|\\brec(reational)?( diver)? (1|i|level 1)\\b", "ow",
             std::vector<std::string>{"gue", "utd"}),
        noDeco(depth(rule("\\brec(reational)?( diver)? (2|ii|level 2)\\b", "helitrox", gue), 30)),
        rule("\\brec(reational)?( diver)? (3|iii|level 3)\\b", "deep", gue),
        rule("\\b(divemaster|assistant|dive leader|dive guide|dive con|dive control)\\b", "pro"),
        rule("\\bmaster (scuba )?diver\\b|\\brescue\\b", "aow"),
        rule("\\bdeep\\b", "deep"),
        rule("\\badvanced (open water|adventurer|adventure|scuba diver|diver)\\b|\\baow\\b|\\badv "
             "ow\\b",
             "aow"),
        rule("\\bopen water( scuba)?( diver)?\\b|\\bow\\b|\\bowd\\b", "ow"),
        rule("\\bscuba diver\\b", "ow", std::vector<std::string>{"naui"}),
        rule("\\bscuba diver\\b", "scuba"),
    };
}

} // namespace

// A function-local static is initialised once even when several threads arrive together, and it is
// ready for callers that run during static initialisation. The reference stays valid until the
// statics are destroyed.
const std::vector<CardRule>& cardRules() {
    static const std::vector<CardRule> rules = makeRules();
    return rules;
}

} // namespace ostrakel::detail
