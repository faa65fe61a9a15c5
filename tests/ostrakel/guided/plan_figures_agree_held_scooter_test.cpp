// A scooter plan its time at the target turns short of its target: the exit rule weighs the turn
// every output names, on the gas the dive has there after that time.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

namespace ostrakel_tests::plan_figures_agree_held_scooter_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

const PlanWarning* exitRuleWarning(const std::vector<PlanWarning>& warnings) {
    const auto at = std::ranges::find_if(warnings, [](const PlanWarning& w) {
        return w.textId == VizuMaxText::wDpvTdiSwim || w.textId == VizuMaxText::wDpvTdiDpv;
    });
    return at == warnings.end() ? nullptr : &*at;
}

TEST(PlanFiguresAgree, AHeldScooterPlansExitRuleWeighsTheHeldTurn) {
    // With 10 min at the target the dive turned at 448 m on "Back gas 134 bar" while the exit
    // rule weighed the scooter limit at 483 m and "4 039 L left at the turn", the gas reached
    // there on the way in before any time at the target; with 20 and 30 min it still did.
    for (const double holdMin : {10.0, 20.0, 30.0}) {
        const PlanInput input = ostrakel::testing::scooterLine(60, holdMin);
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const std::string name =
                std::to_string(static_cast<int>(holdMin)) + " min, " + std::string(variant.name);
            const auto result = checked(input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            ASSERT_TRUE(result.heldTurnM && result.heldTurn && result.max && result.max->dpv)
                << name;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            const double turnM = *result.heldTurnM;
            ASSERT_NEAR(VizuVerdict::turnLimitM(*track, result), turnM, 1e-6)
                << name << ": every output names the held turn";
            const auto& dpv = *result.max->dpv;
            ASSERT_TRUE(dpv.limitM && *dpv.limitM > turnM + 5)
                << name << ": the scooter limit lies beyond it";
            ASSERT_TRUE(dpv.ruleNeedL && dpv.ruleHaveL) << name;

            // Left at the turn is what the gauge reads there: the turn line's pressure when the
            // gas turns the dive, more when a limit turns it first.
            const auto named = VizuTrackText::turnCylinders(result);
            ASSERT_FALSE(named.empty()) << name;
            double gaugeL = 0;
            double backL = 0;
            for (const auto& cylinder : named) {
                const double volumeL =
                    input.cylinders[static_cast<std::size_t>(cylinder.cylinderIndex)].volumeL;
                EXPECT_GE(cylinder.actualBar, cylinder.turnBar - 1e-6) << name;
                gaugeL += cylinder.actualBar * volumeL;
                backL = std::max(backL, volumeL);
            }
            const auto line = VizuTrackText::turnLine(input, result);
            ASSERT_TRUE(line) << name;
            EXPECT_NEAR(*dpv.ruleHaveL, gaugeL, backL) << name << ": " << *line;

            // Twice the swim out from that turn, between the entry's and the turn's pressure.
            const auto& cave = *input.vizu;
            const auto& first = cave.points.front();
            const auto& last = cave.points.back();
            const double turnDepthM = first.depthM + (last.depthM - first.depthM) * turnM /
                                                         (last.distanceM - first.distanceM);
            const double swimMin = turnM / cave.dpv->swimSpeedMpm.value_or(cave.swimSpeedMpm);
            const double sac = input.settings.sacBottom * cave.dpv->swimSacFactor;
            EXPECT_GT(*dpv.ruleNeedL, 2 * sac * swimMin * input.env.pressureAtDepth(first.depthM))
                << name;
            EXPECT_LT(*dpv.ruleNeedL, 2 * sac * swimMin * input.env.pressureAtDepth(turnDepthM))
                << name;

            // The warning and the scooter card read those figures, and only once.
            const std::string have = Units::format(*dpv.ruleHaveL, UnitQuantity::gasVolume);
            const auto* warning = exitRuleWarning(result.warnings);
            ASSERT_EQ(warning != nullptr, *dpv.ruleNeedL > *dpv.ruleHaveL) << name;
            EXPECT_EQ(std::ranges::count_if(result.warnings,
                                            [](const PlanWarning& w) {
                                                return w.textId == VizuMaxText::wDpvTdiSwim ||
                                                       w.textId == VizuMaxText::wDpvTdiDpv;
                                            }),
                      warning ? 1 : 0)
                << name;
            if (warning) {
                EXPECT_TRUE(contains(warning->text, have)) << name << ": " << warning->text;
            }
            const auto* analysed = exitRuleWarning(result.max->warnings);
            EXPECT_EQ(analysed ? std::optional(analysed->text) : std::nullopt,
                      warning ? std::optional(warning->text) : std::nullopt)
                << name;
            const auto cards = VizuMaxReport::cards(input, result);
            const auto card =
                std::ranges::find_if(cards, [](const auto& c) { return c.id == "dpv"; });
            ASSERT_NE(card, cards.end()) << name;
            EXPECT_TRUE(std::ranges::any_of(card->lines, [&](const auto& l) {
                return contains(l.text, have);
            })) << name;
        }
    }
}

TEST(PlanFiguresAgree, AHeldTurnLiesInsideEveryLimitOfTheHeldPlan) {
    // The dive turned at 448 m with 10 min held there had a scooter limit of its own at 445 m:
    // the turn was searched on the gas alone, and the time held at the turn leaves less gas for
    // a swim out after a scooter failure there than the way in did.
    struct Case {
        const char* name;
        PlanInput input;
    };
    const Case cases[] = {
        {"scooter of 60 min, 10 min held", ostrakel::testing::scooterLine(60, 10)},
        {"scooter of 60 min, 20 min held", ostrakel::testing::scooterLine(60, 20)},
        {"scooter of 60 min, 30 min held", ostrakel::testing::scooterLine(60, 30)},
        {"scooter of 45 min, 10 min held", ostrakel::testing::scooterLine(45, 10)}};
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    for (const auto& c : cases) {
        const auto result = checked(c.input);
        ASSERT_FALSE(result.error) << c.name << ": " << *result.error;
        ASSERT_TRUE(result.heldTurnM && result.heldPlan) << c.name;
        const double turnM = *result.heldTurnM;
        const Vizu::VizuResult& held = *result.heldPlan;
        ASSERT_TRUE(held.max) << c.name;
        if (const auto nearest = VizuMax::nearestTurn(*held.max)) {
            EXPECT_GE(nearest->first, turnM - 1e-6)
                << c.name << ": a limit of the held plan at " << nearest->first << " m";
        }
        const auto heldTrack = VizuTrack::of(held);
        ASSERT_TRUE(heldTrack) << c.name;
        EXPECT_FALSE(VizuVerdict::extendedTurnLabel(*heldTrack, held)) << c.name;
        EXPECT_NEAR(VizuVerdict::turnLimitM(*heldTrack, held), turnM, 1e-6) << c.name;

        // The Check's turn fix proposes that very turn.
        const auto fixes = VizuVerdict::fixes(c.input, VizuVerdict::searchBudget);
        const auto fix = std::ranges::find_if(
            fixes, [](const auto& f) { return f.kind == VizuVerdict::FixKind::turnEarlier; });
        ASSERT_NE(fix, fixes.end()) << c.name;
        EXPECT_EQ(fix->label, I18n::text(VizuGasText::fixTurn, VizuFormat::metres(turnM)))
            << c.name;
        const auto moved = checked(fix->apply(c.input));
        ASSERT_FALSE(moved.error) << c.name;
        const auto movedTrack = VizuTrack::of(moved);
        ASSERT_TRUE(movedTrack) << c.name;
        EXPECT_FALSE(VizuVerdict::extendedTurnLabel(*movedTrack, moved)) << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_held_scooter_test_cpp
