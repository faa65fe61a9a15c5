// The wet notes of a computed plan.
#pragma once

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/wet_notes_text.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

namespace Vizu {
struct VizuResult;
} // namespace Vizu

namespace PlanFormatter {

/// The whole plan as plain text lines joined with "\n": name and model, cylinders,
/// environment, suit, every step, totals (the cave's time lines when `cave` is given), gas
/// left, rebreather diluent and warnings. A failed plan gives its error line alone. `name` is
/// the plan's name as every other output shows it, which may differ from the stored one.
/// `scenario` is the dive `result` is: a rebreather's bailout lists its bailout cylinders.
std::string wetNotes(const PlanInput& input, const PlanResult& result, const Vizu::VizuResult* cave,
                     std::string_view name,
                     GasRemaining::Scenario scenario = GasRemaining::Scenario::plan);

} // namespace PlanFormatter

} // namespace ostrakel
