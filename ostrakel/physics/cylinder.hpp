// One cylinder of a dive plan and the role its gas plays.
#pragma once

#include "ostrakel/physics/cylinder_body.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace ostrakel {

enum class GasRole { bottom, deco, diluent, bailout };

inline constexpr std::array<GasRole, 4> allGasRoles = {GasRole::bottom, GasRole::deco,
                                                       GasRole::diluent, GasRole::bailout};

/// The raw text: the case name.
std::string_view toString(GasRole role);
/// Exactly one of the four raw texts (case-sensitive); nothing for any other text.
std::optional<GasRole> gasRoleFromString(std::string_view text);

/// A cylinder of a plan; steps, gas use and costs refer to it by its index in the plan's list.
/// Nothing is checked or normalised on construction.
struct Cylinder {
    Uuid id;
    Gas gas; ///< planned mixture
    GasRole role;
    double volumeL; ///< water volume
    double startPressureBar;
    bool enabled;
    /// Switch ppO2 of this cylinder's gas in place of the plan-wide value, bar.
    std::optional<double> switchPpO2 = std::nullopt;
    std::optional<double> workingPressureBar = std::nullopt;
    std::optional<CylinderBody> body = std::nullopt;
    std::optional<double> analysisO2 = std::nullopt; ///< measured oxygen, percent
    std::optional<double> analysisHe = std::nullopt; ///< measured helium, percent

    /// The five optional fields absent.
    Cylinder(Uuid id_, Gas gas_, GasRole role_, double volumeL_, double startPressureBar_,
             bool enabled_)
        : id(id_), gas(gas_), role(role_), volumeL(volumeL_), startPressureBar(startPressureBar_),
          enabled(enabled_) {}
    /// All eleven fields in declaration order; the last ones may be left out.
    Cylinder(Uuid id_, Gas gas_, GasRole role_, double volumeL_, double startPressureBar_,
             bool enabled_, std::optional<double> switchPpO2_,
             std::optional<double> workingPressureBar_ = std::nullopt,
             std::optional<CylinderBody> body_ = std::nullopt,
             std::optional<double> analysisO2_ = std::nullopt,
             std::optional<double> analysisHe_ = std::nullopt)
        : id(id_), gas(gas_), role(role_), volumeL(volumeL_), startPressureBar(startPressureBar_),
          enabled(enabled_), switchPpO2(switchPpO2_), workingPressureBar(workingPressureBar_),
          body(std::move(body_)), analysisO2(analysisO2_), analysisHe(analysisHe_) {}

    /// The pressure that states the cylinder's size: the working pressure when known, else the
    /// start pressure.
    double sizePressureBar() const {
        return workingPressureBar ? *workingPressureBar : startPressureBar;
    }
    /// This cylinder's switch ppO2, else `planSwitchPpO2`.
    double effectiveSwitchPpO2(double planSwitchPpO2) const {
        return switchPpO2 ? *switchPpO2 : planSwitchPpO2;
    }
    /// The analysed mix when the analysis gives one, else the planned gas.
    Gas gasForCalc() const;

    friend bool operator==(const Cylinder&, const Cylinder&) = default;
};

/// Six required members always, each optional member only when present. Throws
/// `EncodingError` on a non-finite number.
nlohmann::json toJson(const Cylinder& cylinder);
/// Strict: every required member with its exact name and kind, a known role, an identifier in
/// the hyphenated form; optional members may be missing or null. Throws `DecodingError` naming
/// the member.
Cylinder cylinderFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::Cylinder> {
    std::size_t operator()(const ostrakel::Cylinder& cylinder) const noexcept;
};
