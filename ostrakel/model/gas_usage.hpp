// The gas a plan uses from one cylinder.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace ostrakel {

/// Gas used from one cylinder; identified in lists by `cylinderIndex`.
struct GasUsage {
    /// The rebreather's own oxygen cylinder, sized by the settings rather than a plan cylinder.
    static constexpr std::int64_t rebreatherOxygen = -1;

    std::int64_t cylinderIndex; ///< position in the plan's cylinders, or `rebreatherOxygen`
    std::string gasName;        ///< the gas as gas summaries show it
    double litres;              ///< free gas at surface pressure
    double barUsed;             ///< `litres` over the water volume (at least 0.1 L)
    double barRemaining;        ///< start pressure less `barUsed`; may be negative
    bool sufficient;            ///< `barRemaining` is at least the plan's reserve

    GasUsage(std::int64_t cylinderIndex_, std::string gasName_, double litres_, double barUsed_,
             double barRemaining_, bool sufficient_)
        : cylinderIndex(cylinderIndex_), gasName(std::move(gasName_)), litres(litres_),
          barUsed(barUsed_), barRemaining(barRemaining_), sufficient(sufficient_) {}

    friend bool operator==(const GasUsage&, const GasUsage&) = default;
};

/// Every field under its own name. Throws `EncodingError` for a non-finite number.
nlohmann::json toJson(const GasUsage& usage);
/// Strict: every member required with its kind. Throws `DecodingError` naming the member.
GasUsage gasUsageFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::GasUsage> {
    std::size_t operator()(const ostrakel::GasUsage& usage) const noexcept;
};
