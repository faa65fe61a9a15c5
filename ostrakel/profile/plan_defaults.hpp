// The diver's own starting values for every new plan, stored as "plandefaults.json".
#pragma once

#include "ostrakel/model/deco_model.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct EquipmentKit;

/// Gradient factors in percent, partial pressures in bar, depths in metres, rates in metres
/// or litres per minute, density in kg/L.
struct PlanDefaults {
    /// The data-folder file of the record.
    static constexpr std::string_view fileName = "plandefaults.json";
    /// The breathing-rate rule's standard factors: a factor equal to one of these counts as one
    /// the diver did not set.
    static constexpr double ruleBottomFactor = 1.5;
    static constexpr double ruleDecoFactor = 2.0;
    static constexpr double factorMin = 0.5;
    static constexpr double factorMax = 4.0;

    std::int64_t gfLow = 30;
    std::int64_t gfHigh = 70;
    double bottomPpO2 = 1.4;
    double decoPpO2 = 1.6;
    double endLimit = 30.0;
    double descentRate = 18.0;
    double ascentRate = 9.0;
    double lastStopDepth = 3.0;
    double sacBottom = 20.0;
    double sacDeco = 15.0;
    double bailoutDelayMinutes = 1.0;
    std::optional<Uuid> mainKitId{};
    std::optional<double> waterDensity{};
    double sacBottomFactor = ruleBottomFactor;
    double sacDecoFactor = ruleDecoFactor;

    /// Present, finite and within 0.5 … 4.
    static bool factorValid(std::optional<double> factor);

    /// Every value within the range the planner accepts from defaults; a record that fails is
    /// neither used nor saved.
    bool isValid() const;
    /// Sea level; salt water without a density, else the density rounded to three decimals,
    /// clamped to 1.0 … 1.05, with the water type it implies.
    DiveEnvironment environment() const;
    /// `plan` with these defaults: the gradient factors (a VPM-B plan keeps its model), oxygen
    /// limits, narcotic-depth limit, last stop, breathing rates, bailout delay, the factors the
    /// diver set, the travel rates (each level keeping its time at depth), the water and the main
    /// kit when it fits. A result that is not an editable draft gives `plan` unchanged.
    PlanInput applied(const PlanInput& plan, const std::vector<EquipmentKit>& kits) const;
    /// `applied` for a plan being started from a sample: gradient factors the diver set (any but
    /// 30/70) replace the sample's VPM-B model too, since nobody chose that model for this plan.
    PlanInput appliedToNew(const PlanInput& plan, const std::vector<EquipmentKit>& kits) const;
    /// "ZHL-16C GF 30/70 · " and the water text; `model` replaces the gradient factors, and a
    /// VPM-B model shows " / GFS n" when `gfsHigh` is given.
    std::string homeLine(const std::optional<DecoModel>& model,
                         std::optional<std::int64_t> gfsHigh) const;

    friend bool operator==(const PlanDefaults&, const PlanDefaults&) = default;

private:
    /// `applied` without its final check that the result can still be planned.
    PlanInput appliedUnchecked(const PlanInput& plan, const std::vector<EquipmentKit>& kits) const;
};

/// Every key, "mainKitId" (upper-case identifier) and "waterDensity" only when
/// present. Throws `EncodingError` for a non-finite number.
nlohmann::json toJson(const PlanDefaults& defaults);
/// A missing or null key takes its default. A breathing-rate factor that is not a finite number
/// within 0.5 … 4 takes its standard value; any other value of the wrong kind throws
/// `DecodingError`. Gradient factors must be whole numbers (clamped to the 64-bit range).
PlanDefaults planDefaultsFromJson(const nlohmann::json& json);

/// "plandefaults.json": the record as it stands; the caller checks `isValid` before using or
/// saving it.
template <> struct RecordCoding<PlanDefaults> {
    static PlanDefaults decode(const nlohmann::json& json);
    static void encode(const PlanDefaults& defaults, nlohmann::json& out);
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanDefaults> {
    std::size_t operator()(const ostrakel::PlanDefaults& defaults) const noexcept;
};
