// Every place that advises stages for a plan advises the cave screen's layout, and what it
// applies is the layout it named.
#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace ostrakel_tests::plan_figures_agree_stage_advice_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

/// Entry at 5 m, the target `lengthM` in at 21 m, a twin 12 L set of Tx21/35 at 200 bar: on the
/// 700 m line the advisor's own layout fails once applied and a later one passes.
PlanInput walkedLine(double lengthM) {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::trimix(21, 35), 24, 200)},
                              lineOf({{0, 5}, {lengthM / 2, 15}, {lengthM, 21}}));
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    return input;
}

/// The screen's advice: what "Suggest stages" shows without a kit team or a stage cap.
VizuStageAdvisor::StageAdvice screenAdvice(const PlanInput& input) {
    return VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt).advice;
}

struct Staged {
    std::string cylinderId;
    double dropM = 0;
    double volumeL = 0;
    double fillBar = 0;
    Gas gas = Gas::air;
    bool operator==(const Staged&) const = default;
};

[[maybe_unused]] void PrintTo(const Staged& s, std::ostream* out) {
    *out << s.volumeL << " L " << s.fillBar << " bar " << s.gas.name() << " at " << s.dropM << " m";
}

/// The stages a plan holds as size, fill, gas and drop distance, in plan order.
std::vector<Staged> stagesOf(const PlanInput& input) {
    std::vector<Staged> out;
    if (!input.vizu) {
        return out;
    }
    for (const VizuStage& stage : input.vizu->stages) {
        const auto drop = std::ranges::find(input.vizu->points, stage.dropPointId, &VizuPoint::id);
        const auto cylinder = std::ranges::find_if(input.cylinders, [&](const Cylinder& c) {
            return c.id.lowercaseText() == lowerCased(stage.cylinderId);
        });
        Staged s{.cylinderId = stage.cylinderId, .gas = Gas::air};
        if (drop != input.vizu->points.end()) {
            s.dropM = drop->distanceM;
        }
        if (cylinder != input.cylinders.end()) {
            s.volumeL = cylinder->volumeL;
            s.fillBar = cylinder->startPressureBar;
            s.gas = cylinder->gas;
        }
        out.push_back(s);
    }
    return out;
}

/// Labels and drops are compared as English metric text.
void englishMetric() {
    I18n::setLanguage("en");
    Units::set(UnitSystem::metric);
}

} // namespace

TEST(PlanFiguresAgree, VerdictStageFixNamesAndAppliesTheScreensAdvice) {
    englishMetric();
    struct Case {
        const char* name;
        double lengthM;
    };
    // The 700 m line is the one where the advisor's own layout and the screen's differ.
    const Case cases[] = {{"the walked 700 m line", 700}, {"a 1 200 m line", 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanInput input = walkedLine(c.lengthM);
        const auto fixes = VizuVerdict::fixes(input, VizuVerdict::searchBudget);
        const auto stage =
            std::ranges::find(fixes, VizuVerdict::FixKind::addStage, &VizuVerdict::Fix::kind);
        ASSERT_NE(stage, fixes.end());
        const auto advice = screenAdvice(input);
        ASSERT_FALSE(advice.error) << *advice.error;
        ASSERT_FALSE(advice.proposals.empty());
        const auto& first = advice.proposals.front();
        EXPECT_EQ(stage->label, I18n::text(VizuGasText::fixStage, GasWords::shown(first.gas.name()),
                                           VizuFormat::metres(first.distanceM)));
        const PlanInput applied = stage->apply(input);
        EXPECT_EQ(stagesOf(applied), stagesOf(VizuStageAdvisor::applyAll(advice, input)));
        ASSERT_FALSE(applied.vizu->stages.empty());
        const auto named = stagesOf(applied).front();
        EXPECT_DOUBLE_EQ(named.dropM, first.distanceM);
        EXPECT_EQ(named.gas, first.gas);
    }
}

TEST(PlanFiguresAgree, CommunityCardStagesAreTheScreensForTheSamePlan) {
    englishMetric();
    VizuCard card;
    card.id = "Card01abc";
    card.version = 1;
    card.name = "Walked";
    card.status = VizuCardStatus::community;
    card.entryDepthM = 5;
    card.points = {
        VizuCardPoint{
            .name = "Hall", .distanceM = 350, .depthM = 15, .kind = VizuCardPointKind::other},
        VizuCardPoint{
            .name = "End", .distanceM = 700, .depthM = 21, .kind = VizuCardPointKind::lineEnd},
    };
    const PlanInput base = walkedLine(700);
    const auto route = VizuCards::toRoute(card, "p2");
    ASSERT_TRUE(route);
    const PlanInput routed = VizuRoutePlanner::apply(base, *route);
    const auto calc = VizuCards::calculate(base, card, "p2", true, false);
    ASSERT_TRUE(calc);
    ASSERT_EQ(calc->plan.vizu->points.back().distanceM, 700);
    // The stages the card applies are those the screen advises for the card's route.
    const auto advice = screenAdvice(routed);
    ASSERT_FALSE(advice.error) << *advice.error;
    ASSERT_FALSE(advice.proposals.empty());
    EXPECT_EQ(stagesOf(calc->plan), stagesOf(VizuStageAdvisor::applyAll(advice, routed)));
    // Opened as a plan, the card's plan is advised on the screen as its sheet advises it.
    ASSERT_TRUE(calc->advice);
    EXPECT_EQ(calc->advice->proposals, screenAdvice(calc->plan).proposals);
}

TEST(PlanFiguresAgree, AdvisedStagesAreTravelGasNotDecoGasLeftInTheCave) {
    englishMetric();
    // The check's own words for a deco gas breathed on the way in and left in the cave.
    const std::string template_ = VizuAtlasRoutes::text("CHK_DECO_IN", std::string("{0}"));
    const std::string leftBehind = template_.substr(template_.find("{0}") + 3);
    ASSERT_FALSE(leftBehind.empty());
    for (const double lengthM : {700.0, 1200.0}) {
        SCOPED_TRACE(lengthM);
        const PlanInput input = walkedLine(lengthM);
        // The advisor's own layout, before any grading: what every caller of it builds on.
        const auto advice = VizuStageAdvisor::advise(input);
        ASSERT_FALSE(advice.error) << *advice.error;
        ASSERT_FALSE(advice.proposals.empty());
        for (const auto& proposal : advice.proposals) {
            ASSERT_GT(proposal.distanceM, 0);
            EXPECT_EQ(proposal.role, GasRole::bottom) << proposal.gas.name();
        }
        Vizu::CalcOptions options;
        options.checks = true;
        options.ndl = true;
        const auto result =
            Vizu::plan(VizuStageAdvisor::applyAll(advice, input), options, VizuFullEngine::hooks());
        ASSERT_FALSE(result.error) << *result.error;
        for (const auto& warning : result.warnings) {
            EXPECT_EQ(warning.text.find(leftBehind), std::string::npos) << warning.text;
        }
    }
}

} // namespace ostrakel_tests::plan_figures_agree_stage_advice_test_cpp
