// Every keyed text the cave code shows exists in all six languages with its placeholders.
#include "ostrakel/cave/vizu_depths.hpp"
#include "ostrakel/cave/vizu_photo_plan_text.hpp"
#include "ostrakel/cave/vizu_route_kinds.hpp"
#include "ostrakel/cave/vizu_text.hpp"
#include "ostrakel/model/units.hpp"
#include "ostrakel/text/i18n.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ostrakel;

namespace {

struct Key {
    const char* key;
    int arguments;
};

void expectComplete(const VizuKeyedTable& table, const char* name, const std::vector<Key>& keys) {
    for (const auto& [key, arguments] : keys) {
        EXPECT_NE(std::find(table.keys.begin(), table.keys.end(), key), table.keys.end())
            << name << ": " << key << " is not declared";
        for (const auto& language : I18n::languages) {
            const auto texts = table.text.table().find(language.code);
            ASSERT_NE(texts, table.text.table().end()) << name << " lacks " << language.code;
            const auto text = texts->second.find(key);
            ASSERT_NE(text, texts->second.end()) << name << ": " << key << " in " << language.code;
            EXPECT_FALSE(text->second.empty()) << key << " " << language.code;
            for (int i = 0; i < arguments; ++i) {
                EXPECT_NE(text->second.find(fmt::format("{{{}}}", i)), std::string::npos)
                    << name << ": " << key << " in " << language.code << " lacks {" << i << "}";
            }
            EXPECT_EQ(text->second.find(fmt::format("{{{}}}", arguments)), std::string::npos)
                << name << ": " << key << " in " << language.code << " has a placeholder too many";
        }
    }
}

TEST(VizuCaveTexts, KeyedTablesHoldEveryKeyShown) {
    expectComplete(VizuRouteKinds::table(), "vizu-route-kind-text",
                   {{"EXIT", 0},
                    {"ERR_SAME_AS", 1},
                    {"ERR_HOLD", 0},
                    {"ERR_CCR", 0},
                    {"ERR_DPV", 0},
                    {"ERR_TEAM", 0}});
    expectComplete(VizuExtraText::table(), "vizu-extra-text",
                   {{"ED_TRAVERSE", 0},
                    {"ED_ONLY_DECO", 0},
                    {"ED_NO_RANGE", 4},
                    {"ED_RANGE", 5},
                    {"TURN_HALF15_RETIRED", 0},
                    {"TURN_CUSTOM_SOFT", 1}});
    expectComplete(VizuDepths::Text::table(), "vizu-depth-assumption-text",
                   {{"ROUTE_EMPTY", 0}, {"POINT_DEPTH_MISSING", 1}});
    expectComplete(VizuPhotoPlan::Text::table(), "vizu-photo-plan-text",
                   {{"GATE_NO_POINTS", 0},
                    {"GATE_SCALE", 0},
                    {"GATE_DEPTH_MISSING", 1},
                    {"GATE_DEPTH_BAD", 1},
                    {"GATE_DEPTH_UNCONFIRMED", 1},
                    {"GATE_DISTANCE_UNCONFIRMED", 1},
                    {"GATE_POINT", 1}});
}

TEST(VizuCaveTexts, CatalogueBlock) {
    EXPECT_EQ(VizuText::base, 1566);
    EXPECT_EQ(VizuText::base + VizuText::count - 1, 1748);
    EXPECT_EQ(VizuText::errPoints, VizuText::base + 2);
    EXPECT_EQ(VizuText::errMarks, 1577);
    EXPECT_EQ(VizuText::errGas, 1578);
    // The point number is shown in every language.
    for (const auto& language : I18n::languages) {
        EXPECT_NE(
            I18n::render(language.code, VizuText::errPoint, std::vector<TextArg>{7}).find('7'),
            std::string::npos)
            << language.code;
    }
}

TEST(VizuCaveTexts, SpeedLimitsFollowTheUnitSystem) {
    for (const auto& language : I18n::languages) {
        const std::string text =
            I18n::render(language.code, VizuText::errSpeed, {}, UnitSystem::imperial);
        EXPECT_NE(text.find("3\u2026330"), std::string::npos) << text;
        EXPECT_NE(text.find("3\u2026490"), std::string::npos) << text;
    }
}

} // namespace
