// The planner record: what the initialiser derives, shared members, error results.
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/planning.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "planner_test_support.hpp"

#include <gtest/gtest.h>

#include <cctype>

namespace ostrakel_tests::planner_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

// Takes the text by value, so the caller's string keeps its case and only the copy is folded.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// Each row builds its own planner from the row's model and gfsHigh, and the row's name is printed
// with a failed check, since the line number alone would not tell which row broke.
TEST(Trevanorner, ModelDerivedValues) {
    struct Case {
        const char* name;
        DecoModel model;
        std::optional<std::int64_t> gfsHigh;
        double wv;
        std::int64_t conservatism;
        std::optional<double> gfs;
    };
    // The rows pin the clamp to 0..4 for VPM-B, so 9 gives 4 and -2 gives 0. A gfsHigh of 80
    // becomes the fraction 0.8 under VPM-B, while under Bühlmann the same 80 leaves gfs empty.
    const Case cases[] = {
        {"Bühlmann", DecoModel::buhlmannGF(30, 70), std::nullopt, 0.0627, 2, std::nullopt},
        {"Bühlmann ignores GFS", DecoModel::buhlmannGF(30, 70), 80, 0.0627, 2, std::nullopt},
        {"VPM-B +3", DecoModel::vpmB(3), std::nullopt, 0.0493, 3, std::nullopt},
        {"VPM-B above 4 clamps", DecoModel::vpmB(9), std::nullopt, 0.0493, 4, std::nullopt},
        {"VPM-B below 0 clamps", DecoModel::vpmB(-2), std::nullopt, 0.0493, 0, std::nullopt},
        {"VPM-B with GFS", DecoModel::vpmB(2), 80, 0.0493, 2, 0.8},
    };
    for (const auto& c : cases) {
        PlanSettings settings;
        settings.model = c.model;
        settings.gfsHigh = c.gfsHigh;
        const auto p =
            planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 20)}, settings));
        // Compared exactly, without a tolerance, so even a last-bit change in the derived value
        // fails here.
        EXPECT_EQ(p.wv, c.wv) << c.name;
        EXPECT_EQ(p.vpm.conservatism, c.conservatism) << c.name;
        EXPECT_EQ(p.vpm, VPMBParams(c.conservatism)) << c.name;
        EXPECT_EQ(p.gfs, c.gfs) << c.name;
        // The planner must keep the model it was given, also in the rows where the conservatism in
        // vpm is clamped.
        EXPECT_EQ(p.model, c.model) << c.name;
    }
}

// The ordinary rates are checked against the settings' own calcSacBottom and calcSacDeco, not
// against 20 and 15, so the test holds whatever those two derive.
TEST(Trevanorner, BreathingRates) {
    PlanSettings settings;
    settings.sacBottom = 20;
    settings.sacDeco = 15;
    settings.bailoutSAC = 30;
    const auto input = plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 20)}, settings);

    const auto ordinary = planner(input);
    EXPECT_DOUBLE_EQ(ordinary.sacB, settings.calcSacBottom());
    EXPECT_DOUBLE_EQ(ordinary.sacD, settings.calcSacDeco());
    // Either bailout flag alone is enough to switch sacD from the deco rate to bailoutSAC, here
    // 30.
    EXPECT_DOUBLE_EQ(planner(input, {.bailout = true}).sacD, 30);
    EXPECT_DOUBLE_EQ(planner(input, {.scrBailout = true}).sacD, 30);

    // With the bailout rate unset, a bailout planner must fall back to the ordinary deco rate
    // rather than fail or use zero.
    auto noBailoutRate = input;
    noBailoutRate.settings.bailoutSAC.reset();
    EXPECT_DOUBLE_EQ(planner(noBailoutRate, {.bailout = true}).sacD, settings.calcSacDeco());
}

TEST(Trevanorner, ImperialPlanningSettings) {
    PlanSettings settings;
    settings.lastStopDepth = 6;
    const auto input = plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}, settings);
    {
        // The unit system is picked up while the planner is built, so the planner has to be
        // created inside this scope.
        UnitScope imperial(UnitSystem::imperial);
        const auto p = planner(input);
        EXPECT_DOUBLE_EQ(p.settings.stopIncrement, 3.048);
        // The 6 m last stop moves to 20 ft, which is 6.096 m, and the increment above is 10 ft, or
        // 3.048 m.
        EXPECT_DOUBLE_EQ(p.settings.lastStopDepth, 6.096);
        // The planner holds the settings twice, and both copies must carry the converted values or
        // its calculations would mix two grids.
        EXPECT_EQ(p.input.settings, p.settings);
        EXPECT_EQ(p.settings, Units::planningSettings(settings, UnitSystem::imperial));
        // The grid the planner offers is the feet grid.
        EXPECT_DOUBLE_EQ(p.roundUpToStop(7), 9.144);
    }
    // Built after the imperial scope has ended, so settings and input must come through unchanged.
    const auto metric = planner(input);
    EXPECT_EQ(metric.settings, settings);
    EXPECT_EQ(metric.input, input);
}

TEST(Trevanorner, ExternalCachesMatchCylindersIgnoringCase) {
    auto input = plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco),
                       cylinder(Gas::oxygen, GasRole::deco)},
                      {level(30, 20)});
    VizuPlan cave;
    VizuStage lower;
    // The stage refers to the cylinder by id text. Folding the case makes it differ from the
    // cylinder's own text wherever that has capitals, and the match must still succeed.
    lower.cylinderId = lowerCase(input.cylinders[1].id.text());
    lower.externalCacheDepthM = 21;
    VizuStage carried; // not a cache
    carried.cylinderId = input.cylinders[2].id.text();
    VizuStage unknown;
    // A random id belongs to no cylinder of the plan, so its 6 m cache must be dropped without an
    // entry.
    unknown.cylinderId = Uuid::random().text();
    unknown.externalCacheDepthM = 6;
    cave.stages = {lower, carried, unknown};
    input.vizu = cave;

    const auto p = planner(input);
    // The key is the cylinder's index in the input, so the only surviving stage gives 1 -> 21 m.
    EXPECT_EQ(p.externalCaches, (std::map<std::int64_t, double>{{1, 21.0}}));
    // No cave leg on any level: no availability rows are made.
    EXPECT_FALSE(p.vizuAvail.has_value());

    EXPECT_TRUE(planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 20)}))
                    .externalCaches.empty());
}

TEST(Trevanorner, AvailabilityRows) {
    auto input = plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco)},
                      {level(30, 20)});
    const std::vector<std::vector<bool>> given = {{true, false}, {true, true}};
    // Two rows are passed for a plan with a single level, so equality also shows that given rows
    // are kept as they are and not rebuilt per level.
    const auto withRows = Trevanorner(input, false, false, false, -1, std::nullopt, std::nullopt,
                                      std::nullopt, given, true, true);
    EXPECT_EQ(withRows.vizuAvail, given);
    EXPECT_FALSE(planner(input).vizuAvail.has_value());

    // A cave plan whose levels carry cave legs gets rows from the route.
    VizuPlan cave;
    input.vizu = cave;
    // The leg is what triggers the rows, as a cave plan without one yields none in the cache test
    // above.
    input.levels[0].vizuLeg = 1;
    const auto cavePlanner = planner(input);
    // Asserted, because the next check dereferences the optional.
    ASSERT_TRUE(cavePlanner.vizuAvail.has_value());
    EXPECT_EQ(cavePlanner.vizuAvail->size(), input.levels.size());
}

TEST(Trevanorner, CopiesShareTheReferenceMembers) {
    const auto p = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 20)}));
    // The copy is const, yet the writes below compile because constness covers the pointer-like
    // members and not what they point to. State changed through one copy is therefore seen by all
    // copies.
    const Trevanorner copy = p; // NOLINT(performance-unnecessary-copy-initialization)
    copy.ocBottom->on = true;
    copy.gfsPass->on = true;
    copy.skippedBox->name = "EAN32";
    copy.bottomEnd->byGas["Air"] = 35;
    copy.vizuState->stressStart = 12;
    copy.vizuState->physical.push_back(
        PlanStep(0, StepKind::level, 20, 20, 5, 5, 0, "Air", 0.6, 20, 0, false));
    copy.vizuState->levelStart = {0};
    copy.vizuState->levelEnd = {20};
    EXPECT_TRUE(p.ocBottom->on);
    EXPECT_TRUE(p.gfsPass->on);
    EXPECT_EQ(p.skippedBox->name, "EAN32");
    EXPECT_EQ(p.bottomEnd->byGas.at("Air"), 35);
    // The accessors read the shared vizuState, so the original reports the 12 that was written
    // through the copy.
    EXPECT_EQ(p.failureTime(), 12);
    EXPECT_EQ(p.physicalSteps().size(), 1u);
    EXPECT_EQ(p.levelStartTimes(), std::vector<double>{0});
    EXPECT_EQ(p.levelEndTimes(), std::vector<double>{20});

    // A fresh planner starts clean.
    const auto fresh = planner(plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 20)}));
    EXPECT_FALSE(fresh.ocBottom->on);
    EXPECT_FALSE(fresh.gfsPass->on);
    EXPECT_FALSE(fresh.skippedBox->name);
    EXPECT_TRUE(fresh.bottomEnd->byGas.empty());
    EXPECT_EQ(fresh.failureTime(), -1);
    EXPECT_EQ(fresh.vizuState->factorStart, -1);
    EXPECT_EQ(fresh.vizuState->anchor, 0);
    EXPECT_FALSE(fresh.vizuState->availRow);
    EXPECT_FALSE(Trevanorner::gfLowAppliesToNoStopDives);
}

TEST(Trevanorner, CapturesTheCalculationToken) {
    const auto input = plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 20)});
    CancellationSource source;
    // Optional, so that the planner can be built inside the scope below and still be used after it
    // ends.
    std::optional<Trevanorner> inside;
    {
        CancellationToken::Scope scope(source.token());
        inside.emplace(planner(input));
    }
    // Built with the scope already closed, so cancelling the source must not reach it.
    const auto outside = planner(input);
    // Checked before cancel() as well, to rule out a planner that reports cancelled from the
    // start.
    EXPECT_FALSE(inside->cancelled());
    source.cancel();
    EXPECT_TRUE(inside->cancelled());
    EXPECT_FALSE(outside.cancelled());
}

TEST(Trevanorner, ErrorResultAndFailure) {
    for (const DecoModel& model : {DecoModel::buhlmannGF(30, 70), DecoModel::vpmB(3)}) {
        PlanSettings settings;
        settings.model = model;
        const auto input = plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 20)}, settings);
        // The expected tissue state needs the same parameters as the planner: 3 for the VPM-B
        // case, the defaults for Bühlmann.
        const VPMBParams vpm = model.isVPM() ? VPMBParams(3) : VPMBParams();
        const TissueState surface(1.01325, model.waterVapour(), vpm);
        // Both ways of making an error result, from a planner and straight from the input, must
        // agree on every field below.
        for (const PlanResult& result :
             {planner(input).errorResult("broken"), Planning::failure(input, "broken")}) {
            EXPECT_EQ(result.modelLabel, model.label());
            EXPECT_EQ(result.error, "broken");
            // Asserted, since indexing an empty list on the next line would be undefined.
            ASSERT_EQ(result.warnings.size(), 1u);
            EXPECT_EQ(result.warnings[0], PlanWarning(WarningSeverity::danger, "broken"));
            EXPECT_EQ(result.tissuesAtEnd, surface);
            EXPECT_TRUE(result.steps.empty());
            EXPECT_TRUE(result.gasUsage.empty());
            EXPECT_TRUE(result.profile().empty());
            EXPECT_TRUE(result.tissueLoadAtEnd.empty());
            EXPECT_TRUE(result.gfAtSurface.empty());
            EXPECT_TRUE(result.exactSteps.empty());
            EXPECT_TRUE(result.segments.empty());
            EXPECT_EQ(result.runtimeMin, 0);
            EXPECT_EQ(result.decoTimeMin, 0);
            EXPECT_EQ(result.stopTimeMin, 0);
            EXPECT_EQ(result.firstStopM, 0);
            EXPECT_EQ(result.ndlAtBottomMin, 0);
            EXPECT_EQ(result.maxDepthM, 0);
            EXPECT_EQ(result.cns, 0);
            EXPECT_EQ(result.otu, 0);
            EXPECT_EQ(result.ccrO2Litres, 0);
            EXPECT_EQ(result.ccrDiluentLitres, 0);
        }
    }
}

TEST(Trevanorner, SacFactorEqualityAndHash) {
    const VizuSacFactor a{2, 1.5, {0, 3}};
    const VizuSacFactor b{2, 1.5, {3, 0}};
    EXPECT_EQ(a, b);
    // Equal values must hash equally, or unordered containers would miss them. The order in which
    // 0 and 3 are listed must not count in either.
    EXPECT_EQ(std::hash<VizuSacFactor>{}(a), std::hash<VizuSacFactor>{}(b));
    // Each unequal value differs from a in one field only. Their hashes are not compared, because
    // unequal values may collide.
    EXPECT_NE(a, (VizuSacFactor{2, 1.5, {0}}));
    EXPECT_NE(a, (VizuSacFactor{1, 1.5, {0, 3}}));
}

} // namespace ostrakel_tests::planner_test_cpp
