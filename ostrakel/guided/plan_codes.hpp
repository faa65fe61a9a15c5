// Sentences of the guided planner's codes: warning codes ("Reserve(duzedurid-c1,45)") with
// their depth, pressure and cylinder arguments, recorded answer changes and their value texts,
// plan and cylinder names, the recreational cylinder field, the dive day and log entries.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class GuidedCalendar;
struct Date;
struct DiveLogEntry;
struct DuzeduridContext;
struct DuzeduridRun;
struct ModeTree;
struct PlanInput;
struct ProvChange;

namespace PlanCodes {

/// Cylinder id → display name.
using Names = std::map<std::string, std::string, std::less<>>;

/// The interface language is Russian.
bool isRu();
/// A depth as sentences show it: whole feet in imperial units, else metres to one decimal.
std::string depth(double metres, bool ru);
/// The name under `id`, else the id without its "duzedurid-" prefix.
std::string cylinder(std::string_view id, const Names& names);
/// The sentence of a warning code; a code that is not of a known name is shown as it is, and a
/// missing argument as "?".
std::string warning(std::string_view code, const Names& names, bool ru);
/// `text` as one argument of a warning code, read back whole by `warning`: "%" and "," are
/// written "%25" and "%2C".
std::string codeArgument(std::string_view text);

// Recorded changes.

/// One line such as "Depth 40 m → 45 m"; a missing value shows "—".
std::string change(const ProvChange& change, bool ru);
std::string pick(CalcPick pick, bool ru);
std::string rule(TurnRule rule, bool ru);
/// The recreational cylinder answer as a size at `fillBar` (none: the round fill of the units);
/// "—" without one.
std::string recCylinder(const std::optional<std::string>& answer, bool ru,
                        std::optional<double> fillBar = std::nullopt);
/// Litres to one decimal, or free gas in cubic feet in imperial units (a set as its cylinders).
std::string cylinderSize(double litres, double bar, bool ru);
std::string cylinderUnit(bool ru);

// Plan names, cylinder names, the dive day and log entries.

std::string modeTitle(ProvMode mode, bool ru);
/// "Tech · OC · 45 m / 40 min": the site answer or the mode's title, depth and bottom time
/// (descent included, as the plan's result and print name it).
std::string planName(const ModeTree& tree, const DuzeduridContext& context, bool ru);
/// `planName` of `tree` with the bottom time of `input`, the plan mapped from it.
std::string planName(const ModeTree& tree, const PlanInput& input, bool ru);
/// The name a plan is listed, printed and shared by. A name `planName` made for this very plan
/// (a site's name or a mode's title, the unit words of that rule, and the plan's own deepest
/// depth in metres or feet and its bottom time), with or without a version's " · vN", is made
/// again in the language and units of the moment, a site's name kept as written; so is a sample
/// plan's name ("Tx 45 м", "Tx 148 ft"). Any other name, one the diver typed, as it is.
std::string shownName(const PlanInput& plan);
/// Equal names, or names of the plan-name form with the same title.
bool sameDive(std::string_view a, std::string_view b);
/// The name with the plan's deepest depth and first bottom time, its unit texts kept, cut to
/// 80 characters; nothing for a name not of the plan-name form or a plan without usable levels.
std::optional<std::string> retitled(std::string_view name, const PlanInput& input);
/// Each cylinder of the plan as its gas-left row names it, keyed by guided cylinder id.
Names cylinderNames(const ModeTree& tree, const PlanInput& input);
/// The answer as the field shows it (cubic feet at `fillBar` in imperial units; none: at the
/// round fill of the units).
std::string recCylinderField(const std::optional<std::string>& answer,
                             std::optional<double> fillBar = std::nullopt);
/// The field text as the answer stores it (litres); nothing for a blank field.
std::optional<std::string> recCylinderLitres(std::string_view field,
                                             std::optional<double> fillBar = std::nullopt);
/// "today", "tomorrow" or the "yyyy-MM-dd" day; an unreadable answer is today.
Date diveDay(std::string_view answer, Date today, const GuidedCalendar& calendar);
/// The log entry of a dived plan: now for today's dive, else noon of the dive day.
DiveLogEntry logEntry(const DuzeduridRun& run, const ModeTree& tree, Date now,
                      const GuidedCalendar& calendar);

} // namespace PlanCodes

} // namespace ostrakel
