// A cave plan's time line gives one bottom time: the name's whole minutes, with the levels' own
// time and what the rest of in and out is, and the plan's name only where the name states minutes.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_cave_bottom_time_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// The walk's line: 600 m from 5 m to 25 m by a point at 400 m and 18 m, where an 11.1 L
/// EAN32 stage is left, twin 12 L of EAN32 on the back, named `name`.
PlanInput stagedLine(std::string name) {
    using namespace ostrakel::testing;
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::nitrox(32), 24, 200),
                               cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 11.1, 200)},
                              lineOf({{0, 5}, {400, 18}, {600, 25}}));
    input.name = std::move(name);
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu.mutate().stages = {stageOn(1, "P1")};
    return Vizu::withCompiledLevels(input);
}

TEST(PlanFiguresAgree, ACaveTimeLineGivesOneBottomTime) {
    // The walk read "In 41:17 · out 41:00 … bottom time with the descent 81 min, as the plan's
    // name gives it (the route's levels in and out take 80:17 min:s …)" for a plan named
    // "Thirds test": three figures for one time, and a name that gives none.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const PlanInput probe = stagedLine("Thirds test");
        const double minutes = PlanFormatter::bottomTimeMinutes(probe);
        const std::string statedName = "Caves · 25 m / " + PlanFormatter::clock(minutes);
        struct Case {
            std::string name;
            bool namesMinutes;
        } cases[] = {{"Thirds test", false}, {statedName, true}};
        for (const auto& c : cases) {
            const PlanInput input = stagedLine(c.name);
            const auto result = ostrakel::testing::calculated(input);
            ASSERT_FALSE(result.error) << variant.name;
            const auto shown = VizuTimePresentation::shown(result.times);
            ASSERT_TRUE(shown) << variant.name;
            const std::int64_t levelsSec =
                PlanFormatter::momentSeconds(PlanFormatter::levelMinutes(result.input));
            // The stage is left and picked up on the way: in and out hold more than the levels.
            ASSERT_GT(shown->routeSec(), levelsSec) << variant.name;
            const std::string line = VizuFormatter::timesLine(result);
            const std::string at = std::string(variant.name) + " · " + c.name + ": " + line;
            // The levels fall short of the whole minute: the name's minutes are the bottom time,
            // the levels' own time in brackets, and a name without minutes is not cited.
            ASSERT_NE(levelsSec % 60, 0) << at;
            const std::string head =
                I18n::text(VizuText::times, PlanFormatter::secondsClock(shown->inSec),
                           PlanFormatter::secondsClock(shown->outSec),
                           PlanFormatter::secondsClock(shown->afterExitSec),
                           PlanFormatter::secondsClock(shown->totalSec));
            EXPECT_EQ(line, I18n::text(TextId{c.namesMinutes ? 30892 : 30893}, head,
                                       PlanFormatter::clock(minutes),
                                       PlanFormatter::secondsClock(levelsSec),
                                       PlanFormatter::secondsClock(shown->routeSec() - levelsSec)))
                << at;
            EXPECT_EQ(VizuFormatter::routeBottomTime(result), PlanFormatter::clock(minutes)) << at;
        }
    }
}

TEST(PlanFiguresAgree, AGuidedCaveTimeLineCitesTheNameItsScreensShow) {
    // A guided plan has no typed name, yet every screen names it "Caves · 25 m / 81 min": its
    // result read "81 min, taken up to the whole minute" beside that name, as if it gave none.
    const auto named = [](ModeTree tree, const char* site) {
        tree.answers.site = site;
        return tree;
    };
    auto walked = Duzedurid::newTree(ProvMode::vizu);
    walked.answers.depth = 30;
    walked.answers.time = 50;
    walked.answers.branch = GasBranch::calc;
    struct Case {
        const char* name;
        ModeTree tree;
        bool otherTime; ///< in and out hold gas switches or stops beside the levels
    } cases[] = {
        {"a dive at one depth", walked, false},
        {"a line with its stops after the exit", caveLine(600, 25), true},
        {"a line with its stops inside", caveLineFromTheSurface(), true},
        {"a line at a named site", named(caveLine(600, 25), "Ginnie Ballroom"), true},
    };
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(variant.name) + " · " + c.name);
            const auto context = plan_figures::context(variant.units);
            const auto run = DuzeduridMapper::run(c.tree, context);
            ASSERT_TRUE(run.vizu);
            ASSERT_FALSE(run.vizu->error);
            const auto& result = *run.vizu;
            const auto shown = VizuTimePresentation::shown(result.times);
            ASSERT_TRUE(shown);
            // The name the result, the slate and the save show, as the plans list shows it.
            auto plan = run.input;
            plan.name = PlanCodes::planName(c.tree, context, PlanCodes::isRu());
            const double minutes = PlanFormatter::bottomTimeMinutes(result.input);
            const std::string bottom = PlanFormatter::clock(minutes);
            ASSERT_TRUE(contains(PlanCodes::shownName(plan), "/ " + bottom))
                << PlanCodes::shownName(plan);
            const std::int64_t levelsSec =
                PlanFormatter::momentSeconds(PlanFormatter::levelMinutes(result.input));
            ASSERT_NE(levelsSec % 60, 0) << "the levels fall short of the whole minute";
            const std::int64_t otherSec = shown->routeSec() - levelsSec;
            ASSERT_EQ(otherSec > 0, c.otherTime);
            const auto clock = [](std::int64_t s) { return PlanFormatter::secondsClock(s); };
            const std::string head =
                I18n::text(VizuText::times, clock(shown->inSec), clock(shown->outSec),
                           clock(shown->afterExitSec), clock(shown->totalSec));
            const std::string line = VizuFormatter::timesLine(result);
            EXPECT_EQ(line, c.otherTime
                                ? I18n::text(TextId{30892}, head, bottom, clock(levelsSec),
                                             clock(otherSec))
                                : I18n::text(TextId{30230}, head, bottom, clock(levelsSec)));
            // The slate under that name says the same.
            EXPECT_TRUE(contains(VizuInventorySheet::slate(plan, result), line));
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cave_bottom_time_test_cpp
