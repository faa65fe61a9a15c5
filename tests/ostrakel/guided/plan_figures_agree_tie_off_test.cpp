// A tie-off point that changes nothing about the dive (no stage, no jump, its depth on the line
// between its neighbours) changes no figure of the plan, on a plain, a stage and a scooter line.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_tie_off_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

struct Figure {
    std::string name;
    double value;
};

/// Every figure of the plan a tie-off could move: the turn and its limits, the gauges there, the
/// gas drawn, the stages, the times and the schedule's totals.
std::vector<Figure> figures(const Vizu::VizuResult& result) {
    std::vector<Figure> out;
    const auto add = [&out](std::string name, double value) {
        out.push_back({std::move(name), value});
    };
    if (result.turn) {
        const auto& turn = *result.turn;
        add("turn distance", turn.maxPenetrationM);
        add("turn time", turn.maxPenetrationRt);
        add("turn limit", static_cast<double>(turn.limit));
        add("rule turn", turn.ruleM);
        add("rule turn time", turn.ruleRt);
        add("rock bottom", turn.rockBottomM.value_or(-1));
        add("allowance", turn.allowedL);
        add("used", turn.usedL);
        add("beyond the target", turn.extraM);
        for (const auto& cylinder : turn.cylinders) {
            const auto at = std::to_string(cylinder.cylinderIndex);
            add("turn pressure " + at, cylinder.turnBar);
            add("gauge at the turn " + at, cylinder.actualBar);
            add("shown turn pressure " + at, cylinder.shownBar());
        }
    }
    for (const auto& stage : result.stages) {
        const auto at = std::to_string(stage.stage);
        add("stage drop time " + at, stage.dropRt);
        add("stage pick-up time " + at, stage.pickupRt);
        add("stage gauge at the drop " + at, stage.actualBar);
        add("stage carry " + at, stage.carryToM.value_or(-1));
    }
    for (const auto& usage : result.plan.gasUsage) {
        add("gas drawn " + std::to_string(usage.cylinderIndex), usage.litres);
        add("gas left " + std::to_string(usage.cylinderIndex), usage.barRemaining);
    }
    add("run time", result.plan.runtimeMin);
    add("decompression", result.plan.decoTimeMin);
    add("stop time", result.plan.stopTimeMin);
    add("first stop", result.plan.firstStopM);
    add("in", result.times.inMin);
    add("out", result.times.outMin);
    add("stops inside", result.times.vizuStopMin);
    add("dive time", result.times.totalMin);
    return out;
}

/// The line with a plain point at `distanceM`: named, its depth the line's there; nothing when
/// a point already stands there.
std::optional<PlanInput> tiedOff(const PlanInput& input, double distanceM) {
    const auto [split, index] = VizuRoute::split(*input.vizu, distanceM);
    if (split.points.size() != input.vizu->points.size() + 1) {
        return std::nullopt;
    }
    return VizuEdit::update(input, [&split, index](VizuPlan& cave) {
        cave = split;
        auto& point = cave.points[static_cast<std::size_t>(index)];
        point.id = "TIE-OFF";
        point.name = "Tie-off";
    });
}

/// Every figure of `got` is the one of `want`.
void expectSameFigures(const Vizu::VizuResult& got, const Vizu::VizuResult& want,
                       const std::string& name) {
    const auto have = figures(got);
    const auto wanted = figures(want);
    ASSERT_EQ(have.size(), wanted.size()) << name;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_NEAR(have[i].value, wanted[i].value, 1e-6 * std::max(1.0, std::abs(wanted[i].value)))
            << name << ": " << wanted[i].name;
    }
    // The oxygen clock sums each segment's own slope: a split descent sums within a
    // thousandth of the whole percent shown.
    EXPECT_NEAR(got.plan.cns, want.plan.cns, 1e-3) << name;
    // The times as the headline tells them.
    EXPECT_EQ(VizuTimePresentation::totals(got, false), VizuTimePresentation::totals(want, false))
        << name;
}

struct Line {
    const char* name;
    std::function<ModeTree()> tree;
    std::function<void(PlanInput&)> change{};
};

TEST(PlanFiguresAgree, ATieOffPointMovesNoFigureOfThePlan) {
    // A named point at 100 m on a line of 1,000 m at 20 m moved the rock-bottom turn from
    // 256 m to 257 m and the decompression by two minutes: the rise stopped at the point's
    // depth between two stop depths, and the turn search walked back from a mark the point set.
    const std::vector<Line> lines{
        {"plain line", [] { return caveLine(1000, 20); }},
        {"deep line", [] { return caveLine(600, 30); }},
        {"line with a stage",
         [] {
             return Duzedurid::setManual(caveLine(600, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                             row("EAN32", {}, 11.1, 1, "stage")});
         }},
        {"scooter line", [] { return caveLine(1500, 15); },
         [](PlanInput& input) { input.vizu.mutate().dpv = VizuDpv{}; }},
    };
    struct Rule {
        const char* name;
        bool checks;
    };
    const Rule rules[] = {{"by thirds", false}, {"by rock bottom", true}};
    std::size_t compared = 0;
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        // Where a diver would tie off, in his own units.
        const double unit = units == UnitSystem::metric ? 1.0 : 0.3048;
        for (const auto& line : lines) {
            auto input = DuzeduridMapper::mapped(line.tree(), context(units)).input;
            if (line.change) {
                line.change(input);
                input = VizuEdit::recompiled(input, *input.vizu);
            }
            for (const auto& rule : rules) {
                const std::string name = std::string(line.name) + " " + rule.name +
                                         (units == UnitSystem::metric ? " metric" : " imperial");
                Vizu::CalcOptions options;
                options.checks = rule.checks;
                const auto plain = Vizu::plan(input, options, VizuFullEngine::hooks());
                ASSERT_TRUE(plain.turn && !plain.error) << name;
                const double turnM = plain.turn->maxPenetrationM;
                const auto& points = input.vizu->points;
                const double slopeEndM = points[1].distanceM;
                std::vector<double> at{
                    50 * unit, 100 * unit,    300 * unit,     turnM - 5,
                    turnM + 5, slopeEndM / 2, slopeEndM + 10, points.back().distanceM - 10};
                for (const double distanceM : at) {
                    const auto tied = tiedOff(input, distanceM);
                    if (!tied || distanceM <= 0 || distanceM >= points.back().distanceM) {
                        continue;
                    }
                    ++compared;
                    expectSameFigures(Vizu::plan(*tied, options, VizuFullEngine::hooks()), plain,
                                      name + ", tied off at " + std::to_string(distanceM));
                }
            }
        }
    }
    EXPECT_GE(compared, 40u);
}

TEST(PlanFiguresAgree, AnAddedPointMovedAlongTheLineLiesAtTheLinesDepthThere) {
    // "Add point" put T2 half way along the last leg, at the 20 m assumed there; moved to
    // 100 m on the way down from 6 m it kept 20 m, and the turn went from 256 m to 204 m.
    for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits scoped(units);
        const auto input = DuzeduridMapper::mapped(caveLine(1000, 20), context(units)).input;
        Vizu::CalcOptions options;
        options.checks = true;
        const auto plain = Vizu::plan(input, options, VizuFullEngine::hooks());
        ASSERT_TRUE(plain.turn && !plain.error);
        const auto added = VizuEdit::addPoint(input);
        ASSERT_EQ(added.vizu->points.size(), input.vizu->points.size() + 1);
        const auto fresh = added.vizu->points.size() - 2;
        ASSERT_TRUE(added.vizu->points[fresh].depthAssumed);
        for (const double distanceM : {50.0, 100.0, 300.0, 500.0}) {
            const std::string name =
                (units == UnitSystem::metric ? "metric, moved to " : "imperial, moved to ") +
                std::to_string(distanceM);
            auto point = added.vizu->points[fresh];
            point.distanceM = distanceM;
            const auto moved =
                VizuEdit::updatePoint(added, static_cast<std::int64_t>(fresh), point);
            const auto& points = moved.vizu->points;
            const auto at = std::ranges::find(points, point.id, &VizuPoint::id);
            ASSERT_NE(at, points.end()) << name;
            EXPECT_TRUE(at->depthAssumed) << name;
            // Shown to a tenth of a metre, but kept at the line's own depth: centimetres off it
            // moved where the way out reached its stop depth, and the exit by a second.
            EXPECT_NEAR(at->depthM, VizuEdit::depthAt(*input.vizu, distanceM), 1e-9) << name;
            const auto result = Vizu::plan(moved, options, VizuFullEngine::hooks());
            ASSERT_TRUE(result.turn && !result.error) << name;
            EXPECT_EQ(result.turn->maxPenetrationM, plain.turn->maxPenetrationM) << name;
            EXPECT_EQ(result.turn->limit, plain.turn->limit) << name;
            EXPECT_NEAR(result.turn->ruleM, plain.turn->ruleM, 0.5) << name;
            ASSERT_EQ(result.turn->cylinders.size(), plain.turn->cylinders.size()) << name;
            for (std::size_t c = 0; c < plain.turn->cylinders.size(); ++c) {
                EXPECT_EQ(result.turn->cylinders[c].shownBar(), plain.turn->cylinders[c].shownBar())
                    << name;
            }
            EXPECT_NEAR(result.plan.runtimeMin, plain.plan.runtimeMin, 1e-6) << name;
            EXPECT_NEAR(result.plan.decoTimeMin, plain.plan.decoTimeMin, 1e-6) << name;
            // The time lines read to the second, and those centimetres move none of them.
            EXPECT_EQ(VizuTimePresentation::totals(result, false),
                      VizuTimePresentation::totals(plain, false))
                << name;
            EXPECT_EQ(VizuTimePresentation::shown(result.times),
                      VizuTimePresentation::shown(plain.times))
                << name;
        }
        // A depth the diver gave moves with the point: it is his reading of that place.
        auto given = added.vizu->points[fresh];
        given.depthAssumed = false;
        given.distanceM = 100;
        const auto kept = VizuEdit::updatePoint(added, static_cast<std::int64_t>(fresh), given);
        const auto at = std::ranges::find(kept.vizu->points, given.id, &VizuPoint::id);
        ASSERT_NE(at, kept.vizu->points.end());
        EXPECT_EQ(at->depthM, given.depthM);
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_tie_off_test_cpp
