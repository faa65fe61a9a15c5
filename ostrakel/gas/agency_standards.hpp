// Lookups on the agency gas standards, the plan facts their check measures, and the agency's
// fixed mixes for a plan.
#pragma once

#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/gas/gas_agency.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Pressures here run on a fixed scale of 10 m per bar whatever the water and altitude, as the
/// agencies' tables do; densities use the plan's environment.
namespace AgencyStandards {

/// The built-in tables.
const std::map<GasAgency, std::vector<AgencyRule>>& agencyRules();
const std::vector<AgencyProgram>& programs();

/// The programmes of one agency, in table order.
std::vector<AgencyProgram> programs(GasAgency agency);
/// The programme with this id; nothing for an absent or unknown id.
std::optional<AgencyProgram> program(const std::optional<std::string>& id);
/// The programme's rules, then every agency-wide rule of a kind the programme does not set.
/// The programme need not belong to the agency.
std::vector<AgencyRule> rules(GasAgency agency, const std::optional<AgencyProgram>& program);

/// The catalogue name of a rule kind in the current language.
std::string ruleName(RuleKind kind);
/// "title, edition" and ", section" when the section is not empty.
std::string sourceText(const AgencySource& source);
/// The aspects a plan of the mode should have covered by a rule.
std::vector<RuleKind> aspects(bool ccr);

double ata(double depthM);
double ppO2(double fO2, double depthM);
/// Equivalent narcotic depth in metres, never below 0.
double end(const Gas& gas, double depthM, bool o2Narcotic);

/// Open circuit: per cylinder index, the deepest depth it is breathed at on the bottom levels
/// (a level counts from the deeper of its own and the previous level's depth). Empty for a
/// rebreather plan.
std::map<std::int64_t, double> workingDepths(const PlanInput& input);
/// The distinct setpoints a rebreather plan's loop runs at on the way down, at the levels and
/// on the way up; empty for open circuit and without levels. No order.
std::vector<double> activeSetpoints(const PlanInput& input);

/// The bottom mix and deco mixes of the agency and programme in the plan's settings for the
/// plan's maximum depth; nothing without an agency, without a mixes rule, without levels or
/// without a bottom mix for that depth. A programme of another agency is ignored.
std::optional<FixedMixes> fixedMixes(const PlanInput& input);

} // namespace AgencyStandards

} // namespace ostrakel
