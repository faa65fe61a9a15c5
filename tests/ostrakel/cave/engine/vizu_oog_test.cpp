// Buddy out-of-gas scenarios per position, the worst row and the names of scenario rows.
#include "ostrakel/cave/engine/vizu_oog.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_oog_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;

namespace {

std::vector<Vizu::ScenarioRow> rowsOf(const PlanInput& input, int* ticks = nullptr) {
    const auto prepared = Vizu::prepared(input);
    EXPECT_TRUE(prepared.input);
    const VizuPlan& cave = *input.vizu;
    return Vizu::outOfGas(
        *prepared.input, cave, VizuRoute::bottomCylinder(*prepared.input, cave),
        VizuRoute::stageCylinders(*prepared.input, cave),
        [ticks] {
            if (ticks) {
                ++*ticks;
            }
        },
        std::nullopt);
}

TEST(VizuOutOfGas, OneRowPerPointAndDirection) {
    const ScopedLanguage en("en");
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> line;
        std::vector<std::pair<std::int64_t, bool>> rows; ///< point, inbound
    } cases[] = {
        {"two points: the target only", {{0, 5}, {100, 20}}, {{1, true}}},
        {"three points", {{0, 5}, {100, 20}, {200, 25}}, {{1, true}, {2, true}, {1, false}}},
        {"four points",
         {{0, 5}, {100, 20}, {200, 25}, {300, 30}},
         {{1, true}, {2, true}, {3, true}, {2, false}, {1, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanInput input =
            inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 24, 232)}, lineOf(c.line));
        int ticks = 0;
        const auto rows = rowsOf(input, &ticks);
        ASSERT_EQ(rows.size(), c.rows.size());
        EXPECT_EQ(ticks, static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].point, c.rows[i].first);
            EXPECT_EQ(rows[i].inbound, c.rows[i].second);
            EXPECT_EQ(rows[i].distanceM, c.line[static_cast<std::size_t>(rows[i].point)].first);
        }
        const VizuPlan& cave = *input.vizu;
        EXPECT_EQ(Vizu::scenarioName(cave, rows.front()),
                  rows.size() == 1 ? I18n::text(VizuText::atTarget)
                                   : I18n::text(VizuText::scenarioRow, cave.pointName(1)));
        if (rows.back().point != static_cast<std::int64_t>(cave.points.size()) - 1) {
            EXPECT_EQ(Vizu::scenarioName(cave, rows.back()),
                      I18n::text(VizuText::scenarioRow, cave.pointName(1)) + " " +
                          I18n::text(VizuText::outSuffix));
        }
    }
}

TEST(VizuOutOfGas, ProblemAtTheTargetWithoutPenaltyIsThePlannedDive) {
    // No extra minutes, no extra breathing, no slower exit: the donor's exit is the planned one.
    PlanInput input =
        inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 24, 232)}, lineOf({{0, 5}, {100, 20}}));
    VizuOutOfGas& oog = input.vizu.mutate().outOfGas;
    oog.problemMin = 0;
    oog.pairFactor = 1;
    oog.speedFactor = 1;
    oog.oneStageForTwo = false;
    const auto rows = rowsOf(input);
    ASSERT_EQ(rows.size(), 1u);
    const auto main = Vizu::planCalculated(input);
    const Vizu::Run& run = *main.mainRun;
    const double usedTurn = run.cylinderUntil(main.times.inMin, 0);
    const double usedAll = run.cylinderUntil(Vizu::endOfDive, 0);
    const auto& row = rows[0];
    EXPECT_NEAR(row.rt, main.times.inMin, 1e-9);
    EXPECT_NEAR(row.needL, usedAll - usedTurn, 1e-6);
    EXPECT_NEAR(row.haveL, 232 * 24 - usedTurn - 24 * oog.floorBar, 1e-6);
    EXPECT_NEAR(*row.donorBar, 232 - usedAll / 24, 1e-6);
    EXPECT_NEAR(row.margin, (row.haveL - row.needL) / row.needL, 1e-12);
    EXPECT_TRUE(row.ok);
    // Two divers on the donor's gas from the problem on need more than the planned exit.
    input.vizu.mutate().outOfGas.pairFactor = 2;
    const auto shared = rowsOf(input);
    EXPECT_GT(shared[0].needL, row.needL * 1.9);
}

TEST(VizuOutOfGas, ProblemOfNoMinutesCostsNoTimeOnAStage) {
    // With no problem minutes, no extra breathing and no slower exit, a problem at the target
    // or on the way out leaves the planned exit unchanged: a stage breathed there is not left
    // for the back gas and taken again (which cost two switch minutes at depth).
    struct Case {
        const char* name;
        PlanInput input;
    } cases[] = {
        {"stage carried to the target", stageToTheTarget()},
        {"stage dropped on the way", ocLineWithStage()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        VizuOutOfGas& oog = c.input.vizu.mutate().outOfGas;
        oog.problemMin = 0;
        oog.pairFactor = 1;
        oog.speedFactor = 1;
        const auto main = Vizu::planCalculated(c.input);
        ASSERT_TRUE(main.mainRun);
        const Vizu::Run& run = *main.mainRun;
        const Cylinder& back = c.input.cylinders[0];
        const Cylinder& stage = c.input.cylinders[1];
        const double stageEnd =
            stage.startPressureBar - run.cylinderUntil(Vizu::endOfDive, 1) / stage.volumeL;
        const auto last = static_cast<std::int64_t>(c.input.vizu->points.size()) - 1;
        std::size_t judged = 0;
        for (const auto& row : rowsOf(c.input)) {
            if (row.inbound && row.point != last) {
                continue; // a problem on the way in turns a shorter dive
            }
            SCOPED_TRACE(row.point);
            ++judged;
            ASSERT_FALSE(row.error);
            EXPECT_NEAR(row.runtimeMin.value_or(-1), run.result.runtimeMin, 1e-9);
            EXPECT_NEAR(
                *row.donorBar,
                back.startPressureBar - run.cylinderUntil(Vizu::endOfDive, 0) / back.volumeL, 1e-6);
            ASSERT_TRUE(row.stageBar);
            EXPECT_NEAR(*row.stageBar, stageEnd, 1e-6);
        }
        EXPECT_GT(judged, 0u);
        // Two divers on the donor's gas breathe more, but take no longer.
        oog.pairFactor = 2;
        for (const auto& row : rowsOf(c.input)) {
            if (!row.inbound || row.point == last) {
                EXPECT_NEAR(row.runtimeMin.value_or(-1), run.result.runtimeMin, 1e-9);
            }
        }
    }
}

TEST(VizuOutOfGas, DonorShortOfTheFloorFails) {
    const auto rows = rowsOf(ocLine(7, 200));
    ASSERT_FALSE(rows.empty());
    const auto& row = rows.front();
    EXPECT_LT(*row.donorBar, 20);
    EXPECT_FALSE(row.ok);
    EXPECT_LT(row.margin, 0);
}

TEST(VizuOutOfGas, WorstRowRanksErrorsThenFailuresThenDonorPressure) {
    const auto row = [](bool ok, std::optional<double> donor, bool error) {
        Vizu::ScenarioRow r;
        r.ok = ok;
        r.donorBar = donor;
        if (error) {
            r.error = "failed";
        }
        return r;
    };
    struct Case {
        const char* name;
        std::vector<Vizu::ScenarioRow> rows;
        std::optional<std::size_t> worst;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"all pass: lowest donor",
         {row(true, 80, false), row(true, 40, false), row(true, 60, false)},
         1},
        {"all pass: earliest of a tie", {row(true, 40, false), row(true, 40, false)}, 0},
        {"a failure beats every pass", {row(true, 10, false), row(false, 90, false)}, 1},
        {"an error beats every failure",
         {row(false, -50, false), row(false, std::nullopt, true)},
         1},
        {"errors compare an absent donor as 0",
         {row(false, std::nullopt, true), row(false, -1, true)},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Vizu::worstOcIndex(c.rows), c.worst);
    }
}

TEST(VizuOutOfGas, CylindersOfOneGasAreJudgedAsOneSupply) {
    const ScopedLanguage en("en");
    // A deco gas too small for the way out, once as one cylinder and once split in two of half
    // its size: the pair is one supply, short as the single cylinder is, and named once.
    const auto withDeco = [](std::vector<double> sizes) {
        PlanInput input = ocLine();
        std::uint8_t n = 1;
        for (const double size : sizes) {
            input.cylinders.push_back(cylinderOf(n++, GasRole::deco, Gas::nitrox(50), size, 200));
        }
        return input;
    };
    const PlanInput single = withDeco({0.4});
    const PlanInput twin = withDeco({0.2, 0.2});
    const auto one = rowsOf(single);
    const auto two = rowsOf(twin);
    ASSERT_EQ(one.size(), two.size());
    std::size_t short_ = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(one[i].stageBar.has_value(), two[i].stageBar.has_value());
        if (!one[i].stageBar) {
            continue;
        }
        EXPECT_NEAR(*two[i].stageBar, *one[i].stageBar, 1.0);
        if (one[i].shortCylinder == 1) {
            ++short_;
            EXPECT_EQ(two[i].shortCylinder, 1);
            EXPECT_EQ(two[i].shortCount, 2);
            EXPECT_EQ(Vizu::scenarioCylinder(twin, *twin.vizu, two[i]),
                      "2 × " + Vizu::scenarioCylinder(single, *single.vizu, one[i]));
        }
    }
    EXPECT_GT(short_, 0u) << "the deco gas runs short somewhere";
}

TEST(VizuOutOfGas, BailoutShortfallInBarOfTheGasCylinders) {
    const ScopedLanguage en("en");
    PlanInput input = ccrLine();
    input.cylinders[2].volumeL = 7;
    input.cylinders.push_back(cylinderOf(3, GasRole::bailout, Gas::nitrox(50), 7, 200));
    input.settings.reserveBar = 50;
    const VizuPlan& cave = *input.vizu;
    Vizu::ScenarioRow row;
    row.point = 2;
    row.inbound = true;
    row.gas = "EAN50";
    row.needL = 1400;
    row.haveL = 700;
    // Two 7 L cylinders of EAN50 are one supply named once with its count: 1400 L is 100 bar
    // of each, plus the 50 bar reserve; 700 L is 50. The 700 L missing, less than a fill, still
    // take a cylinder, as the gas left counts it.
    const std::string expected =
        I18n::text(VizuText::r4, I18n::text(VizuText::atTarget), "2 × EAN50", "150 bar",
                   VizuFormat::factor(1.5), "100 bar");
    ASSERT_EQ(expected.back(), '.');
    EXPECT_EQ(Vizu::bailoutShortText(input, cave, row),
              expected.substr(0, expected.size() - 1) +
                  " (that takes 1 more cylinder of 7 L at 200 bar).");
    // Short by 5600 L, two fills of the pair: counted in cylinders of 7 L, not pairs, and each
    // added keeps the 50 bar reserve, so 1050 L apiece take six (four full fills would leave
    // every one of them without its reserve).
    row.needL = 14 * 450;
    const std::string twoFills = Vizu::bailoutShortText(input, cave, row);
    EXPECT_NE(twoFills.find("(that takes 6 more cylinders of 7 L at 200 bar)"), std::string::npos)
        << twoFills;
    EXPECT_EQ(twoFills.find("EAN50"), twoFills.rfind("EAN50")) << twoFills;
    row.needL = 1400;
    // A gas no cylinder holds falls back to the largest candidate (the 11.1 L air), and a need
    // beyond its fill adds the more-cylinders phrase.
    row.gas = "Tx 18/45";
    row.needL = 11.1 * 400;
    const std::string text = Vizu::bailoutShortText(input, cave, row);
    EXPECT_NE(text.find("450 bar"), std::string::npos) << text;
    // 700 L are 63 bar above the reserve; the 3740 L short take three cylinders giving 1665 L
    // each above theirs.
    EXPECT_NE(text.find("113 bar available"), std::string::npos) << text;
    EXPECT_NE(text.find("(that takes 3 more cylinders of 11.1 L at 200 bar)"), std::string::npos)
        << text;
}

} // namespace

} // namespace ostrakel_tests::vizu_oog_test_cpp
