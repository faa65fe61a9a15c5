// The cave-profile text block: its bounds, the runs indexed by position, and their texts.
#include "ostrakel/caveplan/vizu_profile_text.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_rules.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel_tests::vizu_profile_text_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuProfileText;

namespace {

// Guards the numbering that links enumerations to catalogue texts: an identifier is found as the
// first one of a run plus the position of the enumeration case. The first tests pin the block's
// bounds and compare each run with an explicit table, so a shift is caught before any text is
// looked up. The later ones go through the languages, checking that indexed names differ from each
// other and that the placeholders in each text match the number of arguments listed for it. The
// depth identifiers live outside the main block, so they are tested and iterated as a second
// range.
TEST(VizuProfileText, BlockBoundsAndRuns) {
    EXPECT_EQ(base, errProfile);
    // The block is base up to base + count - 1 inclusive, so adding an identifier at the end means
    // raising count as well as moving this last name.
    EXPECT_EQ(base + count - 1, errNotConnected);
    EXPECT_EQ(fSump + static_cast<int>(VizuFeatureKind::note), fNote);
    EXPECT_EQ(fSump + static_cast<int>(VizuFeatureKind::tee), fTee);
    EXPECT_EQ(levelCavern + static_cast<int>(VizuRuleLevel::ccrVizu), levelCcr);
    EXPECT_EQ(presetNssCavern + static_cast<int>(VizuRulePreset::practice), presetPractice);
    EXPECT_EQ(sideRight, sideLeft + 1);
}

// Users compute these identifiers from an enumeration's case position; each case must land on
// the identifier named for it, so a reordered enumeration or table shows up here.
TEST(VizuProfileText, IndexedRunsMatchTheirEnumerations) {
    // Each pair is spelled out by name instead of being computed, because a computed table would
    // move along with a reordered enumeration and hide the change.
    const std::pair<VizuFeatureKind, int> features[] = {
        {VizuFeatureKind::sump, fSump},           {VizuFeatureKind::restriction, fRestriction},
        {VizuFeatureKind::halocline, fHalocline}, {VizuFeatureKind::airBell, fAirbell},
        {VizuFeatureKind::flow, fFlow},           {VizuFeatureKind::arrow, fArrow},
        {VizuFeatureKind::cookie, fCookie},       {VizuFeatureKind::marker, fMarker},
        {VizuFeatureKind::noMount, fNomount},     {VizuFeatureKind::tee, fTee},
        {VizuFeatureKind::note, fNote},
    };
    // A new enumeration case without a row here would go untested by the loop, so the sizes must
    // agree first. ASSERT ends the test at once on a mismatch.
    ASSERT_EQ(std::size(features), allCases<VizuFeatureKind>().size());
    for (const auto& [kind, id] : features) {
        EXPECT_EQ(fSump + static_cast<int>(kind), id) << rawValue(kind);
    }

    const std::pair<VizuRuleLevel, int> levels[] = {
        {VizuRuleLevel::cavern, levelCavern}, {VizuRuleLevel::intro, levelIntro},
        {VizuRuleLevel::fullVizu, levelFull}, {VizuRuleLevel::techVizu, levelTech},
        {VizuRuleLevel::ccrVizu, levelCcr},
    };
    ASSERT_EQ(std::size(levels), allCases<VizuRuleLevel>().size());
    for (const auto& [level, id] : levels) {
        EXPECT_EQ(levelCavern + static_cast<int>(level), id) << rawValue(level);
    }

    // One preset position indexes two parallel runs, the names and the sources, so each row
    // carries both identifiers. Inserting a preset means inserting into both runs at the same
    // place.
    struct Preset {
        VizuRulePreset preset;
        int name;
        int source;
    } const presets[] = {
        {VizuRulePreset::nssCavern, presetNssCavern, srcNssCavern},
        {VizuRulePreset::nssApprentice, presetNssApprentice, srcNssApprentice},
        {VizuRulePreset::nssVizu, presetNssVizu, srcNssVizu},
        {VizuRulePreset::nssStage, presetNssStage, srcNssStage},
        {VizuRulePreset::nssCcr, presetNssCcr, srcNssCcr},
        {VizuRulePreset::tdiIntro, presetTdiIntro, srcTdiIntro},
        {VizuRulePreset::tdiFullVizu, presetTdiFull, srcTdiFull},
        {VizuRulePreset::utd, presetUtd, srcUtd},
        {VizuRulePreset::gueVizu1, presetGueVizu1, srcGueVizu1},
        {VizuRulePreset::gueCcr, presetGueCcr, srcGueCcr},
        {VizuRulePreset::practice, presetPractice, srcPractice},
    };
    ASSERT_EQ(std::size(presets), allCases<VizuRulePreset>().size());
    for (const auto& p : presets) {
        EXPECT_EQ(presetNssCavern + static_cast<int>(p.preset), p.name) << rawValue(p.preset);
        EXPECT_EQ(srcNssCavern + static_cast<int>(p.preset), p.source) << rawValue(p.preset);
    }

    EXPECT_EQ(sideLeft + static_cast<int>(VizuSide::left), sideLeft);
    EXPECT_EQ(sideLeft + static_cast<int>(VizuSide::right), sideRight);
    // The straight side is checked by its distance from its neighbour, not through a VizuSide
    // case, so the three side identifiers have to stay consecutive.
    EXPECT_EQ(sideStraight, sideRight + 1);
}

TEST(VizuProfileText, DepthIdentifiersLieOutsideTheMainBlock) {
    for (const int id :
         {int(depthUnknown), int(depthMissing), int(depthEdit), int(depthConfirmZero),
          int(depthClear), int(statsDepthUnknown), int(statsDepthPartial)}) {
        // Both ends of the main block belong to it, so an identifier passes only below base or
        // above base + count - 1. An overlap would give one number two meanings.
        EXPECT_TRUE(id < base || id > base + count - 1) << id;
    }
    // Pinning the first number and the distance fixes the whole range: 2885 + 6 = 2891 is the
    // last, which makes room for the seven identifiers listed above. The loop over this range in
    // the placeholder test relies on it having no gaps.
    EXPECT_EQ(depthUnknown, 2885);
    EXPECT_EQ(statsDepthPartial - depthUnknown, 6);
}

// Feature, level and preset names are looked up by position: each must have a text of its own.
TEST(VizuProfileText, IndexedNamesAreDistinctInEveryLanguage) {
    for (const auto& language : I18n::languages) {
        // A set drops duplicates, so its size equals the number of cases only when no two texts
        // are the same. With 11 features, two sharing a translation would leave 10 entries.
        std::set<std::string> features;
        for (const auto kind : allCases<VizuFeatureKind>()) {
            features.insert(I18n::render(language.code, fSump + static_cast<int>(kind), {}));
        }
        EXPECT_EQ(features.size(), allCases<VizuFeatureKind>().size()) << language.code;
        std::set<std::string> levels;
        // Levels are walked by identifier instead of by case, which works because the run from
        // levelCavern to levelCcr is consecutive and five long.
        for (int i = levelCavern; i <= levelCcr; ++i) {
            levels.insert(I18n::render(language.code, i, {}));
        }
        EXPECT_EQ(levels.size(), 5u) << language.code;
        std::set<std::string> sources;
        for (const auto preset : allCases<VizuRulePreset>()) {
            sources.insert(
                I18n::render(language.code, srcNssCavern + static_cast<int>(preset), {}));
        }
        EXPECT_EQ(sources.size(), allCases<VizuRulePreset>().size()) << language.code;
    }
}

/// The numbered placeholders of a catalogue template, in the order they first appear.
std::set<int> placeholders(const std::string& text) {
    // A set makes repeats harmless: "{0} of {1}, {0}" gives 0 and 1, since a translation may use
    // the same argument twice.
    std::set<int> found;
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // An opening brace with no closing one, or an empty pair, names no argument and is
        // skipped. The continue still runs the loop's step, so the search moves on and ends.
        if (close == std::string::npos || close == open + 1) {
            continue;
        }
        int n = 0;
        bool digits = true;
        // Digits build the number from the left, so "{12}" goes through 1 to 12. One other
        // character clears the flag for good and the number is then discarded. Since the search
        // resumes just after the opening brace, "{a{1}" first fails on "a{1" and then still yields
        // 1.
        for (std::size_t i = open + 1; i < close; ++i) {
            digits = digits && text[i] >= '0' && text[i] <= '9';
            n = n * 10 + (text[i] - '0');
        }
        if (digits) {
            found.insert(n);
        }
    }
    return found;
}

// Callers fill {0} … {n-1}; a translation that drops or invents one loses or garbles a value.
TEST(VizuProfileText, EveryTextTakesTheArgumentsItsCallersPass) {
    // Each row is an identifier and how many arguments it is rendered with. An identifier left out
    // counts as taking none, so a text that gains its first placeholder needs a new row here.
    const std::vector<std::pair<int, int>> arities = {
        {errSize, 1},
        {errStation, 1},
        {errLeg, 2},
        {errFileSize, 1},
        {limDepth, 4},
        {limPen, 4},
        {limStart, 4},
        {limBailout, 4},
        {limStages, 2},
        {limDeco, 2},
        {limRestriction, 2},
        {limSetpoint, 4},
        {limMixed, 1},
        {lengthAbout, 1},
        {jumpLine, 5},
        {gapLine, 3},
        {teeLine, 3},
        {junctionLine, 3},
        {recover, 1},
        {spools, 4},
        {routeStart, 3},
        {routeRun, 3},
        {routeGap, 1},
        {routeGapAt, 1},
        {routeTee, 3},
        {routeJump, 3},
        {routeEnd, 3},
        {routeEdited, 1},
        {advHalocline, 1},
        {advAirbell, 1},
        {advNomount, 1},
        {advRestriction, 1},
        {advSump, 1},
        {atPoint, 1},
        {between, 2},
        {beyond, 1},
        {turnRule, 1},
        {turnBefore, 4},
        {turnReached, 2},
        {ccrWorst, 1},
        {ccrBailout, 2},
        {ccrScrubber, 4},
        {ccrO2, 5},
        {ccrDil, 5},
        {ccrTurn, 4},
        {ccrTurnOk, 2},
        {stagesNeed, 2},
        {stageProposal, 5},
        {stagesShort, 2},
        {stagesShortUnknown, 1},
        {levelNoStages, 2},
        {decoAtEntry, 1},
        {decoCarried, 1},
        {teamLimit, 2},
        {assumeOc, 6},
        {assumeCcr, 7},
        {sensOc, 2},
        {sensCcr, 2},
        {upTo, 1},
        {vizuChosen, 1},
        {kmAway, 1},
        {imported, 3},
        {profileStats, 3},
        {sourceLine, 1},
        {goTarget, 1},
        {goVia, 1},
        {goBuilt, 2},
        {makeTarget, 1},
        {levelFromCerts, 1},
        {sharedBy, 2},
        {reachMax, 1},
        {stageProposalCcr, 4},
        {depthMissing, 1},
        {statsDepthUnknown, 2},
        {statsDepthPartial, 3},
    };
    // The identifiers come from two separate ranges, because the depth texts were numbered outside
    // the main block and a single loop would miss them.
    std::vector<int> ids;
    for (int id = base; id < base + count; ++id) {
        ids.push_back(id);
    }
    for (int id = depthUnknown; id <= statsDepthPartial; ++id) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        // Zero is the result when no row matches. For errLeg the scan finds 2, and the expected
        // set becomes 0 and 1.
        int arity = 0;
        for (const auto& [known, n] : arities) {
            arity = known == id ? n : arity;
        }
        std::set<int> expected;
        for (int i = 0; i < arity; ++i) {
            expected.insert(i);
        }
        for (const auto& language : I18n::languages) {
            const auto& list = I18n::catalog(language.code);
            // This must come before the indexing below and must be an ASSERT: a catalogue that is
            // too short would otherwise be read past its end.
            ASSERT_LT(std::size_t(id), list.size()) << id << " " << language.code;
            const std::string& text = list[std::size_t(id)];
            EXPECT_FALSE(text.empty()) << id << " " << language.code;
            // Comparing sets catches both directions at once. With two arguments, a text using {0}
            // and {2} fails for lacking 1 as well as for having 2.
            EXPECT_EQ(placeholders(text), expected) << id << " " << language.code << ": " << text;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_profile_text_test_cpp
