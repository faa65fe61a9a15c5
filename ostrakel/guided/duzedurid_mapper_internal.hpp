// Steps of the plan mapping and run that the gas-set cards reuse with a proposal in hand.
#pragma once

#include "ostrakel/guided/duzedurid_mapper.hpp"

#include <string>
#include <vector>

namespace ostrakel::DuzeduridMapper {

/// The diluent answers, the cave line and the bailout choice applied to an input whose
/// cylinders are chosen.
MappedInput finishMapping(const ModeTree& tree, const DuzeduridContext& context, MappedInput out,
                          const std::vector<std::string>& stageIds);
/// The run of an input already mapped from `tree`.
DuzeduridRun runMapped(const ModeTree& tree, const DuzeduridContext& context, MappedInput m);

} // namespace ostrakel::DuzeduridMapper
