// Stage marking and its order along the line, the route kind, and leg currents.
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_stage_edit_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuEdit::Current;
using VizuEdit::Strength;

namespace {

// The number is the one passed to cylinderOf in these tests, so idText(5) names the oxygen
// cylinder of stageInput.
std::string idText(std::uint8_t n) {
    return fixedId(n).text();
}

/// Back gas 1, stages 2 to 5: EAN50 deco, bottom, bailout, oxygen deco.
PlanInput stageInput() {
    // Just the line is taken from caveInput; the cylinders are the ones listed here. Its points P0
    // to P3 lie at 0, 100, 200 and 300 m, the distances the stages are ordered by.
    return inputOf({cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco, Gas::nitrox(50)),
                    cylinderOf(3, GasRole::bottom), cylinderOf(4, GasRole::bailout),
                    cylinderOf(5, GasRole::deco, Gas::oxygen)},
                   *caveInput({{0, 5}, {100, 20}, {200, 25}, {300, 30}}).vizu);
}

// Returns the ids as stored, without sorting, so a test sees the place setStage chose.
std::vector<std::string> stageOrder(const PlanInput& input) {
    std::vector<std::string> ids;
    for (const auto& s : input.vizu->stages) {
        ids.push_back(s.cylinderId);
    }
    return ids;
}

TEST(VizuEditSetStage, OneEntryPerCylinderKeepingItsFields) {
    PlanInput input = stageInput();
    // The drop fraction, rule and carrier are filled in so that an update which rebuilt the entry
    // from defaults would show up below.
    input.vizu.mutate().stages = {VizuStage{.cylinderId = idText(3),
                                            .dropPointId = "P1",
                                            .dropFraction = 0.25,
                                            .rule = StageRule::half,
                                            .carrierId = "d1"}};
    std::string otherCase = idText(3);
    for (auto& c : otherCase) {
        // The cast to unsigned char is needed because tolower is undefined for negative character
        // values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The lower-case id must find the existing stage: the entry is updated, not doubled, and the
    // stored spelling of the id stays.
    const PlanInput out = VizuEdit::setStage(input, otherCase, true, std::string("P2"));
    ASSERT_EQ(out.vizu->stages.size(), 1u);
    const VizuStage& s = out.vizu->stages[0];
    EXPECT_EQ(s.cylinderId, idText(3));
    EXPECT_EQ(s.dropPointId, "P2");
    EXPECT_EQ(s.dropFraction, 0.25);
    EXPECT_EQ(s.rule, StageRule::half);
    EXPECT_EQ(s.carrierId, "d1");

    // With the flag off the stage is taken out, and no drop point is needed for that.
    const PlanInput removed = VizuEdit::setStage(out, idText(3), false, std::nullopt);
    EXPECT_TRUE(removed.vizu->stages.empty());
}

TEST(VizuEditSetStage, OrderedByDropDistance) {
    PlanInput input = stageInput();
    // Deliberately out of order: 300 m, no drop point, 100 m, and a drop point that is not on the
    // line.
    input.vizu.mutate().stages = {VizuStage{.cylinderId = "far", .dropPointId = "P3"},
                                  VizuStage{.cylinderId = "none"},
                                  VizuStage{.cylinderId = "near", .dropPointId = "P1"},
                                  VizuStage{.cylinderId = "lost", .dropPointId = "gone"}};
    const PlanInput out = VizuEdit::setStage(input, idText(3), true, std::string("p1"));
    // The new stage and "near" both hang at 100 m, and the new one stands first. Stages whose drop
    // distance can't be found go behind the 300 m one and keep their order among themselves.
    EXPECT_EQ(stageOrder(out),
              (std::vector<std::string>{idText(3), "near", "far", "none", "lost"}));
}

TEST(VizuEditSetStage, BreathingOfANewStage) {
    // Neither role nor mode makes a difference: each case expects a new stage to be breathed on
    // the way in and out, even for an id that belongs to no cylinder of the plan.
    struct Case {
        const char* name;
        std::uint8_t cylinder;
        BreathingMode mode;
        bool breathe;
    } cases[] = {
        {"open-circuit deco", 2, BreathingMode::oc, true},
        {"rebreather deco", 2, BreathingMode::ccr, true},
        {"bottom", 3, BreathingMode::oc, true},
        {"bailout", 4, BreathingMode::oc, true},
        {"no such cylinder", 9, BreathingMode::oc, true},
    };
    for (const auto& c : cases) {
        // Built afresh for each case, so the one stage found afterwards is the one just added.
        PlanInput input = stageInput();
        input.settings.mode = c.mode;
        const PlanInput out =
            VizuEdit::setStage(input, idText(c.cylinder), true, std::string("P2"));
        ASSERT_EQ(out.vizu->stages.size(), 1u) << c.name;
        EXPECT_EQ(out.vizu->stages[0].breatheIn, c.breathe) << c.name;
        EXPECT_EQ(out.vizu->stages[0].breatheOut, c.breathe) << c.name;
    }
}

TEST(VizuEditSetStage, EntryCacheFollowsTheDropPoint) {
    const PlanInput input = stageInput();
    const PlanInput atEntry = VizuEdit::setStage(input, idText(5), true, std::string("P0"));
    // A stage dropped at the entry gets a cache depth without being asked for one, 6 m for this
    // oxygen cylinder.
    EXPECT_EQ(atEntry.vizu->stages[0].externalCacheDepthM, 6);
    const PlanInput inside = VizuEdit::setStage(atEntry, idText(5), true, std::string("P2"));
    // Moving the stage into the cave must clear the cache depth, or a mark at the entry would
    // outlive the move.
    EXPECT_FALSE(inside.vizu->stages[0].externalCacheDepthM);
    const PlanInput back = VizuEdit::setStage(inside, idText(5), true, std::string("P0"));
    // The plan passed in had no cache depth left, so the 6 m is worked out again, not remembered.
    EXPECT_EQ(back.vizu->stages[0].externalCacheDepthM, 6);
}

TEST(VizuEditStageChoiceName, LookAlikeCylindersAreToldApart) {
    // Two EAN50 stages of one size: each choice names its own cylinder.
    PlanInput input = inputOf(
        {cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco, Gas::nitrox(50)),
         cylinderOf(3, GasRole::deco, Gas::nitrox(50)), cylinderOf(4, GasRole::deco, Gas::oxygen)},
        *caveInput({{0, 5}, {100, 20}, {200, 25}}).vizu);
    // The number is a position in the cylinder list counted from 0, not a cylinder id: 1 is the
    // cylinder with id 2.
    const std::string plain1 = VizuEdit::stageChoiceName(input, 1);
    const std::string plain2 = VizuEdit::stageChoiceName(input, 2);
    EXPECT_NE(plain1, plain2);
    EXPECT_NE(plain1.find("EAN50"), std::string::npos);
    EXPECT_NE(plain2.find("(2)"), std::string::npos);
    // A cylinder with nothing like it reads by its gas and size alone.
    EXPECT_EQ(VizuEdit::stageChoiceName(input, 3).find('('), std::string::npos);
    // Once a stage, it goes by its stage label.
    const PlanInput staged = VizuEdit::setStage(input, idText(3), true, std::string("P1"));
    const std::string labelled = VizuEdit::stageChoiceName(staged, 2);
    // Searching backwards from position 0 can match at the very start only, so this tests for a
    // prefix.
    EXPECT_EQ(labelled.rfind("S1 · ", 0), 0u) << labelled;
    EXPECT_NE(labelled, VizuEdit::stageChoiceName(staged, 1));
    // Positions outside the list, below or above, give an empty name instead of failing.
    EXPECT_EQ(VizuEdit::stageChoiceName(staged, -1), "");
    EXPECT_EQ(VizuEdit::stageChoiceName(staged, 9), "");
}

TEST(VizuEditCanBeStage, ByModeAndRole) {
    PlanInput input = inputOf({cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::bottom),
                               cylinderOf(3, GasRole::deco), cylinderOf(4, GasRole::diluent),
                               cylinderOf(5, GasRole::bailout)},
                              *caveInput({{0, 5}, {100, 20}}).vizu);
    // The second bottom cylinder, index 1, is the case that depends on the setup: it may be a
    // stage with backmount, but not with sidemount or a rebreather. Deco and bailout pass in all
    // three, the main cylinder and the diluent in none, and indexes outside the list are refused.
    struct Case {
        std::int64_t index;
        bool backmount, sidemount, rebreather;
    } cases[] = {
        {0, false, false, false},  {1, true, false, false}, {2, true, true, true},
        {3, false, false, false},  {4, true, true, true},   {5, false, false, false},
        {-1, false, false, false},
    };
    for (const auto& c : cases) {
        // Set again in each round because the round before ended in rebreather mode.
        input.settings.mode = BreathingMode::oc;
        input.settings.ocConfiguration = EquipmentConfiguration::backmount;
        EXPECT_EQ(VizuEdit::canBeStage(input, c.index), c.backmount) << c.index;
        input.settings.ocConfiguration = EquipmentConfiguration::sidemount;
        EXPECT_EQ(VizuEdit::canBeStage(input, c.index), c.sidemount) << c.index;
        input.settings.mode = BreathingMode::ccr;
        EXPECT_EQ(VizuEdit::canBeStage(input, c.index), c.rebreather) << c.index;
    }
    // A cylinder that already is a stage stays offered.
    input.vizu.mutate().stages = {VizuStage{.cylinderId = idText(4)}};
    // The loop left rebreather mode behind. Index 3 is the diluent, refused in every column above,
    // so the stage entry alone makes the difference.
    input.settings.mode = BreathingMode::oc;
    EXPECT_TRUE(VizuEdit::canBeStage(input, 3));
    input.vizu.reset();
    // Index 2 is the deco cylinder that passed in all setups; without a cave line even that one is
    // refused.
    EXPECT_FALSE(VizuEdit::canBeStage(input, 2));
}

TEST(VizuEditSetRouteKind, HoldAndStoredKind) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    input.vizu.mutate().targetHoldMin = 5;
    // Asking for the kind the plan already has returns it unchanged, with its hold of 5 minutes.
    EXPECT_EQ(VizuEdit::setRouteKind(input, VizuRouteKind::outAndBack), input);
    const PlanInput traverse = VizuEdit::setRouteKind(input, VizuRouteKind::traverse);
    EXPECT_EQ(traverse.vizu->routeKind, VizuRouteKind::traverse);
    // A change to traverse clears the hold at the target.
    EXPECT_EQ(traverse.vizu->targetHoldMin, 0);
    const PlanInput back = VizuEdit::setRouteKind(traverse, VizuRouteKind::outAndBack);
    // Out and back is stored as no kind at all, so readers must take an empty kind to mean it. The
    // cleared hold does not come back with it.
    EXPECT_FALSE(back.vizu->routeKind);
    EXPECT_EQ(back.vizu->targetHoldMin, 0);
    EXPECT_EQ(VizuEdit::setRouteKind(traverse, VizuRouteKind::circuit).vizu->routeKind,
              VizuRouteKind::circuit);
    input.vizu.mutate().atlasRoute = sampleRoute();
    // With an atlas route attached the kind can't be changed: the request is ignored and the whole
    // plan stays equal.
    EXPECT_EQ(VizuEdit::setRouteKind(input, VizuRouteKind::circuit), input);
}

TEST(VizuEditCurrents, ReadAndWrite) {
    // A factor above 1 slows the diver on that way. 1.375 still reads as weak and 1.75 as medium,
    // and 3.0, beyond the strong factor of 2.0, as strong. A hair above 1 counts as no current.
    // The way in wins if both are slowed, even at 1.2 against 3.0.
    struct Case {
        double in, out;
        Current current;
        std::optional<Strength> strength;
    } cases[] = {
        {1.3, 1, Current::againstIn, Strength::weak},
        {1.375, 1, Current::againstIn, Strength::weak},
        {1.75, 1, Current::againstIn, Strength::medium},
        {3.0, 1, Current::againstIn, Strength::strong},
        {1.000000001, 1, Current::none, std::nullopt},
        {1.2, 3.0, Current::againstIn, Strength::weak},
        {0.8, 1.6, Current::againstOut, Strength::medium},
        {1, 0.8, Current::none, std::nullopt},
    };
    for (const auto& c : cases) {
        const VizuPoint p{.distanceM = 0, .depthM = 0, .inFactor = c.in, .outFactor = c.out};
        EXPECT_EQ(VizuEdit::currentOf(p), std::make_pair(c.current, c.strength))
            << c.in << " " << c.out;
    }

    const VizuPoint slow{.distanceM = 10, .depthM = 5, .inFactor = 1.5, .outFactor = 0.8};
    // Choosing no current resets slowing factors to 1 but keeps a helping one: 1.5 becomes 1 here,
    // while the 0.8 on the way out stays.
    EXPECT_EQ(VizuEdit::withCurrent(slow, Current::none, Strength::weak).inFactor, 1);
    EXPECT_EQ(VizuEdit::withCurrent(slow, Current::none, Strength::weak).outFactor, 0.8);
    VizuPoint fast = slow;
    fast.outFactor = 1.5;
    EXPECT_EQ(VizuEdit::withCurrent(fast, Current::none, Strength::weak).outFactor, 1);
    for (Current current : {Current::againstIn, Current::againstOut}) {
        for (Strength strength : allCases<Strength>()) {
            // The point starts with 1.5 on the way in, which currentOf would report first. Writing
            // a current against the way out must therefore also clear the way in, or it would not
            // read back.
            const VizuPoint written = VizuEdit::withCurrent(slow, current, strength);
            EXPECT_EQ(VizuEdit::currentOf(written),
                      std::make_pair(current, std::optional(strength)));
            EXPECT_EQ(written.distanceM, 10);
        }
    }
    EXPECT_EQ(VizuEdit::factor(Strength::weak), 1.25);
    EXPECT_EQ(VizuEdit::factor(Strength::strong), 2.0);
}

} // namespace

} // namespace ostrakel_tests::vizu_stage_edit_test_cpp
