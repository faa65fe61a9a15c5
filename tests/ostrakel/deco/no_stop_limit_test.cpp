// The no-stop limit is the longest time at depth the plan itself plans without a stop: the
// plan of the limit surfaces directly and a minute more stops, in every water and at altitude.
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/model/previous_dive.hpp"

#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel_tests::no_stop_limit_test_cpp {

namespace {

using namespace ostrakel;
using namespace planner_test;

struct Water {
    const char* name;
    WaterType type;
    std::optional<double> densityKgL;
};

struct Basis {
    const char* name;
    std::optional<std::string_view> basis;
    std::optional<double> rateMpm;
};

TEST(NoStopLimit, IsTheLongestTimeAtDepthThePlanPlansWithoutAStop) {
    // Fresh water at 18 m on air, GF 40/85, read 49 min while a plan of 49 min at depth had a
    // 5 min stop: the limit was counted from the arrival at depth, the plan ascends on the
    // run's whole minute after it.
    const Water waters[] = {
        {"salt", WaterType::salt, std::nullopt}, {"fresh", WaterType::fresh, std::nullopt},
        {"fresh 1.00", WaterType::fresh, 1.0},   {"EN 13319", WaterType::en13319, std::nullopt},
        {"sea 1.025", WaterType::salt, 1.025},   {"Red Sea 1.03", WaterType::salt, 1.03},
    };
    const double altitudesM[] = {0, 1800};
    const std::pair<std::int64_t, std::int64_t> gfs[] = {{40, 85}, {50, 80}, {100, 100}};
    const Basis bases[] = {
        {"bottom time, 20 m/min", RecBasis::bottom, 20.0},
        {"bottom time, 12 m/min", RecBasis::bottom, 12.0},
        {"level time", std::nullopt, std::nullopt},
    };
    const double depthsM[] = {12, 15, 18, 21, 25, 30, 35, 40};
    for (const Water& water : waters) {
        for (const double altitude : altitudesM) {
            const DiveEnvironment env(altitude, water.densityKgL, water.type);
            for (const auto& [low, high] : gfs) {
                for (const Basis& basis : bases) {
                    const PlanSettings settings =
                        RecBasis::settings(buhlmann(low, high), basis.basis, basis.rateMpm);
                    for (const double depth : depthsM) {
                        SCOPED_TRACE(std::string(water.name) + ", " + std::to_string(altitude) +
                                     " m up, GF " + std::to_string(low) + "/" +
                                     std::to_string(high) + ", " + basis.name + ", " +
                                     std::to_string(depth) + " m");
                        const auto limit =
                            Trevanorner::ndl(depth, Gas::air, settings, env, std::nullopt);
                        ASSERT_TRUE(limit.has_value());
                        const auto stopsAfter = [&](std::int64_t atDepthMin, bool safetyStop) {
                            const double descent = depth / settings.descentRate;
                            PlanSettings own = settings;
                            own.safetyStop = safetyStop;
                            PlanInput input = plan(
                                {cylinder(Gas::air, GasRole::bottom)},
                                {level(depth, static_cast<double>(atDepthMin) + descent)}, own);
                            input.env = env;
                            EXPECT_NEAR(PlanFormatter::minutesAtDepth(input),
                                        static_cast<double>(atDepthMin), 1e-9);
                            const PlanResult result = Planning::plan(input);
                            EXPECT_FALSE(result.error.has_value());
                            return result.stopTimeMin > 0;
                        };
                        // 0 is the limit of a dive already past it on arrival.
                        if (*limit > 0) {
                            EXPECT_FALSE(stopsAfter(*limit, true)) << "limit " << *limit;
                            EXPECT_FALSE(stopsAfter(*limit, false)) << "limit " << *limit;
                        }
                        // A minute more stops; at GF 100 the plan's slower last metres and its
                        // safety stop may spare that stop, and the limit leans on neither.
                        if (*limit < Trevanorner::ndlCap && high < 100) {
                            EXPECT_TRUE(stopsAfter(*limit + 1, true)) << "limit " << *limit;
                        }
                    }
                }
            }
        }
    }
}

TEST(NoStopLimit, TheRecreationalTypedTimeOfTheLimitHasNoStop) {
    // The card's offer sets the typed time to the limit: on the bottom-time basis that is the
    // time at depth, and the plan it makes surfaces without a stop; a minute more stops.
    const struct {
        const char* name;
        DiveEnvironment env;
        double depthM;
        std::int64_t limitMin;
    } cases[] = {
        {"sea, 18 m", DiveEnvironment(0, WaterType::salt), 18, 45},
        {"fresh, 18 m", DiveEnvironment(0, WaterType::fresh), 18, 48},
        {"fresh, 25 m", DiveEnvironment(0, WaterType::fresh), 25, 21},
        {"Red Sea, 12 m", DiveEnvironment(0, 1.03, WaterType::salt), 12, 125},
    };
    const PlanSettings settings = RecBasis::settings(buhlmann(40, 85), RecBasis::bottom, 20.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto limit = Trevanorner::ndl(c.depthM, Gas::air, settings, c.env, std::nullopt);
        ASSERT_TRUE(limit.has_value());
        EXPECT_EQ(*limit, c.limitMin);
        for (const std::int64_t typed : {*limit, *limit + 1}) {
            PlanInput input =
                plan({cylinder(Gas::air, GasRole::bottom)},
                     {level(c.depthM, RecBasis::levelMinutes(c.depthM, static_cast<double>(typed),
                                                             RecBasis::bottom, 20.0))},
                     settings);
            input.env = c.env;
            const PlanResult result = Planning::plan(input);
            ASSERT_FALSE(result.error.has_value());
            EXPECT_EQ(result.stopTimeMin > 0, typed > *limit) << "typed " << typed;
        }
    }
}

TEST(NoStopLimit, AVpmLimitsPlanSurfacesWithoutAStop) {
    // The VPM-B limit counts from the same whole minute as the plan's level, and the plan of the
    // limit needs no stop whatever the water, with its safety stop or without it; a minute more
    // stops in one of them. The safety stop's minutes change the time the gradients are relaxed
    // over: in the sea at 25 m the limit read 22 min while the plan of 22 min had a 3 min stop.
    const Water waters[] = {{"salt", WaterType::salt, std::nullopt},
                            {"fresh", WaterType::fresh, std::nullopt}};
    const double depthsM[] = {12, 15, 18, 21, 25, 30, 35, 40};
    for (const Water& water : waters) {
        const DiveEnvironment env(0, water.densityKgL, water.type);
        for (const std::int64_t conservatism : {0, 2}) {
            PlanSettings settings;
            settings.model = DecoModel::vpmB(conservatism);
            // The second dive of the day: 40 min at 20 m, an hour ashore.
            PlanInput first =
                plan({cylinder(Gas::air, GasRole::bottom)}, {level(20, 40)}, settings);
            first.env = env;
            const PlanResult before = Planning::plan(first);
            ASSERT_FALSE(before.error.has_value());
            const std::optional<PreviousDive> previousDives[] = {
                std::nullopt, PreviousDive(before.tissuesAtEnd, before.cns, before.otu, 60)};
            for (const auto& previous : previousDives) {
                for (const double depth : depthsM) {
                    SCOPED_TRACE(std::string(water.name) + ", VPM-B +" +
                                 std::to_string(conservatism) + ", " + std::to_string(depth) +
                                 " m" + (previous ? ", repetitive" : ""));
                    const auto limit = Trevanorner::ndl(depth, Gas::air, settings, env, previous);
                    ASSERT_TRUE(limit.has_value());
                    // Past the longest level a plan takes there is no plan to compare with.
                    if (*limit == 0 ||
                        static_cast<double>(*limit + 1) + depth / settings.descentRate >
                            maxLevelMinutes) {
                        continue;
                    }
                    const auto planned = [&](std::int64_t atDepthMin, bool safetyStop) {
                        PlanSettings own = settings;
                        own.safetyStop = safetyStop;
                        PlanInput input = plan({cylinder(Gas::air, GasRole::bottom)},
                                               {level(depth, static_cast<double>(atDepthMin) +
                                                                 depth / own.descentRate)},
                                               own);
                        input.env = env;
                        input.previous = previous;
                        PlanResult result = Planning::plan(input);
                        EXPECT_FALSE(result.error.has_value());
                        return result;
                    };
                    const PlanResult atLimit = planned(*limit, true);
                    EXPECT_EQ(atLimit.stopTimeMin, 0) << "limit " << *limit;
                    // The plan's own figure agrees: not a minute more.
                    EXPECT_EQ(atLimit.ndlAtBottomMin, 0) << "limit " << *limit;
                    EXPECT_EQ(planned(*limit, false).stopTimeMin, 0) << "limit " << *limit;
                    EXPECT_TRUE(planned(*limit + 1, true).stopTimeMin > 0 ||
                                planned(*limit + 1, false).stopTimeMin > 0)
                        << "limit " << *limit;
                }
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::no_stop_limit_test_cpp
