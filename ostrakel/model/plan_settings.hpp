// Every setting of the decompression planner that belongs to one plan.
#pragma once

#include "ostrakel/model/deco_model.hpp"
#include "ostrakel/model/equipment_configuration.hpp"
#include "ostrakel/model/gas_selection_mode.hpp"
#include "ostrakel/model/gas_set_acceptance.hpp"
#include "ostrakel/model/manual_setpoint.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "ostrakel/model/stop_padding.hpp"
#include "ostrakel/model/suit_type.hpp"
#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// Stored values are metric (m, min, bar, litres at surface pressure, m/min); the imperial stop
/// grid is swapped in for a run only (`Units::planningSettings`). No range is checked here: the
/// plan's input validation owns the ranges. `PlanSettings{}` gives the planner's defaults,
/// including breathing-rate rule version 1.
struct PlanSettings {
    static constexpr std::int64_t sacRuleVersion = 1;
    static constexpr double defaultSacBottomFactor = 1.5;
    static constexpr double defaultSacDecoFactor = 2.0;
    static constexpr double defaultCcrStopsAscentRate = 3.0; ///< m/min
    static constexpr int maxBailoutCylinders = 20;
    /// bar over a deco gas's switch ppO2 that a switch still takes, so a gas reaches the grid
    /// line its limit falls a rounding short of (O2 at 1.6 switches at 6 m). Every switch check
    /// and every deco MOD shown add this one figure.
    static constexpr double switchPpO2AllowanceBar = 0.03;

    DecoModel model = DecoModel::vpmB(2);
    EquipmentConfiguration ocConfiguration = EquipmentConfiguration::backmount;
    BreathingMode mode = BreathingMode::oc;
    double bottomSetpoint = 1.2; ///< bar ppO2
    double decoSetpoint = 1.3;   ///< bar ppO2
    /// Low setpoints near the surface on the way down and up (the next four fields).
    bool setpointByDepth = false;
    double descentLowSetpoint = 0.7; ///< bar, while shallower than `descentSwitchDepth`
    double descentSwitchDepth = 35;  ///< m
    double ascentLowSetpoint = 0.7;  ///< bar, in decompression at or above `ascentSwitchDepth`
    double ascentSwitchDepth = 10;   ///< m
    /// L/min on the bailout gas; absent: the decompression calculation rate.
    std::optional<double> bailoutSAC{};
    double bailoutDelayMinutes = 0; ///< at depth after the bailout, before the ascent
    double bubbleCheckMin = 0;      ///< 0: no bubble check
    double bubbleCheckDepth = 6;    ///< m
    std::int64_t bailoutLevel = -1; ///< index of the bottom level of the bailout; -1: the last
    std::optional<double> bailoutAfterMinutes{}; ///< into that level; absent: at its end
    std::optional<Uuid> bailoutLostCylinderId{}; ///< cylinder treated as lost in the bailout
    double descentRate = 18;                     ///< m/min
    double ascentRate = 9;                       ///< m/min
    double finalAscentRate = 3;                  ///< m/min, from the last stop to the surface
    double lastStopDepth = 3;                    ///< m
    double stopIncrement = 3;                    ///< m, spacing of the stop grid
    double decoSwitchPpO2 = 1.6;                 ///< bar
    double bottomPpO2Max = 1.4;                  ///< bar
    double sacBottom = 20;                       ///< L/min
    double sacDeco = 15;                         ///< L/min
    double reserveBar = 50;                      ///< kept in each cylinder
    bool safetyStop = true;
    double safetyStopMinutes = 3;
    double safetyStopDepth = 5; ///< m
    bool o2Narcotic = true;
    double endLimit = 30; ///< m, highest equivalent narcotic depth
    bool airBreaks = false;
    double airBreakOnMinutes = 20;
    double airBreakOffMinutes = 5;
    double gasSwitchMinutes = 1;
    double ccrO2Lpm = 1;
    double ccrDiluentLpm = 0.5;
    double loopVolumeL = 6;
    double ccrO2CylinderL = 3; ///< water volume
    double ccrO2CylinderBar = 200;
    SuitType suit = SuitType::wet;
    double wetsuitMm = 5;
    double undersuitG = 200;
    double weightsKg = 0;
    std::optional<std::string> undersuitKind{};
    std::optional<std::string> undersuitName{};
    /// Gradient factor high of the GFS check run beside VPM-B, percent; absent: no check.
    std::optional<std::int64_t> gfsHigh{};
    /// Present on an `oc` plan: a semi-closed rebreather plan.
    std::optional<ScrSettings> scr{};
    std::optional<double> ccrStopsAscentRate{};   ///< m/min; absent: 3 (`ccrStopsRate`)
    std::optional<bool> bailoutTurnPoint{};       ///< absent: derived (`bailoutAtTurnPoint`)
    std::optional<std::string> bailoutExitMode{}; ///< "free" or "retrace"
    std::optional<std::vector<StopPadding>> stopPadding{};
    std::optional<std::vector<ManualSetpoint>> manualSetpoints{};
    std::optional<GasSelectionMode> gasSetDiluentMode{};
    std::optional<GasSelectionMode> gasSetGasMode{};
    std::optional<bool> gasSetProposed{};
    std::optional<std::string> gasSetAgency{};
    std::optional<std::string> gasSetProgram{};
    std::optional<GasSetAcceptance> gasSetAccepted{};
    std::optional<double> sacBottomFactor{};
    std::optional<double> sacDecoFactor{};
    std::optional<double> sacBottomCalc{}; ///< L/min, overrides the factor
    std::optional<double> sacDecoCalc{};   ///< L/min, overrides the factor
    /// Version of the breathing-rate rule; absent: the rule before versioning. The system never
    /// stores 0 here (`setSacRule`, the reader).
    std::optional<std::int64_t> sacRuleStored = sacRuleVersion;

    // Breathing-rate rule (L/min at surface pressure).

    /// `sacRuleStored`, or 0 when absent.
    std::int64_t sacRule() const { return sacRuleStored.value_or(0); }
    /// 0 stores absent.
    void setSacRule(std::int64_t version);
    /// `sacBottomFactor`, else 1.5 under a rule version above 0, else 1.0.
    double bottomSacFactor() const;
    /// `sacDecoFactor`, else 2.0 under a rule version above 0, else 1.0.
    double decoSacFactor() const;
    /// `sacBottomCalc`, else `sacBottom` × `bottomSacFactor()`.
    double calcSacBottom() const;
    /// `sacDecoCalc`, else `sacDeco` × `decoSacFactor()`.
    double calcSacDeco() const;
    /// The plan's bottom rule applied to another base rate: rate × `calcSacBottom()` ÷
    /// `sacBottom` when `sacBottom` > 0, else rate × `bottomSacFactor()`.
    double bottomCalcOf(double rate) const;
    /// The same with the decompression values.
    double decoCalcOf(double rate) const;
    /// True when the rates follow a versioned rule untouched: no factor or calculated override.
    bool sacByRule() const;
    /// A copy under the current rule version with the four overrides removed.
    PlanSettings withSacRule() const;

    // Rebreather bailout and ascent.

    /// `bailoutTurnPoint`, else true exactly when `bailoutLevel` < 0 and `bailoutAfterMinutes`
    /// is absent.
    bool bailoutAtTurnPoint() const;
    /// `bailoutExitMode`, only when the turn point is derived (no `bailoutTurnPoint`,
    /// `bailoutLevel` < 0, no `bailoutAfterMinutes`).
    std::optional<std::string> exitMode() const;
    /// `ccrStopsAscentRate`, else 3 m/min.
    double ccrStopsRate() const { return ccrStopsAscentRate.value_or(defaultCcrStopsAscentRate); }

    // Stop padding.

    /// Minutes added to the stop at `depthM`: the sum over the entries less than half a stop
    /// increment away. An increment that is not a positive number matches equal depths only.
    double paddingAt(double depthM) const;
    /// A copy whose padding holds `minutes` (rounded, clamped to 0 … 30; 0 removes) for the stop
    /// at `depthM` and nothing else near it, deepest first. A non-finite depth changes nothing.
    PlanSettings withPadding(double depthM, double minutes) const;

    // Exposure suit.

    /// The suit in words in the current language ("—" when a suit number is out of range).
    std::string exposureLabel() const;

    friend bool operator==(const PlanSettings&, const PlanSettings&) = default;
};

/// One member per field ("sacRule" for `sacRuleStored`), optional fields only when present, the
/// model in its nested form. Throws `EncodingError` on a non-finite number.
nlohmann::json toJson(const PlanSettings& settings);
/// Tolerant: a missing or null member keeps the default of `PlanSettings{}` (absent for optional
/// fields), except "sacRule": missing, null or 0 read as absent (the rule before versioning).
/// Unknown members are ignored. A member of the
/// wrong kind throws `DecodingError` naming it, except the undersuit and gas-set members, which
/// read as absent when unreadable.
PlanSettings planSettingsFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanSettings> {
    std::size_t operator()(const ostrakel::PlanSettings& settings) const noexcept;
};
