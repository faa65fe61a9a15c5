// The four total lines of a computed plan and the times they are made of.
#pragma once

#include <string>
#include <vector>

namespace ostrakel {

struct PlanResult;

namespace PlanFormatter {

/// Bottom time with descent, decompression, stops and run time.
std::vector<std::string> totals(const PlanResult& result);
/// Run time less decompression time.
double bottomTimeMinutes(const PlanResult& result);
/// The open-water descents of the schedule; descents inside the cave do not count.
double descentMinutes(const PlanResult& result);

} // namespace PlanFormatter

} // namespace ostrakel
