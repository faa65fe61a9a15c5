// Fuzz target: whatever plan a record describes, planning it and its variants ends, and a plan
// without an error has finite, ordered numbers a diver could follow.
#include "ostrakel/deco/lost_gas.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/planning_variants.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

bool finiteNonNegative(double value) {
    return std::isfinite(value) && value >= 0;
}

void check(const ostrakel::PlanResult& result) {
    if (result.error) {
        return;
    }
    if (!finiteNonNegative(result.runtimeMin) || !finiteNonNegative(result.cns) ||
        !finiteNonNegative(result.otu) || !finiteNonNegative(result.maxDepthM)) {
        std::abort();
    }
    double runtime = 0;
    for (const ostrakel::PlanStep& step : result.exactSteps) {
        if (!finiteNonNegative(step.startDepth) || !finiteNonNegative(step.endDepth) ||
            !finiteNonNegative(step.durationMin) || !std::isfinite(step.runtimeMin) ||
            step.runtimeMin + 1e-6 < runtime) {
            std::abort();
        }
        runtime = step.runtimeMin;
    }
    if (result.runtimeMin + 1e-6 < runtime) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<ostrakel::PlanInput> input;
    try {
        input = ostrakel::planInputFromText(text, ostrakel::DateCoding::store, 1u << 20);
    } catch (const ostrakel::JsonReadError&) {
    } catch (const ostrakel::DecodingError&) {
    }
    if (!input) {
        return 0;
    }
    using namespace ostrakel;
    const PlanResult plan = Planning::plan(*input);
    check(plan);
    if (plan.error) {
        return 0; // the variants of a plan that cannot be made fail the same way
    }
    if (const auto bailout = Planning::bailout(*input, true)) {
        check(*bailout);
    }
    for (const std::int64_t cylinder : LostGasSwitch::candidates(*input)) {
        check(LostGasSwitch::of(*input, plan, cylinder).lost);
    }
    for (const Planning::Contingency& row :
         Planning::contingencies(*input, {0, 3}, {0, 3}, false)) {
        if (!row.error && !(std::isfinite(row.runtimeMin) && row.runtimeMin >= 0)) {
            std::abort();
        }
    }
    return 0;
}
