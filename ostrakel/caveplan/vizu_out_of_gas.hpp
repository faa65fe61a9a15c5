// Settings of the buddy out-of-gas scenario and of the rebreather bailout check.
#pragma once

#include "ostrakel/caveplan/vizu_team.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <type_traits>

namespace ostrakel {

/// One diver of a pair has lost all gas at a point of the line, spends `problemMin` there and
/// the pair exits on one diver's supply.
struct VizuOutOfGas {
    bool enabled = true;
    double pairFactor = 2.0; ///< factor on the breathing rate of the pair's exit
    double problemMin = 3.0;
    double speedFactor = 1.0; ///< factor on the pair's exit speed
    bool oneStageForTwo = true;
    double floorBar = 20.0; ///< a scenario that ends below this pressure fails

    bool operator==(const VizuOutOfGas&) const = default;
};

/// After a rebreather failure the diver breathes hard for `stressMin`, then swims out on
/// open-circuit bailout gas.
struct VizuBailout {
    double stressRmv = 42.0;
    double stressMin = 5.0;
    std::optional<double> swimRmv{}; ///< absent: the rate the run uses otherwise
    double margin = 1.5;             ///< gas needed = gas breathed times `margin`
    bool team = false;               ///< consulted only when `mode` is absent
    std::optional<VizuBailoutMode> mode{};

    /// `mode`, else `team` when the team switch is on, else `self`.
    VizuBailoutMode effectiveMode() const {
        if (mode) {
            return *mode;
        }
        return team ? VizuBailoutMode::team : VizuBailoutMode::self;
    }

    bool operator==(const VizuBailout&) const = default;
};

/// Both read from an object (anything else is a `DecodingError`) key by key: a missing, null or
/// mistyped key, or an unknown mode text, takes the default.
nlohmann::ordered_json toJson(const VizuOutOfGas& settings);
VizuOutOfGas fromJson(const nlohmann::json& json, std::type_identity<VizuOutOfGas>);
nlohmann::ordered_json toJson(const VizuBailout& settings);
VizuBailout fromJson(const nlohmann::json& json, std::type_identity<VizuBailout>);

} // namespace ostrakel
