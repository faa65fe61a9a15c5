// Stage advice against the plan Apply all builds: the verdict it gives is that plan's verdict.
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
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
                          {"back gas alone, 220 m", 220, 200, true}};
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

TEST(PlanFiguresAgree, AdvisedStagesPassOnceAppliedWhereALayoutDoes) {
    struct Case {
        const char* name;
        double lengthM;
        bool twoPoints;    ///< entry and target only, no point between
        double pairFactor; ///< on the pair's breathing rate in the out-of-gas cases
        bool passes;       ///< some layout within the advisor's means passes once applied
    };
    const Case cases[] = {
        {"350 m, one stage", 350, false, 2, true},
        {"the walked 700 m line", 700, false, 2, true},
        {"700 m, entry and target only", 700, true, 2, true},
        {"1 200 m, six stages", 1200, false, 2, true},
        {"700 m, the pair breathes three rates: no layout passes", 700, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInput input = walkedLine(c.lengthM);
        if (c.twoPoints) {
            input.vizu.mutate().points = lineOf({{0, 5}, {c.lengthM, 21}}).points;
        }
        input.vizu.mutate().outOfGas.pairFactor = c.pairFactor;
        const auto own = VizuStageAdvisor::advise(input);
        ASSERT_TRUE(own.reachesTarget);
        const auto checked =
            VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt);
        ASSERT_FALSE(checked.advice.error) << *checked.advice.error;
        ASSERT_TRUE(checked.advice.reachesTarget);
        ASSERT_FALSE(checked.advice.proposals.empty());
        EXPECT_EQ(checked.applied.passes, c.passes) << checked.applied.failing.value_or("");
        // The grade it carries is the screen's own verdict of the plan Apply all builds.
        EXPECT_EQ(checked.applied, VizuAdviceCheck::check(checked.advice, input));
        EXPECT_EQ(appliedPasses(checked.advice, input), c.passes);
        const auto line = VizuAdviceCheck::closingLine(checked.advice, checked.applied);
        ASSERT_TRUE(line);
        if (c.passes) {
            EXPECT_EQ(*line, I18n::text(1706));
        } else {
            // Nothing passes: the advisor's own layout stays, with the first check it fails; a
            // stage its plan leaves below its reserve is only taken up to a size that keeps it.
            ASSERT_EQ(checked.advice.proposals.size(), own.proposals.size());
            for (std::size_t i = 0; i < own.proposals.size(); ++i) {
                const auto& kept = checked.advice.proposals[i];
                const auto& laid = own.proposals[i];
                EXPECT_EQ(kept.distanceM, laid.distanceM) << i;
                EXPECT_EQ(kept.gas, laid.gas) << i;
                EXPECT_GE(kept.size.volumeL * kept.size.fillBar,
                          laid.size.volumeL * laid.size.fillBar)
                    << i;
            }
            ASSERT_TRUE(checked.applied.failing);
            EXPECT_NE(line->find(*checked.applied.failing), std::string::npos) << *line;
        }
        // The same plan gets the same advice every time.
        EXPECT_EQ(VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt)
                      .advice.proposals,
                  checked.advice.proposals);
    }
}

TEST(PlanFiguresAgree, AdviceBeyondItsStagesIsNotGraded) {
    const PlanInput input = walkedLine(1600);
    const auto checked = VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_FALSE(checked.advice.error);
    EXPECT_FALSE(checked.advice.reachesTarget);
    EXPECT_TRUE(checked.advice.proposals.empty());
    EXPECT_FALSE(checked.applied.passes);
    EXPECT_FALSE(VizuAdviceCheck::closingLine(checked.advice, checked.applied));
    EXPECT_TRUE(std::ranges::any_of(checked.advice.notes, [](const PlanWarning& w) {
        return w.severity == WarningSeverity::danger;
    }));
}

TEST(PlanFiguresAgree, AdviceOnTheAppliedPlanOffersNoStageInsteadOfItself) {
    I18n::setLanguage("en");
    struct Case {
        const char* name;
        double lengthM;
        /// Proposals of the second advice that differ from the plan's, metric and imperial.
        std::size_t changed[2];
    };
    // Where the stages written move the drops, a stage comes back at another size or drop: a
    // real change, offered as the replacement it is.
    const Case cases[] = {{"350 m, one stage", 350, {0, 0}},
                          {"the walked 700 m line", 700, {0, 0}},
                          {"1 200 m, six stages", 1200, {1, 1}}};
    for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
        Units::set(units);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (units == UnitSystem::imperial ? ", imperial" : ", metric"));
            const PlanInput input = walkedLine(c.lengthM);
            const auto first =
                VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt);
            ASSERT_TRUE(first.applied.passes) << first.applied.failing.value_or("");
            EXPECT_FALSE(VizuStageAdvisor::onlyPlanStages(first.advice, input));
            // Suggest stages again once Apply all has written them.
            const PlanInput applied = VizuStageAdvisor::applyAll(first.advice, input);
            const auto again =
                VizuAdviceCheck::advise(applied, std::nullopt, std::nullopt, std::nullopt);
            ASSERT_EQ(again.advice.proposals.size(), first.advice.proposals.size());
            const std::size_t expected = c.changed[units == UnitSystem::imperial ? 1 : 0];
            std::size_t changed = 0;
            for (const auto& proposal : again.advice.proposals) {
                if (VizuStageAdvisor::alreadyInPlan(proposal, applied)) {
                    // Applying it changes nothing the plan holds.
                    EXPECT_EQ(VizuStageAdvisor::apply(proposal, applied, false).cylinders,
                              applied.cylinders);
                    continue;
                }
                ++changed;
                const auto note = VizuFormatter::replacedNote(applied, proposal);
                ASSERT_TRUE(note);
                EXPECT_NE(VizuFormatter::proposalText(applied, proposal).find(*note),
                          std::string::npos);
            }
            EXPECT_EQ(changed, expected);
            const auto line = VizuAdviceCheck::closingLine(again.advice, again.applied, applied);
            ASSERT_TRUE(line);
            EXPECT_EQ(VizuStageAdvisor::onlyPlanStages(again.advice, applied), expected == 0);
            if (expected == 0 && again.applied.passes) {
                EXPECT_EQ(*line, I18n::text(1980));
            } else {
                EXPECT_NE(*line, I18n::text(1980));
            }

            // The same cylinder at another fill or drop is a change: it stays offered, marked
            // as the stage it replaces.
            struct Moved {
                const char* name;
                double fillShiftBar;
                double dropShiftM;
            };
            for (const Moved& m : {Moved{"other fill", -20, 0}, Moved{"other drop", 0, 10}}) {
                SCOPED_TRACE(m.name);
                auto proposal = again.advice.proposals.front();
                proposal.size.fillBar += m.fillShiftBar;
                proposal.distanceM += m.dropShiftM;
                EXPECT_FALSE(VizuStageAdvisor::alreadyInPlan(proposal, applied));
                const auto note = VizuFormatter::replacedNote(applied, proposal);
                ASSERT_TRUE(note);
                EXPECT_NE(VizuFormatter::proposalText(applied, proposal).find(*note),
                          std::string::npos);
            }
        }
    }
    Units::set(UnitSystem::metric);
}

TEST(PlanFiguresAgree, ImperialStageFillsAreFillsAnImperialDiverNames) {
    I18n::setLanguage("en");
    Units::set(UnitSystem::imperial);
    struct Case {
        const char* name;
        double lengthM;
    };
    const Case cases[] = {
        {"350 m, one stage", 350}, {"the walked 700 m line", 700}, {"1 200 m, six stages", 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanInput input = walkedLine(c.lengthM);
        const auto checked =
            VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt);
        ASSERT_FALSE(checked.advice.error) << *checked.advice.error;
        ASSERT_FALSE(checked.advice.proposals.empty());
        for (const auto& proposal : checked.advice.proposals) {
            const double psi = proposal.size.fillBar * Units::psiPerBar;
            EXPECT_NEAR(psi, std::round(psi / 50) * 50, 1e-6) << psi;
        }
        // The grade is that of the plan with the rounded fills, and it still passes.
        EXPECT_TRUE(checked.applied.passes) << checked.applied.failing.value_or("");
        EXPECT_EQ(checked.applied, VizuAdviceCheck::check(checked.advice, input));
        const PlanInput applied = VizuStageAdvisor::applyAll(checked.advice, input);
        for (const VizuStage& stage : applied.vizu->stages) {
            const auto cylinder = std::ranges::find_if(applied.cylinders, [&](const Cylinder& y) {
                return y.id.lowercaseText() == lowerCased(stage.cylinderId);
            });
            ASSERT_NE(cylinder, applied.cylinders.end());
            // 5.7 and 11.1 L at the 3000 psi an imperial cylinder takes, 7 and 12 L at 3350.
            const double psi = std::round(cylinder->startPressureBar * Units::psiPerBar);
            EXPECT_TRUE(psi == 3000 || psi == 3350) << psi;
        }
    }
    Units::set(UnitSystem::metric);
}

} // namespace ostrakel_tests::vizu_advice_check_test_cpp
