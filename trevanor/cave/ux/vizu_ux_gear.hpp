// Texts about a cave plan's cylinders and the gear edits that take more than one core call.
#pragma once

#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trevanor {

namespace VizuUxGearText {
/// The enabled back cylinders (diluent on a rebreather), equal ones counted together, joined
/// by " + "; empty when there is no back gas.
std::string backGas(const ostrakel::PlanInput& input);
/// The stage cylinders' gas and size; empty without a cave plan or stages.
std::string stages(const ostrakel::PlanInput& input);
} // namespace VizuUxGearText

namespace VizuUxReserve {
/// The back-gas reserve in bar; none without a cave plan, on a rebreather or without a back
/// cylinder.
std::optional<double> bar(const ostrakel::PlanInput& input);
/// The reserve in percent, with its pressure when there is one. A stored share far outside
/// 0 to 1 reads as at most ±999 %.
std::optional<std::string> text(const ostrakel::PlanInput& input);
/// The reserve set to `percent`, limited to 0 to 90.
ostrakel::PlanInput set(const ostrakel::PlanInput& input, std::int64_t percent);
} // namespace VizuUxReserve

namespace VizuUxKitGuard {
/// The bottom cylinders a switch to `kit` would drop, those like the back gas it replaces left
/// out; empty without a cave plan and for the rebreather kit.
std::vector<ostrakel::Cylinder> dropped(const ostrakel::PlanInput& input,
                                        ostrakel::VizuKits::Kit kit);
/// `kit` applied with each of `kept` still in the plan made a stage carried the whole dive
/// first, so the switch drops none of them; unchanged without a cave plan.
ostrakel::PlanInput keepingStages(const ostrakel::PlanInput& input,
                                  const std::vector<ostrakel::Cylinder>& kept,
                                  ostrakel::VizuKits::Kit kit);
/// The switch to the open-circuit configuration `configuration`: its kit, with every cylinder
/// the kit would drop kept as a stage. Unchanged without a cave plan, on a rebreather and for
/// the configuration the plan already has.
ostrakel::PlanInput toConfiguration(const ostrakel::PlanInput& input,
                                    ostrakel::EquipmentConfiguration configuration);
} // namespace VizuUxKitGuard

namespace VizuUxStageEdit {
/// The cylinder appended and marked as a stage without a drop point; unchanged without a cave
/// plan.
ostrakel::PlanInput add(const ostrakel::PlanInput& input, const ostrakel::Cylinder& cylinder);
/// The cylinder unmarked as a stage and removed; the input as it was when the removal is not
/// allowed (unknown, last or used cylinder).
ostrakel::PlanInput remove(const ostrakel::PlanInput& input, const ostrakel::Uuid& id);
} // namespace VizuUxStageEdit

namespace VizuPointList {
/// The card title of a point row: name, distance, depth and its labels.
std::string title(const ostrakel::PlanInput& input, const ostrakel::VizuPointList::Row& row);
} // namespace VizuPointList

namespace VizuRuleOrder {
/// The turn rules the pickers offer, in order.
const std::vector<ostrakel::TurnRule>& all();
} // namespace VizuRuleOrder

} // namespace trevanor
