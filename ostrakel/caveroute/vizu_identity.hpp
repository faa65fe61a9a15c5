// The identity a cave result keeps of the input it was calculated for.
#pragma once

#include "ostrakel/model/plan_input.hpp"

#include <cstddef>

namespace ostrakel::Vizu {

/// What `VizuResult::inputHash` holds and `VizuResult::isFor` compares: a hash of the input's
/// `calculationInput` without its slate options, everything a figure depends on.
std::size_t identity(const PlanInput& input);

} // namespace ostrakel::Vizu
