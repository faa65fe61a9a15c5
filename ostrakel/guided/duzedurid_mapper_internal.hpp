// Steps of the plan mapping and run that the gas-set cards reuse with a proposal in hand.
#pragma once

#include "ostrakel/guided/duzedurid_mapper.hpp"

#include <string>
#include <vector>

namespace ostrakel::DuzeduridMapper {

/// The base of a gas proposal: in the cave mode the base already follows the cave line, so
/// that the set is sized for the swim the plan makes and not for the typed bottom time.
PlanInput proposalBase(const ModeTree& tree, const DuzeduridContext& context);
/// The diluent answers, the cave line and the bailout choice applied to an input whose
/// cylinders are chosen.
MappedInput finishMapping(const ModeTree& tree, const DuzeduridContext& context, MappedInput out,
                          const std::vector<std::string>& stageIds);
/// The run of an input already mapped from `tree`.
DuzeduridRun runMapped(const ModeTree& tree, const DuzeduridContext& context, MappedInput m);

} // namespace ostrakel::DuzeduridMapper
