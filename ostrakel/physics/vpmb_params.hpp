// The constants of the VPM-B bubble model and the diver's conservatism level.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace ostrakel {

/// Radii in micrometres, pressures in bar, times in minutes: 2·gamma/r is a pressure in bar.
struct VPMBParams {
    double critRadiusN2 = 0.55; ///< critical nucleus radius before conservatism scaling
    double critRadiusHe = 0.45;
    double critVolumeLambda = 199.58; ///< bar·min
    double gradientOfImperm = 8.30865;
    double gamma = 0.179; ///< surface tension, bar·µm
    double gammaC = 2.57; ///< skin compression, bar·µm
    double regenerationTime = 20160.0;
    double otherGases = 0.1359888; ///< tissue pressure of the gases other than N2 and He
    std::int64_t conservatism = 2; ///< 0 to 4; any other value is clamped where it is used

    /// Factor on both critical radii per conservatism level 0 … 4.
    static constexpr std::array<double, 5> conservatismLevels = {1.0, 1.05, 1.12, 1.22, 1.35};

    VPMBParams() = default;
    /// The default constants with `level` clamped to 0 … 4.
    explicit VPMBParams(std::int64_t level);

    /// `conservatism` clamped to 0 … 4.
    std::size_t clampedLevel() const;
    /// The critical radii times the factor of the clamped level.
    double scaledRadiusN2() const { return critRadiusN2 * conservatismLevels[clampedLevel()]; }
    double scaledRadiusHe() const { return critRadiusHe * conservatismLevels[clampedLevel()]; }

    friend bool operator==(const VPMBParams&, const VPMBParams&) = default;
};

/// The nine members named as the fields. Throws `EncodingError` on a non-finite number.
nlohmann::json toJson(const VPMBParams& params);
/// All nine members required: numbers, and a whole number for "conservatism" (stored as read).
/// Throws `DecodingError` naming the member.
VPMBParams vpmbParamsFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::VPMBParams> {
    std::size_t operator()(const ostrakel::VPMBParams& params) const noexcept;
};
