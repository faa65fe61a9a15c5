// Weighting advice: the buoyancy of a plan's cylinders at the end of the dive, compared with the
// reference cylinder and with the diver's last logged dive in the same suit and water.
#pragma once

#include "ostrakel/gas/cylinder_buoyancy.hpp"
#include "ostrakel/model/suit_type.hpp"
#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct PlanInput;
struct PlanSettings;

namespace Weights {

/// Largest difference of water density, kg/L, for which a logged dive counts as in the same
/// water.
inline constexpr double waterTolerance = 0.01;

/// What the advice reads of one cylinder of a logged dive.
struct LogCylinder {
    std::string gas;        ///< the gas as logged
    std::optional<Gas> mix; ///< that text read as a gas; absent when it is not one
    double volumeL = 0;
    bool twin = false;      ///< a twin set of two
    bool oxygenUse = false; ///< logged as the oxygen cylinder
    std::optional<double> startBar = std::nullopt;
    std::optional<double> endBar = std::nullopt;
    std::optional<CylinderBody> body = std::nullopt;

    friend bool operator==(const LogCylinder&, const LogCylinder&) = default;
};

/// What the advice reads of one logged dive.
struct LogDive {
    Uuid id;
    Date date;
    BreathingMode mode = BreathingMode::oc;
    SuitType suit = SuitType::wet;
    double wetsuitMm = 5;
    double weightsKg = 0; ///< ballast worn
    std::vector<LogCylinder> cylinders;
    std::optional<std::string> undersuitKind = std::nullopt;
    std::optional<std::string> undersuitName = std::nullopt;
    std::optional<double> waterDensity = std::nullopt; ///< kg/L; absent when not recorded

    friend bool operator==(const LogDive&, const LogDive&) = default;
};

struct Advice {
    double rho;                                         ///< water density used, kg/L
    double endBar;                                      ///< end pressure requested
    std::vector<Cylinders::CylinderBuoyancy> cylinders; ///< the enabled ones, in plan order
    std::optional<double> totalFullKg;   ///< the set at the start, regulators included
    std::optional<double> totalEndKg;    ///< the set at the end, regulators included
    std::optional<double> vsReferenceKg; ///< against the reference cylinder with one regulator
    std::optional<Uuid> historyId;
    std::optional<double> historyWeightsKg;
    std::optional<double> historyEndKg;
    std::optional<double> suggestedKg;
    std::vector<std::string> lines;
    int regulators = 0;
    std::optional<double> regulatorKg; ///< mass of one regulator used

    friend bool operator==(const Advice&, const Advice&) = default;
};

/// The advice for a plan's water, cylinders and suit; never fails. A regulator mass counts only
/// when finite, above 0 and at most 5 kg.
Advice advise(const DiveEnvironment& env, std::span<const Cylinder> cylinders,
              const PlanSettings& settings, std::span<const LogDive> log, double endBar,
              std::optional<double> valveKg, std::optional<double> regulatorKg,
              const Cylinders::Catalog& catalog = Cylinders::catalog());
/// The advice for a plan: its environment, cylinders and suit settings.
Advice advise(const PlanInput& input, std::span<const LogDive> log, double endBar,
              std::optional<double> valveKg, std::optional<double> regulatorKg,
              const Cylinders::Catalog& catalog = Cylinders::catalog());
/// The logged end pressure when usable, else the smaller of `endBar` and the logged start.
double loggedEndBar(const LogCylinder& cylinder, double endBar);
/// End buoyancy of a logged dive's cylinders; nothing when any cylinder cannot be described.
std::optional<double> loggedEndKg(const LogDive& entry, double rho, double endBar,
                                  std::optional<double> valveKg, std::optional<double> regulatorKg,
                                  const Cylinders::Catalog& catalog = Cylinders::catalog());
/// The logged dive was made in the plan's suit configuration.
bool sameSuit(const PlanSettings& settings, const LogDive& entry);
/// The suit of a logged dive in words.
std::string suitText(SuitType suit, double wetsuitMm, const std::optional<std::string>& kind,
                     const std::optional<std::string>& name);
/// "YYYY-MM-DD" of the date in UTC; "0000-00-00" for a date no calendar can hold.
std::string utcDay(Date date);

} // namespace Weights

} // namespace ostrakel
