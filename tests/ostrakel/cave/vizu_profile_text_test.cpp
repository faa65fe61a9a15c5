// The cave-profile text block: its bounds, the runs indexed by position, and their texts.
#include "ostrakel/cave/vizu_profile_text.hpp"

#include "ostrakel/cave/vizu_profile.hpp"
#include "ostrakel/cave/vizu_rules.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace ostrakel;
using namespace ostrakel::VizuProfileText;

namespace {

TEST(VizuProfileText, BlockBoundsAndRuns) {
    EXPECT_EQ(base, errProfile);
    EXPECT_EQ(base + count - 1, errNotConnected);
    EXPECT_EQ(fSump + static_cast<int>(VizuFeatureKind::note), fNote);
    EXPECT_EQ(fSump + static_cast<int>(VizuFeatureKind::tee), fTee);
    EXPECT_EQ(levelCavern + static_cast<int>(VizuRuleLevel::ccrVizu), levelCcr);
    EXPECT_EQ(presetNssCavern + static_cast<int>(VizuRulePreset::practice), presetPractice);
    EXPECT_EQ(sideRight, sideLeft + 1);
}

// Feature, level and preset names are looked up by position: each must have a text of its own.
TEST(VizuProfileText, IndexedNamesAreDistinctInEveryLanguage) {
    for (const auto& language : I18n::languages) {
        std::set<std::string> features;
        for (const auto kind : allCases<VizuFeatureKind>()) {
            features.insert(I18n::render(language.code, fSump + static_cast<int>(kind), {}));
        }
        EXPECT_EQ(features.size(), allCases<VizuFeatureKind>().size()) << language.code;
        std::set<std::string> levels;
        for (int i = levelCavern; i <= levelCcr; ++i) {
            levels.insert(I18n::render(language.code, i, {}));
        }
        EXPECT_EQ(levels.size(), 5u) << language.code;
    }
}

} // namespace
