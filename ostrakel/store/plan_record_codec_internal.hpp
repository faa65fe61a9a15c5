// The plan record writer with its sealing step passed in, for the codec and its tests.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/record_text.hpp"
#include "ostrakel/util/date_coding.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

namespace ostrakel::detail {

/// Gives the plan to write in place of the given one, or nothing to write it as it is.
using PlanSealing = std::function<std::optional<PlanInput>(const PlanInput&)>;

/// `toJson(plan, dates)` with `seal` as the sealing step. `seal` is asked once: the plan it
/// returns is written without being offered again, whatever `seal` would make of it.
nlohmann::json planRecordJson(const PlanInput& plan, DateCoding dates, const PlanSealing& seal);

/// The canonical text of `planRecordJson(plan, dates, seal)` and its record id, the cave plan's
/// text kept in `parts`; nothing for a plan written in the other record style. Throws as
/// `planRecordJson` and `compactText` do.
std::optional<RecordText> planRecordText(const PlanInput& plan, DateCoding dates,
                                         const PlanSealing& seal, PartTexts& parts);

} // namespace ostrakel::detail
