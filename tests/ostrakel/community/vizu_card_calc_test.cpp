// A cave plan from a community card: targets, the card's notes and the calculation.
#include "ostrakel/community/vizu_card_calc.hpp"

#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_card_calc_test_cpp {

namespace {

using namespace ostrakel;
using Kind = VizuCardPointKind;

// Calculates a cave plan from a community card and checks the choice of targets, the notes shown
// with it and the finished result. The card built here has three stations along one line, at 120,
// 300 and 450 m, and they are addressed by position as p1, p2 and p3. The middle one is the turn
// point and has a blank name, which serves both the naming test and the default target. calculate
// returns nothing when the card offers no target, the id is unknown or the plan already follows an
// atlas route.
VizuCard lineCard() {
    VizuCard c;
    c.id = "Card01abc";
    c.version = 4;
    c.name = "Blue";
    c.status = VizuCardStatus::community;
    c.entryDepthM = 3;
    c.points = {
        VizuCardPoint{.name = "Gate", .distanceM = 120, .depthM = 12, .kind = Kind::restriction},
        VizuCardPoint{.name = " \t", .distanceM = 300, .depthM = 18, .kind = Kind::turnPoint},
        VizuCardPoint{.name = "End", .distanceM = 450, .depthM = 21, .kind = Kind::lineEnd},
    };
    return c;
}

// Language and units are global settings and the tests compare finished texts, so both are set
// before each test rather than taken from whatever ran earlier.
class VizuCardCalc : public ::testing::Test {
protected:
    void SetUp() override {
        I18n::setLanguage("en");
        Units::set(UnitSystem::metric);
    }
};

TEST_F(VizuCardCalc, TargetsFollowTheLineAndNameBlankStationsByKind) {
    const auto targets = VizuCards::targets(lineCard());
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].first, "p1");
    // rfind with position 0 looks only at the start of the text, so a result of 0 means "starts
    // with".
    EXPECT_EQ(targets[0].second.rfind("Gate · ", 0), 0u) << targets[0].second;
    EXPECT_NE(targets[0].second.find("12 m"), std::string::npos) << targets[0].second;
    // A name of just a space and a tab counts as blank, and the text for the station's kind stands
    // in for it.
    EXPECT_EQ(targets[1].second.rfind(I18n::text(VizuCardText::pointTurn) + " · ", 0), 0u)
        << targets[1].second;

    VizuCard lone = lineCard();
    lone.points.clear();
    // Sumps are not targets. A card that has nothing else gives an empty list, and so nothing to
    // calculate even with the default target.
    lone.sumps = {VizuCardSump{.name = "S", .depthM = 5, .lengthM = 10}};
    EXPECT_TRUE(VizuCards::targets(lone).empty());
    EXPECT_FALSE(VizuCards::calculate(PlanInput::sampleTech(), lone, std::nullopt, true, false));
}

TEST_F(VizuCardCalc, NotesInOrder) {
    VizuCard c = lineCard();
    c.status = VizuCardStatus::draft;
    c.requiredLevel = VizuRuleLevel::fullVizu;
    c.guideRequired = true;
    // Only "Second" has a distance along the line. The other two cannot be placed on the route, so
    // the note below names them, using the general word for the one without a name.
    c.sumps = {VizuCardSump{.name = "", .depthM = 5, .lengthM = 10},
               VizuCardSump{.name = "Second", .depthM = 5, .lengthM = 10, .distanceM = 200},
               VizuCardSump{.name = "Third", .depthM = 5, .lengthM = 10}};
    // notes reads the diver's level from a plan with cave data, and a calculated plan is a ready
    // source of one.
    PlanInput intro = VizuCards::calculate(PlanInput::sampleTech(), c, "p1", false, false)->plan;
    intro.vizu.mutate().level = VizuRuleLevel::intro;
    PlanInput tech = intro;
    // tech starts as a copy of intro, and mutate() must change the copy alone, because both plans
    // are compared below.
    tech.vizu.mutate().level = VizuRuleLevel::techVizu;
    const std::string full = VizuRules::levelName(VizuRuleLevel::fullVizu);
    const std::string sumps =
        I18n::text(VizuCardText::noteSumpsOff, I18n::text(VizuCardText::pointSump) + ", Third");
    // The order is fixed: draft state, level, guide, sumps. An intro plan is below the required
    // level, so that note names both levels.
    EXPECT_EQ(
        VizuCards::notes(c, intro),
        (std::vector<std::string>{I18n::text(VizuCardText::noteDraft),
                                  I18n::text(VizuCardText::noteLevelLow,
                                             VizuRules::levelName(VizuRuleLevel::intro), full),
                                  I18n::text(VizuCardText::noteGuide), sumps}));
    // A techVizu plan is not below fullVizu, so the note just states the requirement. Without a
    // plan there is nothing to compare, and the same plain note appears.
    EXPECT_EQ(VizuCards::notes(c, tech)[1], I18n::text(VizuCardText::noteLevel, full));
    EXPECT_EQ(VizuCards::notes(c, std::nullopt)[1], I18n::text(VizuCardText::noteLevel, full));
    // A community card that asks for no level or guide and has no sumps needs no notes.
    EXPECT_TRUE(VizuCards::notes(lineCard(), std::nullopt).empty());
}

TEST_F(VizuCardCalc, CalculatesTheRouteToTheTarget) {
    const PlanInput base = PlanInput::sampleTech();
    const VizuCard c = lineCard();
    const auto calc = VizuCards::calculate(base, c, std::nullopt, false, false);
    ASSERT_TRUE(calc);
    ASSERT_TRUE(calc->plan.vizu);
    // The default target is the turn point, 300 m in.
    const auto& points = calc->plan.vizu->points;
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(points.empty());
    EXPECT_DOUBLE_EQ(points.back().distanceM, 300);
    // The error text is printed on failure, which shows why the calculation stopped.
    EXPECT_FALSE(calc->result.error) << calc->result.error.value_or("");
    EXPECT_TRUE(calc->advice);
    EXPECT_FALSE(calc->gasSet.empty());
    EXPECT_FALSE(calc->scheme.empty());

    const auto farther = VizuCards::calculate(base, c, "p3", false, false);
    ASSERT_TRUE(farther);
    // The route ends at the chosen target, so p3 takes it to the end of the line.
    EXPECT_DOUBLE_EQ(farther->plan.vizu->points.back().distanceM, 450);
    // An id that is given but is no target gives no result. The empty string counts as given, so
    // it does not fall back to the turn point as nullopt does.
    for (const char* bad : {"e", "p9", ""}) {
        EXPECT_FALSE(VizuCards::calculate(base, c, std::string(bad), false, false)) << bad;
    }
}

TEST_F(VizuCardCalc, GasSetLinesCarryNoEmptyCells) {
    const auto calc = VizuCards::calculate(PlanInput::sampleTech(), lineCard(), "p3", true, true);
    ASSERT_TRUE(calc);
    for (const auto& line : calc->gasSet) {
        // Two separators with nothing between them, or a dash in place of a value, would be an
        // empty cell. Such cells have to be left out before the line is joined.
        EXPECT_EQ(line.find(" ·  · "), std::string::npos) << line;
        EXPECT_EQ(line.find("—"), std::string::npos) << line;
    }
}

TEST_F(VizuCardCalc, APlanOnAnAtlasRouteIsLeftAlone) {
    // This first run succeeds with the same card and target, so the refusal below can come only
    // from the atlas route.
    const auto first =
        VizuCards::calculate(PlanInput::sampleTech(), lineCard(), "p1", false, false);
    ASSERT_TRUE(first);
    PlanInput atlas = first->plan;
    // An empty route is enough: its presence decides, not its content.
    atlas.vizu.mutate().atlasRoute.emplace();
    EXPECT_FALSE(VizuCards::calculate(atlas, lineCard(), "p1", false, false));
}

} // namespace

} // namespace ostrakel_tests::vizu_card_calc_test_cpp
