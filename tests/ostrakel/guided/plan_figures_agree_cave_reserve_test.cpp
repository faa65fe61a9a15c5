// The reserve grid of a cave plan: every column it offers is planned with its bottom time.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/deco/planning_variants.hpp"
#include "ostrakel/docs/result_grids.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ostrakel_tests::plan_figures_agree_cave_reserve_test_cpp {

namespace {

using namespace ostrakel;

PlanInput fixture(const std::string& name) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/" + name);
    return planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
}

TEST(PlanFiguresAgree, ACaveReserveGridAddsTheExtraBottomTimeToEveryRow) {
    // A walk read the same run time in every column of the deeper rows: the deeper target was
    // swum at the leg's old vertical rate, so the slower swim ate the extra minutes.
    const std::vector<double> times{0, 5, 10, 15};
    for (const std::string name : {"walked_cave_stage.json", "walked_cave_carried_stage.json",
                                   "walked_cave_scooter.json", "android_cave_plan.json"}) {
        PlanInput input = fixture(name);
        ASSERT_TRUE(input.vizu) << name;
        // The safety stop is held only while no stop is owed: a minute more at the target may
        // trade it for a shorter stop, so the swim's minutes are judged without it.
        input.settings.safetyStop = false;
        const auto depths = ContingencyGrid::depthSteps(UnitSystem::metric);
        const auto rows = Planning::contingencies(input, depths, times, false);
        ASSERT_EQ(rows.size(), depths.size() * times.size()) << name;
        for (std::size_t d = 0; d < depths.size(); ++d) {
            for (std::size_t t = 0; t < times.size(); ++t) {
                const auto& row = rows[d * times.size() + t];
                EXPECT_FALSE(row.error) << name << ": " << *row.error;
                if (t == 0 || row.error || rows[d * times.size() + t - 1].error) {
                    continue;
                }
                const auto& before = rows[d * times.size() + t - 1];
                EXPECT_GE(row.runtimeMin, before.runtimeMin + (times[t] - times[t - 1]) - 1e-6)
                    << name << ": +" << depths[d] << " m, +" << times[t] << " min";
            }
        }
        // The deeper rows keep the line's length: the swim takes what it took at the plan's depth.
        for (std::size_t d = 1; d < depths.size(); ++d) {
            EXPECT_GE(rows[d * times.size()].runtimeMin, rows[0].runtimeMin - 1e-6) << name;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cave_reserve_test_cpp
