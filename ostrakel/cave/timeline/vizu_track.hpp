// The time track of a computed cave dive: position, gas, red zone and back gas at the end.
#pragma once

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

/// One computed cave dive followed through its run times (minutes), in surface litres and bar.
/// Built once per engine result; its whole-dive figures are computed on first read and kept.
/// A track is read by one thread at a time.
class VizuTrack {
public:
    /// What starts the red zone: the engine's turn by the rule, the gas of the cave cylinders
    /// no longer covering the way out, a turn limited by rock bottom, or a through-trip's last
    /// point of return.
    enum class RedSource { turnRule, allGas, rockBottom, noReturn };
    /// The back gas at the end of the dive.
    enum class Verdict { ok, belowReserve, outOfGas, notApplicable };
    enum class Phase { descent, inbound, hold, outbound, exit };
    /// A cylinder's part in the cave dive.
    enum class Role { back, stage, other };
    enum class AlertKind { turn, exitShort, backEmpty, stageEmpty, stageOverBreathed };

    struct Alert {
        AlertKind kind = AlertKind::turn;
        std::int64_t cylinder = -1; ///< -1 for the gas of the whole cave part
        double needL = 0;
        double haveL = 0;

        bool operator==(const Alert&) const = default;
    };

    /// One cylinder of the written plan at a run time.
    struct CylinderState {
        std::int64_t index = 0;
        std::string name;
        Role role = Role::other;
        double startBar = 0;
        double volumeL = 0;
        double bar = 0; ///< may be negative
        double litres = 0;
        std::optional<std::int64_t> leftAt{}; ///< the cave point where the stage lies
        bool breathing = false;
        std::int64_t stage = -1; ///< the stage number, -1 when not a stage

        bool operator==(const CylinderState&) const = default;
    };

    /// The dive at one run time.
    struct State {
        double timeMin = 0;
        Phase phase = Phase::descent;
        std::int64_t from = 0;
        std::int64_t to = 0;
        double f = 0;
        double distanceM = 0;
        double depthM = 0;
        std::vector<CylinderState> cylinders;
        double availL = 0;    ///< litres now in the cave cylinders
        double needL = 0;     ///< litres still needed to get out
        double requiredL = 0; ///< litres that must be available now
        bool red = false;
        std::vector<Alert> alerts;
        /// A stage is breathed below empty now and the back gas takes over its share.
        bool ownerOrder = false;

        bool inbound() const { return phase == Phase::descent || phase == Phase::inbound; }
        bool operator==(const State&) const = default;
    };

    struct StageLine {
        std::int64_t stage = 0;
        std::int64_t cylinder = -1;
        std::int64_t dropPoint = -1; ///< negative when not dropped
        double dropMin = 0;
        double pickupMin = 0;
        double barAtDrop = 0;
        double ruleBar = 0;
        bool overBreathed = false; ///< dropped below its rule pressure
        double barAtEnd = 0;

        bool operator==(const StageLine&) const = default;
    };

    /// Nothing for a result without a main run or source, with an error, or without a cave
    /// plan in its planned input.
    static std::optional<VizuTrack> of(const Vizu::VizuResult& result);

    /// `input` is the plan as written and must carry a cave plan; `planned` the plan the engine
    /// ran (levels compiled, a sidemount pair merged into its first cylinder).
    VizuTrack(PlanInput input, PlanInput planned, std::shared_ptr<const Vizu::Run> run,
              Vizu::VizuResult result);

    double exitMin() const { return exitMin_; }
    double turnMin() const { return turnMin_; }
    double totalMin() const { return totalMin_; }
    /// Litres that must remain per litre needed to get out.
    double ruleK() const { return ruleK_; }
    const VizuPlan& vizuPlan() const { return *input_.vizu; }
    /// The calculation the track follows.
    const Vizu::VizuResult& result() const { return result_; }
    /// The back-gas cylinder of the planned input, -1 without one.
    std::int64_t backCylinder() const { return back_; }
    /// The written start pressure of the back cylinder; 0 without one.
    double backStartBar() const;

    /// Litres breathed from a cylinder of the written plan up to a run time.
    double litresUsed(std::int64_t cylinder, double timeMin) const;
    /// The pressure of every cylinder of the written plan at a run time; what was breathed from
    /// a stage beyond empty is carried by the back gas. Values may be negative.
    std::vector<double> ownerBars(double timeMin) const;

    const std::vector<StageLine>& stages() const;
    /// The dive that turns short of the target, cut at the turn, on which the red zone judges the
    /// way out; nothing when the dive reaches its target or the cut line could not be planned.
    const VizuTrack* turnedShort() const { return turned_.get(); }
    std::optional<double> allGasRedMin() const;
    std::optional<double> redFromMin() const;
    std::optional<RedSource> redSource() const;
    /// Where the red zone starts along the line, metres.
    std::optional<double> redFromM() const;
    /// Where the red zone of a through-trip ends on the way in: absent for an out-and-back dive
    /// (red until the turn) and for one still red at the turn.
    std::optional<double> redToMin() const;
    std::optional<double> redToM() const;
    /// Litres breathed from stages beyond empty up to a run time, and those litres as a drop of
    /// the back cylinder's pressure (0 without a back cylinder).
    double orderShiftL(double timeMin) const;
    double orderShiftBackBar(double timeMin) const;
    /// Back gas on reaching the exit and at the end of the dive, and its reserve; absent
    /// without a back cylinder and on a rebreather.
    std::optional<double> backExitBar() const;
    std::optional<double> backEndBar() const;
    std::optional<double> backReserveBar() const;
    Verdict verdict() const;
    /// Out of gas or below the reserve.
    bool invalid() const;

    /// The dive at a run time; a time below 0 or not a number reads as 0, one past the end as
    /// the end.
    State at(double timeMin) const;
    /// The depth at a run time, following the ascent steps once the cave part is over.
    double depthNow(double timeMin) const;
    /// The run-time intervals in which `at` reports red, sampled every `stepMin` (at most
    /// `maxRedSamples` samples: a finer step over a long dive is widened). Empty for a step that
    /// is not above 0.
    std::vector<std::pair<double, double>> redIntervals(double stepMin) const;
    static constexpr std::int64_t maxRedSamples = 100000;

    Role roleOf(std::int64_t cylinder) const;
    /// Whether the written cylinder is enabled; true for an index outside the list.
    bool isEnabled(std::int64_t cylinder) const;
    /// The state's cylinders that are enabled, in order.
    std::vector<CylinderState> shown(const State& state) const;
    /// The result's pressures of every cylinder at a cave point, arriving or leaving; empty for
    /// a point outside the rows.
    std::vector<double> barsAtPoint(std::int64_t point, bool inbound) const;
    /// The display label of a cylinder: a stage's entry-cache or stage label, else its gas.
    std::string label(std::int64_t cylinder) const;
    double cylinderVolume(std::int64_t cylinder) const;
    double cylinderFill(std::int64_t cylinder) const;
    /// The cylinder's fill with the set it stands for.
    GasWords::Fill cylinderSet(std::int64_t cylinder) const;
    /// `cylinderSet` keeping the cylinder's own reserve in every cylinder counted, as its
    /// shortage is counted on every output.
    GasWords::Fill cylinderShortSet(std::int64_t cylinder) const;

private:
    struct Pos {
        Phase phase = Phase::descent;
        std::int64_t from = 0;
        std::int64_t to = 0;
        double f = 0;
        double returnMin = 0;
    };

    Pos position(double t) const;
    std::pair<double, double> pointAt(std::int64_t from, std::int64_t to, double f) const;
    std::optional<std::pair<double, double>> legBounds(std::int64_t leg) const;
    double availL(double t) const;
    double needL(double t) const;
    /// The gas the way out needs from the place the diver is at `t`, judged on the dive that
    /// turns there when the turn comes short of the target.
    double wayOutNeedL(double t, const Pos& p) const;
    bool shortAt(double t) const;
    std::optional<double> ruleRedMin() const;
    std::int64_t source(std::int64_t cylinder) const;
    std::optional<std::int64_t> leftAt(std::int64_t cylinder, double t) const;
    std::int64_t stageNumber(std::int64_t cylinder) const;

    PlanInput input_;
    PlanInput planned_;
    std::shared_ptr<const Vizu::Run> run_;
    Vizu::VizuResult result_;
    std::int64_t n_ = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> pair_;
    std::int64_t back_ = -1;
    std::vector<std::int64_t> stageCyl_;
    bool ccr_ = false;
    double exitMin_ = 0;
    double turnMin_ = 0;
    double totalMin_ = 0;
    std::vector<std::int64_t> vizu0_;
    std::vector<std::int64_t> coreSrc_;
    double ruleK_ = 2;
    double reserveL_ = 0;
    /// The dive cut at a turn short of the target; its way in is this dive's up to the turn.
    std::shared_ptr<const VizuTrack> turned_;

    mutable std::optional<std::vector<StageLine>> stages_;
    mutable std::optional<std::optional<double>> allGasRedMin_;
    mutable std::optional<std::optional<double>> ruleRedMin_;
    mutable std::optional<std::optional<double>> redFromMin_;
    mutable std::optional<std::optional<double>> redToMin_;
    mutable std::optional<std::optional<double>> backExitBar_;
    mutable std::optional<std::optional<double>> backEndBar_;
};

template <> struct RawEnum<VizuTrack::RedSource> {
    static constexpr std::array cases{
        std::pair{VizuTrack::RedSource::turnRule, std::string_view{"turnRule"}},
        std::pair{VizuTrack::RedSource::allGas, std::string_view{"allGas"}},
        std::pair{VizuTrack::RedSource::rockBottom, std::string_view{"rockBottom"}},
        std::pair{VizuTrack::RedSource::noReturn, std::string_view{"noReturn"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuTrack::Verdict> {
    static constexpr std::array cases{
        std::pair{VizuTrack::Verdict::ok, std::string_view{"ok"}},
        std::pair{VizuTrack::Verdict::belowReserve, std::string_view{"belowReserve"}},
        std::pair{VizuTrack::Verdict::outOfGas, std::string_view{"outOfGas"}},
        std::pair{VizuTrack::Verdict::notApplicable, std::string_view{"notApplicable"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuTrack::Role> {
    static constexpr std::array cases{
        std::pair{VizuTrack::Role::back, std::string_view{"back"}},
        std::pair{VizuTrack::Role::stage, std::string_view{"stage"}},
        std::pair{VizuTrack::Role::other, std::string_view{"other"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuTrack::Phase> {
    static constexpr std::array cases{
        std::pair{VizuTrack::Phase::descent, std::string_view{"descent"}},
        std::pair{VizuTrack::Phase::inbound, std::string_view{"inbound"}},
        std::pair{VizuTrack::Phase::hold, std::string_view{"hold"}},
        std::pair{VizuTrack::Phase::outbound, std::string_view{"outbound"}},
        std::pair{VizuTrack::Phase::exit, std::string_view{"exit"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuTrack::AlertKind> {
    static constexpr std::array cases{
        std::pair{VizuTrack::AlertKind::turn, std::string_view{"turn"}},
        std::pair{VizuTrack::AlertKind::exitShort, std::string_view{"exitShort"}},
        std::pair{VizuTrack::AlertKind::backEmpty, std::string_view{"backEmpty"}},
        std::pair{VizuTrack::AlertKind::stageEmpty, std::string_view{"stageEmpty"}},
        std::pair{VizuTrack::AlertKind::stageOverBreathed, std::string_view{"stageOverBreathed"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
