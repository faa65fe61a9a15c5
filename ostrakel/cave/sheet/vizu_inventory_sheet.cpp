// The cave sheet and slate with the line kit and gear checklist added.
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/nav/vizu_checklist.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/text_join.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace ostrakel::VizuInventorySheet {

namespace {

constexpr std::string_view emDash = "—";

} // namespace

std::string sheetText(const PlanInput& input, const VizuSheet::Sheet& sheet) {
    std::string t = VizuSheet::text(sheet);
    const auto inventory = VizuInventory::of(input);
    if (!inventory) {
        return t;
    }
    std::vector<std::string> rows = splitLines(t);
    std::vector<std::string> block{"", VizuInventory::title()};
    const std::vector<std::string> card = VizuInventory::lines(*inventory);
    block.insert(block.end(), card.begin(), card.end());
    const std::vector<std::string> checklist = VizuChecklist::printLines(input);
    if (!checklist.empty()) {
        block.emplace_back();
        block.push_back(VizuChecklist::title());
        block.insert(block.end(), checklist.begin(), checklist.end());
    }
    const std::size_t n = rows.size();
    // A sheet ending in an empty line and a footer keeps those two lines last.
    const auto at = n >= 2 && rows[n - 2].empty()
                        ? rows.begin() + static_cast<std::ptrdiff_t>(n - 2)
                        : rows.end();
    rows.insert(at, block.begin(), block.end());
    return joinLines(rows);
}

std::string slateWithInventory(const PlanInput& input, const Vizu::VizuResult& result) {
    std::string s = VizuSheet::slate(input, result);
    if (result.error) {
        return s;
    }
    const auto inventory = VizuInventory::of(input);
    if (!inventory) {
        return s;
    }
    std::vector<std::string> rows = splitLines(s);
    const std::vector<std::string> block{VizuInventory::slateLine(*inventory),
                                         VizuInventory::legend()};
    const std::vector<std::string> f =
        splitLines(VizuFormatter::slate(input, result, false, VizuSheet::slateParts()));
    const std::size_t n = rows.size();
    const std::size_t m = f.size();
    if (n > m && rows[n - m - 1] == emDash &&
        std::equal(f.begin(), f.end(), rows.begin() + static_cast<std::ptrdiff_t>(n - m))) {
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(n - m - 1), block.begin(),
                    block.end());
        return joinLines(rows);
    }
    const std::string heading = VizuFormatter::title(input, result);
    const auto title = std::find(rows.begin(), rows.end(), heading);
    if (title != rows.end()) {
        std::vector<std::string> insert = block;
        insert.emplace_back(emDash);
        rows.insert(title + 1, insert.begin(), insert.end());
        return joinLines(rows);
    }
    rows.insert(rows.end(), block.begin(), block.end());
    return joinLines(rows);
}

std::string slate(const PlanInput& input, const Vizu::VizuResult& result) {
    std::string s = slateWithInventory(input, result);
    if (result.error || !input.vizu) {
        return s;
    }
    const auto label = VizuDepths::label(*input.vizu);
    if (!label) {
        return s;
    }
    std::vector<std::string> rows = splitLines(s);
    const std::string heading = VizuFormatter::title(input, result);
    const auto title = std::find(rows.begin(), rows.end(), heading);
    rows.insert(title == rows.end() ? rows.begin() : title + 1, *label);
    return joinLines(rows);
}

} // namespace ostrakel::VizuInventorySheet
