// The diver's own starting values for every new plan, stored as "plandefaults.json".
#include "ostrakel/profile/plan_defaults.hpp"

#include "ostrakel/deco/equipment_kit_drafts.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel {

namespace {

// Lays the diver's own starting values over a plan, and checks, stores and hashes them. Both
// public ways of applying them share one unchecked step that works on a copy, then return the
// caller's plan untouched if the result is not an editable draft. The way for new plans first
// rounds figures nobody chose to the diver's units. Reading mends bad consumption factors but does
// not test the other ranges, so `isValid` has to be asked separately.
bool within(double value, double lo, double hi) {
    return value >= lo && value <= hi;
}

double finiteOrThrow(double value, std::string_view key) {
    // JSON has no notation for NaN or infinity; the library would write null, which reads back as
    // a missing key and silently restores the default.
    if (!std::isfinite(value)) {
        throw EncodingError(std::string("PlanDefaults.") + std::string(key) + ": not finite");
    }
    return value;
}

/// A factor stored by older or foreign writers may be anything; out of range it is mended to
/// the rule's standard rather than failing the whole record.
double factorOrStandard(const nlohmann::json* value, double standard) {
    if (value == nullptr || !value->is_number()) {
        return standard;
    }
    const double factor = value->get<double>();
    return PlanDefaults::factorValid(factor) ? factor : standard;
}

// Accepts a whole number in either JSON form: 85 and 85.0 both give 85, while 85.5 and "85" fail.
// A missing or null key gives the fallback. The 5 to 100 range is left to `isValid`.
std::int64_t gradientFactor(const detail::RecordReader& reader, std::string_view key,
                            std::int64_t fallback) {
    const nlohmann::json* value = reader.present(key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_number_integer()) {
        // An unsigned value beyond the signed range is clamped like any other too-large number.
        return value->is_number_unsigned() &&
                       value->get<std::uint64_t>() >
                           static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : value->get<std::int64_t>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (std::isfinite(number) && std::floor(number) == number) {
            // Casting a double such as 1e300 straight to an integer would be undefined, so it is
            // clamped to the nearest end of the range.
            return clampedInt64(number, std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::max(), 0);
        }
    }
    reader.fail(key, "not a whole number");
}

} // namespace

bool PlanDefaults::factorValid(std::optional<double> factor) {
    return factor && std::isfinite(*factor) && within(*factor, factorMin, factorMax);
}

bool PlanDefaults::isValid() const {
    // Equal gradient factors are allowed, but a low one above the high one is not: 30/85 passes,
    // 85/30 fails. NaN fails each range test because its comparisons are false. The last stop is
    // one of two exact depths, not a range, and an absent water density is valid.
    return gfLow >= 5 && gfLow <= 100 && gfHigh >= 5 && gfHigh <= 100 && gfHigh >= gfLow &&
           within(bottomPpO2, 1.0, 1.6) && within(decoPpO2, 1.0, 1.6) && within(endLimit, 10, 60) &&
           within(descentRate, 5, 30) && within(ascentRate, 3, 18) &&
           (lastStopDepth == 3 || lastStopDepth == 6) && within(sacBottom, 5, 60) &&
           within(sacDeco, 5, 60) && within(bailoutDelayMinutes, 0, 30) &&
           factorValid(sacBottomFactor) && factorValid(sacDecoFactor) &&
           (!waterDensity || WaterDensity::isValid(waterDensity));
}

DiveEnvironment PlanDefaults::environment() const {
    DiveEnvironment env(0, WaterType::salt);
    // Without a usable density the environment stays plain salt water.
    if (waterDensity && std::isfinite(*waterDensity)) {
        env.setWaterDensity(waterDensity);
    }
    return env;
}

PlanInput PlanDefaults::applied(const PlanInput& plan,
                                const std::vector<EquipmentKit>& kits) const {
    PlanInput copy = appliedUnchecked(plan, kits);
    // All or nothing: if one value or the kit makes the plan uneditable, none of the defaults are
    // taken over.
    return isEditableDraft(copy) ? copy : plan;
}

PlanInput PlanDefaults::appliedUnchecked(const PlanInput& plan,
                                         const std::vector<EquipmentKit>& kits) const {
    PlanInput copy = plan;
    PlanSettings& s = copy.settings;
    // A VPM plan keeps its model here and the gradient factors are not used. `appliedToNew` may
    // already have replaced that model before this step runs.
    if (!s.model.isVPM()) {
        s.model = DecoModel::buhlmannGF(gfLow, gfHigh);
    }
    s.bottomPpO2Max = bottomPpO2;
    s.decoSwitchPpO2 = decoPpO2;
    s.endLimit = endLimit;
    s.lastStopDepth = lastStopDepth;
    s.sacBottom = sacBottom;
    s.sacDeco = sacDeco;
    s.bailoutDelayMinutes = bailoutDelayMinutes;
    // The rule's standard factor stands for no choice by the diver, so the plan keeps its own. The
    // exact comparison works because reading puts in the same constant.
    if (sacBottomFactor != ruleBottomFactor) {
        s.sacBottomFactor = sacBottomFactor;
    }
    if (sacDecoFactor != ruleDecoFactor) {
        s.sacDecoFactor = sacDecoFactor;
    }
    // Called on `copy`, because starting from `plan` would discard the settings written above.
    copy = copy.withTravelRates(descentRate, ascentRate);
    // An absent density means no preference: the plan's own water stays.
    if (waterDensity) {
        copy.env.setWaterDensity(waterDensity);
    }
    // The kit comes last, so it is fitted to a plan that already has the settings, rates and
    // water. An id that is not in `kits`, or a kit that cannot be applied, is skipped without
    // losing the other defaults.
    if (mainKitId) {
        const auto kit = std::find_if(kits.begin(), kits.end(),
                                      [&](const EquipmentKit& k) { return k.id == *mainKitId; });
        if (kit != kits.end()) {
            if (auto withKit = EquipmentKits::appliedKeepingLevels(*kit, copy)) {
                copy = std::move(*withKit);
            }
        }
    }
    return copy;
}

PlanInput PlanDefaults::appliedToNew(const PlanInput& plan,
                                     const std::vector<EquipmentKit>& kits) const {
    PlanInput start = plan;
    // The yardstick for what the diver changed. A value set by hand to the factory figure cannot
    // be told from an untouched one and is treated as untouched.
    const PlanDefaults factory;
    // Gradient factors of the diver's own outweigh a VPM start, and one changed factor is enough.
    // This has to come before `appliedUnchecked`, which leaves VPM plans alone.
    if (start.settings.model.isVPM() && (gfLow != factory.gfLow || gfHigh != factory.gfHigh)) {
        start.settings.model = DecoModel::buhlmannGF(gfLow, gfHigh);
    }
    // The sample's figures and the factory rates are nobody's choice: they start as the round
    // figures of the diver's units. What the diver set stays as set.
    start.settings.reserveBar =
        Units::roundDefault(start.settings.reserveBar, UnitQuantity::pressure);
    for (Cylinder& cylinder : start.cylinders) {
        cylinder.startPressureBar =
            Units::roundDefault(cylinder.startPressureBar, UnitQuantity::pressure);
    }
    // A copy, so the rounded figures go into the plan only and the stored defaults stay as they
    // are.
    PlanDefaults rates = *this;
    if (descentRate == factory.descentRate) {
        rates.descentRate = Units::roundDefault(descentRate, UnitQuantity::speed);
    }
    if (ascentRate == factory.ascentRate) {
        rates.ascentRate = Units::roundDefault(ascentRate, UnitQuantity::speed);
    }
    if (endLimit == factory.endLimit) {
        rates.endLimit = Units::roundDefault(endLimit, UnitQuantity::depth);
    }
    // `applied` would not do here: on failure it would return `start`, already rounded and perhaps
    // with another model, instead of the plan as the caller passed it.
    PlanInput out = rates.appliedUnchecked(start, kits);
    return isEditableDraft(out) ? out : plan;
}

std::string PlanDefaults::homeLine(const std::optional<DecoModel>& model,
                                   std::optional<std::int64_t> gfsHigh) const {
    std::string modelPart;
    // With no model given, the line shows the defaults' own gradient factors.
    if (!model) {
        modelPart = DecoModel::buhlmannGF(gfLow, gfHigh).label();
    } else {
        modelPart = model->label();
        // The extra figure appears only with VPM: 85 adds " / GFS 85", and any other model ignores
        // it.
        if (model->isVPM() && gfsHigh) {
            modelPart += " / GFS " + std::to_string(*gfsHigh);
        }
    }
    // The water is the one from the defaults, even when the model was passed in.
    return modelPart + " · " + WaterDensityText::summary(environment());
}

nlohmann::json toJson(const PlanDefaults& d) {
    nlohmann::json out = nlohmann::json::object();
    out["gfLow"] = d.gfLow;
    out["gfHigh"] = d.gfHigh;
    out["bottomPpO2"] = finiteOrThrow(d.bottomPpO2, "bottomPpO2");
    out["decoPpO2"] = finiteOrThrow(d.decoPpO2, "decoPpO2");
    out["endLimit"] = finiteOrThrow(d.endLimit, "endLimit");
    out["descentRate"] = finiteOrThrow(d.descentRate, "descentRate");
    out["ascentRate"] = finiteOrThrow(d.ascentRate, "ascentRate");
    out["lastStopDepth"] = finiteOrThrow(d.lastStopDepth, "lastStopDepth");
    out["sacBottom"] = finiteOrThrow(d.sacBottom, "sacBottom");
    out["sacDeco"] = finiteOrThrow(d.sacDeco, "sacDeco");
    out["bailoutDelayMinutes"] = finiteOrThrow(d.bailoutDelayMinutes, "bailoutDelayMinutes");
    if (d.mainKitId) {
        out["mainKitId"] = d.mainKitId->text();
    }
    if (d.waterDensity) {
        out["waterDensity"] = finiteOrThrow(*d.waterDensity, "waterDensity");
    }
    out["sacBottomFactor"] = finiteOrThrow(d.sacBottomFactor, "sacBottomFactor");
    out["sacDecoFactor"] = finiteOrThrow(d.sacDecoFactor, "sacDecoFactor");
    return out;
}

PlanDefaults planDefaultsFromJson(const nlohmann::json& json) {
    const detail::RecordReader reader(json, "PlanDefaults");
    // Starts with the factory values, so a key missing from an older record leaves its field at
    // the default.
    PlanDefaults d;
    d.gfLow = gradientFactor(reader, "gfLow", d.gfLow);
    d.gfHigh = gradientFactor(reader, "gfHigh", d.gfHigh);
    const auto number = [&](std::string_view key, double& field) {
        if (const auto value = reader.optionalNumber(key)) {
            field = *value;
        }
    };
    number("bottomPpO2", d.bottomPpO2);
    number("decoPpO2", d.decoPpO2);
    number("endLimit", d.endLimit);
    number("descentRate", d.descentRate);
    number("ascentRate", d.ascentRate);
    number("lastStopDepth", d.lastStopDepth);
    number("sacBottom", d.sacBottom);
    number("sacDeco", d.sacDeco);
    number("bailoutDelayMinutes", d.bailoutDelayMinutes);
    if (const auto text = reader.optionalText("mainKitId")) {
        const auto id = Uuid::parse(*text);
        if (!id) {
            // Only a malformed id fails the record; one that matches no kit is accepted here and
            // skipped when applying.
            reader.fail("mainKitId", "not an identifier");
        }
        d.mainKitId = *id;
    }
    // Assigned directly, unlike the numbers above, because absence has a meaning of its own for
    // the density.
    d.waterDensity = reader.optionalNumber("waterDensity");
    // Takes the raw value through `present`, so that one of the wrong kind reaches the mending
    // step instead of the reader's number check.
    d.sacBottomFactor =
        factorOrStandard(reader.present("sacBottomFactor"), PlanDefaults::ruleBottomFactor);
    d.sacDecoFactor =
        factorOrStandard(reader.present("sacDecoFactor"), PlanDefaults::ruleDecoFactor);
    return d;
}

PlanDefaults RecordCoding<PlanDefaults>::decode(const nlohmann::json& value) {
    return planDefaultsFromJson(value);
}

void RecordCoding<PlanDefaults>::encode(const PlanDefaults& defaults, nlohmann::json& out) {
    out = toJson(defaults);
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::PlanDefaults>::operator()(const ostrakel::PlanDefaults& d) const noexcept {
    using ostrakel::hashCombine;
    using ostrakel::hashDouble;
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::int64_t>{}(d.gfLow));
    hashCombine(seed, std::hash<std::int64_t>{}(d.gfHigh));
    // A new plain number belongs here as well as in both JSON functions. Left out here it only
    // makes collisions likelier; left out there it is lost on saving.
    for (const double value : {d.bottomPpO2, d.decoPpO2, d.endLimit, d.descentRate, d.ascentRate,
                               d.lastStopDepth, d.sacBottom, d.sacDeco, d.bailoutDelayMinutes}) {
        hashCombine(seed, hashDouble(value));
    }
    ostrakel::hashOptional(seed, d.mainKitId);
    ostrakel::hashOptionalDouble(seed, d.waterDensity);
    hashCombine(seed, hashDouble(d.sacBottomFactor));
    hashCombine(seed, hashDouble(d.sacDecoFactor));
    return seed;
}
