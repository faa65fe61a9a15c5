// A breathing-gas mixture as two fractions; nitrogen is the rest.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <type_traits>

namespace ostrakel {

/// Oxygen and helium fractions from 0 to 1, stored unchecked.
struct Gas {
    double fO2 = 0;
    double fHe = 0;

    bool operator==(const Gas&) const = default;
};

/// Both "fO2" and "fHe" are required numbers (`DecodingError` otherwise).
nlohmann::ordered_json toJson(const Gas& gas);
Gas fromJson(const nlohmann::json& json, std::type_identity<Gas>);

} // namespace ostrakel
