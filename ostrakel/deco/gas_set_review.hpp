// The review of a plan's gas set: bailout advice, agency standard, origin, acceptance state,
// deficits, assumptions and the rebreather's oxygen line; and the acceptance of the set.
#pragma once

#include "ostrakel/deco/bailout_advice.hpp"
#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/gas/gas_agency.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct Gas;

/// The oxygen a rebreather dive uses against what its oxygen cylinder holds above the reserve.
struct OxygenLine {
    double volumeL;          ///< the plan's oxygen cylinder
    double startPressureBar; ///< its fill
    double needL;            ///< oxygen the planned dive uses, litres at surface pressure
    double carriedL;         ///< usable above the reserve
    /// The oxygen cylinder size proposed when the carried oxygen is short.
    std::optional<double> proposedVolumeL = std::nullopt;

    bool enough() const { return carriedL >= needL - 1e-9; }

    friend bool operator==(const OxygenLine&, const OxygenLine&) = default;
};

/// Everything the gas-set screens show about a plan's set, built by `of`. The operations are
/// pure functions of their arguments and read the language and unit system current at the
/// call; failures of the advisor, the proposals and the planner arrive as data, never thrown.
struct GasSetReview {
    /// How a stored acceptance stands against the plan now.
    enum class AcceptState {
        none,     ///< nothing accepted
        accepted, ///< set key and conditions as accepted
        stale,    ///< same set, but a condition around it changed
        edited    ///< the set itself changed
    };

    AdviceResult advice;
    /// The check against the selected agency standard; absent without an agency.
    std::optional<StandardCheck> standard;
    /// The plan with the set the agency standard would propose.
    std::optional<PlanInput> agencySet;
    /// The plan with the system's own proposal, offered when the agency check fails or lacks
    /// data and the plan does not already carry it.
    std::optional<PlanInput> alternative;
    /// The plan carries the system's own set in place of the agency's, which it fails.
    bool currentIsTrevanor = false;
    /// Why the plan misses the standard, then how the alternative differs.
    std::vector<std::string> differences;
    std::string origin; ///< one of the `GasSetAcceptance` origin values
    AcceptState state = AcceptState::none;
    std::vector<std::string> changed; ///< conditions changed since acceptance (`stale` only)
    std::vector<std::string> deficits;
    std::optional<OxygenLine> oxygen;
    std::vector<std::string> assumptions;
    std::optional<std::string> acceptBlocked; ///< why the set cannot be accepted
    /// `acceptBlocked` kept as its catalogue text and arguments, to be read again later.
    std::optional<WarningArg> acceptBlockedKept;

    // Review and acceptance.

    /// The review of the plan's set. Runs the bailout advisor, up to two proposals and the
    /// plan's oxygen run (several planner runs); `caps` absent limits nothing.
    static GasSetReview of(const PlanInput& input, const std::optional<GasCapabilities>& caps);
    /// The plan with the acceptance of `review` (the review of this same plan) recorded and the
    /// proposal mark cleared; nothing when the review blocks acceptance. `nowMs`: milliseconds
    /// since 1970.
    static std::optional<PlanInput> accept(const PlanInput& input, const GasSetReview& review,
                                           std::int64_t nowMs);
    /// Gases only in `b`, gases only in `a`, and the free gas of both at 200 bar when the total
    /// water volumes differ by more than 0.05 L.
    static std::vector<std::string> mixDifferences(const PlanInput& a, const PlanInput& b);

    // Titles of an agency check.

    /// The agency's title, then " · " and the programme's name when there is one.
    static std::string agencyTitle(const StandardCheck& check);
    /// The check's outcome in a line naming the agency (or the reason it is impossible).
    static std::string standardTitle(const StandardCheck& check);
    /// The rules the check could not confirm; nothing when it confirmed all.
    static std::optional<std::string> unconfirmedText(const StandardCheck& check);

    // Fingerprints of a plan stored with an acceptance.

    /// Every condition key, in order.
    static constexpr std::array<std::string_view, 15> conditionKeys{
        "config", "levels",  "water",   "altitude", "model", "sac",   "reserve", "ppO2",
        "end",    "profile", "padding", "bailout",  "ccr",   "rules", "agency"};
    /// The cylinders, the levels' cylinders and a rebreather's oxygen cylinder as one text.
    /// Numbers are scaled integers; a value that is not finite or beyond the 64-bit range is
    /// clamped rather than converted.
    static std::string setKey(const PlanInput& input);
    /// Everything else the set was chosen for, one text per condition key (always all fifteen).
    static std::map<std::string, std::string> conditions(const PlanInput& input);
    /// Keys that only one side has or that differ: the standard keys in order, then the others
    /// sorted.
    static std::vector<std::string> changedKeys(const std::map<std::string, std::string>& old,
                                                const std::map<std::string, std::string>& now);
    /// The changed keys in words, each text once; keys without a text are left out.
    static std::vector<std::string> changedText(const std::map<std::string, std::string>& old,
                                                const std::map<std::string, std::string>& now);

    // Acceptance state and origin.

    /// The state of the plan's stored acceptance against the plan itself.
    static AcceptState stateOf(const PlanInput& input);
    static std::string stateText(const PlanInput& input, AcceptState state);
    static std::string originText(std::string_view origin);
    /// As above, but the diver's own set of a plan with typical equipment says so.
    static std::string originText(std::string_view origin, const PlanInput& input);

    // Deficits and assumptions.

    /// Missing, unsuitable or short bailout gas, then short oxygen; each one blocks acceptance.
    static std::vector<std::string> deficitsOf(const PlanInput& input,
                                               const std::optional<BailoutAdvice>& advice,
                                               const std::optional<OxygenLine>& oxygen);
    /// The breathing rates, sizes, fills, reserve, limits and rules the proposal rests on.
    static std::vector<std::string> assumptionsOf(const PlanInput& input,
                                                  const std::optional<BailoutAdvice>& advice);

    // The rebreather's oxygen line.

    /// Nothing for an open-circuit plan, a plan without levels or a plan the planner fails;
    /// plans the dive itself (with at least a one-minute gas switch) when `result` is absent.
    static std::optional<OxygenLine> oxygenLine(const PlanInput& input,
                                                const std::optional<PlanResult>& result);
    /// The plan with the proposed oxygen cylinder at the proposal fill, when the line proposes
    /// one.
    static PlanInput withOxygen(const PlanInput& input);
    /// An `oxygenLimit` record when even the largest proposable cylinder cannot hold the need.
    static std::optional<GasSetImpossible> oxygenImpossible(const std::optional<OxygenLine>& line,
                                                            const PlanInput& input);
    /// The depth at which the gas reaches a ppO2 of 0.18 bar, whole depth units rounded up.
    static std::string hypoxicDepthText(const Gas& gas, const DiveEnvironment& env);
};

template <> struct RawEnum<GasSetReview::AcceptState> {
    using S = GasSetReview::AcceptState;
    static constexpr std::array cases{
        std::pair{S::none, std::string_view{"none"}},
        std::pair{S::accepted, std::string_view{"accepted"}},
        std::pair{S::stale, std::string_view{"stale"}},
        std::pair{S::edited, std::string_view{"edited"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text: the case name.
constexpr std::string_view toString(GasSetReview::AcceptState state) {
    return rawValue(state);
}

} // namespace ostrakel

template <> struct std::hash<ostrakel::OxygenLine> {
    std::size_t operator()(const ostrakel::OxygenLine& line) const noexcept;
};
