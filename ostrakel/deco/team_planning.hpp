// The team gas report of a plan: minimum gas, turn pressures, bailout gas, gases missing.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// Catalogue texts of the dive team.
namespace TeamText {
/// The first identifier of the team texts; the team screens own the texts below the two here.
inline constexpr int base = 1245;
/// {0}: the diver's label, {1}: the near mix the diver carries, {2}: the plan's gas.
inline constexpr TextId nearGas{1247};
/// {0}: the diver's label, {1}: the plan's gas.
inline constexpr TextId missingGas{1248};
/// A rebreather plan for which no bailout plan can be made.
inline constexpr TextId noBailoutPlan{339};
} // namespace TeamText

/// Pure functions of their arguments: nothing is modified and nothing is thrown (the catalogue
/// must be installed). Depths in metres, pressures in bar, gas in litres at surface pressure,
/// breathing rates in L/min at the surface, times in minutes.
namespace TeamPlanning {

/// The gas one diver keeps to bring themself and the hungriest buddy up to the first switch.
struct MinGas {
    std::string memberId;
    double litres;
    std::optional<double> bar;       ///< `litres` in the reference cylinder
    std::optional<double> cylinderL; ///< the reference cylinder's volume
    std::optional<double> startBar;  ///< the reference cylinder's fill
    bool sufficient;                 ///< `startBar` ≥ `bar`; false without a reference cylinder

    bool operator==(const MinGas&) const = default;
};

struct Turn {
    std::string memberId;
    std::optional<double> turnBar; ///< not bounded below: it can be negative
    double minutes;                ///< the bottom minutes this diver's own gas allows

    bool operator==(const Turn&) const = default;
};

/// One open-circuit bailout gas of a rebreather plan, by name.
struct BailoutGas {
    std::string gas;
    double requiredL;                         ///< what the bailout plan breathes of it
    double teamL;                             ///< usable (above the reserve) in the whole team
    std::map<std::string, double> perMemberL; ///< usable per member id, 0 for none carried

    bool teamSufficient() const { return teamL >= requiredL - 0.000000001; }

    bool operator==(const BailoutGas&) const = default;
};

/// Open-circuit plans fill `minGas`, `turnMinutes` and `turns`; rebreather plans `bailout`.
struct Report {
    double bottomM = 0;
    double switchM = 0; ///< first gas switch on the way up
    std::vector<MinGas> minGas{};
    std::optional<double> turnMinutes{}; ///< bottom minutes the whole team may spend
    std::vector<Turn> turns{};
    std::vector<BailoutGas> bailout{};
    std::vector<std::string> issues{};
    std::optional<std::string> error{}; ///< why no report could be made
    int errorId = 0; ///< the catalogue text `error` was rendered from, 0 for one made elsewhere

    bool operator==(const Report&) const = default;
};

/// Two divers "A" and "B" with the plan's bottom breathing rate, fresh identifiers and the same
/// cylinders: the enabled ones that are no diluent, nor a rebreather plan's bottom cylinder.
std::vector<TeamMember> defaultTeam(const PlanInput& plan);

/// The report for a plan dived by `members`, who spend `problemMinutes` at the bottom sorting
/// out a problem before the ascent. A plan that fails validation, or a rebreather plan without a
/// usable bailout plan, gives empty lists and `error`; an empty team on a valid plan gives an
/// empty report without error.
Report report(const PlanInput& plan, const std::vector<TeamMember>& members, double problemMinutes);

/// A plan gas a member does not carry exactly: the member's label, the plan's gas and, when the
/// member carries a mix within 0.15 oxygen with helium exactly when the plan's gas has some,
/// that mix.
struct GasIssue {
    std::string member;
    std::string planned;
    std::optional<std::string> carried{};

    bool operator==(const GasIssue&) const = default;
};

/// Every such gas, member by member, gas by gas; empty for an empty team.
std::vector<GasIssue> gasIssueList(const PlanInput& plan, const std::vector<TeamMember>& members);
/// The issue in the current language: catalogue text 1247 with a carried mix, else 1248.
std::string issueText(const GasIssue& issue);
/// `issueText` of every `gasIssueList` entry.
std::vector<std::string> gasIssues(const PlanInput& plan, const std::vector<TeamMember>& members);

/// The gas of the deepest level's cylinder (the first of equally deep levels). Air for a plan
/// without a level or whose deepest level names no cylinder, which validation rejects.
Gas bottomGas(const PlanInput& plan);

/// The greatest breathing rate among the members other than the one at `index`; the member's
/// own when alone. An `index` outside the team counts every member as another; 0 for no team.
double maxOther(const std::vector<TeamMember>& members, std::size_t index);

/// The smallest whole number not below `value` − 1e-9.
double turnShown(double value);

} // namespace TeamPlanning
} // namespace ostrakel
