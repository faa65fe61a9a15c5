// The slate lines of the extended-limits analysis and the slate text as styled lines.
#pragma once

#include "ostrakel/cave/sheet/vizu_slate_layout.hpp"
#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/caveroute/vizu_max_result.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace VizuMaxSlate {

using Line = VizuSlateLayout::Line;

/// The slate cut into pages of `format` (else the plan's slate format, else A5) under a header
/// of the plan's name (or "Trevanor" when it is blank) and the beta mark.
std::vector<VizuDraw::Drawing> pages(const PlanInput& input, const Vizu::VizuResult& result,
                                     std::optional<VizuSlateFormat> format,
                                     const std::optional<std::string>& slate, bool pageNumbers);
/// The slate text (`slate`, else the plan's cave slate) as styled lines: the plan's name first
/// when the text does not start with it, titles, the point-table head and the emergency
/// checklist titles bold, a lone "—" an empty heading.
std::vector<Line> printLines(const PlanInput& input, const Vizu::VizuResult& result,
                             const std::optional<std::string>& slate = std::nullopt);
/// Currents, scooter, bailout plans, scrubber and team lines; empty without a cave plan or an
/// analysis.
std::vector<std::string> extraLines(const PlanInput& input, const Vizu::VizuResult& result);
/// What a scooter failure row leaves: an error text, or the run time or pressures and the
/// battery, with a check mark or a cross.
std::string dpvVerdict(const PlanInput& input, const VizuMax::DpvRow& row);
using VizuMax::modeName;
using VizuMax::scrubberSourceName;
using VizuMax::where_;

} // namespace VizuMaxSlate

} // namespace ostrakel
