// The cave sheet and slate with the line kit and gear checklist added.
#pragma once

#include <string>

namespace ostrakel {

struct PlanInput;

namespace Vizu {
struct VizuResult;
}
namespace VizuSheet {
struct Sheet;
}

namespace VizuInventorySheet {

/// The sheet's text with the line kit and checklist before its closing two lines (or at its
/// end); the sheet's text alone without a cave plan.
std::string sheetText(const PlanInput& input, const VizuSheet::Sheet& sheet);
/// The slate with the kit line and its legend before the schedule part; unchanged for a
/// failed result or without a cave plan.
std::string slateWithInventory(const PlanInput& input, const Vizu::VizuResult& result);
/// `slateWithInventory` with the depth-assumption label after the title line.
std::string slate(const PlanInput& input, const Vizu::VizuResult& result);

} // namespace VizuInventorySheet

} // namespace ostrakel
