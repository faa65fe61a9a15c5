// Cylinders of one gas breathed as one supply: the gas each gives once the diver shares them out.
#pragma once

#include <vector>

namespace ostrakel {

struct PlanInput;

namespace OneSupply {

/// Per cylinder of `input`, whether a cave line places it on purpose (its back gas, a stage or
/// cache, either side of a sidemount pair); all false without a cave line.
std::vector<bool> placed(const PlanInput& input);

/// `litres` drawn from each cylinder of `input` shared out over the enabled cylinders of one gas
/// the diver carries as one supply, in proportion to the gas each holds above the plan's
/// reserve (by water volume where none does). Carried are, off a cave line and off a
/// rebreather, every cylinder; otherwise the deco and bailout cylinders not `placed`. Entries
/// past either list stay as they are.
void share(const PlanInput& input, const std::vector<bool>& placed, std::vector<double>& litres);

} // namespace OneSupply

} // namespace ostrakel
