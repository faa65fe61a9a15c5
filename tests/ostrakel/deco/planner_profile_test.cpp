// A run's profile samples taken only when the result's profile is first read: the same samples,
// the same stored result, on any thread and after the calculation was cancelled.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "planner_test_support.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ostrakel_tests::planner_profile_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

// Checks that a plan result whose profile samples are worked out on first read matches one whose
// samples were taken during the run. eager() clears deferredSamples before plan(), while the other
// side uses the planner as configured, and both get the same PlanInput, so a difference can only
// come from when the samples are taken. The cases() table covers the kinds of dive. The other
// tests read the late profile from two threads, after a cancellation and beside an edited copy.
const Gas ean50(0.5, 0);
const Gas oxygen(1, 0);
const Gas tx1845(0.18, 0.45);

PlanInput trimix(DecoModel model, double depthM = 60, double minutes = 25) {
    PlanSettings settings;
    settings.model = model;
    return plan({cylinder(tx1845, GasRole::bottom, 24), cylinder(ean50, GasRole::deco, 11),
                 cylinder(oxygen, GasRole::deco, 7)},
                {level(depthM, minutes)}, settings);
}

PlanInput ccrWithBailout() {
    PlanInput input = PlanInput::sampleCCR();
    // At 60 m and 30 m and at 18 and 9 m/min in either unit system: an imperial sample's
    // 200 ft, or its quicker 60 ft/min descent, would need stops before the shallower level.
    input.levels.front().depthM = 60;
    input.settings.descentRate = 18;
    input.settings.ascentRate = 9;
    DiveLevel second = input.levels.front();
    // The level was copied, so without a fresh id both levels would carry the same one.
    second.id = Uuid::random();
    second.depthM = 30;
    input.levels.push_back(second);
    return input;
}

// The input is a function, not a stored plan, so that each plan is built inside the test loop
// under the unit system then in force.
struct Case {
    std::string name;
    std::function<PlanInput()> input;
    Options options = {};
};

std::vector<Case> cases() {
    std::vector<Case> list{
        {"gf trimix", [] { return trimix(DecoModel::buhlmannGF(30, 70)); }},
        {"vpm-b trimix", [] { return trimix(DecoModel::vpmB(2)); }},
        {"vpm-b with gfs",
         [] {
             PlanInput input = trimix(DecoModel::vpmB(2), 45, 30);
             input.settings.gfsHigh = 80;
             return input;
         }},
        {"no-stop air",
         [] { return plan({cylinder(Gas::air, GasRole::bottom)}, {level(18, 40)}); }},
        {"multi-level",
         [] {
             // The second level is shallower and the third deeper again, so the run travels both
             // ways before its final ascent.
             return plan({cylinder(Gas::air, GasRole::bottom), cylinder(ean50, GasRole::deco)},
                         {level(40, 12), level(25, 15), level(32, 6)}, buhlmann(40, 85));
         }},
        {"ccr", [] { return PlanInput::sampleCCR(); }},
        {"ccr bailout on the second level", ccrWithBailout, {true, false, 1, true}},
        {"cave leg",
         [] {
             return plan({cylinder(Gas::air, GasRole::bottom), cylinder(ean50, GasRole::deco)},
                         {level(20, 10), DiveLevel(Uuid::random(), 35, 10, 0, 10.0, 1)},
                         buhlmann(30, 80));
         }},
    };
    return list;
}

/// The plan with every sample taken during the run.
PlanResult eager(const PlanInput& input, const Options& options) {
    Trevanorner p = planner(input, options);
    // Must come before plan(), since the run is what takes the samples or leaves them for later.
    p.deferredSamples = false;
    return p.plan();
}

TEST(PlannerProfile, ReadLaterIsTheProfileTakenDuringTheRun) {
    for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
        // Lives for the whole loop body, so building the input, both runs and the comparisons
        // share one unit system.
        const UnitScope scope(units);
        for (const Case& c : cases()) {
            // Called once per case: some inputs draw random level ids, so a second call would give
            // the two runs different plans.
            const PlanInput input = c.input();
            const PlanResult taken = eager(input, c.options);
            const PlanResult later = planner(input, c.options).plan();
            ASSERT_FALSE(taken.error) << c.name << ": " << *taken.error;
            // Two empty profiles would also compare equal, so the reference must hold real
            // samples.
            ASSERT_GT(taken.profile().size(), 10u) << c.name;
            // The stored form first, before anything else reads the samples.
            EXPECT_EQ(toJson(later).dump(), toJson(taken).dump()) << c.name;
            EXPECT_EQ(later.profile(), taken.profile()) << c.name;
            EXPECT_TRUE(later == taken) << c.name;
            // Results that compare equal must hash alike, or hashed containers would treat them as
            // different.
            EXPECT_EQ(std::hash<PlanResult>{}(later), std::hash<PlanResult>{}(taken)) << c.name;
        }
    }
}

TEST(PlannerProfile, CopiesReadOnTwoThreadsShareOneProfile) {
    const PlanInput input = trimix(DecoModel::vpmB(2));
    const PlanResult taken = eager(input, {});
    const PlanResult later = planner(input, {}).plan();
    // Copied before any read, so neither object has its samples yet.
    const PlanResult copy = later;
    // Each pointer is written by one thread and read only after both joins, so they need no lock.
    const std::vector<ProfilePoint>* first = nullptr;
    const std::vector<ProfilePoint>* second = nullptr;
    std::thread a([&] { first = &later.profile(); });
    std::thread b([&] { second = &copy.profile(); });
    a.join();
    b.join();
    // Compares addresses, not contents: both copies must hand out the very same vector.
    EXPECT_EQ(first, second);
    EXPECT_EQ(*first, taken.profile());
}

TEST(PlannerProfile, ReadAfterTheCalculationWasCancelled) {
    const PlanInput input = trimix(DecoModel::buhlmannGF(30, 70));
    const PlanResult taken = eager(input, {});
    CancellationSource source;
    // Declared outside the block so the result outlives the token's scope.
    std::optional<PlanResult> later;
    {
        const CancellationToken::Scope scope(source.token());
        later = planner(input, {}).plan();
    }
    ASSERT_FALSE(later->error);
    // The run has finished and its scope has closed; the samples are first read with the source
    // already cancelled.
    source.cancel();
    EXPECT_EQ(later->profile(), taken.profile());
}

TEST(PlannerProfile, EditingACopyLeavesTheOthers) {
    const PlanResult later = planner(trimix(DecoModel::buhlmannGF(30, 70)), {}).plan();
    PlanResult edited = later;
    const std::size_t count = later.profile().size();
    // The copies share samples until here. The edit must work on a vector of its own, or pop_back
    // would shorten the other result too.
    edited.editProfile().pop_back();
    EXPECT_EQ(edited.profile().size(), count - 1);
    EXPECT_EQ(later.profile().size(), count);
    EXPECT_FALSE(edited == later);
}

} // namespace

} // namespace ostrakel_tests::planner_profile_test_cpp
