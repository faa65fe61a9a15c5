// The fill a cylinder entry's shortage is counted against, with the set it stands for.
#pragma once

#include "ostrakel/gas/gas_words.hpp"

#include <cstdint>

namespace ostrakel {

struct Cylinder;
struct PlanInput;

/// The entry's fill, how many cylinders it holds (a set, "2 × 12 L", as `GasProposal::setParts`
/// reads it, or one) and the size of one, so that a shortage names the cylinders to carry.
GasWords::Fill fillOf(const Cylinder& cylinder);
/// The same for the plan's cylinder at `index`; a bare fill of 0 for an index out of range.
GasWords::Fill fillOf(const PlanInput& plan, std::int64_t index);
/// The enabled cylinder with the highest fill (`GasWords::capBar`), the first of equals; a bare
/// fill of 0 without one.
GasWords::Fill capFill(const PlanInput& plan);

} // namespace ostrakel
