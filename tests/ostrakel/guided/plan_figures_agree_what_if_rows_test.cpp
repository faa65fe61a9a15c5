// The what-if rows of cave plans by thirds, by rock bottom, with a stage and as through-trips:
// a row names the figure the plan names where nothing it changes moves it, and says why it needs
// more gas where less decompression does.
#include "tests/ostrakel/guided/plan_figures_held.hpp"

#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace ostrakel_tests::plan_figures_agree_what_if_rows_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;
namespace fx = ostrakel::testing;
using VizuWhatIf::Kind;
using VizuWhatIf::Reach;

PlanInput record(const char* name) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/" + name);
    return planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
}

/// 300 m at 20 m by thirds on Tx25/28 with the EAN50 stage left at T1.
PlanInput walkedStage() {
    return record("walked_cave_stage.json");
}

/// The same line without its stage: it reaches the target.
PlanInput walkedByThirds() {
    PlanInput input = walkedStage();
    input.vizu.mutate().stages.clear();
    input.cylinders.erase(input.cylinders.begin() + 1, input.cylinders.end());
    for (auto& level : input.levels) {
        level.cylinderIndex = 0;
    }
    return input;
}

/// The same line under the sixth rule: the gas no longer covers the way out from 281 m on.
PlanInput walkedSixth() {
    PlanInput input = walkedStage();
    input.vizu.mutate().turnRule = TurnRule::sixth;
    return input;
}

/// A traverse with an air back gas and an EAN32 stage dropped at P1; `backL` sets whether it
/// has a point of no return, may turn back anywhere, or may turn back only part of the way.
PlanInput traverse(double backL) {
    PlanInput input = fx::inputOf({fx::cylinderOf(0, GasRole::bottom, Gas::air, backL, 232),
                                   fx::cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 11.1, 200)},
                                  fx::lineOf({{0, 5}, {100, 15}, {180, 18}, {300, 15}}));
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu.mutate().stages = {fx::stageOn(1, "P1")};
    input.vizu.mutate().routeKind = VizuRouteKind::traverse;
    return input;
}

struct Plan {
    const char* name;
    PlanInput input;
};

const std::vector<Plan>& outAndBack() {
    static const std::vector<Plan> plans{
        {"by thirds", walkedByThirds()},
        {"rock bottom, the stage carried", record("walked_cave_carried_stage.json")},
        {"the sixth rule", walkedSixth()},
        {"a stage left at T1", walkedStage()},
        {"a stage dropped at P1", fx::ocLineWithStage()},
    };
    return plans;
}

const std::vector<Plan>& throughTrips() {
    static const std::vector<Plan> plans{
        {"a traverse with a point of no return", traverse(15)},
        {"a traverse turned back anywhere", traverse(24)},
        {"a traverse turned back part of the way", traverse(12)},
        {"the walked line as a traverse",
         [] {
             PlanInput input = walkedStage();
             input.vizu.mutate().routeKind = VizuRouteKind::traverse;
             return input;
         }()},
    };
    return plans;
}

TEST(PlanFiguresAgree, AFartherTargetKeepsTheTurnOfTheWayAlreadyPlanned) {
    // The walk read a rock-bottom turn of 210 m as planned and 211 m with the target farther:
    // the farther target stretched the last leg, so the way already planned lay shallower.
    std::size_t turnedShort = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : outAndBack()) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const PlanInput far = VizuWhatIf::longer(plan.input);
            const auto& before = plan.input.vizu->points;
            const auto& after = far.vizu->points;
            ASSERT_GT(after.size(), before.size()) << name;
            for (std::size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(after[i].distanceM, before[i].distanceM) << name << " point " << i;
                EXPECT_EQ(after[i].depthM, before[i].depthM) << name << " point " << i;
            }
            EXPECT_EQ(after.back().depthM, before.back().depthM) << name;
            EXPECT_DOUBLE_EQ(after.back().distanceM, before.back().distanceM * 1.1) << name;

            const auto table = VizuWhatIf::table(plan.input, nullptr, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto& base = rowOf(table, Kind::base);
            const auto& longer = rowOf(table, Kind::longer);
            ASSERT_TRUE(base.turnM && longer.turnM) << name;
            const double target = before.back().distanceM;
            if (*base.turnM < target - 0.5) {
                ++turnedShort;
                EXPECT_EQ(VizuWhatIf::turnText(longer), VizuWhatIf::turnText(base)) << name;
                EXPECT_NEAR(*longer.turnM, *base.turnM, 1e-6) << name;
            }
        }
    }
    EXPECT_GE(turnedShort, 3u * variants().size()) << "the cases must turn short of the target";
}

/// 300 m of line to `depthM` on 24 L at 232 bar, with an EAN50 deco gas or without.
PlanInput deepLine(double depthM, bool decoGas, int gfLow) {
    std::vector<Cylinder> cylinders{fx::cylinderOf(0, GasRole::bottom, Gas::air, 24, 232)};
    if (decoGas) {
        cylinders.push_back(fx::cylinderOf(1, GasRole::deco, Gas::nitrox(50), 7, 200));
    }
    PlanInput input =
        fx::inputOf(std::move(cylinders), fx::lineOf({{0, 6}, {100, depthM - 5}, {300, depthM}}));
    input.settings.model = DecoModel::buhlmannGF(gfLow, 70);
    return input;
}

/// 800 m of line at 30 m on one cylinder of air at 50/70: rock bottom turns the dive.
PlanInput flatLine(double volumeL, double bar) {
    PlanInput input = fx::inputOf({fx::cylinderOf(0, GasRole::bottom, Gas::air, volumeL, bar)},
                                  fx::lineOf({{0, 30}, {800, 30}}));
    input.settings.model = DecoModel::buhlmannGF(50, 70);
    return input;
}

TEST(PlanFiguresAgree, AGradientFactorRowThatNeedsMoreGasSaysWhy) {
    // The walk read a nearer turn at 100/100 than at the plan's own gradient factors (166 m
    // against 173 m): less decompression, more gas, and no word why. On a flat line the pair's
    // exit that rock bottom is judged by kept its safety stop at 100/100, and again no word.
    struct Case {
        const char* name;
        PlanInput input;
        std::optional<TextId> why; ///< the reason the row must give; none: the row is no worse
    };
    const Case cases[] = {
        {"EAN50 switched to at a stop inside the cave", deepLine(30, true, 30),
         VizuWhatIf::gfLaterSwitch},
        {"the safety stop a decompression ascent leaves out", deepLine(25, false, 30),
         VizuWhatIf::gfSafetyStop},
        {"the safety stop the rock-bottom case's own ascent keeps", flatLine(16, 232),
         VizuWhatIf::gfRockBottomSafetyStop},
        {"no worse at 100/100", fx::comfortableLine(), std::nullopt},
    };
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            const std::string name = std::string(variant.name) + ", " + c.name;
            const auto table = VizuWhatIf::table(c.input, nullptr, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto& base = rowOf(table, Kind::base);
            const auto& gf = rowOf(table, Kind::gf100);
            ASSERT_TRUE(base.turnM && gf.turnM && base.backExitBar && gf.backExitBar) << name;
            const bool worse =
                *gf.turnM < *base.turnM - 1e-6 || *gf.backExitBar < *base.backExitBar - 1e-6;
            // Each sentence opens with its own words before the first argument.
            const auto opening = [](TextId id) {
                const std::string text = I18n::text(id, "\x01", "\x01");
                return text.substr(0, text.find('\x01'));
            };
            if (c.why) {
                EXPECT_TRUE(worse) << name << ": the case must need more gas at 100/100";
                EXPECT_TRUE(contains(gf.reason, opening(*c.why))) << name << ": " << gf.reason;
            } else {
                EXPECT_FALSE(worse) << name;
                for (const TextId id : {VizuWhatIf::gfLaterSwitch, VizuWhatIf::gfSafetyStop,
                                        VizuWhatIf::gfRockBottomSafetyStop}) {
                    EXPECT_FALSE(contains(gf.reason, opening(id))) << name << ": " << gf.reason;
                }
            }
        }
    }
}

TEST(PlanFiguresAgree, ASlowRiseThatTakesOnAStopMakesItInsideTheCave) {
    // The dive turned at 28.4 m on a line to 30 m swam 9 minutes up to the 25 m tie-off and on to
    // the 6 m exit on air: it could surface when the rise began and needed a stop by the
    // tie-off, yet the rise kept the rule it started with and reached its first stop above the
    // ceiling (6.62 m) instead of stopping at 9 m on EAN50.
    for (const double depthM : {30.0, 35.0, 40.0}) {
        const auto result = checked(deepLine(depthM, true, 30));
        ASSERT_FALSE(result.error) << depthM << ": " << *result.error;
        ASSERT_TRUE(result.turnRun) << depthM;
        for (const auto* schedule : {&result.plan, &result.turnRun->result}) {
            const auto& steps = schedule->steps;
            const auto first = std::ranges::find_if(steps, [](const PlanStep& s) {
                return s.kind == StepKind::stop || s.kind == StepKind::gasSwitch;
            });
            ASSERT_TRUE(first != steps.end() && first != steps.begin()) << depthM;
            const auto& arrival = *std::prev(first);
            EXPECT_LE(arrival.ceilingM, first->startDepth + 1e-6)
                << depthM << " m, " << (schedule == &result.plan ? "to the target" : "as dived");
            EXPECT_TRUE(first->inVizu) << depthM << " m: the first stop lies inside the cave";
        }
    }
}

TEST(PlanFiguresAgree, AStopsShownCeilingIsTheLineItIsJudgedBy) {
    // The rows after the first stop inside the cave showed the gfLow ceiling while the rises
    // were judged on the line anchored at that stop: the 15 m to 12 m row of the dive to 45 m
    // at 50/70 read a ceiling of 12.2 m on arrival at its 12 m stop, below the diver.
    struct Case {
        double depthM;
        bool decoGas;
        int gfLow;
    };
    std::size_t stops = 0;
    for (const Case c :
         {Case{30, true, 30}, Case{35, false, 50}, Case{40, true, 30}, Case{45, false, 50},
          Case{45, true, 50}, Case{50, false, 30}, Case{50, true, 50}}) {
        const auto result = checked(deepLine(c.depthM, c.decoGas, c.gfLow));
        const std::string name = std::to_string(static_cast<int>(c.depthM)) + " m, " +
                                 (c.decoGas ? "EAN50, " : "air, ") + std::to_string(c.gfLow) +
                                 "/70";
        ASSERT_FALSE(result.error) << name << ": " << *result.error;
        const double grid = result.input.settings.stopIncrement;
        std::vector<const PlanResult*> schedules{&result.plan};
        if (result.turnRun) {
            schedules.push_back(&result.turnRun->result);
        }
        for (const PlanResult* schedule : schedules) {
            const auto& steps = schedule->steps;
            const auto& profile = schedule->profile();
            bool first = true;
            for (std::size_t i = 1; i < steps.size(); ++i) {
                const PlanStep& stop = steps[i];
                const PlanStep& arrival = steps[i - 1];
                if (stop.kind != StepKind::stop || arrival.kind != StepKind::ascent ||
                    std::abs(arrival.endDepth - stop.startDepth) > 1e-9) {
                    continue;
                }
                ++stops;
                const double d = stop.startDepth;
                const std::string at = name + ", " +
                                       (schedule == &result.plan ? "target" : "dived") +
                                       ", stop at " + std::to_string(d);
                // The diver is never above the ceiling he is shown; the first stop lies on the
                // first grid depth below it.
                EXPECT_LE(arrival.ceilingM, d + 1e-6) << at;
                if (first) {
                    EXPECT_GT(arrival.ceilingM, d - grid - 1e-6) << at;
                    first = false;
                }
                // The chart draws the same ceiling at the same moment.
                const auto sample = std::ranges::find_if(profile, [&](const ProfilePoint& p) {
                    return std::abs(p.timeMin - arrival.runtimeMin) < 1e-9;
                });
                ASSERT_NE(sample, profile.end()) << at;
                EXPECT_NEAR(sample->ceilingM, arrival.ceilingM, 1e-9) << at;
            }
        }
    }
    EXPECT_GE(stops, 20u) << "the cases must stop on the way out";
}

TEST(PlanFiguresAgree, AThroughTripRowNamesWhatItsHeadlineNames) {
    // The walk read "turn 0 m" on every row of a through-trip, which has no turn; its headline
    // names the point of no return, or how far turning back holds.
    std::set<Reach> seen;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : throughTrips()) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto result = checked(Vizu::withCompiledLevels(plan.input));
            ASSERT_TRUE(result.through && !result.error) << name;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            const auto shown = VizuVerdict::shown(*track, result);
            const auto table = VizuWhatIf::table(plan.input, &result, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto& base = rowOf(table, Kind::base);
            ASSERT_TRUE(base.turnM) << name;
            EXPECT_NE(base.reach, Reach::turn) << name;
            seen.insert(base.reach);
            const double figure =
                base.reach == Reach::backOnly ? result.through->backM : shown.turnM;
            EXPECT_NEAR(*base.turnM, figure, 1e-9) << name;
            EXPECT_TRUE(contains(shown.headline, VizuFormat::metres(*base.turnM)))
                << name << ": " << shown.headline;
            for (const auto& row : table.rows) {
                if (row.turnM) {
                    EXPECT_NE(row.reach, Reach::turn) << name << ": " << row.label;
                    EXPECT_NE(VizuWhatIf::turnText(row),
                              VizuExtraText::text("WI_TURN", VizuFormat::metres(*row.turnM)))
                        << name << ": " << row.label;
                }
            }
        }
    }
    EXPECT_EQ(seen, (std::set<Reach>{Reach::noReturn, Reach::backAnywhere, Reach::backOnly}));
}

TEST(PlanFiguresAgree, TheSlowerWayOutOfAThroughTripIsNoCopyOfThePlan) {
    // The walk read "Slower way out" with every figure of "As planned": a traverse never swims
    // its legs out again, and past the point of no return its way out is the swim on.
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : throughTrips()) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto table = VizuWhatIf::table(plan.input, nullptr, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto& base = rowOf(table, Kind::base);
            const auto& slower = rowOf(table, Kind::slowerExit);
            ASSERT_TRUE(base.runtimeMin && slower.runtimeMin && base.backExitBar &&
                        slower.backExitBar)
                << name;
            EXPECT_GT(*slower.runtimeMin, *base.runtimeMin) << name;
            EXPECT_LT(*slower.backExitBar, *base.backExitBar - 1) << name;
            EXPECT_NE(VizuWhatIf::figureTexts(slower), VizuWhatIf::figureTexts(base)) << name;
        }
    }
    // Only the legs that end past the point the way on starts from are slowed going in.
    const PlanInput input = traverse(15);
    const PlanInput slow = VizuWhatIf::slowerExit(input, 180.0);
    const auto& points = slow.vizu->points;
    EXPECT_DOUBLE_EQ(points[2].inFactor, 1.0);
    EXPECT_NEAR(points[3].inFactor, 1 / 0.7, 1e-12);
    EXPECT_NEAR(points[1].outFactor, 1 / 0.7, 1e-12);
    EXPECT_DOUBLE_EQ(VizuWhatIf::slowerExit(input).vizu->points[3].inFactor, 1.0);
}

TEST(PlanFiguresAgree, ALostStageOnAThroughTripIsJudgedByThePlansReserve) {
    // The walk read "S1 missing" measured against the 20 bar out-of-gas floor beside rows that
    // name the back gas's reserve by its third: one reserve per plan.
    std::size_t rows = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        // The words between the figures of each sentence that names the plan's reserve.
        std::vector<std::string> reserveWords;
        for (const TextId id : {VizuWhatIf::lostReserveOk, VizuWhatIf::lostReserveTight,
                                VizuWhatIf::lostReserveBelow, VizuWhatIf::lostReserveShort}) {
            const std::string text = I18n::text(id, "\x01", "\x01");
            const auto from = text.find('\x01') + 1;
            reserveWords.push_back(text.substr(from, text.rfind('\x01') - from));
        }
        for (const auto& plan : throughTrips()) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto table = VizuWhatIf::table(plan.input, nullptr, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto& base = rowOf(table, Kind::base);
            ASSERT_TRUE(base.reserveBar) << name;
            for (const auto& row : table.rows) {
                if (row.kind != Kind::lostStage || row.stage < 0) {
                    continue;
                }
                ++rows;
                EXPECT_EQ(row.reserve, VizuWhatIf::Reserve::plan) << name;
                ASSERT_TRUE(row.reserveBar) << name;
                EXPECT_NEAR(*row.reserveBar, *base.reserveBar, 1e-9) << name;
                const auto back = VizuWhatIf::backText(row);
                ASSERT_TRUE(back) << name;
                EXPECT_TRUE(
                    contains(*back, Units::format(*base.reserveBar, UnitQuantity::pressure)))
                    << name << ": " << *back;
                EXPECT_TRUE(std::ranges::any_of(
                    reserveWords,
                    [&](const std::string& words) {
                        return contains(row.reason, words + Units::format(*base.reserveBar,
                                                                          UnitQuantity::pressure));
                    }))
                    << name << ": " << row.reason;
            }
        }
    }
    EXPECT_GE(rows, throughTrips().size() * variants().size());
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_what_if_rows_test_cpp
