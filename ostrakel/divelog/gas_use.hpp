// Breathing figures of a logged dive from its cylinders: the totals, and the split of the
// bottom phase from the decompression phases along the sampled profile.
#pragma once

#include "ostrakel/divelog/logged_cylinder.hpp"
#include "ostrakel/physics/breathing_mode.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct DiveProfile;

struct GasUseSummary {
    double ocLitres = 0; ///< open circuit: used from every cylinder with a usable pressure pair
    std::optional<double> rmvLpm = std::nullopt;       ///< at the surface, from the average depth
    std::optional<double> sacBarPerMin = std::nullopt; ///< `rmvLpm` as bar of the bottom set
    double bottomSetVolumeL = 0;                       ///< open circuit: bottom cylinders
    std::optional<double> o2Litres = std::nullopt;     ///< rebreather
    std::optional<double> o2Lpm = std::nullopt;
    std::optional<double> diluentLitres = std::nullopt;
    std::optional<double> diluentLpm = std::nullopt;
    /// Rebreather: open-circuit gas from bottom, deco and bailout cylinders, when some was used.
    std::optional<double> bailoutLitres = std::nullopt;
    /// No usable average depth was given: half the maximum depth stood in.
    bool depthEstimated = false;

    friend bool operator==(const GasUseSummary&, const GasUseSummary&) = default;
};

struct GasUseSplit {
    /// One decompression phase, on one gas.
    struct Deco {
        std::string gas; ///< canonical name
        double litres;
        double minutes;
        std::optional<double> rmvLpm = std::nullopt;

        friend bool operator==(const Deco&, const Deco&) = default;
    };

    double bottomLitres = 0;
    double bottomSetVolumeL = 0;
    std::optional<double> bottomRmvLpm = std::nullopt;
    std::optional<double> bottomSacBarPerMin = std::nullopt;
    std::vector<Deco> deco;                          ///< in the order of the switches
    std::optional<double> decoRmvLpm = std::nullopt; ///< over all decompression phases

    friend bool operator==(const GasUseSplit&, const GasUseSplit&) = default;
};

/// Pure functions; nothing here fails: a figure the input does not allow is absent.
namespace GasUse {

/// Open circuit: litres, and the surface rate at the average depth (else half the maximum
/// depth). Rebreather: oxygen, diluent and bailout litres. Nothing without a usable cylinder or
/// without a positive duration.
std::optional<GasUseSummary> summary(const std::vector<LoggedCylinder>& cylinders,
                                     BreathingMode mode, double durationMin,
                                     std::optional<double> avgDepthM, double maxDepthM,
                                     const DiveEnvironment& env);
/// The bottom phase runs from the start to the first switch to a deco gas, found where the
/// profile first rises to the gas's switch depth after its deepest sample (the depth at
/// `switchPpO2` and its allowance, down to a 3 m stop). Bottom and deco cylinders only. The profile
/// is read as far as both its series reach. Nothing for fewer than two samples or without a usable
/// bottom cylinder.
std::optional<GasUseSplit> split(const std::vector<LoggedCylinder>& cylinders,
                                 const DiveProfile& profile, double switchPpO2,
                                 const DiveEnvironment& env);

} // namespace GasUse

} // namespace ostrakel

template <> struct std::hash<ostrakel::GasUseSummary> {
    std::size_t operator()(const ostrakel::GasUseSummary& value) const noexcept;
};
template <> struct std::hash<ostrakel::GasUseSplit::Deco> {
    std::size_t operator()(const ostrakel::GasUseSplit::Deco& value) const noexcept;
};
template <> struct std::hash<ostrakel::GasUseSplit> {
    std::size_t operator()(const ostrakel::GasUseSplit& value) const noexcept;
};
