// The what-if table of a cave plan: the plan rerun under harsher assumptions, one row each.
#pragma once

#include "ostrakel/caveplan/vizu_verdict_level.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace Vizu {
struct VizuResult;
} // namespace Vizu

namespace VizuWhatIf {

/// In this order, which is also the order of a table's rows.
enum class Kind { base, deeper, longer, slowerExit, sacUp, lostStage, gf100, outOfGas };
/// What a row's reserve figure is: the plan's back-gas reserve, the out-of-gas floor, none.
enum class Reserve { plan, floor, none };
/// What a row's distance is: the turn of an out-and-back dive; on a through-trip the point of
/// no return, the distance up to which turning back holds everywhere (no point of no return),
/// or the distance up to which turning back holds when going on is not safe from there.
enum class Reach { turn, noReturn, backAnywhere, backOnly };

struct Row {
    Kind kind = Kind::base;
    std::string label;
    std::optional<double> turnM{};
    Reach reach = Reach::turn; ///< what `turnM` measures
    /// The row's plan is red from the entry: its turn is there, no distance along the line.
    bool turnsAtEntry = false;
    /// The row's figures are the plan as written's while the Check turns that plan nearer: its
    /// turn is named as the written plan's.
    bool turnAsWritten = false;
    std::optional<double> runtimeMin{};
    std::optional<double> decoMin{};
    std::optional<double> backExitBar{};
    std::optional<double> backEndBar{};
    std::optional<double> reserveBar{};
    Reserve reserve = Reserve::none;
    VizuVerdict::Level level = VizuVerdict::Level::unknown;
    std::string reason;
    std::int64_t stage = -1;             ///< the lost stage's index in the cave plan, -1 elsewhere
    bool worst = false;                  ///< the worst of two or more lost-stage rows
    std::optional<std::string> danger{}; ///< a danger the variant raises and the plan does not
    std::optional<std::string> error{};  ///< the engine's error when the variant failed
    GasWords::Fill backFill{
        0.0}; ///< fill of the back gas, keeping its reserve; 0 where not computed

    bool operator==(const Row&) const = default;
};

struct Table {
    std::vector<Row> rows;
    bool ccr = false;
    std::optional<std::string> note{};  ///< the demo-data line of the plan
    std::optional<std::string> error{}; ///< set when the table could not be built; no rows then

    /// The first base row.
    const Row* base() const;
    bool operator==(const Table&) const = default;
};

inline constexpr double deeperM = 3.0;
inline constexpr double longerShare = 0.1;
inline constexpr double slowerShare = 0.3;
inline constexpr double sacShare = 0.3;
inline constexpr int gf = 100;

using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

/// The table of a cave plan. `base` is a checked result the caller already holds: it is used
/// only when it was computed for this very input, is checked and has no error. `team` is the
/// dive team the caller plans with. `progress` is called on the calling thread with
/// 7 + max(lost stages, 1) steps in all. With `maxThreads` above 1 the variant and emergency
/// runs share a small pool, and the progress calls follow once they are done. Never throws but
/// for `CancellationError` when the calling thread's token is cancelled.
Table table(const PlanInput& input, const Vizu::VizuResult* base = nullptr,
            const std::optional<std::vector<TeamMember>>& team = std::nullopt,
            const Progress& progress = {}, std::size_t maxThreads = 1);

/// Every point 3 m deeper (at most 300 m).
PlanInput deeper(const PlanInput& input);
/// The line goes on from its target, at the target's depth, to a new target 10 % farther (at
/// most 50 km); the points as planned stay as they are. The target hold 10 % longer (at most
/// 300 min).
PlanInput longer(const PlanInput& input);
/// Every exit speed factor divided by 0.7 (at most 4). On a through-trip the way out is also
/// the swim on to the exit: with `onFromM` the in factor of every leg ending past it is divided
/// the same way.
PlanInput slowerExit(const PlanInput& input, std::optional<double> onFromM = std::nullopt);
/// Every breathing rate 30 % higher (cave divers at most 60 L/min, bailout rates at most 200).
PlanInput sacUp(const PlanInput& input);
/// Bühlmann with gradient factors 100/100; works without a cave plan.
PlanInput gf100(const PlanInput& input);
/// Whether the table offers the 100/100 row: only a Bühlmann plan has gradient factors to
/// open, and one already at 100/100 would plan itself again.
bool offersGf100(const PlanInput& input);
/// The turn the Check proposes for a red out-and-back open-circuit plan with time at its target:
/// the farthest target that passes with that time held there. The line's own red start leaves
/// the time out and reads farther than the plan may go. None for a plan without time at the
/// target, one that is not red, a through-trip, a rebreather, or when no passing turn is found.
/// Throws only `CancellationError`.
std::optional<double> heldTurnM(const PlanInput& input, const Vizu::VizuResult& result);
/// Every team member's breathing rate 30 % higher, without a cap; absent stays absent.
std::optional<std::vector<TeamMember>> sacTeam(const std::optional<std::vector<TeamMember>>& team);

} // namespace VizuWhatIf

template <> struct RawEnum<VizuWhatIf::Kind> {
    static constexpr std::array cases{
        std::pair{VizuWhatIf::Kind::base, std::string_view{"base"}},
        std::pair{VizuWhatIf::Kind::deeper, std::string_view{"deeper"}},
        std::pair{VizuWhatIf::Kind::longer, std::string_view{"longer"}},
        std::pair{VizuWhatIf::Kind::slowerExit, std::string_view{"slowerExit"}},
        std::pair{VizuWhatIf::Kind::sacUp, std::string_view{"sacUp"}},
        std::pair{VizuWhatIf::Kind::lostStage, std::string_view{"lostStage"}},
        std::pair{VizuWhatIf::Kind::gf100, std::string_view{"gf100"}},
        std::pair{VizuWhatIf::Kind::outOfGas, std::string_view{"outOfGas"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuWhatIf::Reserve> {
    static constexpr std::array cases{
        std::pair{VizuWhatIf::Reserve::plan, std::string_view{"plan"}},
        std::pair{VizuWhatIf::Reserve::floor, std::string_view{"floor"}},
        std::pair{VizuWhatIf::Reserve::none, std::string_view{"none"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
