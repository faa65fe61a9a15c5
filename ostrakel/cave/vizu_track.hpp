// The time track of a computed cave dive: position, gas, red zone and back gas at the end.
#pragma once

#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/cave/vizu_result.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <memory>
#include <optional>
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

    /// One cylinder of the written plan at a run time.
    struct CylinderState {
        std::optional<std::int64_t> stage{};  ///< the stage number of a stage cylinder
        std::optional<std::int64_t> leftAt{}; ///< the point where it lies dropped at that time
        double bar = 0;

        bool operator==(const CylinderState&) const = default;
    };
    /// Where the diver is and what the cylinders hold at a run time.
    struct State {
        double distanceM = 0;
        double depthM = 0;
        std::vector<CylinderState> cylinders{};

        bool operator==(const State&) const = default;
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
    /// The state at `timeMin`; a stage lies dropped from its drop time until its pick-up.
    State at(double timeMin) const;
    std::optional<double> allGasRedMin() const;
    std::optional<double> redFromMin() const;
    std::optional<RedSource> redSource() const;
    /// Where the red zone starts along the line, metres.
    std::optional<double> redFromM() const;
    /// Back gas on reaching the exit and at the end of the dive, and its reserve; absent
    /// without a back cylinder and on a rebreather.
    std::optional<double> backExitBar() const;
    std::optional<double> backEndBar() const;
    std::optional<double> backReserveBar() const;
    Verdict verdict() const;
    /// Out of gas or below the reserve.
    bool invalid() const;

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
    bool shortAt(double t) const;
    std::optional<double> ruleRedMin() const;
    std::int64_t source(std::int64_t cylinder) const;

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

    mutable std::optional<std::vector<StageLine>> stages_;
    mutable std::optional<std::optional<double>> allGasRedMin_;
    mutable std::optional<std::optional<double>> ruleRedMin_;
    mutable std::optional<std::optional<double>> redFromMin_;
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

} // namespace ostrakel
