// The calculation context shared by the steps of the cave pipeline.
#pragma once

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::Vizu::detail {

struct Context {
    Context(const PlanInput& input_, const CalcOptions& options_, const EngineHooks& hooks_,
            std::optional<std::vector<TeamMember>> team_, PlanInput prepared_,
            const VizuPlan& cave_, PlanResult empty)
        : input(input_), options(options_), hooks(hooks_), team(std::move(team_)),
          prepared(std::move(prepared_)),
          cave(cave_), result{.plan = std::move(empty), .input = input_} {}

    const PlanInput& input;
    const CalcOptions& options;
    const EngineHooks& hooks;
    std::optional<std::vector<TeamMember>> team;
    PlanInput prepared;
    const VizuPlan& cave;
    std::vector<PlanWarning> warnings; ///< the pipeline's own, in order of creation
    RunPtr run;
    std::vector<std::int64_t> stageCyl;
    std::int64_t bottom = -1;
    std::optional<std::pair<std::int64_t, std::int64_t>> pair;
    bool ccr = false;
    std::int64_t last = 0;
    double target = 0;
    double inMin = 0;
    double rtExit = 0;
    std::int64_t ticks = 0;
    VizuResult result; ///< being assembled
    std::optional<RowsByMode> rowsByMode;

    void add(WarningSeverity severity, std::string text) {
        warnings.emplace_back(severity, std::move(text));
    }
    /// A warning kept by its key, so that a kept plan reads it in the language of the moment.
    void add(PlanWarning warning) { warnings.push_back(std::move(warning)); }
    /// One scenario row done.
    void tick();
    /// The sidemount sides as the user entered them, with a pair.
    Sides sides() const;
    /// The two sides breathe different mixes.
    bool mixedPair() const;
    /// A stage dropped at a point past the entrance.
    bool droppedPastEntrance(std::size_t stage) const;
};

/// The sidemount balance of the turn (step 14), with its coarse-step notice.
std::optional<Sidemount> sidemountOf(Context& ctx, const std::optional<TurnInfo>& turn);
/// The pair's balance from its two start pressures (as entered) and its two turn pressures:
/// the side-change ladder and whether one balance step exceeds half of either side's share.
Sidemount balance(const VizuPlan& cave, std::pair<std::int64_t, std::int64_t> pair,
                  std::pair<double, double> startBar, std::pair<double, double> turns);

/// Minutes of the in-cave steps other than gas switches.
double caveStepMinutes(const Run& run);
/// The minutes of a run over a line that returns the way it came, `lastPoint` the index of the
/// line's last point: in up to the way out, out to the entry, the rest to the surface. The
/// plan's own time line and every what-if run read their minutes this one way.
Times timesOf(const Run& run, std::int64_t lastPoint);
/// The note on the decompression stops made in the cave during compiled level `level` (those
/// ending after the level before it and no later than its end), reached from `pointName`;
/// nothing without such stops or for a level outside the run.
std::optional<PlanWarning> stopNote(const Run& run, std::int64_t level, WarningArg pointName);

/// The open-circuit checks: out-of-gas scenarios and lost stages.
void ocChecks(Context& ctx);
/// The rock-bottom turn of an open-circuit plan.
void rockBottomStep(Context& ctx);
/// The itinerary check of an open-circuit plan.
void itineraryStep(Context& ctx);
/// The rebreather checks: bailout rows, ranges, stress and lost stages.
void ccrChecks(Context& ctx);

} // namespace ostrakel::Vizu::detail
