// Stage advice against the plan Apply all builds: the verdict it gives is that plan's verdict.
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"

#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include "ostrakel/util/text_case.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::vizu_advice_check_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

/// Entry at 5 m, the target 700 m in at 21 m, a twin 12 L set of Tx21/35 at 200 bar.
PlanInput walkedLine(double lengthM) {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::trimix(21, 35), 24, 200)},
                              lineOf({{0, 5}, {lengthM / 2, 15}, {lengthM, 21}}));
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    return input;
}

/// The screen's own verdict of the plan Apply all builds.
bool appliedPasses(const VizuStageAdvisor::StageAdvice& advice, const PlanInput& input) {
    Vizu::CalcOptions options;
    options.checks = true;
    options.ndl = true;
    const auto result =
        Vizu::plan(VizuStageAdvisor::applyAll(advice, input), options, VizuFullEngine::hooks());
    const auto track = VizuTrack::of(result);
    if (result.error || !track) {
        return false;
    }
    const VizuVerdict::Level level = VizuVerdict::shown(*track, result).level;
    return level == VizuVerdict::Level::green || level == VizuVerdict::Level::yellow;
}

} // namespace

TEST(PlanFiguresAgree, StageAdviceVerdictIsTheAppliedPlans) {
    struct Case {
        const char* name;
        double lengthM;
        double backBar;
        bool passes; ///< the plan Apply all builds passes the screen's checks
    };
    const Case cases[] = {{"the walked 700 m line", 700, 200, false},
                          {"a 500 m line, one stage", 500, 200, false},
                          {"back gas alone, 250 m", 250, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInput input = walkedLine(c.lengthM);
        input.cylinders[0].startPressureBar = c.backBar;
        const auto advice = VizuStageAdvisor::advise(input);
        ASSERT_FALSE(advice.error) << *advice.error;
        // The stage gas reaches the target in every case: only the applied plan tells them apart.
        ASSERT_TRUE(advice.reachesTarget);
        const auto outcome = VizuAdviceCheck::check(advice, input);
        EXPECT_EQ(outcome.passes, c.passes);
        EXPECT_EQ(outcome.passes, appliedPasses(advice, input));
        EXPECT_EQ(outcome.failing.has_value(), !outcome.passes);
        const auto line = VizuAdviceCheck::closingLine(advice, outcome);
        ASSERT_TRUE(line);
        const bool saysReaches = *line == I18n::text(advice.proposals.empty() ? 1705 : 1706);
        EXPECT_EQ(saysReaches, appliedPasses(advice, input)) << *line;
        if (!outcome.passes) {
            EXPECT_NE(line->find(*outcome.failing), std::string::npos) << *line;
        }
        // The sizes, fills and drops the advice reads are the ones Apply all writes.
        const PlanInput applied = VizuStageAdvisor::applyAll(advice, input);
        for (const auto& proposal : advice.proposals) {
            const auto stage = std::ranges::find_if(applied.vizu->stages, [&](const VizuStage& s) {
                const auto drop =
                    std::ranges::find(applied.vizu->points, s.dropPointId, &VizuPoint::id);
                return drop != applied.vizu->points.end() &&
                       std::abs(drop->distanceM - proposal.distanceM) < 1e-6;
            });
            ASSERT_NE(stage, applied.vizu->stages.end()) << proposal.distanceM;
            const auto cylinder = std::ranges::find_if(applied.cylinders, [&](const Cylinder& y) {
                return y.id.lowercaseText() == lowerCased(stage->cylinderId);
            });
            ASSERT_NE(cylinder, applied.cylinders.end());
            EXPECT_EQ(cylinder->volumeL, proposal.size.volumeL);
            EXPECT_EQ(cylinder->startPressureBar, proposal.size.fillBar);
            EXPECT_EQ(cylinder->gas, proposal.gas);
        }
    }
}

} // namespace ostrakel_tests::vizu_advice_check_test_cpp
