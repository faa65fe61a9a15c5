// Plans the cave planner's walks saved, read from the test data, and checked as the planner
// screen checks them.
#pragma once

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace ostrakel_tests::plan_figures {

/// The stored plan record `file` of the plan record test data.
inline ostrakel::PlanInput storedPlan(const std::string& file) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/plan_record/" + file);
    return ostrakel::planInputFromJson(nlohmann::json::parse(in), ostrakel::DateCoding::store);
}

/// As the planner screen shows it once the full check has run.
inline ostrakel::Vizu::VizuResult checkedCave(const ostrakel::PlanInput& input) {
    ostrakel::Vizu::CalcOptions options;
    options.checks = true;
    options.ndl = true;
    return ostrakel::Vizu::plan(input, options, ostrakel::VizuFullEngine::hooks());
}

} // namespace ostrakel_tests::plan_figures
