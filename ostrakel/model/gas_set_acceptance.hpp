// The diver's acceptance of a plan's gas set, kept in the plan's settings.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct GasSetAcceptance {
    /// Where the accepted set came from.
    static constexpr std::string_view originAgency = "agency";
    static constexpr std::string_view originTrevanor = "trevanor";
    static constexpr std::string_view originFallback = "trevanor-fallback";
    static constexpr std::string_view originUser = "user";

    std::string origin;                 ///< one of the four origin values
    std::optional<std::string> agency;  ///< the plan's gas-set agency at acceptance
    std::optional<std::string> program; ///< the plan's gas-set programme at acceptance
    /// Outcome of the agency check at acceptance ("compliant", "violation", "noData",
    /// "impossible"); absent when no check was part of the review.
    std::optional<std::string> outcome;
    std::vector<std::string> violations;           ///< codes of the check's violations, in order
    std::map<std::string, std::string> conditions; ///< the plan's conditions at acceptance
    std::string set;                               ///< the plan's set key at acceptance
    std::int64_t acceptedAt = 0;                   ///< milliseconds since 1970-01-01 00:00 UTC

    /// The origin must be given; every other field may be left to its default.
    explicit GasSetAcceptance(std::string origin_, std::optional<std::string> agency_ = {},
                              std::optional<std::string> program_ = {},
                              std::optional<std::string> outcome_ = {},
                              std::vector<std::string> violations_ = {},
                              std::map<std::string, std::string> conditions_ = {},
                              std::string set_ = {}, std::int64_t acceptedAt_ = 0)
        : origin(std::move(origin_)), agency(std::move(agency_)), program(std::move(program_)),
          outcome(std::move(outcome_)), violations(std::move(violations_)),
          conditions(std::move(conditions_)), set(std::move(set_)), acceptedAt(acceptedAt_) {}

    friend bool operator==(const GasSetAcceptance&, const GasSetAcceptance&) = default;
};

/// All eight members always; an absent agency, program or outcome is written as null.
nlohmann::json toJson(const GasSetAcceptance& acceptance);
/// Every member may be missing or null: "origin" then reads as "user", the others take their
/// defaults. "acceptedAt" never fails: a
/// fraction is truncated toward zero, a value beyond the 64-bit range is clamped, anything else
/// gives 0. Any other member of the wrong kind throws `DecodingError` naming it.
GasSetAcceptance gasSetAcceptanceFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::GasSetAcceptance> {
    std::size_t operator()(const ostrakel::GasSetAcceptance& acceptance) const noexcept;
};
