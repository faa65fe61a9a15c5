// Which cylinders of a plan the form shows as diluent and as bailout or deco.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace ostrakel {
struct PlanInput;
} // namespace ostrakel

namespace trevanor::PlanCylinders {

/// The first cylinder of role bottom or diluent.
std::optional<std::size_t> diluentIndex(const ostrakel::PlanInput& plan);
/// The cylinders of role bailout or deco, in order.
std::vector<std::size_t> bailoutIndices(const ostrakel::PlanInput& plan);

} // namespace trevanor::PlanCylinders
