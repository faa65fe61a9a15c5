// The decompression planner of one plan: its record, run state, schedule recorder and methods.
#pragma once

#include "ostrakel/deco/tissue_ceiling.hpp"
#include "ostrakel/deco/vpmb.hpp"
#include "ostrakel/model/dive_level.hpp"
#include "ostrakel/model/gas_usage.hpp"
#include "ostrakel/model/manual_setpoint.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/model/profile_point.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/physics/inspired_gas.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// Equivalent narcotic depths the bottom warnings already reported, gas name → whole metres, so
/// the row checks of the run do not repeat them.
struct BottomEndNotes {
    std::map<std::string, std::int64_t, std::less<>> byGas;
};

/// A breathing-rate factor on some cylinders from one bottom level on (a cave contingency).
struct VizuSacFactor {
    std::int64_t fromLevel = 0;            ///< index of the first level it applies to
    double factor = 1;                     ///< multiplier on the breathing rate
    std::set<std::int64_t> cylinders = {}; ///< indices of the cylinders it scales

    friend bool operator==(const VizuSacFactor&, const VizuSacFactor&) = default;
};

/// A raised breathing rate after a failure, for a number of minutes.
struct OcStress {
    double rmv = 0; ///< L/min at the surface
    double minutes = 0;

    friend bool operator==(const OcStress&, const OcStress&) = default;
};

/// The planner of one run over one plan: built for one input and one `plan()`; every caller builds
/// a new one.
///
/// A value record: copies share the five reference members (`bottomEnd`, `gfsPass`, `ocBottom`,
/// `skippedBox`, `vizuState`), so what a nested routine notes there is seen by the run and, after
/// the run, by the caller. Everything else is fixed by the initialiser. Copy the run state
/// (`Sim`), never the planner, in loops. A planner and its copies belong to one thread at a time.
///
/// Depths in metres, pressures in bar absolute, times in minutes, breathing rates in litres per
/// minute at the surface. Every method that takes a cylinder index requires a valid index into
/// `input.cylinders` (the run checks the plan's indices before using them).
///
/// Cancellation: the planner keeps the calculation token current when it was built
/// (`CancellationToken::current()`). `travel`, the feasibility tests and the samplers stop early
/// once it is cancelled: a run state they touched is then meaningless, feasibility answers
/// "no", and whoever produces a result must poll `cancelled()` before trusting it.
class Trevanorner {
public:
    struct Flag {
        bool on = false;
    };
    struct NameBox {
        std::optional<std::string> name;
    };

    /// State shared with the cave legs and read back by callers after a run.
    struct VizuState {
        std::optional<std::vector<bool>> availRow; ///< the current level's (or final ascent's)
        bool finalAscent = false;
        double anchor = 0; ///< first stop depth fixed by a cave leg; 0: none
        bool gfLowOnly = false;
        double stopMinutes = 0;  ///< decompression stop minutes inside cave legs
        double stressStart = -1; ///< run time of the bailout switch or cave failure; −1: none
        double factorStart = -1; ///< run time `sacFactor` started to apply; −1: not yet
        std::vector<PlanStep> physical;
        std::vector<double> levelStart;
        std::vector<double> levelEnd;
    };

    /// The run state, advanced only by `travel` and `stay`. Fixed-size, so copies never allocate.
    struct Sim {
        TissueState state;
        double t = 0;     ///< run time since the start of the descent
        double depth = 0; ///< m
        std::int64_t cyl = 0;
        double cns = 0; ///< percent
        double otu = 0;

        friend bool operator==(const Sim&, const Sim&) = default;
    };

    /// Collects side by side the physical segments (never merged), the schedule rows (like rows
    /// merged) and the profile samples.
    struct Recorder {
        /// One recorded piece of the dive. `shownFrom` and `shownExtra` change only the schedule
        /// row (travel folded into a stop); the segment keeps the physical values.
        struct Piece {
            StepKind kind = StepKind::level;
            double from = 0;
            double to = 0;
            double minutes = 0;
            double runtime = 0;
            std::int64_t cyl = 0;
            std::string gas;
            double ppO2 = 0;
            double endM = 0;
            double ceiling = 0;
            bool loop = false;
            double shownExtra = 0;
            double padding = 0;
            std::optional<double> manualSetpoint = std::nullopt;
            std::optional<double> manualSetpointFrom = std::nullopt;
            std::optional<double> shownFrom = std::nullopt;
        };
        struct Folded {
            double minutes = 0;
            std::optional<double> start; ///< start depth of the first removed row
        };

        /// The samples inside one stay or travel, left to be taken later from the state it
        /// starts at, as `samplePoints` (a stay: `minutes`) or `sampleTravel` (`to`, `rate`)
        /// would take them, with the loop and GFS flags of the moment. They go in before the
        /// sample that was `at` in `profile`.
        struct Deferred {
            std::size_t at = 0;
            Sim start;
            bool travel = false;
            double minutes = 0;
            double to = 0;
            double rate = 0;
            double firstStopDepth = 0;
            bool ocBottomOn = false;
            bool gfsOn = false;

            friend bool operator==(const Deferred&, const Deferred&) = default;
        };

        std::vector<PlanStep> steps;
        std::vector<ProfilePoint> profile;
        std::vector<PlanStep> physical;
        /// With `deferSamples`, the samples inside stays and travels, in the order taken.
        std::vector<Deferred> deferred;
        std::optional<std::int64_t> vizuLeg; ///< stamped on every new row and segment
        bool inVizu = false;                 ///< stamped on every new row and segment
        bool profileOn = false;
        /// `samplePoints` and `sampleTravel` note what they would sample in `deferred`, for
        /// `deferredProfile` to take only when the profile is read.
        bool deferSamples = false;

        /// Appends the segment and merges the schedule row into the last one when it continues
        /// it: a level, stop or air break at the same depth on the same cylinder, gas text and
        /// loop flag; or an ascent at the same speed that starts where the last one ended.
        void add(const Piece& piece);
        /// The segment alone (id = segment count, no padding, no manual setpoint).
        void appendSegment(const Piece& piece);
        /// A schedule row alone, never merged (id = row count, shown start and minutes).
        void appendRow(const Piece& piece);
        /// One profile sample, only while `profileOn`; a negative ceiling shows as 0.
        void point(double time, double depth, double ceiling, const TissueState* state);
        /// Removes the ascent rows from row `index` on and renumbers all rows from 0. An index
        /// past the end removes nothing.
        Folded foldAscentRows(std::size_t index);
        /// Room for `more` profile samples without reallocating while they are taken.
        void reserveProfile(std::size_t more);

        friend bool operator==(const Recorder&, const Recorder&) = default;
    };

    /// What the ascent hands back: the final state and recorder, or an error text.
    struct AscentOutcome {
        Sim sim;
        Recorder recorder;
        double stopMinutes = 0;
        double firstStop = 0;             ///< 0 when no decompression stop was made
        std::optional<PlanWarning> error; ///< kept by catalogue id, so it reads in any language
        std::vector<PlanWarning> warnings;
        /// Every pass made the moves and stays an ascent without the safety stop would make:
        /// the safety stop never came due and no stop was held longer for its sake.
        bool sameWithoutSafety = true;
    };

    /// Gas used per cylinder and the rebreather loop's oxygen and diluent litres.
    struct GasUse {
        std::vector<GasUsage> usage;
        double o2 = 0;
        double diluent = 0;
    };

    static constexpr bool gfLowAppliesToNoStopDives = false;
    /// Sub-steps per minute of simulated travel and of profile sampling.
    static constexpr double subStepsPerMinute = 6;
    /// Sub-steps of one travel at most; beyond about 120 days of travel the sub-steps lengthen
    /// instead of looping for ever. Real dives never come near.
    static constexpr std::int64_t maxSubSteps = std::int64_t{1} << 20;
    /// Profile samples an ascent is given room for before it starts: one per stop minute and
    /// move, about an hour of them, so that the recording does not grow sample by sample.
    static constexpr std::size_t ascentSampleRoom = 96;
    /// Profile samples a run is given room for before it starts at most: beyond about ten hours
    /// of levels the profile grows as it is taken instead.
    static constexpr std::size_t maxProfileRoom = 4096;

    /// Builds the planner for `input` (never fails). Under the imperial unit system the
    /// settings are replaced by their imperial planning form first. `bailout`: open circuit
    /// from level `ocBottomFromLevel` on (−1: none). `vizuAvailability`: one row of cylinder
    /// flags per level, optionally one more for the final ascent; absent, it is computed for a
    /// cave plan whose levels carry cave legs, else none (a plan without cave legs pays nothing
    /// for the cave services).
    Trevanorner(PlanInput input, bool bailout, bool scrBailout, bool gfLowOnNoStopDives,
                std::int64_t ocBottomFromLevel, std::optional<OcStress> ocStress,
                std::optional<double> ocSwimRmv, std::optional<VizuSacFactor> sacFactor,
                std::optional<std::vector<std::vector<bool>>> vizuAvailability, bool computeNdl,
                bool recordProfile);

    // Stored fields, in declaration order.

    const std::shared_ptr<BottomEndNotes> bottomEnd;
    const PlanInput input; ///< with the imperial planning settings under imperial units
    const DiveEnvironment env;
    const PlanSettings settings;
    const double sacB; ///< bottom breathing rate
    const double sacD; ///< decompression breathing rate (the bailout rate in bailout runs)
    const DecoModel model;
    const double wv; ///< water vapour in the lungs, bar
    const VPMBParams vpm;
    const bool forceOC;
    const bool gfLowOnNoStopDives;
    const std::optional<double> gfs; ///< VPM-B only: the GFS gradient factor as a fraction
    const std::shared_ptr<Flag> gfsPass;
    const std::shared_ptr<NameBox> skippedBox;
    const bool scrBailout;
    const std::int64_t ocBottomFromLevel;
    const std::shared_ptr<Flag> ocBottom;
    const std::optional<OcStress> ocStress;
    const std::optional<double> ocSwimRmv;
    const std::optional<VizuSacFactor> sacFactor;
    const std::optional<std::vector<std::vector<bool>>> vizuAvail;
    const std::map<std::int64_t, double> externalCaches; ///< cylinder index → cache depth, m
    const bool computeNdl;
    const bool recordProfile;
    const std::shared_ptr<VizuState> vizuState;
    /// The samples inside stays and travels are taken when the result's profile is first read
    /// (most results are read for their schedule alone); off, the run takes them as it goes.
    /// The profile is the same either way.
    bool deferredSamples = true;

    // Shared arithmetic.

    /// Absolute pressure at a depth (the environment's surface pressure and water).
    double pressureAt(double depthM) const { return surfaceBar_ + depthM * barPerMetre_; }
    /// Depth of an absolute pressure, never below 0 (NaN stays NaN).
    double depthAt(double bar) const {
        const double depth = (bar - surfaceBar_) / barPerMetre_;
        return depth < 0 ? 0.0 : depth;
    }
    double surfacePressure() const { return surfaceBar_; }
    double barPerMetre() const { return barPerMetre_; }
    /// Bühlmann gradient factors as fractions; both 1 under VPM-B.
    double gfLowFraction() const { return gfLow_; }
    double gfHighFraction() const { return gfHigh_; }
    /// The calculation this planner belongs to was cancelled.
    bool cancelled() const { return token_.isCancelled(); }
    /// A gas name as planner warnings keep it: "Air" reads as the catalogue's name of air in
    /// the language the warning is shown in.
    static WarningArg warningGas(std::string_view name);

    // Breathing gas, loop mode and setpoints.

    /// The cylinder's gas with a usable analysis applied.
    const Gas& gas(std::int64_t cyl) const {
        return cylinderGases_[static_cast<std::size_t>(cyl)].gas;
    }
    /// `gas(cyl).name()`, named once per plan: rows name their gas at every piece.
    const std::string& gasName(std::int64_t cyl) const {
        return cylinderGases_[static_cast<std::size_t>(cyl)].name;
    }
    /// The diver breathes from the closed-circuit loop.
    bool loop(bool deco) const;
    /// The cylinder feeds a semi-closed loop.
    bool scrLoop(std::int64_t cyl, bool deco) const;
    /// The semi-closed loop gas at a depth (only meaningful when `scrLoop` holds).
    Gas scrGas(double depth, std::int64_t cyl, bool deco) const;
    /// The closed-circuit setpoint in force.
    double setpoint(double atDepth, bool deco) const;
    /// Manual setpoint changes, deepest first; empty unless closed circuit outside bailout.
    const std::vector<ManualSetpoint>& manualSetpoints() const { return manualSetpoints_; }
    /// Oxygen of the loop on cylinder `cyl` as diluent at a depth: the setpoint, raised to the
    /// diluent's own oxygen pressure when that is higher, capped at the dry ambient pressure.
    double loopPpO2(double depth, std::int64_t cyl, double setpoint) const;
    /// The gas text of a schedule row. `held`: the row stays at `depth`, and a setpoint the loop
    /// cannot reach there is followed by what it holds ("SP 1.3 → 1.25").
    std::string gasLabel(std::int64_t cyl, bool deco, double depth, bool held = false) const;
    /// Inspired partial pressures fed to the tissues.
    InspiredGas inspired(double depth, std::int64_t cyl, bool deco,
                         std::optional<double> fixedSetpoint) const;
    /// Oxygen partial pressure breathed (open circuit: the cylinder gas, also on a semi-closed
    /// loop).
    double ppO2(double depth, std::int64_t cyl, bool deco,
                std::optional<double> fixedSetpoint) const;
    /// Equivalent narcotic depth, m.
    double endM(double depth, std::int64_t cyl, bool deco) const;
    /// The cylinder may serve as decompression (in bailout runs: or bailout) gas now.
    bool isDecoCylinder(std::int64_t cyl) const;
    /// Every cylinder for which `isDecoCylinder` holds, in cylinder order.
    std::vector<std::int64_t> decoCylinders() const;
    /// Deepest stop-grid depth at which the cylinder may be switched to.
    double switchDepth(std::int64_t cyl) const {
        return cylinderGases_[static_cast<std::size_t>(cyl)].switchDepth;
    }
    /// The cylinder may be breathed at the depth (enabled, at hand, ppO2 within limits).
    bool usableGas(std::int64_t cyl, double depth) const;
    /// The richest usable decompression or bailout cylinder at the depth; none: nothing.
    std::optional<std::int64_t> bailoutGas(double depth) const;
    /// A better decompression gas than `than` at the depth; notes a gas passed over for
    /// counter-diffusion in `skippedBox`. Nothing on the loop outside bailout runs.
    std::optional<std::int64_t> betterGas(double depth, std::int64_t than) const;
    /// The next stop depth above `depth` (0: the surface).
    double nextStop(double depth, std::int64_t cyl) const;
    /// Appends the counter-diffusion and oxygen warnings of a gas switch.
    void checkSwitch(std::int64_t from, std::int64_t to, double depth,
                     std::vector<PlanWarning>& warnings) const;
    /// The error text of a bailout without a reachable gas.
    PlanWarning missingBailoutGas(double depth) const;
    /// An external cache cylinder can be breathed here (always true for other cylinders).
    bool cacheAtHand(std::int64_t cyl, double depth) const;

    // Travel, stays, feasibility and profile sampling.

    /// Moves the run state to `to` at `rate`, loading the tissues in six sub-steps per minute.
    /// `track` updates the VPM-B crushing pressures.
    void travel(Sim& sim, double to, double rate, bool deco, bool track) const;
    /// Keeps the run state at its depth for `minutes` (nothing when not above 0).
    void stay(Sim& sim, double minutes, bool deco) const;
    /// Ceiling depth shown for a state.
    double displayCeiling(const TissueState& state, double atDepth, double firstStopDepth,
                          bool gfLowOnly) const;
    /// Once the first stop at `depth` anchors the gradient-factor line, what arrived there at
    /// run time `time` in state `arrival` shows the anchored ceiling: the rows and segments at
    /// that depth from then on, and the samples at that depth (each of its own tensions, or of
    /// `arrival` without them), where a line drawn before the stop was known showed another.
    void anchorArrival(Recorder& rec, const TissueState& arrival, double time, double depth) const;
    /// Depth on the stop grid, never above the last stop; 0 when not below the surface.
    double roundUpToStop(double depth) const;
    /// The ascent to `to` never breaks the ceiling (tested on a copy in ten-second steps). A
    /// ceiling that cannot be read is never clear.
    bool canAscend(const Sim& sim, double to, double rate, double firstStopDepth,
                   bool gfLowOnly) const;
    /// The same for a move up between bottom levels at the ascent rate.
    bool canTravelBetweenLevels(const Sim& sim, double to) const;
    /// Largest tissue excess over ambient at the depth, bar (+infinity for an unreadable state).
    double decoZoneExcess(const TissueState& state, double atDepth) const;
    /// Depth at which the decompression zone begins on the way up.
    double decoZoneStart(const Sim& sim, double rate) const;
    /// The VPM-B first stop depth, searched up to `maxStop`.
    double vpmFirstStop(const Sim& sim, double rate, double maxStop) const;
    /// Room for the samples of the whole run: six a minute of the levels' time, a few more per
    /// level, and the ascent's room; at most `maxProfileRoom`.
    std::size_t profileRoom() const;
    /// Profile samples inside a stay (not its end), on a copy; only while `into.profileOn`.
    void samplePoints(const Sim& sim, double minutes, double firstStopDepth, Recorder& into) const;
    /// Profile samples inside a travel (not its end), on a copy; only while `into.profileOn`.
    void sampleTravel(const Sim& sim, double to, double rate, double firstStopDepth,
                      Recorder& into) const;
    /// The whole profile of a run: `recorded` with the samples of `deferred` put in, taken as
    /// the run would have taken them. Left to the result, read when the profile is first read
    /// (on a planner copy of its own, so it may be any thread, and never cancelled).
    ProfileSamples deferredProfile(std::vector<ProfilePoint> recorded,
                                   std::vector<Recorder::Deferred> deferred) const;
    /// Six per minute of `minutes`, at least 1 and at most `maxSubSteps` (NaN gives 1).
    static std::int64_t subSteps(double minutes);

    // Record.

    /// A row in run state `sim`: gas text, oxygen and narcotic depth as breathed at depth `at`,
    /// and the loop flag of the phase (`deco`: the ascent).
    Recorder::Piece rowPiece(const Sim& sim, StepKind kind, double from, double to, double minutes,
                             double at, bool deco, double ceiling) const;
    /// A failed run: the message as error and as the only (danger) warning, surface tissues.
    PlanResult errorResult(const std::string& message) const;
    /// The same for a failure kept by its catalogue id and figures: the result's one warning
    /// keeps them, so that a kept result names the failure in the language of the moment.
    PlanResult errorResult(PlanWarning failure) const;
    /// A failure without figures, kept by its catalogue id.
    static PlanWarning failure(int id);
    const std::vector<PlanStep>& physicalSteps() const { return vizuState->physical; }
    const std::vector<double>& levelStartTimes() const { return vizuState->levelStart; }
    const std::vector<double>& levelEndTimes() const { return vizuState->levelEnd; }
    double failureTime() const { return vizuState->stressStart; }

    // The run and its parts (planner_run.cpp, planner_ascent.cpp, planner_cave.cpp,
    // planner_bottom.cpp, planner_gas_use.cpp).

    /// The whole run of the input; every failure comes back as `errorResult`, nothing throws.
    PlanResult plan() const;
    /// The ascent from the end of the bottom to the surface, with stops, switches and air breaks;
    /// works on a copy of `from` and on `recorder`, and returns the new ones. A caller done with
    /// its recorder moves it in, so that its rows and samples are not copied.
    AscentOutcome runAscent(const Sim& from, double maxDepth, Recorder recorder, bool safety) const;
    /// The cylinder breathed during an air break at the depth while on cylinder `o2`.
    std::optional<std::int64_t> breakGas(double depth, std::int64_t o2) const;
    /// The travel of a cave-leg level, with in-cave stops; nothing on success, else a text
    /// (cancelled, or in-cave stop minutes of the run above 999). A leg without a positive,
    /// finite rate or with a target that is not finite moves nothing; a target above the
    /// surface rises to the surface. Sets and clears `rec.inVizu` around its stop rows.
    /// `riseEnd` is where the rise goes on to on the same gas beyond this leg's end (absent: it
    /// ends there); `riseGoesOn` that the leg before rose into this one so. A point on a rise
    /// thus moves no stop and no gradient rule.
    std::optional<std::string> vizuLeg(Sim& sim, const DiveLevel& level, Recorder& rec,
                                       std::vector<PlanWarning>& warnings, double firstStopDepth,
                                       std::optional<double> riseEnd = std::nullopt,
                                       bool riseGoesOn = false) const;
    /// Whether the diver may rise from `sim.depth` to `depth` at `rate` inside a cave leg; never
    /// without a positive, finite rate or once cancelled.
    bool vizuCanRise(const Sim& sim, double depth, double rate) const;
    /// `vizuCanRise` on a Bühlmann leg not yet anchored, with `vizuState->gfLowOnly` settled
    /// first by whether the dive could still surface directly from `sim`. Where the answer does
    /// not hang on it, and the leg goes on (`legEnds` false), it may be left unsettled, as the
    /// next step settles it before it is read. Nothing once cancelled.
    std::optional<bool> riseOnTheWay(const Sim& sim, double depth, double rate, bool legEnds) const;
    /// Appends the warnings about the gas breathed at the end of a bottom level and notes the
    /// narcotic depths it reports in `bottomEnd`. A cylinder index out of range warns nothing.
    void bottomWarnings(double depth, std::int64_t cyl, std::vector<PlanWarning>& warnings) const;
    /// Whole minutes more at the depth that still allow a direct ascent, at most 999 (999: that
    /// many or more); 0 when one more minute would need a stop. −1 when there is no such time or
    /// it was not computed: a decompression stop is already due (a gas switch on the way up is
    /// not one), the run was cancelled, or the run state cannot be counted from (cylinder index
    /// out of range, depth or run time not finite or above the surface, tissues not valid,
    /// ascent rate not positive).
    /// Under the bubble model a minute counts only when the ascent surfaces directly both with
    /// and without the safety stop the settings hold. `stopsDue`, when given, is what those
    /// ascents from `sim` already told: whether either needed a decompression stop (or failed).
    std::int64_t ndlRemaining(const Sim& sim, double maxDepth,
                              std::optional<bool> stopsDue = std::nullopt) const;
    /// What `ndlRemaining` counts to at most, and its "none".
    static constexpr std::int64_t ndlCap = 999;
    static constexpr std::int64_t ndlNone = -1;
    /// No safety stop is held after a dive shallower than this, m.
    static constexpr double safetyStopFromDepthM = 10;
    /// Gas used per cylinder over the physical segments; appends shortage warnings.
    GasUse gasUsage(const std::vector<PlanStep>& steps, std::vector<PlanWarning>& warnings) const;
    /// The breathing rate that applies to a step.
    double stepSac(const PlanStep& step) const;
    /// Open-circuit litres of a step at rate `sac` and mean ambient pressure `pAvg`.
    double ocLitres(const PlanStep& step, double sac, double pAvg) const;
    /// Litres of gas one physical segment draws from its cylinder.
    double litresOf(const PlanStep& step) const;
    /// Shares the litres of cylinders of the same mix by their gas above the reserve.
    void poolIdenticalCylinders(std::vector<double>& litres) const;
    /// The no-decompression limit at a depth on a gas, after a descent from the surface at the
    /// settings' rate: the most whole minutes at depth (0 … 999) a one-level plan of that many
    /// minutes after its descent ascends from without a stop (under the bubble model with its
    /// safety stop and without it). Nothing, never 0, when the plan check refuses the one-level
    /// dive it stands for, when the tissues cannot be read or when the calculation was cancelled.
    static std::optional<std::int64_t> ndl(double depth, const Gas& gas,
                                           const PlanSettings& settings, const DiveEnvironment& env,
                                           const std::optional<PreviousDive>& previous);

private:
    struct Detached {};
    /// A copy that shares nothing with `from`: fresh run notes and flags, its own memos, a token
    /// that is never cancelled.
    Trevanorner(const Trevanorner& from, Detached);
    /// `samplePoints` and `sampleTravel` themselves, never deferred.
    void takeStaySamples(const Sim& sim, double minutes, double firstStopDepth,
                         Recorder& into) const;
    void takeTravelSamples(const Sim& sim, double to, double rate, double firstStopDepth,
                           Recorder& into) const;

    /// Whether the schedule's ascent after a dive to `maxDepth` holds a safety stop.
    bool safetyStopHeld(double maxDepth) const {
        return settings.safetyStop && maxDepth >= safetyStopFromDepthM;
    }
    /// `runAscent`; without `showCeilings` no row or sample gets its ceiling, for callers that
    /// read only whether and where the ascent stops.
    AscentOutcome ascend(const Sim& from, double maxDepth, Recorder recorder, bool safety,
                         bool showCeilings) const;
    /// The bubble model's no-stop minutes at `sim` (as `ndlRemaining`); `stops` answers for a
    /// state whether its ascent stops (nothing: failed). With `askStart` the start is not known
    /// to surface directly.
    std::int64_t vpmNdlSearch(const Sim& sim, bool askStart,
                              const std::function<std::optional<bool>(const Sim&)>& stops) const;
    /// A cheap guess of whether the bubble model's ascent from `at` stops, to start the search.
    bool vpmStopsLikely(const Sim& at) const;
    /// Whether the bubble model's ascent from `at` without the safety stop is sure to stop, read
    /// from one ceiling without running it; false when that is not sure.
    bool vpmStopsCertain(const Sim& at) const;
    /// The loading factors of a step of `minutes`, kept for the few step lengths runs repeat;
    /// the reference holds until the next call on this thread.
    const LoadingFactors& loadingFactors(double minutes) const;
    /// Whether a move or stay adds to the run state's CNS and OTU: copies that only answer where
    /// the diver may go, or sample the chart, never read them.
    enum class Dose { counted, skipped };
    void travel(Sim& sim, double to, double rate, bool deco, bool track, Dose dose) const;
    void stay(Sim& sim, double minutes, bool deco, Dose dose) const;
    /// The tissue part of a stay of `minutes` (> 0), from what it breathes and its factors:
    /// worked out once, they serve every sample of a stay.
    void loadStay(Sim& sim, const InspiredGas& breathed, const LoadingFactors& factors,
                  double ambient, double minutes) const;
    /// One piece of travel without setpoint cuts inside it.
    void travelPiece(Sim& sim, double to, double rate, bool deco, bool track, Dose dose) const;
    /// The nearest depth strictly inside the move where the loop's oxygen changes its law; NaN
    /// when there is none.
    double loopCut(double from, double to, bool deco, std::int64_t cyl) const;
    /// The setpoint a piece of travel breathes throughout, or nothing.
    std::optional<double> fixedSetpoint(double from, double to, bool deco) const;
    /// The switch ppO2 limit of a cylinder.
    double switchLimit(std::int64_t cyl) const;
    /// Usability tests of a candidate gas at a depth (enabled, at hand, ppO2 within limits).
    bool passesGasTests(std::int64_t cyl, double depth) const;
    /// The VPM-B ceiling depth; a state whose gradients are not set yet is read through a
    /// prepared copy. `clearFirstCeiling` reads without Boyle compensation. With `decideAt` the
    /// depth is only good for asking whether the ceiling lies at or above `decideAt`: it may be
    /// a bound on the same side, found with fewer iterations.
    double vpmCeilingDepth(const TissueState& state, double atDepth, bool clearFirstCeiling,
                           std::optional<double> decideAt = std::nullopt) const;
    double buhlmannCeilingDepth(const TissueState& state, double gf) const;
    /// The Bühlmann ceiling of the two lists, or nothing when it is proven that `depthAt` of it
    /// shows no deeper than `depth` (at least 0 m).
    std::optional<TissueCeiling> ceilingDeeperThan(const TissueState::Compartments& pN2,
                                                   const TissueState::Compartments& pHe, double gf,
                                                   double depth) const;
    /// `canAscend` worked out, without its memo.
    bool ascentClear(const Sim& sim, double to, double rate, double firstStopDepth,
                     bool gfLowOnly) const;
    /// The VPM-B ceiling, deepened to the Bühlmann one at `gfs` in the GFS pass.
    double vpmDisplayCeiling(const TissueState& state, double atDepth) const;
    /// Whether the diver may be at `depth` under the ceiling `vpmDisplayCeiling` shows there
    /// (at most 1e-6 m deeper; an unreadable ceiling never clears); `withGfs`: deepened in the
    /// GFS pass as shown, else the VPM-B ceiling alone.
    bool vpmClearAt(const TissueState& state, double depth, bool withGfs) const;

    CancellationToken token_;
    double surfaceBar_;
    double barPerMetre_;
    /// A ceiling proven above a depth's pressure also shows above that depth (`ceilingDeeperThan`).
    bool depthsProvable_;
    double gfLow_;
    double gfHigh_;
    bool isVpm_;
    /// What the run asks of a cylinder at every step, worked out once per plan.
    struct CylinderGas {
        Gas gas; ///< with a usable analysis applied
        std::string name;
        double switchDepth = 0;
    };
    std::vector<CylinderGas> cylinderGases_;
    double switchDepthOf(std::int64_t cyl) const;
    std::vector<ManualSetpoint> manualSetpoints_;
    // Memo only: never changes what a run computes.
    mutable LinearLoadMemo linearMemo_;
    mutable VPMB::BoyleMemo boyleMemo_;
    /// The last Bühlmann direct ascent to the surface `canAscend` answered: the no-stop time
    /// and the ascent both ask it of the bottom's end state.
    struct SurfacingMemo {
        bool valid = false;
        Sim from;
        double rate = 0;
        double firstStopDepth = 0;
        bool gfLowOnly = false;
        bool clear = false;
    };
    mutable SurfacingMemo surfacingMemo_;
    /// The oxygen dose of the last counted stay, by its ppO2 and minutes.
    struct StayDose {
        bool valid = false;
        double ppO2 = 0;
        double minutes = 0;
        double cns = 0;
        double otu = 0;
    };
    mutable StayDose stayDose_;
    /// The sub-step at which the last Bühlmann ascent test found the ceiling broken, and the
    /// move it tested: the next test of the same move, a minute later at the stop, mostly fails
    /// there too, so it reads that ceiling first.
    struct FailingStep {
        std::int64_t step = 0; ///< 0: none
        double from = 0;
        double to = 0;
        /// The compartment that broke it, or whose tolerated pressure alone did; 16: none.
        std::size_t tissue = TissueState::compartmentCount;
    };
    mutable FailingStep failingStep_;
    /// The last deco-zone start `decoZoneStart` walked to, and what it read.
    struct DecoZoneMemo {
        bool valid = false;
        TissueState::Compartments pN2{};
        TissueState::Compartments pHe{};
        double depth = 0;
        std::int64_t cyl = -1;
        double rate = 0;
        double zone = 0;
    };
    mutable DecoZoneMemo decoZoneMemo_;
    /// `decoZoneStart` itself, never memoized.
    double decoZoneWalk(const Sim& sim, double rate) const;
    /// What the open-circuit ascent test reads of each sub-step of a move besides the tensions
    /// (the gases at both ends, the pieces, their factors and rate terms): the same a minute later
    /// at the stop, so the last short move's are kept.
    struct TestMove {
        static constexpr std::int64_t most = 8;
        struct Step {
            InspiredGas start{};
            InspiredGas end{};
            std::int64_t pieces = 0; ///< 0: the sub-step ends where it starts and loads nothing
            double pieceMinutes = 0;
            bool termsKept = false; ///< one piece, whose rate terms are in `terms`
        };
        bool valid = false;
        double from = 0;
        double to = 0;
        double rate = 0;
        std::int64_t cyl = -1;
        std::int64_t n = 0;
        std::array<Step, most> steps{};
        std::array<LoadingFactors, most> factors{}; ///< of each step's pieces
        std::array<LinearLoadMemo::Terms, most> terms{};
        /// Every sub-step loads as `travelPiece` loads the whole move: one piece of its length,
        /// from and to the very gases it breathes there.
        bool likeTravel = false;
    };
    mutable TestMove testMove_;
    /// The end of the last move an open-circuit ascent test walked and found clear. The diver
    /// then makes that move: its travel from the same tensions, and the ceiling shown at its end,
    /// are these very doubles, so they are read from here rather than worked out again. Keyed by
    /// all that either reads, so a stale entry is never read.
    struct ClearedMove {
        bool valid = false;
        TissueState::Compartments fromN2{};
        TissueState::Compartments fromHe{};
        InspiredGas start{};
        InspiredGas end{};
        std::int64_t n = 0;
        double step = 0;
        TissueState::Compartments toN2{};
        TissueState::Compartments toHe{};
        /// `buhlmannCeilingDepth` of the end's tensions at `gf`.
        double gf = 0;
        double ceilingDepth = 0;
    };
    mutable ClearedMove clearedMove_;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuSacFactor> {
    std::size_t operator()(const ostrakel::VizuSacFactor& factor) const noexcept;
};
