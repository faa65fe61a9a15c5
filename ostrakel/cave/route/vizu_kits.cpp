// Standard back-gas kits of a cave plan: a twinset, a sidemount pair, or the rebreather's own
// set.
#include "ostrakel/cave/route/vizu_kits.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <set>

namespace ostrakel::VizuKits {

namespace {

constexpr TextId firstLabel{2788};

std::vector<std::size_t> backs(const PlanInput& input) {
    std::vector<std::size_t> out;
    if (!input.vizu) {
        return out;
    }
    const auto stages = VizuRoute::stageCylinders(input, *input.vizu);
    const GasRole role = input.isCCR() ? GasRole::diluent : GasRole::bottom;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const Cylinder& c = input.cylinders[i];
        const bool stage =
            std::find(stages.begin(), stages.end(), static_cast<std::int64_t>(i)) != stages.end();
        if (c.enabled && !stage && c.role == role) {
            out.push_back(i);
        }
    }
    return out;
}

EquipmentConfiguration configurationOf(Kit kit) {
    switch (kit) {
    case Kit::back:
        return EquipmentConfiguration::backmount;
    case Kit::side:
        return EquipmentConfiguration::sidemount;
    case Kit::ccr:
        return EquipmentConfiguration::ccr;
    }
    return EquipmentConfiguration::backmount;
}

} // namespace

Sizes sizes(std::optional<UnitSystem> system) {
    return Sizes{24, 12,
                 Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure, system)};
}

std::string_view rawValue(Kit kit) {
    switch (kit) {
    case Kit::back:
        return "back";
    case Kit::side:
        return "side";
    case Kit::ccr:
        return "ccr";
    }
    return "back";
}

std::optional<Kit> kitFromRaw(std::string_view raw) {
    for (const Kit kit : allKits) {
        if (rawValue(kit) == raw) {
            return kit;
        }
    }
    return std::nullopt;
}

Kit of(const PlanInput& input) {
    if (input.isCCR()) {
        return Kit::ccr;
    }
    return input.settings.ocConfiguration == EquipmentConfiguration::sidemount ? Kit::side
                                                                               : Kit::back;
}

std::string label(Kit kit) {
    const auto position =
        static_cast<int>(std::find(allKits.begin(), allKits.end(), kit) - allKits.begin());
    return I18n::text(TextId{firstLabel.value + position});
}

bool isStandard(const PlanInput& input) {
    if (input.isCCR()) {
        return true;
    }
    const auto found = backs(input);
    const bool side = input.settings.ocConfiguration == EquipmentConfiguration::sidemount;
    const auto standardIn = [&](UnitSystem system) {
        const Sizes kit = sizes(system);
        const auto is = [&](std::size_t i, double volumeL) {
            const Cylinder& c = input.cylinders[i];
            return c.volumeL == volumeL && c.startPressureBar == kit.fillBar;
        };
        if (side) {
            return found.size() == 2 && is(found[0], kit.sideL) && is(found[1], kit.sideL);
        }
        return found.size() == 1 && is(found[0], kit.twinL);
    };
    return standardIn(UnitSystem::metric) || standardIn(UnitSystem::imperial);
}

PlanInput apply(const PlanInput& input, Kit kit) {
    if (!input.vizu) {
        return input;
    }
    PlanInput s = input.switchingEquipment(configurationOf(kit));
    if (kit != Kit::ccr) {
        const PlanInput& b = input.isCCR() ? s : input;
        const auto found = backs(b);
        const Gas gas = found.empty() ? Gas(0.32, 0) : b.cylinders[found[0]].gas;
        std::vector<Cylinder> kept;
        if (b.vizu) {
            const auto stages = VizuRoute::stageCylinders(b, *b.vizu);
            for (std::size_t i = 0; i < b.cylinders.size(); ++i) {
                const bool stage = std::find(stages.begin(), stages.end(),
                                             static_cast<std::int64_t>(i)) != stages.end();
                if (stage || b.cylinders[i].role != GasRole::bottom) {
                    kept.push_back(b.cylinders[i]);
                }
            }
        }
        std::vector<Cylinder> cylinders;
        const Sizes standard = sizes();
        const std::size_t count = kit == Kit::back ? 1 : 2;
        for (std::size_t k = 0; k < count; ++k) {
            const Uuid id = k < found.size() ? b.cylinders[found[k]].id : Uuid::random();
            cylinders.emplace_back(id, gas, GasRole::bottom,
                                   kit == Kit::back ? standard.twinL : standard.sideL,
                                   standard.fillBar, true);
        }
        cylinders.insert(cylinders.end(), kept.begin(), kept.end());
        s.cylinders = std::move(cylinders);
    }
    VizuPlan plan = s.vizu ? *s.vizu : *input.vizu;
    std::set<std::string> ids;
    for (const Cylinder& c : s.cylinders) {
        ids.insert(lowerCased(c.id.text()));
    }
    std::erase_if(plan.stages,
                  [&ids](const VizuStage& st) { return !ids.contains(lowerCased(st.cylinderId)); });
    if (kit != Kit::back) {
        plan.twinset = std::nullopt;
    }
    s.vizu = std::move(plan);
    return Vizu::withCompiledLevels(s);
}

PlanInput typical(const PlanInput& input) {
    if (!input.vizu) {
        return input;
    }
    PlanInput out = isStandard(input) ? input : apply(input, of(input));
    out.equipmentChoice = std::string(PlanInput::equipmentTypical);
    return out;
}

PlanInput forNewPlan(const PlanInput& input) {
    if (!input.vizu || input.equipmentChoice == PlanInput::equipmentOwn || isStandard(input)) {
        return input;
    }
    return apply(input, of(input));
}

} // namespace ostrakel::VizuKits
