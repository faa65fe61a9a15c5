// The paragraphs that explain in words how a plan was made.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace PlanExplainer {

/// Descent, rebreather setpoints and diluent with the descent assumption, the model and its
/// conservatism, ascent rate and stop spacing, the gas set, then `caveParagraphs` (the cave
/// limits' own explanation, empty for an open-water plan) before the closing paragraph.
std::vector<std::string> paragraphs(const PlanInput& input,
                                    std::span<const std::string> caveParagraphs);

} // namespace PlanExplainer

} // namespace ostrakel
