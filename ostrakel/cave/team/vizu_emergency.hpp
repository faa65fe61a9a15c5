// The emergency checklists of a cave dive and the paragraphs that explain the extended limits.
#pragma once

#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace VizuEmergency {

struct Checklist {
    std::string title;
    std::vector<std::string> steps;

    bool operator==(const Checklist&) const = default;
};

/// Lost line, lost buddy, light failure and silt-out, in the current language.
std::vector<Checklist> checklists();
/// Title, note, each checklist with numbered steps, and the source line.
std::vector<std::string> lines();

} // namespace VizuEmergency

namespace VizuMaxExplain {

/// Empty without a cave plan.
std::vector<std::string> paragraphs(const PlanInput& input);

} // namespace VizuMaxExplain

} // namespace ostrakel
