// The pre-dive gear checklist: items from the plan and its line kit, ticks and printing.
#include "ostrakel/cave/nav/vizu_checklist.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ostrakel::VizuChecklist {

namespace {

constexpr int airWord = 95;

std::string gasName(const Cylinder& cylinder) {
    const std::string name = cylinder.gas.name();
    return name == "Air" ? I18n::text(airWord) : name;
}

std::string pressureText(double bar) {
    return Units::number(bar, UnitQuantity::pressure) + " " + Units::label(UnitQuantity::pressure);
}

std::string depthText(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

} // namespace

std::vector<Item> items(const PlanInput& input) {
    std::vector<Item> out;
    if (!input.vizu) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    const auto text = VizuInventoryText::text;
    const VizuInventory::Counts pd =
        VizuInventory::of(input).value_or(VizuInventory::Inventory{}).perDiver;
    out.push_back({"light.primary", text("CL_LIGHT_PRIMARY"), false});
    out.push_back({"light.backup", text("CL_LIGHT_BACKUP", backupLights), false});
    out.push_back({"cutters", text("CL_CUTTERS", cutters), false});
    out.push_back({"reel.primary", text("CL_PRIMARY_REEL"), false});
    out.push_back({"spools", text("CL_SPOOLS", pd.jumpReels, pd.gapSpools), true});
    out.push_back({"markers", text("CL_MARKERS", pd.arrows, pd.cookies), true});
    out.push_back({"mask.backup", text("CL_MASK"), false});
    out.push_back({"notes", text("CL_NOTES"), false});
    out.push_back({"compass", text("CL_COMPASS"), false});
    if (input.isCCR()) {
        out.push_back({"gas.ccr", text("CL_GAS_CCR"), true});
        out.push_back({"ccr.checks", text("CL_CCR_CHECKS"), true});
    } else if (input.settings.ocConfiguration == EquipmentConfiguration::sidemount) {
        out.push_back({"gas.side", text("CL_GAS_SIDE"), true});
    } else {
        out.push_back({"gas.back", text("CL_GAS_BACK"), true});
    }
    if (cave.dpv) {
        out.push_back({"dpv", text("CL_DPV"), true});
        out.push_back({"dpv.tow", text("CL_TOW"), true});
    }
    std::vector<const Cylinder*> stageCylinders;
    for (std::size_t k = 0; k < cave.stages.size(); ++k) {
        const VizuStage& stage = cave.stages[k];
        const auto cylinder =
            std::find_if(input.cylinders.begin(), input.cylinders.end(), [&](const auto& c) {
                return detail::sameIdText(c.id.text(), stage.cylinderId);
            });
        if (cylinder == input.cylinders.end()) {
            continue;
        }
        stageCylinders.push_back(&*cylinder);
        const std::string gas = gasName(*cylinder);
        const std::string size = SetName::of(*cylinder);
        const std::string pressure = pressureText(cylinder->startPressureBar);
        const std::int64_t i = VizuRoute::dropIndex(cave, stage);
        std::string line;
        if (i == 0) {
            line = text("CL_STAGE_ENTRY", I18n::text(VizuText::stage), gas, size, pressure);
            if (stage.externalCacheDepthM) {
                line += fmt::format(" · {}", depthText(*stage.externalCacheDepthM));
            }
        } else {
            const std::string label = Vizu::stageLabel(input, cave, static_cast<std::int64_t>(k));
            if (i < 0) {
                line = text("CL_STAGE_CARRY", label, gas, size, pressure);
            } else {
                const auto at = static_cast<std::ptrdiff_t>(i);
                line = text("CL_STAGE_DROP", label, gas, size, pressure, cave.pointName(at),
                            VizuFormat::metres(cave.points[static_cast<std::size_t>(i)].distanceM));
            }
        }
        out.push_back(
            {fmt::format("stage.{}", detail::lowerIdText(cylinder->id.text())), line, true});
    }
    if (!VizuEdit::isEmptyRoute(cave)) {
        for (const auto& cylinder : input.cylinders) {
            if (!cylinder.enabled || cylinder.role != GasRole::deco ||
                std::find(stageCylinders.begin(), stageCylinders.end(), &cylinder) !=
                    stageCylinders.end()) {
                continue;
            }
            out.push_back({fmt::format("deco.{}", detail::lowerIdText(cylinder.id.text())),
                           text("CL_DECO", gasName(cylinder), SetName::of(cylinder),
                                pressureText(cylinder.startPressureBar)),
                           true});
        }
    }
    return out;
}

std::set<std::string, std::less<>> ticked(const PlanInput& input) {
    std::set<std::string, std::less<>> out;
    if (!input.vizu || !input.vizu->checklist) {
        return out;
    }
    const std::vector<Item> all = items(input);
    for (const auto& id : *input.vizu->checklist) {
        if (std::any_of(all.begin(), all.end(), [&](const Item& item) { return item.id == id; })) {
            out.insert(id);
        }
    }
    return out;
}

PlanInput toggle(const PlanInput& input, std::string_view id) {
    if (!input.vizu) {
        return input;
    }
    std::vector<std::string> list = input.vizu->checklist.value_or(std::vector<std::string>{});
    if (std::find(list.begin(), list.end(), id) != list.end()) {
        std::erase(list, id);
    } else {
        list.emplace_back(id);
    }
    std::vector<std::string> unique;
    for (auto& entry : list) {
        if (std::find(unique.begin(), unique.end(), entry) == unique.end()) {
            unique.push_back(std::move(entry));
        }
    }
    PlanInput result = input;
    auto& cave = result.vizu.mutate();
    if (unique.empty()) {
        cave.checklist.reset();
    } else {
        cave.checklist = std::move(unique);
    }
    return result;
}

PlanInput clear(const PlanInput& input) {
    if (!input.vizu || !input.vizu->checklist) {
        return input;
    }
    PlanInput result = input;
    result.vizu.mutate().checklist.reset();
    return result;
}

std::string progress(const PlanInput& input) {
    return VizuInventoryText::text("CL_PROGRESS", static_cast<std::int64_t>(ticked(input).size()),
                                   static_cast<std::int64_t>(items(input).size()));
}

std::vector<std::string> printLines(const PlanInput& input) {
    const auto done = ticked(input);
    std::vector<std::string> out;
    for (const auto& item : items(input)) {
        out.push_back(
            fmt::format("{} {}", done.contains(item.id) ? "\u2611" : "\u2610", item.text));
    }
    return out;
}

std::string text(const PlanInput& input) {
    const std::string name = isBlank(input.name) ? std::string("Trevanor") : input.name;
    std::string out = fmt::format("{} — {}\n{}", title(), name, progress(input));
    for (const auto& line : printLines(input)) {
        out += '\n';
        out += line;
    }
    return out;
}

std::string title() {
    return VizuInventoryText::text("CL_TITLE");
}

} // namespace ostrakel::VizuChecklist
