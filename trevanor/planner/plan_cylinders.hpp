// Which cylinders of a plan the form shows as diluent and as bailout or deco.
#pragma once

#include "ostrakel/physics/cylinder.hpp"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel {
struct Cylinder;
struct PlanInput;
} // namespace ostrakel

namespace trevanor::PlanCylinders {

/// The first cylinder of role bottom or diluent.
std::optional<std::size_t> diluentIndex(const ostrakel::PlanInput& plan);
/// The cylinders of role bailout or deco, in order.
std::vector<std::size_t> bailoutIndices(const ostrakel::PlanInput& plan);
/// The cylinder the gas source card edits, with its index: on open circuit the first bottom
/// cylinder, on a rebreather the first deco or bailout cylinder, else the first cylinder;
/// none for a plan without cylinders.
std::optional<std::pair<ostrakel::Cylinder, std::size_t>>
owFirstEditableCylinder(const ostrakel::PlanInput& plan);
/// The plan with `edited` in place of the cylinder of the same id; appended when that cylinder
/// is gone.
ostrakel::PlanInput puttingCylinder(const ostrakel::PlanInput& plan,
                                    const ostrakel::Cylinder& edited);

} // namespace trevanor::PlanCylinders
