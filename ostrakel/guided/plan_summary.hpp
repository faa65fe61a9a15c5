// The short result a guided plan keeps of a planner run: key numbers, gas lines, warning codes,
// the bailout plan and the dive team.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

struct PlanCylinderGas {
    std::string id;     ///< guided-plan cylinder identifier of the first cylinder of the group
    double needed;      ///< litres, summed over the group
    double endPressure; ///< bar, the lowest of the group
    std::optional<double> turnPressure{};
    std::int64_t count = 1;

    friend bool operator==(const PlanCylinderGas&, const PlanCylinderGas&) = default;
};

struct BailoutSummary {
    double runtime;
    double tts;
    std::vector<PlanCylinderGas> gas{};
    std::optional<std::string> error{};

    friend bool operator==(const BailoutSummary&, const BailoutSummary&) = default;
};

struct MemberLine {
    std::string name;
    double sac;
    std::optional<double> bar{};
    bool first = false; ///< the diver the whole team turns on
    bool sufficient = true;

    friend bool operator==(const MemberLine&, const MemberLine&) = default;
};

struct PlanSummary {
    double runtime;
    double tts;
    double cns;
    double otu;
    std::vector<PlanCylinderGas> gas{};
    /// The no-stop time left at the end of the bottom, whole minutes; negative past the limit.
    std::optional<std::int64_t> ndl{};
    std::vector<std::string> warnings{}; ///< codes "Name" or "Name(arguments)"
    std::optional<BailoutSummary> bailout{};
    std::vector<MemberLine> team{};
    std::optional<std::int64_t> sacRule{}; ///< absent in summaries older than the rule version
    /// The no-stop limit of the dive's depth and gas, whole minutes (the recreational
    /// planner's figure); absent outside the recreational mode and in older summaries.
    std::optional<std::int64_t> noStopLimit{};

    friend bool operator==(const PlanSummary&, const PlanSummary&) = default;
};

/// A summary of a tree that was not planned because an answer could not be read: its figures
/// are placeholders, never to be shown as the dive's.
bool notPlanned(const PlanSummary& summary);

/// Writing throws `EncodingError` on a number that is not finite; reading throws
/// `DecodingError` naming the path of the first bad key.
nlohmann::json toJson(const PlanCylinderGas& line);
nlohmann::json toJson(const BailoutSummary& bailout);
nlohmann::json toJson(const MemberLine& line);
nlohmann::json toJson(const PlanSummary& summary);
PlanCylinderGas fromJson(const nlohmann::json& json, std::type_identity<PlanCylinderGas>);
BailoutSummary fromJson(const nlohmann::json& json, std::type_identity<BailoutSummary>);
MemberLine fromJson(const nlohmann::json& json, std::type_identity<MemberLine>);
PlanSummary fromJson(const nlohmann::json& json, std::type_identity<PlanSummary>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanCylinderGas> {
    std::size_t operator()(const ostrakel::PlanCylinderGas& line) const noexcept;
};
template <> struct std::hash<ostrakel::BailoutSummary> {
    std::size_t operator()(const ostrakel::BailoutSummary& bailout) const noexcept;
};
template <> struct std::hash<ostrakel::MemberLine> {
    std::size_t operator()(const ostrakel::MemberLine& line) const noexcept;
};
template <> struct std::hash<ostrakel::PlanSummary> {
    std::size_t operator()(const ostrakel::PlanSummary& summary) const noexcept;
};
