// Open-circuit stage advice: plan checks, back gas alone, the search, caps, gases and limits.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ostrakel_tests::vizu_stage_advisor_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using namespace ostrakel::VizuStageAdvisor;

namespace {

/// 12 L of air for 300 m to 30 m: needs stages.
PlanInput needsStages() {
    return ocLine(12, 200);
}

PlanInput generous() {
    PlanInput input =
        inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 30, 300)}, lineOf({{0, 5}, {100, 10}}));
    return input;
}

TEST(VizuStageAdvisor, PlanChecks) {
    PlanInput bare = needsStages();
    bare.vizu = std::nullopt;
    PlanInput invalid = needsStages();
    invalid.vizu.mutate().points.resize(1);
    PlanInput traverse = needsStages();
    traverse.vizu.mutate().routeKind = VizuRouteKind::traverse;
    PlanInput noBack = needsStages();
    noBack.cylinders[0].role = GasRole::deco;
    struct Case {
        const char* name;
        const PlanInput& input;
        std::string error;
    } cases[] = {
        {"no cave plan", bare, I18n::text(VizuText::errPoints)},
        {"invalid line", invalid, *invalid.vizu->validationError()},
        {"traverse", traverse, VizuRouteKinds::text("NOT_CHECKED")},
        {"no back gas", noBack, I18n::text(VizuText::errGas)},
    };
    for (const Case& c : cases) {
        const StageAdvice advice = advise(c.input);
        EXPECT_EQ(advice.error, c.error) << c.name;
        EXPECT_TRUE(advice.proposals.empty() && advice.notes.empty()) << c.name;
        EXPECT_FALSE(advice.reachesTarget) << c.name;
    }
}

TEST(VizuStageAdvisor, BackGasAloneReaches) {
    PlanInput input = generous();
    input.vizu.mutate().stageRule = StageRule::half;
    const StageAdvice advice = advise(input);
    EXPECT_FALSE(advice.error);
    EXPECT_TRUE(advice.proposals.empty());
    EXPECT_TRUE(advice.reachesTarget);
    EXPECT_FALSE(advice.twoStagesForPair);
    ASSERT_EQ(advice.notes.size(), 1u);
    EXPECT_EQ(advice.notes[0], PlanWarning(WarningSeverity::info, I18n::text(VizuText::advNone)));
}

TEST(VizuStageAdvisor, ProposalsReachTheTargetAndCapsCount) {
    const PlanInput input = needsStages();
    const StageAdvice advice = advise(input);
    ASSERT_FALSE(advice.error);
    ASSERT_TRUE(advice.reachesTarget);
    const auto n = static_cast<std::int64_t>(advice.proposals.size());
    ASSERT_GE(n, 2);
    double prev = 0;
    for (const Proposal& p : advice.proposals) {
        EXPECT_GT(p.distanceM, prev);
        prev = p.distanceM;
        EXPECT_NEAR(p.ruleBar, ruleBar(StageRule::thirds, p.size.fillBar, 0), 1e-9);
        EXPECT_LT(p.planBar, p.size.fillBar);
        EXPECT_FALSE(p.carrierId);
    }
    // The applied plan passes the cave plan's checks.
    const PlanInput applied = applyAll(advice, input);
    EXPECT_EQ(applied.vizu->validationError(), std::nullopt);
    EXPECT_EQ(applied.vizu->stages.size(), advice.proposals.size());

    // A cap of 6 or more is no cap.
    EXPECT_EQ(advise(input, {}, {}, 6).proposals, advice.proposals);
    // A cap just below the need, and a cap of 0 or below: the cap note with the count needed.
    for (const std::int64_t cap : {n - 1, std::int64_t{0}, std::int64_t{-3}}) {
        const StageAdvice capped = advise(input, {}, {}, cap);
        const std::int64_t shown = std::max<std::int64_t>(cap, 0);
        EXPECT_TRUE(capped.proposals.empty()) << cap;
        EXPECT_EQ(capped.needed, n) << cap;
        EXPECT_FALSE(capped.reachesTarget) << cap;
        ASSERT_EQ(capped.notes.size(), 1u) << cap;
        EXPECT_EQ(capped.notes[0], capNote(n, shown)) << cap;
    }
    // A cap at the need gives the same advice.
    EXPECT_EQ(advise(input, {}, {}, n).proposals, advice.proposals);
}

TEST(VizuStageAdvisor, NothingReaches) {
    PlanInput input = needsStages();
    input.vizu.mutate().stageSizes = std::vector<StageSize>{{3, 100}};
    input.vizu.mutate().points.back().distanceM = 3000;
    StageAdvice advice = advise(input);
    EXPECT_TRUE(advice.proposals.empty());
    EXPECT_FALSE(advice.reachesTarget);
    ASSERT_EQ(advice.notes.size(), 1u);
    EXPECT_EQ(advice.notes[0],
              PlanWarning(WarningSeverity::danger,
                          I18n::text(VizuText::advNeedBeyond, VizuFormat::metres(3000), 6)));
    advice = advise(input, {}, {}, 2);
    EXPECT_EQ(advice.needed, std::nullopt);
    ASSERT_EQ(advice.notes.size(), 1u);
    EXPECT_EQ(advice.notes[0], capNote(std::nullopt, 2));
}

TEST(VizuStageAdvisor, FixedSizes) {
    const PlanInput input = needsStages();
    const std::int64_t n = static_cast<std::int64_t>(advise(input).proposals.size());
    // The back gas alone: its reach, and how many stages the target needs.
    StageAdvice advice = advise(input, {}, std::vector<StageSize>{});
    ASSERT_TRUE(advice.fixedReachM);
    EXPECT_GT(*advice.fixedReachM, 0);
    EXPECT_LT(*advice.fixedReachM, 300);
    EXPECT_EQ(advice.needed, n);
    EXPECT_TRUE(advice.proposals.empty());
    // A set that cannot be laid out reaches nothing.
    advice = advise(input, {}, std::vector<StageSize>{{0.2, 200}});
    EXPECT_EQ(advice.fixedReachM, 0.0);
    EXPECT_FALSE(advice.reachesTarget);
    EXPECT_TRUE(advice.proposals.empty());
    // Big stages reach the target; the cap does not apply to a fixed set.
    advice = advise(input, {}, std::vector<StageSize>(3, StageSize{12, 232}), 0);
    EXPECT_TRUE(advice.reachesTarget);
    EXPECT_EQ(advice.proposals.size(), 3u);
}

TEST(VizuStageAdvisor, GasOfAStage) {
    // 21 m of sea water: 50 % is too rich for 1.4 bar, 40 % fits.
    PlanInput input =
        inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200)}, lineOf({{0, 21}, {400, 21}}));
    input.env = DiveEnvironment(0, WaterType::salt);
    input.settings.o2Narcotic = false;
    const StageAdvice advice = advise(input);
    ASSERT_FALSE(advice.proposals.empty());
    EXPECT_EQ(advice.proposals[0].gas, Gas(0.40, 0));
    // Dropped in the cave and picked up on the way out: a travel gas, not a deco gas left behind.
    EXPECT_GT(advice.proposals[0].distanceM, 0);
    EXPECT_EQ(advice.proposals[0].role, GasRole::bottom);
    // A trimix bottom gas richer than every candidate: the stage carries the bottom gas.
    input.cylinders[0].gas = Gas(0.50, 0.2);
    const StageAdvice rich = advise(input);
    ASSERT_FALSE(rich.proposals.empty());
    EXPECT_EQ(rich.proposals[0].gas, Gas(0.50, 0.2));
    EXPECT_EQ(rich.proposals[0].role, GasRole::bottom);
}

TEST(VizuStageAdvisor, ExistingStagesAreTakenOver) {
    PlanInput input = needsStages();
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 7, 232));
    input.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::nitrox(50), 7, 232));
    input.vizu.mutate().stages = {stageOn(1, "P0"), stageOn(2, "P1")};
    const StageAdvice advice = advise(input);
    ASSERT_GE(advice.proposals.size(), 2u);
    // The stage at the entry is not taken over; the first stage dropped on the line is.
    EXPECT_EQ(advice.proposals[0].replacesCylinderId, fixedId(2).text());
    EXPECT_EQ(advice.proposals[0].gas, Gas::nitrox(50));
    EXPECT_EQ(advice.proposals[0].role, GasRole::deco);
    EXPECT_FALSE(advice.proposals[1].replacesCylinderId);
}

TEST(VizuStageAdvisor, TeamLimitsTheBackGas) {
    const PlanInput input = needsStages();
    const auto alone = advise(input).proposals;
    TeamMember stagesOnly{.id = "a", .sacLpm = 10, .cylinders = {{Gas::air, 7, 232, true}}};
    EXPECT_EQ(advise(input, std::vector<TeamMember>{stagesOnly}).proposals, alone);
    // Less usable back gas for the way from the last drop: another set of stages.
    TeamMember small{.id = "b", .sacLpm = 10, .cylinders = {{Gas::air, 7, 200, false}}};
    const auto limited = advise(input, std::vector<TeamMember>{small}).proposals;
    ASSERT_FALSE(limited.empty());
    EXPECT_NE(limited, alone);
}

TEST(VizuStageAdvisor, OfferedAdviceAlwaysValidates) {
    // Eleven stages wait at the entry; the cave plan allows twelve, so only one more fits.
    PlanInput input = needsStages();
    const auto wanted = static_cast<std::int64_t>(advise(input).proposals.size());
    ASSERT_GE(wanted, 2);
    for (std::uint8_t i = 1; i <= 11; ++i) {
        input.cylinders.push_back(cylinderOf(i, GasRole::bottom, Gas::air, 1, 10));
        input.vizu.mutate().stages.push_back(stageOn(i, "P0"));
    }
    const StageAdvice advice = advise(input);
    ASSERT_EQ(advice.proposals.size(), 1u);
    EXPECT_FALSE(advice.reachesTarget);
    ASSERT_FALSE(advice.notes.empty());
    EXPECT_EQ(advice.notes.back(), capNote(wanted, 1));
    EXPECT_EQ(applyAll(advice, input).vizu->validationError(), std::nullopt);
}

TEST(VizuStageAdvisor, SearchPrefersLessVolumeThenFewerSizesAndStops) {
    const PlanInput input = needsStages();
    const InProfile p(input, *input.vizu, input.settings.bottomCalcOf(20));
    const double usable = 12 * (200 - (200 - 200.0 / 3));
    const StageSize a{7, 232};
    const StageSize b{7, 232.0000001};
    // Equal volumes: the set of one size wins over the mixed one met first.
    const auto mixed = searchOc(p, *input.vizu, {b, a}, StageRule::thirds, usable, 6);
    ASSERT_TRUE(mixed);
    const auto& sizes = mixed->second;
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_TRUE(
        std::all_of(sizes.begin(), sizes.end(), [&](const auto& s) { return s == sizes[0]; }));

    // The search answers what laying out every sequence in visiting order answers.
    const auto naive = [&](const std::vector<StageSize>& from, std::size_t maxN,
                           double back) -> std::optional<std::vector<StageSize>> {
        const auto volume = [](const std::vector<StageSize>& v) {
            double sum = 0;
            for (const auto& x : v) {
                sum += x.volumeL;
            }
            return sum;
        };
        const auto kinds = [](std::vector<StageSize> v) {
            std::vector<StageSize> seen;
            for (const auto& x : v) {
                if (std::find(seen.begin(), seen.end(), x) == seen.end()) {
                    seen.push_back(x);
                }
            }
            return seen.size();
        };
        for (std::size_t k = 1; k <= maxN; ++k) {
            std::optional<std::vector<StageSize>> found;
            std::vector<std::size_t> odo(k, 0);
            for (;;) {
                std::vector<StageSize> seq;
                for (const auto i : odo) {
                    seq.push_back(from[i]);
                }
                const auto laid = layout(p, *input.vizu, seq, StageRule::thirds, back);
                const bool better =
                    !found || volume(seq) < volume(*found) - 1e-9 ||
                    (std::abs(volume(seq) - volume(*found)) <= 1e-9 && kinds(seq) < kinds(*found));
                if (laid && laid->backUsed <= back + 1e-6 && better) {
                    found = seq;
                }
                std::size_t at = k;
                while (at-- > 0 && ++odo[at] == from.size()) {
                    odo[at] = 0;
                }
                if (at == static_cast<std::size_t>(-1)) {
                    break;
                }
            }
            if (found) {
                return found;
            }
        }
        return std::nullopt;
    };
    const std::vector<StageSize> offered = {{5.7, 207}, {7, 232}, {11.1, 207}, {3, 200}};
    for (const double back : {usable, usable * 0.6, usable * 0.3}) {
        const auto searched = searchOc(p, *input.vizu, offered, StageRule::thirds, back, 3);
        const auto expected = naive(offered, 3, back);
        ASSERT_EQ(searched.has_value(), expected.has_value()) << back;
        if (searched) {
            EXPECT_EQ(searched->second, *expected) << back;
        }
    }

    // A cancelled calculation stops the search.
    CancellationSource source;
    source.cancel();
    const CancellationToken::Scope scope(source.token());
    std::vector<StageSize> many;
    for (int i = 0; i < 8; ++i) {
        many.push_back({1.0 + i * 0.1, 50});
    }
    EXPECT_THROW(searchOc(p, *input.vizu, many, StageRule::thirds, 10, 6), CancellationError);
}

} // namespace

} // namespace ostrakel_tests::vizu_stage_advisor_test_cpp
