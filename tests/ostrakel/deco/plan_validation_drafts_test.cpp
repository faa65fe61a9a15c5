// The plan input check of drafts, saving, the atlas route gate and cylinder removal.
#include "ostrakel/deco/plan_validation.hpp"

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/deco/equipment_kit_drafts.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/deco/plan_validation_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel_tests::plan_validation_drafts_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing::validation;

namespace {

namespace T = PlanValidationText;

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(PlanValidation, EditableDraft) {
    EXPECT_TRUE(isEditableDraft(ocPlan()));
    EXPECT_TRUE(isEditableDraft(ccrPlan()));

    // The cases split into two kinds. Fields that contradict each other are accepted, since an
    // edit passes through such states. A value outside its range or an index to no cylinder is
    // refused.
    struct Case {
        const char* name;
        std::function<void(PlanInput&)> change;
        bool draft;
    };
    const Case cases[] = {
        {"setting out of range", [](PlanInput& p) { p.settings.descentRate = 0; }, false},
        {"level on a disabled cylinder", [](PlanInput& p) { p.cylinders[0].enabled = false; },
         true},
        {"two diluents", [](PlanInput& p) { p.cylinders[1].role = GasRole::diluent; }, true},
        {"two depths under switching", [](PlanInput& p) { p.levels[1].depthM = 30; }, true},
        {"switch depths crossed",
         [](PlanInput& p) { p.settings.ascentSwitchDepth = p.settings.descentSwitchDepth; }, true},
        {"oxygen diluent", [](PlanInput& p) { p.cylinders[0].gas = Gas::oxygen; }, true},
        {"level on a bailout cylinder", [](PlanInput& p) { p.levels[1].cylinderIndex = 1; }, true},
        {"level on a missing cylinder", [](PlanInput& p) { p.levels[1].cylinderIndex = 7; }, false},
        {"bad setpoint", [](PlanInput& p) { p.settings.bottomSetpoint = 2; }, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh plan, so one broken field cannot influence the next case.
        auto plan = ccrPlan();
        c.change(plan);
        EXPECT_EQ(isEditableDraft(plan), c.draft) << c.name;
    }
    // A cave plan that cannot be compiled yet is judged without its levels.
    const auto line = [](std::vector<std::pair<double, double>> points) {
        // Turns pairs of distance and depth into a cave line with ids P0, P1 and so on, which
        // gives each point a distinct id.
        VizuPlan cave;
        for (std::size_t i = 0; i < points.size(); ++i) {
            cave.points.push_back(VizuPoint{.id = "P" + std::to_string(i),
                                            .distanceM = points[i].first,
                                            .depthM = points[i].second});
        }
        return cave;
    };
    const auto caveWithBrokenLevels = [](VizuPlan cave) {
        auto plan = ocPlan();
        plan.vizu = std::move(cave);
        // The level at 350 m is one the check refuses. The answer therefore tells whether the
        // levels were judged: false means they were, true means they were left out.
        plan.levels = {level(350, 10, 0)};
        return plan;
    };
    EXPECT_FALSE(isEditableDraft(caveWithBrokenLevels(line({{0, 5}, {200, 20}}))))
        << "a line that can be compiled keeps its levels";
    // Two points at the same place give a line with no length, so no levels can be made from it.
    EXPECT_TRUE(isEditableDraft(caveWithBrokenLevels(line({{0, 0}, {0, 0}})))) << "empty route";
    auto unknown = line({{0, 5}, {200, 20}});
    // The rest of the line is the one that was refused above, so the unknown depth alone changes
    // the answer.
    unknown.points[1].depthKnown = false;
    EXPECT_TRUE(isEditableDraft(caveWithBrokenLevels(unknown))) << "an unknown depth";
    auto routed = line({{0, 5}, {200, 20}});
    // A route that is merely present, with nothing filled in, is enough for the levels to be left
    // out.
    routed.atlasRoute = VizuAtlasRoute{};
    EXPECT_TRUE(isEditableDraft(caveWithBrokenLevels(routed))) << "an atlas route";
    // The rest of the plan is still judged.
    auto badSettings = caveWithBrokenLevels(routed);
    // Leaving out the levels must not leave out the settings: an ascent rate of zero still fails.
    badSettings.settings.ascentRate = 0;
    EXPECT_FALSE(isEditableDraft(badSettings));

    // The draft is a copy: the plan keeps its own mode and cylinders.
    auto plan = ccrPlan();
    plan.cylinders[0].enabled = false;
    // The copy is taken before the check, because the check may relax the mode or the cylinders in
    // order to judge a draft and must do so without touching the caller's plan.
    const auto before = plan;
    EXPECT_TRUE(isEditableDraft(plan));
    EXPECT_EQ(plan, before);
    // The same plan passes as a draft and fails the full check. Being editable says nothing about
    // being ready to calculate.
    EXPECT_EQ(problemOf(plan), T::levelCylinderOff);
}

/// The sample plan (without its cave plan) with `route` applied.
PlanInput onRoute(const VizuAtlasRoute& route) {
    auto plan = ocPlan();
    plan.vizu = std::nullopt;
    // The route writes into a plan that has no cave plan of its own, so whatever the result holds
    // of one comes from the route.
    return VizuAtlasRoutes::applyTo(plan, route);
}

TEST(PlanValidation, RouteGate) {
    tests::ScopedLanguage english("en");
    // The gate's own text, unchanged.
    const auto closed = onRoute(incompleteRoute());
    const auto gate = VizuAtlasRoutes::gateOf(closed);
    // Without this the comparison below would also pass with two empty values, and no gate would
    // have been tested.
    ASSERT_TRUE(gate);
    EXPECT_EQ(validationError(closed), gate);

    auto open = onRoute(ostrakel::testing::sampleRoute());
    EXPECT_EQ(validationError(open), std::nullopt);
    // Semi-closed rebreather plans are not calculated on a route.
    open.settings.scr = ScrSettings{};
    // The route is still open here; the one thing added is the semi-closed setting, so the refusal
    // comes from the mode of the rebreather.
    EXPECT_EQ(validationError(open), VizuAtlasRoutes::text("GATE_SCR"));
    // Closed-circuit plans are.
    auto ccr = ccrPlan();
    // Only the cave plan is taken over from the applied route; the rebreather plan keeps its own
    // levels, cylinders and settings.
    ccr.vizu = onRoute(ostrakel::testing::sampleRoute()).vizu;
    EXPECT_EQ(validationError(ccr), std::nullopt);

    // Only the counts come before the gate.
    auto crowded = closed;
    // Sixty-five copies of a single level are too many, and this is reported although the gate is
    // closed as well. The counts are checked first.
    crowded.levels.resize(65, crowded.levels[0]);
    EXPECT_EQ(problemOf(crowded), T::counts);
    auto heavy = closed;
    // An infinite weight is a fault of the settings, but the closed gate is named instead, so the
    // gate comes before the checks of single values.
    heavy.settings.weightsKg = inf;
    EXPECT_EQ(problemOf(heavy), routeGate);
}

TEST(PlanValidation, Storable) {
    EXPECT_TRUE(isStorable(ocPlan()));
    EXPECT_TRUE(isStorable(ccrPlan()));
    auto plan = ocPlan();
    // One setting out of range is used for both refusals below. It shows that a cave plan by
    // itself does not excuse a faulty plan; an atlas route is needed for any leniency.
    plan.settings.descentRate = 0;
    EXPECT_FALSE(isStorable(plan)) << "invalid, no cave plan";
    plan.vizu = VizuPlan{};
    EXPECT_FALSE(isStorable(plan)) << "invalid, cave plan without an atlas route";

    struct Case {
        const char* name;
        PlanInput plan;
        bool storable;
    };
    auto stale = onRoute(ostrakel::testing::sampleRoute());
    // The point is moved after the route was applied, so the line no longer agrees with the route
    // that it still carries.
    stale.vizu.mutate().points[1].distanceM = 90;
    auto conflict = ostrakel::testing::sampleRoute();
    conflict.conflictPoints = std::vector<VizuPoint>{};
    auto offLevels = onRoute(ostrakel::testing::sampleRoute());
    // The route stays open; just the cylinder of its level is switched off, a conflict that a
    // draft may hold.
    offLevels.cylinders[0].enabled = false;
    auto scr = onRoute(ostrakel::testing::sampleRoute());
    scr.settings.scr = ScrSettings{};
    auto badDraft = onRoute(incompleteRoute());
    // The unfinished route would be accepted on its own, as another case shows, so the zero
    // descent rate is what makes the difference here.
    badDraft.settings.descentRate = 0;
    // The rows follow two questions. Does the plan pass as a draft, and could its line and levels
    // be planned by mistake if the route were lost? A stored plan must pass the first, and an
    // unfinished or conflicting route must leave nothing usable behind.
    const Case cases[] = {
        {"open route", onRoute(ostrakel::testing::sampleRoute()), true},
        // The placeholder line and level of an unfinished route stay unusable without it.
        {"incomplete route, sealed", onRoute(incompleteRoute()), true},
        {"conflicting line, sealed", onRoute(conflict), true},
        // Without the route the stale line and its levels could be planned: not sealed.
        {"stale line", stale, false},
        {"open route, level on a disabled cylinder", offLevels, true},
        {"semi-closed plan on an open route", scr, true},
        {"draft fails", badDraft, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isStorable(c.plan), c.storable) << c.name;
    }
    // This plan and the next can be stored although the full check names a problem in each.
    // Storing keeps the user's work; it does not allow a calculation.
    EXPECT_TRUE(validationError(offLevels));
    EXPECT_TRUE(validationError(scr));
}

TEST(PlanValidation, RemovingCylinders) {
    auto plan = ocPlan();
    // The levels use cylinders 1 and 2 of the three, which leaves index 0 as the one that may go.
    plan.levels = {level(45, 20, 1), level(21, 5, 2)};
    // An index below zero or past the end gives an empty result, the same answer as a cylinder in
    // use, so callers need a single check.
    EXPECT_EQ(removingCylinder(plan, -1), std::nullopt);
    EXPECT_EQ(removingCylinder(plan, 3), std::nullopt);
    EXPECT_EQ(removingCylinder(plan, 1), std::nullopt) << "used by a level";
    EXPECT_EQ(removingCylinder(plan, 2), std::nullopt) << "used by a level";

    const auto removed = removingCylinder(plan, 0);
    ASSERT_TRUE(removed);
    ASSERT_EQ(removed->cylinders.size(), 2u);
    EXPECT_EQ(removed->cylinders[0], plan.cylinders[1]);
    EXPECT_EQ(removed->cylinders[1], plan.cylinders[2]);
    // Taking out the first cylinder moves the others down by one. The level indices must follow, 1
    // to 0 and 2 to 1, or each level would silently point to a different gas.
    EXPECT_EQ(removed->levels[0].cylinderIndex, 0);
    EXPECT_EQ(removed->levels[1].cylinderIndex, 1);
    // Nothing else changes.
    auto expected = plan;
    // The expected plan is built by hand and compared as a whole, so a change to any other field
    // would show up as well.
    expected.cylinders.erase(expected.cylinders.begin());
    expected.levels[0].cylinderIndex = 0;
    expected.levels[1].cylinderIndex = 1;
    EXPECT_EQ(*removed, expected);

    // Removing after the levels' cylinders leaves their indices alone.
    plan.levels = {level(45, 20, 0)};
    // Cylinder 2 lies above the index 0 that the level uses, so nothing has to be moved.
    const auto last = removingCylinder(plan, 2);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->cylinders.size(), 2u);
    EXPECT_EQ(last->levels[0].cylinderIndex, 0);

    auto single = PlanInput::sampleRec();
    // With the level pointing to index 5, cylinder 0 is not in use, and the refusal can come only
    // from the rule that a plan keeps at least one cylinder.
    single.levels[0].cylinderIndex = 5; // not even in use
    EXPECT_EQ(removingCylinder(single, 0), std::nullopt) << "the only cylinder";
}

TEST(PlanValidation, KitsApplyOnlyAsEditableDrafts) {
    const auto plan = ocPlan();
    auto kit = EquipmentKit::captured(plan);
    // A kit taken from a plan and put back must fit it again; the original plan is passed as const
    // and a changed copy comes back.
    const auto applied = EquipmentKits::applied(kit, plan);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->cylinders, kit.cylinders);

    // The kit is altered after it was captured, as a stored kit could be. The result is checked as
    // a draft, so a cylinder with no volume gives an empty result and not a broken plan.
    kit.cylinders[0].volumeL = 0; // a kit that no plan can use
    EXPECT_EQ(EquipmentKits::applied(kit, plan), std::nullopt);
}

/// A number followed by the metre word ("m", "м") on its own or in "m/min".
bool hasMetricLength(std::string_view text) {
    for (const std::string_view unit : {std::string_view(" m"), std::string_view(" \u043C")}) {
        // The search goes on one byte after each hit, so a text in which the first hit is
        // harmless, such as "3 min", is still read to its end.
        for (auto at = text.find(unit); at != std::string_view::npos;
             at = text.find(unit, at + 1)) {
            // Position 0 is ruled out before the byte in front is read. Without a digit there, the
            // letter is part of ordinary words and no length.
            const bool afterDigit = at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9';
            const std::size_t end = at + unit.size();
            // The byte is made unsigned because the Cyrillic lead bytes below are above 127 and
            // would compare as negative where char is signed. The end of the text counts as a
            // blank, so a closing "3 m" is found.
            const auto next = end < text.size() ? static_cast<unsigned char>(text[end]) : ' ';
            // A letter after the unit means a longer word, as in "10 min" or its Russian form,
            // where the next letter starts with byte D0 or D1. In "3 m/min" a slash follows, so
            // that does count as a length.
            const bool letterNext = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                                    next == 0xD0 || next == 0xD1;
            if (afterDigit && !letterNext) {
                return true;
            }
        }
    }
    return false;
}

TEST(PlanValidation, TextsNameTheirRangesInTheDiversUnits) {
    tests::ScopedUnits imperial(UnitSystem::imperial);
    tests::ScopedLanguage english("en");
    EXPECT_EQ(I18n::text(T::descent), "Descent rate must be between 3 ft/min and 200 ft/min.");
    EXPECT_EQ(I18n::text(T::lastStop), "Last stop depth must be between 3 ft and 40 ft.");
    // Partial pressures stay in bar; cylinder sizes stay in litres.
    EXPECT_NE(I18n::text(T::bottomSetpoint).find("0.18 bar and 1.6 bar"), std::string::npos);
    EXPECT_NE(I18n::text(T::setpointSwitching).find("0.18 bar and 1.6 bar"), std::string::npos);
    // The texts that name a depth or a rate of travel. Pressures in bar and sizes in litres are
    // not in the list, as they are checked by other tests or keep their unit.
    const int ids[] = {T::altitude,          T::descent,          T::ascent,
                       T::finalAscent,       T::lastStop,         T::stopIncrement,
                       T::safetyStopDepth,   T::endLimit,         T::levelDepthTime,
                       T::setpointSwitching, T::bubbleCheckDepth, T::ccrStopsAscent,
                       T::stopPadding,       T::manualSetpoints};
    for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        for (int id : ids) {
            // Language and units are passed in directly, so the guards set at the top of the test
            // do not affect these calls.
            const auto metric = I18n::render(language, id, {}, UnitSystem::metric);
            const auto feet = I18n::render(language, id, {}, UnitSystem::imperial);
            // A text that ignored the unit system would come out the same twice. This catches it
            // even in languages whose metre word the search below does not know.
            EXPECT_NE(metric, feet) << language << " " << id;
            // Every length in the text has to be converted; a single bound left in metres fails
            // the check.
            EXPECT_FALSE(hasMetricLength(feet)) << language << " " << id << ": " << feet;
        }
    }
}

TEST(PlanValidation, CylinderSizeTextsNameTheirBoundsAsTheFieldsShowThem) {
    // A size read from a file outside the range was named in litres on an imperial screen,
    // where the size field shows cubic feet of gas at the cylinder's fill.
    struct Case {
        const char* name;
        std::function<void(PlanInput&)> breakRule;
        UnitSystem units;
        const char* language;
        // The upper bounds follow from 200 L and the fill. At 3000 psi, or 206.8 bar, that is
        // 41,369 L or 1460.9 cu ft, named as 1460. At 400 bar it is 80,000 L or 2825.2 cu ft,
        // named as 2825, while 0.1 L holds 1.4 cu ft and is named as 2. The fill range is narrowed
        // the same way, from 14.5 to 15 psi at its lower end.
        std::string_view want;
    } cases[] = {
        {"cylinder, metric", [](PlanInput& p) { p.cylinders[0].volumeL = 250; }, UnitSystem::metric,
         "en", "Each cylinder must hold 0.1 L to 200 L and start at 1 bar to 400 bar."},
        {"cylinder, metric, Russian", [](PlanInput& p) { p.cylinders[0].volumeL = 0.05; },
         UnitSystem::metric, "ru",
         "Объём баллона должен быть от 0,1 л до 200 л, а начальное давление — от 1 бар до "
         "400 бар."},
        // At 200 bar 0.1 L holds 0.71 cu ft, 200 L 1,412.6 cu ft: inward at whole feet.
        {"cylinder, imperial",
         [](PlanInput& p) {
             p.cylinders[0].volumeL = 250;
             // The fill is set along with the size because the bounds in cubic feet are worked out
             // from it; here it is within its own range.
             p.cylinders[0].startPressureBar = 200;
         },
         UnitSystem::imperial, "en",
         "Each cylinder must hold 1 cu ft to 1\u202F412 cu ft and start at 15 psi to 5\u202F800 "
         "psi."},
        // The cylinder's own fill, 3000 psi.
        {"cylinder, imperial, Russian", [](PlanInput& p) { p.cylinders[0].volumeL = 0.05; },
         UnitSystem::imperial, "ru",
         "Объём баллона должен быть от 1 куб. фт до 1\u202F460 куб. фт, а начальное давление — "
         "от 15 psi до 5\u202F800 psi."},
        // A fill beyond the range names the sizes at the nearest fill the check allows.
        {"cylinder fill too high, imperial",
         [](PlanInput& p) { p.cylinders[0].startPressureBar = 450; }, UnitSystem::imperial, "en",
         "Each cylinder must hold 2 cu ft to 2\u202F825 cu ft and start at 15 psi to 5\u202F800 "
         "psi."},
        {"cylinder fill not a number, imperial",
         [](PlanInput& p) { p.cylinders[0].startPressureBar = std::nan(""); }, UnitSystem::imperial,
         "en",
         "Each cylinder must hold 2 cu ft to 2\u202F825 cu ft and start at 15 psi to 5\u202F800 "
         "psi."},
        {"oxygen cylinder, metric", [](PlanInput& p) { p.settings.ccrO2CylinderL = 120; },
         UnitSystem::metric, "en", "Oxygen cylinder size must be between 0.1 L and 100 L."},
        {"oxygen cylinder, metric, Russian", [](PlanInput& p) { p.settings.ccrO2CylinderL = 120; },
         UnitSystem::metric, "ru", "Объём кислородного баллона должен быть от 0,1 л до 100 л."},
        // At the oxygen cylinder's own 3000 psi.
        {"oxygen cylinder, imperial", [](PlanInput& p) { p.settings.ccrO2CylinderL = 120; },
         UnitSystem::imperial, "en", "Oxygen cylinder size must be between 1 cu ft and 730 cu ft."},
        {"oxygen cylinder, imperial, Russian",
         [](PlanInput& p) { p.settings.ccrO2CylinderL = 0.01; }, UnitSystem::imperial, "ru",
         "Объём кислородного баллона должен быть от 1 куб. фт до 730 куб. фт."},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits units(c.units);
        tests::ScopedLanguage language(c.language);
        // The plan is built after both guards, and again for each case, so only the one broken
        // rule can be reported.
        auto plan = ccrPlan();
        c.breakRule(plan);
        const auto error = validationError(plan);
        EXPECT_EQ(error, std::optional<std::string>(c.want)) << c.name;
        // A kept copy of the problem reads the same when shown again.
        const auto kept = validationProblem(plan);
        // The problem is dereferenced next, so its absence has to end the test here.
        ASSERT_TRUE(kept) << c.name;
        // The problem keeps more than a finished sentence: asked for its text, it must come up
        // with the same bounds, including those that depend on the cylinder's fill.
        EXPECT_EQ(kept->shownText(), c.want) << c.name;
    }
    // Every language, in either system, names the sizes in that system's unit only.
    const std::function<void(PlanInput&)> breakers[] = {
        [](PlanInput& p) { p.cylinders[0].volumeL = 250; },
        [](PlanInput& p) { p.settings.ccrO2CylinderL = 120; },
    };
    for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        tests::ScopedLanguage scope(language);
        for (const auto& breakRule : breakers) {
            auto plan = ccrPlan();
            breakRule(plan);
            // Declared outside the inner block so that the text outlives the metric guard, which
            // ends with the block before the imperial one is set.
            std::optional<std::string> metric;
            {
                tests::ScopedUnits units(UnitSystem::metric);
                metric = validationError(plan);
            }
            tests::ScopedUnits units(UnitSystem::imperial);
            const auto imperial = validationError(plan);
            ASSERT_TRUE(metric && imperial) << language;
            // Both unit names are fetched under the language in force, since the word for litres
            // or cubic feet differs between languages.
            const auto litres = Units::label(UnitQuantity::gasVolume, UnitSystem::metric);
            const auto feet = Units::label(UnitQuantity::gasVolume, UnitSystem::imperial);
            EXPECT_NE(metric->find(" " + litres), std::string::npos) << *metric;
            // An opening brace would be a placeholder that was never filled in.
            EXPECT_EQ(metric->find("{"), std::string::npos) << *metric;
            // The blank in front matters: the litre sign is a single letter in some languages and
            // would otherwise be found inside ordinary words.
            EXPECT_EQ(imperial->find(" " + litres), std::string::npos) << *imperial;
            EXPECT_NE(imperial->find(feet), std::string::npos) << *imperial;
        }
    }
}

TEST(PlanValidation, RateTextsNameTheirBoundsAsTheFieldsShowThem) {
    // Rates written in the wording stayed litres on an imperial screen; a bound is stated in
    // the unit shown, inward at hundredths, so that typed back it passes.
    struct Case {
        // The cases cover each breathing and loop rate with its own number of decimals. A small
        // lower bound needs more of them than the upper one, or it would be rounded to a value of
        // little use to the diver.
        const char* name;
        std::function<void(PlanInput&)> breakRule;
        UnitSystem units;
        const char* language;
        // Rounding goes into the range: 1 L/min is 0.0353 cu ft/min and is named as 0.036, while
        // 200 L/min is 7.063 and is named as 7.06. Rounded to the nearest, the lower bound would
        // read 0.035, which is 0.99 L/min and would be refused when typed in. For the loop, 0.1 L
        // is 0.0035 cu ft, taken up to 0.01, and 50 L is 1.766, taken down to 1.76.
        std::string_view want;
    } cases[] = {
        {"bottom rate, imperial", [](PlanInput& p) { p.settings.sacBottom = 0.5; },
         UnitSystem::imperial, "en",
         "Bottom breathing rate (RMV) must be between 0.036 cu ft/min and 7.06 cu ft/min."},
        {"deco rate, metric", [](PlanInput& p) { p.settings.sacDeco = 250; }, UnitSystem::metric,
         "en", "Deco breathing rate (RMV) must be between 1 L/min and 200 L/min."},
        {"oxygen use, metric keeps its tenth", [](PlanInput& p) { p.settings.ccrO2Lpm = 0.05; },
         UnitSystem::metric, "en", "Rebreather oxygen use must be between 0.1 L/min and 10 L/min."},
        {"oxygen use, imperial", [](PlanInput& p) { p.settings.ccrO2Lpm = 0.05; },
         UnitSystem::imperial, "en",
         "Rebreather oxygen use must be between 0.004 cu ft/min and 0.35 cu ft/min."},
        {"diluent use, imperial", [](PlanInput& p) { p.settings.ccrDiluentLpm = 21; },
         UnitSystem::imperial, "en",
         "Rebreather diluent use must be between 0.00 cu ft/min and 0.70 cu ft/min."},
        {"semi-closed, imperial",
         [](PlanInput& p) {
             // The semi-closed settings are optional and have to be created before one of their
             // fields can be set. The others keep their defaults, and the flow alone is out of
             // range.
             p.settings.scr = ScrSettings{};
             p.settings.scr->flowLpm = 50;
         },
         UnitSystem::imperial, "en",
         "Semi-closed rebreather settings out of range: dump ratio 0.03 to 0.5, fresh gas flow "
         "0.036 cu ft/min to 1.41 cu ft/min, oxygen use 0.009 cu ft/min to 0.141 cu ft/min."},
        // The loop's field shows cubic feet to hundredths; litres keep their tenth.
        {"loop volume, imperial", [](PlanInput& p) { p.settings.loopVolumeL = 51; },
         UnitSystem::imperial, "en", "Loop volume must be between 0.01 cu ft and 1.76 cu ft."},
        {"loop volume, imperial, Russian", [](PlanInput& p) { p.settings.loopVolumeL = 0.05; },
         UnitSystem::imperial, "ru",
         "Объём дыхательного контура должен быть от 0,01 куб. фт до 1,76 куб. фт."},
        {"loop volume, metric", [](PlanInput& p) { p.settings.loopVolumeL = 51; },
         UnitSystem::metric, "en", "Loop volume must be between 0.1 L and 50 L."},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits units(c.units);
        tests::ScopedLanguage language(c.language);
        // A fresh plan for each case matters here too, as one of the changes adds semi-closed
        // settings that would otherwise stay for the cases after it.
        auto plan = ccrPlan();
        c.breakRule(plan);
        EXPECT_EQ(validationError(plan), std::optional<std::string>(c.want)) << c.name;
    }
    // Every language, in either system, names the rates in that system's unit only.
    const std::function<void(PlanInput&)> breakers[] = {
        [](PlanInput& p) { p.settings.sacBottom = 0.5; },
        [](PlanInput& p) { p.settings.sacDeco = 0.5; },
        [](PlanInput& p) { p.settings.ccrO2Lpm = 0.05; },
        [](PlanInput& p) { p.settings.ccrDiluentLpm = 21; },
        [](PlanInput& p) {
            p.settings.scr = ScrSettings{};
            // The oxygen use is broken this time and not the flow. The sentence is the one that
            // names three ranges, two of them rates, so both have to change units.
            p.settings.scr->vo2Lpm = 5;
        },
    };
    for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        tests::ScopedLanguage scope(language);
        for (const auto& breakRule : breakers) {
            auto plan = ccrPlan();
            breakRule(plan);
            // As with the sizes, the metric text is kept past its guard, so that both texts can be
            // checked side by side.
            std::optional<std::string> metric;
            {
                tests::ScopedUnits units(UnitSystem::metric);
                metric = validationError(plan);
            }
            tests::ScopedUnits units(UnitSystem::imperial);
            const auto imperial = validationError(plan);
            // Both texts must exist before they are searched, since each check below dereferences
            // one of them.
            ASSERT_TRUE(metric && imperial) << language;
            const auto litres = Units::label(UnitQuantity::gasRate, UnitSystem::metric);
            const auto feet = Units::label(UnitQuantity::gasRate, UnitSystem::imperial);
            EXPECT_NE(metric->find(litres), std::string::npos) << *metric;
            EXPECT_EQ(metric->find("{"), std::string::npos) << *metric;
            // The rate label is longer than a single letter, so it can be searched for without a
            // blank in front of it.
            EXPECT_EQ(imperial->find(litres), std::string::npos) << *imperial;
            EXPECT_NE(imperial->find(feet), std::string::npos) << *imperial;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_validation_drafts_test_cpp
