// A named, saved set of equipment: cylinders, oxygen cylinder, suit, ballast and rebreather.
#include "ostrakel/model/equipment_kit.hpp"

#include "ostrakel/model/equipment_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace ostrakel {

namespace {

constexpr std::string_view equipmentKitRecord = "EquipmentKit";
inline constexpr TextId litreLabel{98};
inline constexpr TextId backmountLabel{989};
inline constexpr TextId sidemountLabel{990};

nlohmann::json cylinderJson(const Cylinder& cylinder) {
    return toJson(cylinder);
}

/// The first enabled cylinder that carries the level's gas; a disabled one never serves a
/// level.
std::optional<std::int64_t> enabledWithGas(const std::vector<Cylinder>& cylinders, const Gas& gas) {
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        if (cylinders[i].enabled && cylinders[i].gas == gas) {
            return static_cast<std::int64_t>(i);
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> enabledLoopCylinder(const std::vector<Cylinder>& cylinders) {
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        const auto& cylinder = cylinders[i];
        if (cylinder.enabled &&
            (cylinder.role == GasRole::bottom || cylinder.role == GasRole::diluent)) {
            return static_cast<std::int64_t>(i);
        }
    }
    return std::nullopt;
}

/// The plan with the kit's cylinders, oxygen cylinder, suit, ballast and rebreather; its levels
/// still point at the plan's old cylinders.
PlanInput withEquipment(const EquipmentKit& kit, const PlanInput& plan) {
    PlanInput result = plan;
    result.cylinders = kit.cylinders;
    auto& settings = result.settings;
    settings.ccrO2CylinderL = kit.oxygenVolume;
    settings.ccrO2CylinderBar = kit.oxygenPressure;
    settings.suit = kit.suit;
    settings.wetsuitMm = kit.wetsuitMm;
    settings.undersuitG = kit.undersuitG;
    settings.weightsKg = kit.weightsKg;
    result.rebreather = kit.mode == BreathingMode::ccr ? kit.rebreather : std::nullopt;
    if (!result.equipmentChoice) {
        result.equipmentChoice = std::string(PlanInput::equipmentOwn);
    }
    return result;
}

template <class E, class Parse>
E enumMember(const nlohmann::json& json, std::string_view member, Parse parse, E fallback,
             bool required) {
    const auto* value = detail::findMember(json, member);
    if (!value) {
        if (required) {
            detail::failMember(equipmentKitRecord, member, "missing");
        }
        return fallback;
    }
    if (!value->is_string()) {
        detail::failMember(equipmentKitRecord, member, "not a text");
    }
    const auto& text = value->get_ref<const std::string&>();
    const auto parsed = parse(text);
    if (!parsed) {
        detail::failMember(equipmentKitRecord, member, "unknown value \"" + excerpt(text) + "\"");
    }
    return *parsed;
}

double numberOr(const nlohmann::json& json, std::string_view member, double fallback) {
    return detail::optionalNumber(json, equipmentKitRecord, member).value_or(fallback);
}

std::size_t hashKit(const EquipmentKit& kit) noexcept {
    std::size_t seed = 0;
    hashCombine(seed, std::hash<Uuid>{}(kit.id));
    hashCombine(seed, std::hash<std::string>{}(kit.name));
    hashCombine(seed, static_cast<std::size_t>(kit.ocConfiguration));
    hashCombine(seed, static_cast<std::size_t>(kit.mode));
    hashCombine(seed, kit.cylinders.size());
    for (const auto& cylinder : kit.cylinders) {
        hashCombine(seed, std::hash<Cylinder>{}(cylinder));
    }
    hashCombine(seed, hashDouble(kit.oxygenVolume));
    hashCombine(seed, hashDouble(kit.oxygenPressure));
    hashCombine(seed, static_cast<std::size_t>(kit.suit));
    hashCombine(seed, hashDouble(kit.wetsuitMm));
    hashCombine(seed, hashDouble(kit.undersuitG));
    hashCombine(seed, hashDouble(kit.weightsKg));
    hashOptional(seed, kit.rebreather);
    return seed;
}

} // namespace

EquipmentKit EquipmentKit::captured(const PlanInput& plan) {
    const auto& settings = plan.settings;
    EquipmentKit kit(plan.name, settings.mode, plan.cylinders, settings.ccrO2CylinderL,
                     settings.ccrO2CylinderBar);
    kit.ocConfiguration = settings.ocConfiguration;
    kit.suit = settings.suit;
    kit.wetsuitMm = settings.wetsuitMm;
    kit.undersuitG = settings.undersuitG;
    kit.weightsKg = settings.weightsKg;
    if (settings.mode == BreathingMode::ccr) {
        kit.rebreather = plan.rebreather;
    }
    return kit;
}

std::optional<PlanInput>
EquipmentKit::applied(const PlanInput& plan,
                      const std::function<bool(const PlanInput&)>& isEditableDraft) const {
    if (mode != plan.settings.mode) {
        return std::nullopt;
    }
    switch (mode) {
    case BreathingMode::oc:
        if (ocConfiguration != plan.settings.ocConfiguration) {
            return std::nullopt;
        }
        break;
    case BreathingMode::ccr:
        break;
    }

    PlanInput result = withEquipment(*this, plan);

    const auto loop = mode == BreathingMode::ccr ? enabledLoopCylinder(cylinders) : std::nullopt;
    if (loop) {
        for (auto& level : result.levels) {
            level.cylinderIndex = *loop;
        }
    } else {
        for (auto& level : result.levels) {
            const auto index = level.cylinderIndex;
            if (index < 0 || static_cast<std::size_t>(index) >= plan.cylinders.size()) {
                return std::nullopt;
            }
            const auto match =
                enabledWithGas(cylinders, plan.cylinders[static_cast<std::size_t>(index)].gas);
            if (!match) {
                return std::nullopt;
            }
            level.cylinderIndex = *match;
        }
    }
    if (!isEditableDraft(result)) {
        return std::nullopt;
    }
    return result;
}

std::optional<PlanInput> EquipmentKit::appliedKeepingLevels(
    const PlanInput& plan, const std::function<bool(const PlanInput&)>& isEditableDraft) const {
    if (mode != plan.settings.mode) {
        return std::nullopt;
    }
    PlanInput configured = plan;
    if (mode == BreathingMode::oc) {
        configured.settings.ocConfiguration = ocConfiguration;
    }
    if (auto result = applied(configured, isEditableDraft)) {
        return result;
    }
    PlanInput result = withEquipment(*this, configured);
    const std::int64_t fallback = enabledLoopCylinder(cylinders).value_or(0);
    for (auto& level : result.levels) {
        const auto old = level.cylinderIndex;
        std::optional<std::int64_t> match;
        if (mode == BreathingMode::oc && old >= 0 &&
            static_cast<std::uint64_t>(old) < plan.cylinders.size()) {
            match = enabledWithGas(cylinders, plan.cylinders[static_cast<std::size_t>(old)].gas);
        }
        level.cylinderIndex = match.value_or(fallback);
    }
    if (!isEditableDraft(result)) {
        return std::nullopt;
    }
    return result;
}

std::string EquipmentKit::cylinderSummary() const {
    std::string out;
    for (const Cylinder& cylinder : cylinders) {
        if (!cylinder.enabled) {
            continue;
        }
        const double volume = cylinder.volumeL;
        const bool whole = std::isfinite(volume) && std::floor(volume) == volume;
        if (!out.empty()) {
            out += " · ";
        }
        out +=
            cylinder.gas.name() + " " +
            (whole ? std::to_string(clampedInt64(volume, std::numeric_limits<std::int64_t>::min(),
                                                 std::numeric_limits<std::int64_t>::max(), 0))
                   : fixedText(volume, 1)) +
            " " + I18n::text(litreLabel);
    }
    return out;
}

std::string EquipmentKit::configurationLabel(bool openWaterUi) const {
    if (mode == BreathingMode::ccr) {
        return "CCR";
    }
    if (openWaterUi) {
        return label(ocConfiguration, true, OwUiText::table().text);
    }
    return I18n::text(ocConfiguration == EquipmentConfiguration::sidemount ? sidemountLabel
                                                                           : backmountLabel);
}

nlohmann::json toJson(const EquipmentKit& kit) {
    nlohmann::json json = nlohmann::json::object();
    json["id"] = kit.id.text();
    json["name"] = kit.name;
    json["mode"] = toString(kit.mode);
    json["ocConfiguration"] = toString(kit.ocConfiguration);
    json["cylinders"] =
        detail::listJson(kit.cylinders, equipmentKitRecord, "cylinders", cylinderJson);
    detail::putNumber(json, "oxygenVolume", kit.oxygenVolume, equipmentKitRecord);
    detail::putNumber(json, "oxygenPressure", kit.oxygenPressure, equipmentKitRecord);
    json["suit"] = toString(kit.suit);
    detail::putNumber(json, "wetsuitMm", kit.wetsuitMm, equipmentKitRecord);
    detail::putNumber(json, "undersuitG", kit.undersuitG, equipmentKitRecord);
    detail::putNumber(json, "weightsKg", kit.weightsKg, equipmentKitRecord);
    if (kit.rebreather) {
        json["rebreather"] =
            detail::nestedJson(*kit.rebreather, equipmentKitRecord, "rebreather",
                               [](const Rebreather& rebreather) { return toJson(rebreather); });
    }
    return json;
}

EquipmentKit equipmentKitFromJson(const nlohmann::json& json) {
    detail::requireObject(json, equipmentKitRecord);
    std::optional<Uuid> id;
    if (const auto* value = detail::findMember(json, "id")) {
        id = detail::nestedValue(*value, equipmentKitRecord, "id", Uuid::fromJson);
    }
    std::string name = detail::requireString(json, equipmentKitRecord, "name");
    const auto mode = enumMember(json, "mode", breathingModeFromString, BreathingMode::oc, true);
    const auto ocConfiguration =
        enumMember(json, "ocConfiguration", equipmentConfigurationFromString,
                   EquipmentConfiguration::backmount, false);
    auto cylinders = detail::requireList(json, equipmentKitRecord, "cylinders", cylinderFromJson);
    const double oxygenVolume = detail::requireNumber(json, equipmentKitRecord, "oxygenVolume");
    const double oxygenPressure = detail::requireNumber(json, equipmentKitRecord, "oxygenPressure");

    EquipmentKit kit = id ? EquipmentKit(*id, std::move(name), mode, std::move(cylinders),
                                         oxygenVolume, oxygenPressure)
                          : EquipmentKit(std::move(name), mode, std::move(cylinders), oxygenVolume,
                                         oxygenPressure);
    kit.ocConfiguration = ocConfiguration;
    kit.suit = enumMember(json, "suit", suitTypeFromString, SuitType::wet, false);
    kit.wetsuitMm = numberOr(json, "wetsuitMm", 5);
    kit.undersuitG = numberOr(json, "undersuitG", 200);
    kit.weightsKg = numberOr(json, "weightsKg", 0);
    if (const auto* rebreather = detail::findMember(json, "rebreather")) {
        // A damaged unit must not cost the diver the whole kit.
        try {
            kit.rebreather = rebreatherFromJson(*rebreather);
        } catch (const DecodingError&) {
            kit.rebreather.reset();
        }
    }
    return kit;
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::EquipmentKit>::operator()(const ostrakel::EquipmentKit& kit) const noexcept {
    return ostrakel::hashKit(kit);
}
