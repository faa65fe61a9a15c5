// The itinerary of a cave dive, cylinder by cylinder, and the answers of its gas-loss checks.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/caveroute/vizu_turn_limit.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Pressures in bar, gas in litres, distances and depths in metres, times in minutes of run
/// time. Cylinder, point and stage indexes as in the cave result; -1 means none.
namespace ostrakel::VizuItinerary {

enum class Kind { deposit, start, drop, switchTo, turn, pickup, available, surface, cache };

struct Ev {
    Kind kind = Kind::surface;
    std::int64_t cylinder = -1;
    std::optional<double> bar{};
    std::optional<double> ruleBar{}; ///< a drop's rule pressure, the turn's turn pressure
    /// The turn only, on a dive turned short of its target: the limit that turns it there.
    std::optional<Vizu::TurnLimit> limit{};
    /// The turn only, when a team, scooter or current limit turns the dive before the gas does:
    /// the words that name that limit.
    std::optional<TextId> limitLabel{};

    bool operator==(const Ev&) const = default;
};

struct Carried {
    std::int64_t cylinder = -1;
    double bar = 0;

    bool operator==(const Carried&) const = default;
};

/// A stage lying in the cave (or a cache) with its pressure on arrival there.
struct Left {
    std::int64_t cylinder = -1;
    std::int64_t point = -1;
    double bar = 0;

    bool operator==(const Left&) const = default;
};

struct Row {
    std::int64_t leg = 0; ///< 0 in, 1 the turn, 2 out, 3 the surface
    std::int64_t point = -1;
    std::string name{};
    double distanceM = 0;
    double depthM = 0;
    double rt = 0;
    std::vector<Ev> events{};
    std::int64_t breathing = -1; ///< the cylinder breathed on the leg that leaves this row
    std::vector<Carried> carried{};
    std::vector<Left> left{};
    std::vector<std::int64_t> then{}; ///< the exit row only: the ascent's cylinders in order

    bool operator==(const Row&) const = default;
};

/// The back gas lost at a point: can the diver exit on the same mix carried elsewhere?
struct PrimaryLoss {
    std::int64_t point = 0;
    bool inbound = true;
    double distanceM = 0;
    double needL = 0; ///< NaN when the scenario's run failed
    double haveL = 0;
    bool ok = false;
    std::optional<std::string> hazard{};
    /// `hazard` kept by catalogue id and figures; none for a text made elsewhere.
    std::optional<WarningArg> hazardArg{};

    bool operator==(const PrimaryLoss&) const = default;
};

/// One decompression gas lost.
struct DecoLoss {
    std::int64_t stage = -1; ///< -1 for a decompression cylinder that is not a stage
    std::int64_t cylinder = -1;
    std::optional<double> runtimeMin{}; ///< none when the scenario failed
    double normalRuntimeMin = 0;
    std::optional<double> backBar{};
    bool ok = false;
    std::optional<std::string> error{};
    /// `error` kept by the planner's catalogue id and figures; none for a text made elsewhere.
    std::optional<WarningArg> errorArg{};
    std::int64_t shortCylinder = -1;
    std::optional<double> shortBar{};
    std::optional<std::string> ascentGas{};
    double ascentNeedL = 0;
    double ascentHaveL = 0;
    std::optional<double> backAtExit{};
    std::optional<std::string> hazard{};
    /// `hazard` kept by catalogue id and figures; none for a text made elsewhere.
    std::optional<WarningArg> hazardArg{};
    double ascentVolumeL = 0;

    bool operator==(const DecoLoss&) const = default;
};

struct Check {
    std::optional<double> inboundShare{};
    bool halfStages = false;
    std::optional<VizuTwinset> twinset{};
    std::optional<PrimaryLoss> primaryLoss{};
    std::vector<PrimaryLoss> primaryRows{};
    std::vector<DecoLoss> decoLoss{};
    std::vector<std::vector<std::int64_t>> decoIssues{}; ///< [stage, 0 too deep | 1 breathed in]
    std::vector<std::vector<double>> stageFloor{};       ///< [stage, end pressure]
    double imbalanceBar = 0;
    bool primaryMixed = false;
    /// The target's distance when the dive turns short of it: the checks are of the line swum
    /// to the target, not of the dive turned short, and their lines say so.
    std::optional<double> targetM{};

    bool operator==(const Check&) const = default;
};

} // namespace ostrakel::VizuItinerary

namespace ostrakel {

template <> struct RawEnum<VizuItinerary::Kind> {
    static constexpr std::array cases{
        std::pair{VizuItinerary::Kind::deposit, std::string_view{"deposit"}},
        std::pair{VizuItinerary::Kind::start, std::string_view{"start"}},
        std::pair{VizuItinerary::Kind::drop, std::string_view{"drop"}},
        std::pair{VizuItinerary::Kind::switchTo, std::string_view{"switchTo"}},
        std::pair{VizuItinerary::Kind::turn, std::string_view{"turn"}},
        std::pair{VizuItinerary::Kind::pickup, std::string_view{"pickup"}},
        std::pair{VizuItinerary::Kind::available, std::string_view{"available"}},
        std::pair{VizuItinerary::Kind::surface, std::string_view{"surface"}},
        std::pair{VizuItinerary::Kind::cache, std::string_view{"cache"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
