// Texts about a cave plan's cylinders and the gear edits that take more than one core call.
#include "trevanor/cave/ux/vizu_ux_gear.hpp"

#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_draft_list.hpp"
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <set>

namespace trevanor {

namespace {

using ostrakel::Cylinder;
using ostrakel::GasRole;
using ostrakel::PlanInput;
using ostrakel::UnitQuantity;

std::string gearPressure(double bar) {
    return ostrakel::Units::number(bar, UnitQuantity::pressure) + " " +
           ostrakel::Units::label(UnitQuantity::pressure);
}

std::string depth(double metres) {
    return ostrakel::Units::number(metres, UnitQuantity::depth) + " " +
           ostrakel::Units::label(UnitQuantity::depth);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

std::vector<std::int64_t> stageIndices(const PlanInput& input) {
    return input.vizu ? ostrakel::VizuRoute::stageCylinders(input, *input.vizu)
                      : std::vector<std::int64_t>{};
}

bool sameBackGas(const Cylinder& a, const Cylinder& b) {
    return a.volumeL == b.volumeL && a.gas == b.gas && a.startPressureBar == b.startPressureBar;
}

} // namespace

namespace VizuUxGearText {

std::string backGas(const PlanInput& input) {
    const auto role =
        input.settings.mode == ostrakel::BreathingMode::ccr ? GasRole::diluent : GasRole::bottom;
    const auto staged = stageIndices(input);
    // Groups in the order of their first cylinder; a plan holds a handful, so a list will do.
    std::vector<std::pair<const Cylinder*, std::int64_t>> groups;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto& cylinder = input.cylinders[i];
        if (std::find(staged.begin(), staged.end(), static_cast<std::int64_t>(i)) != staged.end() ||
            cylinder.role != role || !cylinder.enabled) {
            continue;
        }
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
            return sameBackGas(*g.first, cylinder);
        });
        if (group == groups.end()) {
            groups.emplace_back(&cylinder, 1);
        } else {
            ++group->second;
        }
    }
    std::vector<std::string> lines;
    for (const auto& [cylinder, count] : groups) {
        // Cylinders alike read as one set, as the plan's outputs name it.
        lines.push_back(ostrakel::GasWords::shown(cylinder->gas.name()) + " " +
                        ostrakel::SetName::of(*cylinder, count) + " \u00B7 " +
                        gearPressure(cylinder->startPressureBar));
    }
    return joined(lines, " + ");
}

std::string stages(const PlanInput& input) {
    if (!input.vizu) {
        return {};
    }
    std::vector<std::string> parts;
    std::set<std::int64_t> seen;
    const auto count = static_cast<std::int64_t>(input.cylinders.size());
    for (const auto index : stageIndices(input)) {
        if (index < 0 || index >= count || !seen.insert(index).second) {
            continue;
        }
        const auto& cylinder = input.cylinders[static_cast<std::size_t>(index)];
        parts.push_back(ostrakel::GasWords::shown(cylinder.gas.name()) + " " +
                        ostrakel::SetName::of(cylinder));
    }
    return joined(parts, ", ");
}

} // namespace VizuUxGearText

namespace VizuUxReserve {

std::optional<double> bar(const PlanInput& input) {
    if (!input.vizu || input.settings.mode == ostrakel::BreathingMode::ccr) {
        return std::nullopt;
    }
    const auto index = ostrakel::VizuRoute::bottomCylinder(input, *input.vizu);
    if (index < 0 || index >= static_cast<std::int64_t>(input.cylinders.size())) {
        return std::nullopt;
    }
    return input.vizu->backReserveFraction.value_or(1.0 / 3.0) *
           input.cylinders[static_cast<std::size_t>(index)].startPressureBar;
}

std::optional<std::string> text(const PlanInput& input) {
    if (!input.vizu) {
        return std::nullopt;
    }
    std::int64_t percent = 33;
    if (const auto fraction = input.vizu->backReserveFraction) {
        percent = ostrakel::clampedInt64(ostrakel::roundHalfAway(*fraction * 100.0), -999, 999, 33);
    }
    auto out = std::to_string(percent) + " %";
    if (const auto reserve = bar(input)) {
        out += " (" + gearPressure(*reserve) + ")";
    }
    return out;
}

PlanInput set(const PlanInput& input, std::int64_t percent) {
    const auto limited = std::clamp<std::int64_t>(percent, 0, 90);
    return ostrakel::VizuEdit::update(input, [limited](ostrakel::VizuPlan& cave) {
        cave.backReserveFraction = static_cast<double>(limited) / 100.0;
    });
}

} // namespace VizuUxReserve

namespace VizuUxKitGuard {

std::vector<Cylinder> dropped(const PlanInput& input, ostrakel::VizuKits::Kit kit) {
    if (!input.vizu || kit == ostrakel::VizuKits::Kit::ccr) {
        return {};
    }
    const auto applied = ostrakel::VizuKits::apply(input, kit);
    std::set<ostrakel::Uuid> kept;
    for (const auto& cylinder : applied.cylinders) {
        kept.insert(cylinder.id);
    }
    const auto firstBack =
        std::find_if(input.cylinders.begin(), input.cylinders.end(),
                     [](const auto& c) { return c.role == GasRole::bottom && c.enabled; });
    std::vector<Cylinder> out;
    for (const auto& cylinder : input.cylinders) {
        if (kept.contains(cylinder.id) || cylinder.role != GasRole::bottom) {
            continue;
        }
        // A cylinder like the back gas is what the kit replaces, not something it drops.
        if (firstBack != input.cylinders.end() && cylinder.volumeL == firstBack->volumeL &&
            cylinder.gas == firstBack->gas) {
            continue;
        }
        out.push_back(cylinder);
    }
    return out;
}

PlanInput keepingStages(const PlanInput& input, const std::vector<Cylinder>& kept,
                        ostrakel::VizuKits::Kit kit) {
    PlanInput out = input;
    for (const auto& cylinder : kept) {
        if (!out.vizu) {
            break;
        }
        const std::string id = cylinder.id.lowercaseText();
        const bool there =
            std::any_of(out.cylinders.begin(), out.cylinders.end(),
                        [&cylinder](const Cylinder& c) { return c.id == cylinder.id; });
        if (there && !ostrakel::VizuEdit::stageOf(*out.vizu, id)) {
            out = ostrakel::VizuEdit::setStage(out, id, true, std::nullopt);
        }
    }
    return ostrakel::VizuKits::apply(out, kit);
}

PlanInput toConfiguration(const PlanInput& input, ostrakel::EquipmentConfiguration configuration) {
    using ostrakel::EquipmentConfiguration;
    if (!input.vizu || input.isCCR() || configuration == EquipmentConfiguration::ccr ||
        configuration == input.settings.ocConfiguration) {
        return input;
    }
    // The configuration names the kit: a sidemount plan left on a twinset would be planned
    // with one cylinder where the diver carries two.
    const auto kit = configuration == EquipmentConfiguration::sidemount
                         ? ostrakel::VizuKits::Kit::side
                         : ostrakel::VizuKits::Kit::back;
    return keepingStages(input, dropped(input, kit), kit);
}

} // namespace VizuUxKitGuard

namespace VizuUxStageEdit {

PlanInput add(const PlanInput& input, const Cylinder& cylinder) {
    if (!input.vizu) {
        return input;
    }
    auto out = input;
    out.cylinders.push_back(cylinder);
    return ostrakel::VizuEdit::setStage(out, cylinder.id.lowercaseText(), true, std::nullopt);
}

PlanInput remove(const PlanInput& input, const ostrakel::Uuid& id) {
    const auto found = std::find_if(input.cylinders.begin(), input.cylinders.end(),
                                    [&id](const auto& c) { return c.id == id; });
    if (found == input.cylinders.end()) {
        return input;
    }
    const auto index = found - input.cylinders.begin();
    const auto unmarked =
        input.vizu ? ostrakel::VizuEdit::setStage(input, id.lowercaseText(), false, std::nullopt)
                   : input;
    auto removed = ostrakel::removingCylinder(unmarked, index);
    if (!removed) {
        return input;
    }
    return input.vizu ? ostrakel::Vizu::withCompiledLevels(*removed) : *removed;
}

} // namespace VizuUxStageEdit

namespace VizuPointList {

std::string title(const PlanInput& input, const ostrakel::VizuPointList::Row& row) {
    if (!input.vizu) {
        return row.name;
    }
    const auto& cave = *input.vizu;
    std::vector<std::string> labels;
    const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;
    std::optional<std::string> end;
    if (row.index == 0) {
        end = VizuUxText::text("PT_ENTRY");
    } else if (row.index == last) {
        end = VizuUxText::text(cave.kind() == ostrakel::VizuRouteKind::outAndBack ? "PT_TARGET"
                                                                                  : "PT_EXIT");
    }
    if (end && !ostrakel::VizuDraftList::sameWord(*end, row.name)) {
        labels.push_back(*end);
    }
    for (const auto& stageId : row.stageIds) {
        const auto wanted = ostrakel::lowerCased(stageId);
        const auto cylinder =
            std::find_if(input.cylinders.begin(), input.cylinders.end(),
                         [&wanted](const auto& c) { return c.id.lowercaseText() == wanted; });
        if (cylinder != input.cylinders.end()) {
            labels.push_back(
                VizuUxText::text("PT_STAGE_LEFT", ostrakel::GasWords::shown(cylinder->gas.name()) +
                                                      " " + ostrakel::SetName::of(*cylinder)));
        }
    }
    if (!row.jumpIds.empty()) {
        labels.push_back(
            VizuUxText::text("PT_JUMPS", static_cast<std::int64_t>(row.jumpIds.size())));
    }
    const auto photo = ostrakel::VizuPointList::photoPoint(cave, row.id);
    const bool unknown = !row.depthKnown || (photo && !photo->depth.v);
    std::string depthPart;
    if (unknown) {
        if (!row.depthRange) {
            depthPart = " · " + ostrakel::VizuPhotoPlan::Text::text("DEPTH_UNSET");
        }
    } else {
        depthPart = " · " + depth(row.depthM);
    }
    auto out = row.name + " · " + ostrakel::VizuFormat::metres(row.distanceM) + depthPart;
    if (!labels.empty()) {
        out += " — " + joined(labels, ", ");
    }
    return out;
}

} // namespace VizuPointList

namespace VizuRuleOrder {

const std::vector<ostrakel::TurnRule>& all() {
    static const std::vector<ostrakel::TurnRule> rules(ostrakel::TurnRules::offered.begin(),
                                                       ostrakel::TurnRules::offered.end());
    return rules;
}

} // namespace VizuRuleOrder

} // namespace trevanor
