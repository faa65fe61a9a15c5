// From a guided tree and its run context to the planner's input, the planner run and the plan
// summary with its warning codes; the hand-entered gas rows as cylinders and their checks.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/team_planning.hpp"
#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

/// The cylinders hand-entered rows became.
struct ManualMapping {
    PlanInput input;
    std::vector<std::string> stageIds; ///< lower-case identifiers of the cave stages made
    /// Per row, in the order given, the positions in `input.cylinders` of its cylinders; empty
    /// for a row that is not used.
    std::vector<std::vector<std::int64_t>> rowCylinders;
};

/// A plan input and, when hand-entered rows made its cylinders, where each row went.
struct MappedInput {
    PlanInput input;
    std::optional<std::vector<std::vector<std::int64_t>>> rowCylinders{};
    /// The `unreadableAnswers` of the tree: when any, the input is not planned.
    std::vector<std::string> unreadable{};
};

/// One run of a guided tree; in memory only.
struct DuzeduridRun {
    PlanInput input; ///< in the cave mode, the engine's own copy
    PlanResult result;
    std::optional<PlanResult> bailout{};
    std::optional<Vizu::VizuResult> vizu{};
    std::optional<TeamPlanning::Report> team{};
    PlanSummary summary;
    /// Per hand-entered row, its cylinder positions in `input` (absent without rows).
    std::optional<std::vector<std::vector<std::int64_t>>> rowCylinders{};
};

/// Pure functions; nothing here fails: a missing answer falls back to the context or a fixed
/// default; an answer that is there but cannot be read stops the run with its code, and planner
/// failures come back inside the summary.
namespace DuzeduridMapper {

inline constexpr double reserveSacFactor = 1.25;
inline constexpr double vizuEntryMaxM = 9;
inline constexpr double ppO2Tolerance = PlanSettings::switchPpO2AllowanceBar;
inline constexpr std::string_view loopO2Id = "#-1";

/// "duzedurid-rec", "duzedurid-c<index>", or "#<index>" outside the input's cylinders.
std::string gasId(const ModeTree& tree, const PlanInput& input, std::int64_t index);
std::optional<std::string> cylinderId(const ModeTree& tree, const PlanInput& input,
                                      std::int64_t index);
std::optional<Gas> parseGas(const std::optional<std::string>& text);
bool isBailoutCylinder(const PlanInput& input, std::int64_t index);

PlanSettings settings(const ModeTree& tree, const DuzeduridContext& context);
DecoModel model(const ModeTree& tree, const PlanSettings& defaults);
DiveEnvironment env(const TreeAnswers& answers, const DiveEnvironment& defaults);
PlanInput base(const ModeTree& tree, const DuzeduridContext& context);
std::optional<PlanInput> proposal(const PlanInput& base, CalcPick pick,
                                  const DuzeduridContext& context);
std::optional<PlanInput> lastPlanOf(const ModeTree& tree, const DuzeduridContext& context);
std::pair<double, double> defaultRoute(const TreeAnswers& answers);
std::pair<double, double> route(const TreeAnswers& answers);
/// A cave tree whose route names its penetration: the swim along the line sets the bottom
/// time, and the typed time changes nothing in the plan.
bool routeSetsTime(const ModeTree& tree);
/// The recreational cylinder's fill: a saved plan's own, else the round fill of the units.
double recFillBar(const ModeTree& tree, const DuzeduridContext& context);
std::pair<double, double> ppO2Limits(const ModeTree& tree, const DuzeduridContext& context);

/// Codes of the answers present but unreadable, in step order: "UnreadableGas(xyz)",
/// "UnreadableCylinder(..)", "UnreadableDiluent(..)", "UnreadableSetpoint(..)",
/// "UnreadableDepth(..)", "UnreadableTime(..)", "UnreadableWater(..)", "UnreadableAlgorithm(..)",
/// and a figure a cylinder field shows red (a row's fill, mix or switch depth, a volume no
/// cylinder may have) as its field shows it; the recreational cylinder at `recFillBar` (none:
/// the round fill of the units).
std::vector<std::string> unreadableAnswers(const ModeTree& tree,
                                           std::optional<double> recFillBar = std::nullopt);
/// The steps of the tree that hold one of its `unreadableAnswers`: none of them is complete.
std::set<ProvNode> unreadableSteps(const ModeTree& tree);
/// The finished plan input with where each hand-entered row went.
MappedInput mapped(const ModeTree& tree, const DuzeduridContext& context);
PlanInput input(const ModeTree& tree, const DuzeduridContext& context);
/// A key of everything a run reads (the mapped input without its random identifiers, the
/// answers, the team, the cave certification): equal keys give equal runs.
std::size_t runKey(const ModeTree& tree, const DuzeduridContext& context);

/// The rows as cylinders: bottom rows, then cave stages, then deco rows.
ManualMapping manualMapping(const PlanInput& input, const std::vector<ManualGas>& rows, bool cave,
                            const IdSource& newId);
PlanInput manualInput(const PlanInput& input, const std::vector<ManualGas>& rows, bool cave,
                      std::vector<std::string>& stageIds, const IdSource& newId);
PlanInput manualInput(const PlanInput& input, const std::vector<ManualGas>& rows, bool cave,
                      const IdSource& newId);
/// "PpO2High(gas,d,ppO2,limit)", "ModExceeded(gas,mod,d)", "MixDeviation(planned,effective)"
/// per usable row in order, and "ManualRowUnused(gas)" for a row that makes no cylinder.
std::vector<std::string> modWarnings(const ModeTree& tree, const PlanInput& input);

DuzeduridRun run(const ModeTree& tree, const DuzeduridContext& context);
PlanSummary summary(const ModeTree& tree, const DuzeduridContext& context);
SummaryProvider provider(const DuzeduridContext& context);
PlanSummary summary(const ModeTree& tree, const PlanInput& input, const PlanResult& result,
                    const std::vector<PlanWarning>& warnings,
                    const std::map<std::int64_t, double>& turns,
                    const std::vector<std::string>& extra);
/// Catalogue text 2656 with the run's bottom and deco ppO₂ limits.
std::string ppO2Line(const ModeTree& tree, const DuzeduridContext& context);

} // namespace DuzeduridMapper

} // namespace ostrakel
