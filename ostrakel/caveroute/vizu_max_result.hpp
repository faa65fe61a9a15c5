// What the dive-team, scooter, scrubber and bailout-plan analysis adds to a cave result.
#pragma once

#include "ostrakel/caveplan/vizu_team.hpp"
#include "ostrakel/caveroute/vizu_scenario.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuMax {

/// Where the scrubber minutes of a rebreather plan come from.
enum class ScrubberSource { equipment, plan, typical };

/// One leg of the line as the main run swam it; minutes and litres are 0 for a direction the
/// route does not swim, and its gas is "—".
struct LegRow {
    std::int64_t leg = 0;
    std::string from{};
    std::string to{};
    double lengthM = 0;
    double fromDepthM = 0;
    double toDepthM = 0;
    bool dpv = false;
    double speedMpm = 0;
    double inFactor = 1;
    double outFactor = 1;
    double minIn = 0;
    double minOut = 0;
    double stopMin = 0; ///< decompression stops inside the cave on the way out of this leg
    double litresIn = 0;
    double litresOut = 0;
    std::string gasIn{};
    std::string gasOut{};

    bool operator==(const LegRow&) const = default;
};

enum class DpvMode { tow, swim };

/// Minutes of hold at the failure point of a scooter failure scenario.
inline constexpr double problemMin = 1.0;

/// One scooter failure at one place, towed out and swum out.
struct DpvRow {
    std::int64_t point = 0;
    bool inbound = false;
    double distanceM = 0;
    double depthM = 0;
    double rt = 0;
    double towMin = 0;
    double swimMin = 0;
    std::optional<double> towBar{}; ///< open circuit only
    std::optional<double> swimBar{};
    std::optional<double> stageBar{};
    double towNeedMin = 0;
    double towHaveMin = 0;
    double runtimeMin = 0; ///< rebreather only
    std::optional<double> scrubberMin{};
    bool towOk = true;
    bool swimOk = true;
    DpvMode worse = DpvMode::swim;
    double margin = 1; ///< the smaller ratio of the two modes; below 0 is short
    std::optional<std::string> error{};
    /// `error` kept by catalogue id and figures; none for a text made elsewhere.
    std::optional<WarningArg> errorArg{};
    bool worst = false;

    bool ok() const { return towOk && swimOk && !error; }

    bool operator==(const DpvRow&) const = default;
};

struct DpvInfo {
    double inMin = 0;
    double outMin = 0;
    double allowedInMin = 0;
    double burnMin = 0;
    std::optional<double> batteryTurnM{};
    std::vector<DpvRow> rows{};
    std::optional<double> limitM{};
    bool limitReaches = true;
    std::optional<double> ruleNeedL{};
    std::optional<double> ruleHaveL{};
    bool ruleSwim = false;
    std::int64_t divers = 2;
    std::int64_t spares = 0;

    bool batteryOk() const { return inMin <= allowedInMin + 1e-9; }
    bool ruleOk() const { return !ruleNeedL || !ruleHaveL || *ruleHaveL >= *ruleNeedL - 1e-9; }

    bool operator==(const DpvInfo&) const = default;
};

struct BailoutPlanRow {
    VizuBailoutMode mode = VizuBailoutMode::self;
    Vizu::RangeInfo range{};
    std::optional<Vizu::ScenarioRow> worst{}; ///< the row without error with the least margin
    bool active = false;

    bool operator==(const BailoutPlanRow&) const = default;
};

/// The phases of a team dive, in the order they are checked and named.
enum class TeamPhase { gasIn, matched, exitDonor, bailout, scrubber, battery };

struct PhaseRow {
    TeamPhase phase = TeamPhase::gasIn;
    std::vector<std::optional<double>> limits{}; ///< per diver; absent where it does not apply
    std::int64_t limiting = 0;
    bool reaches = true;

    bool operator==(const PhaseRow&) const = default;
};

struct DiverRow {
    std::string id{};
    std::string name{}; ///< the 1-based position when the diver has no name
    bool ccr = false;
    double sacLpm = 0;
    std::vector<double> turnBars{};
    std::vector<std::optional<double>> stageBars{};

    bool operator==(const DiverRow&) const = default;
};

struct TeamInfo {
    std::vector<DiverRow> divers{};
    std::vector<PhaseRow> phases{};
    double turnM = 0;
    std::int64_t limiting = -1; ///< -1 when no phase applies
    bool reachesTarget = true;

    bool operator==(const TeamInfo&) const = default;
};

/// The analysis's findings; the cave engine merges its warnings into the cave result.
struct Result {
    std::vector<LegRow> legs{};
    std::optional<double> currentTurnM{};
    std::optional<DpvInfo> dpv{};
    std::optional<std::vector<BailoutPlanRow>> bailoutPlans{};
    std::optional<double> scrubberMin{};
    std::optional<ScrubberSource> scrubberSource{};
    std::optional<TeamInfo> team{};
    std::vector<PlanWarning> warnings{};

    bool operator==(const Result&) const = default;
};

} // namespace ostrakel::VizuMax

namespace ostrakel {

template <> struct RawEnum<VizuMax::ScrubberSource> {
    static constexpr std::array cases{
        std::pair{VizuMax::ScrubberSource::equipment, std::string_view{"equipment"}},
        std::pair{VizuMax::ScrubberSource::plan, std::string_view{"plan"}},
        std::pair{VizuMax::ScrubberSource::typical, std::string_view{"typical"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuMax::DpvMode> {
    static constexpr std::array cases{
        std::pair{VizuMax::DpvMode::tow, std::string_view{"tow"}},
        std::pair{VizuMax::DpvMode::swim, std::string_view{"swim"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuMax::TeamPhase> {
    static constexpr std::array cases{
        std::pair{VizuMax::TeamPhase::gasIn, std::string_view{"gasIn"}},
        std::pair{VizuMax::TeamPhase::matched, std::string_view{"matched"}},
        std::pair{VizuMax::TeamPhase::exitDonor, std::string_view{"exitDonor"}},
        std::pair{VizuMax::TeamPhase::bailout, std::string_view{"bailout"}},
        std::pair{VizuMax::TeamPhase::scrubber, std::string_view{"scrubber"}},
        std::pair{VizuMax::TeamPhase::battery, std::string_view{"battery"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
