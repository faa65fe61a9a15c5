// The stored record of a gas set the diver accepted after reviewing it.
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

/// Where the set came from, which agency standard was selected and how the set fared, and the
/// set key and plan conditions at the moment of acceptance.
struct GasSetAcceptance {
    /// The plan carries exactly the set proposed for the selected agency standard.
    static constexpr std::string_view originAgency = "agency";
    /// The plan carries exactly the system's own proposal; no agency standard is selected.
    static constexpr std::string_view originTrevanor = "trevanor";
    /// The system's own proposal although an agency standard is selected.
    static constexpr std::string_view originFallback = "trevanor-fallback";
    /// Any other set, one the diver composed included.
    static constexpr std::string_view originUser = "user";

    std::string origin;
    std::optional<std::string> agency;  ///< raw agency value at acceptance ("tdi")
    std::optional<std::string> program; ///< programme identifier at acceptance
    /// The agency check's outcome ("compliant", "violation", "noData", "impossible"); absent
    /// when no agency check was part of the review.
    std::optional<std::string> outcome;
    std::vector<std::string> violations;           ///< codes of the check's violations, in order
    std::map<std::string, std::string> conditions; ///< the plan's conditions at acceptance
    std::string set;                               ///< the plan's set key at acceptance
    std::int64_t acceptedAt = 0;                   ///< milliseconds since 1970-01-01 00:00 UTC

    /// Every other field at its default: absent, empty or 0.
    explicit GasSetAcceptance(std::string origin_) : origin(std::move(origin_)) {}
    GasSetAcceptance(std::string origin_, std::optional<std::string> agency_,
                     std::optional<std::string> program_, std::optional<std::string> outcome_,
                     std::vector<std::string> violations_,
                     std::map<std::string, std::string> conditions_, std::string set_,
                     std::int64_t acceptedAt_)
        : origin(std::move(origin_)), agency(std::move(agency_)), program(std::move(program_)),
          outcome(std::move(outcome_)), violations(std::move(violations_)),
          conditions(std::move(conditions_)), set(std::move(set_)), acceptedAt(acceptedAt_) {}

    friend bool operator==(const GasSetAcceptance&, const GasSetAcceptance&) = default;
};

/// All eight members always; an absent agency, program or outcome is written as null.
nlohmann::json toJson(const GasSetAcceptance& acceptance);
/// Every member may be missing or null (origin "user", empty texts and lists, time 0); a present
/// member of the wrong kind throws `DecodingError`, except "acceptedAt": a fraction is truncated
/// toward zero (clamped to 64 bits) and any other value reads as 0.
GasSetAcceptance gasSetAcceptanceFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::GasSetAcceptance> {
    std::size_t operator()(const ostrakel::GasSetAcceptance& acceptance) const noexcept;
};
