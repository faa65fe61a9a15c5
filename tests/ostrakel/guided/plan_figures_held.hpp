// Cave plans whose time at the target turns them short, and the what-if rows they are read by,
// shared by the consistency tests of held plans.
#pragma once

#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/store/plan_record_codec.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ostrakel_tests::plan_figures {

/// `plan` ridden on a scooter of `speedMpm` and `burnMin`: a slow one of a short burn time
/// turns the dive while gas is left there.
inline PlanInput ridden(PlanInput plan, double speedMpm, double burnMin) {
    VizuPlan cave = *plan.vizu;
    cave.dpv = VizuDpv{};
    cave.dpv->speedMpm = speedMpm;
    cave.dpv->burnMin = burnMin;
    return VizuEdit::recompiled(plan, cave);
}

/// The walked line whose stage is carried in and picked up on the way out, 10 min at the
/// target: rock bottom sets its turn.
inline PlanInput carriedStageHeld() {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) +
                     "/plan_record/walked_cave_carried_stage.json");
    PlanInput input = planInputFromJson(nlohmann::json::parse(in), DateCoding::store);
    input.vizu.mutate().targetHoldMin = 10;
    return input;
}

/// The row of `kind`; a failure and an empty row when the table has none.
inline const VizuWhatIf::Row& rowOf(const VizuWhatIf::Table& table, VizuWhatIf::Kind kind) {
    static const VizuWhatIf::Row none{};
    const auto it =
        std::ranges::find_if(table.rows, [kind](const auto& r) { return r.kind == kind; });
    EXPECT_NE(it, table.rows.end()) << rawValue(kind);
    return it == table.rows.end() ? none : *it;
}

} // namespace ostrakel_tests::plan_figures
