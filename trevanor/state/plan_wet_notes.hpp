// The wet notes of the shown result of the current plan, as every copy of them reads.
#pragma once

#include <string>

namespace ostrakel {
struct PlanResult;
namespace Vizu {
struct VizuResult;
} // namespace Vizu
} // namespace ostrakel

namespace trevanor {

class Store;

namespace PlanWetNotes {

/// The bailout plan is the one shown: its view is chosen and the current plan has one. The
/// choice outlives a plan without a bailout, whose outputs it never touches.
bool bailoutShown(const Store& store);
/// What the bailout of the current plan is: the rebreather's case (its rule until the bailout
/// plan is in), or the semi-closed loop's change to open circuit.
std::string bailoutSentence(const Store& store);
/// The heading (the bailout's, naming its case, while the bailout is shown), the notes of
/// `result` with the gas of the dive it is, and the plan's notes.
std::string of(const Store& store, const ostrakel::PlanResult& result,
               const ostrakel::Vizu::VizuResult* cave);

} // namespace PlanWetNotes

} // namespace trevanor
