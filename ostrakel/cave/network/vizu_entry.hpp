// Starting a cave plan from a surveyed cave: the targets offered, the default one, and opening
// the route to a target into the plan.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Where the lookup of a community cave card for the chosen place stands.
struct VizuAtlasLookup {
    enum class Kind { found, unknown, loading, missing };

    Kind kind = Kind::unknown;
    std::optional<VizuCard> card{}; ///< present exactly for `found`

    static VizuAtlasLookup found(VizuCard card) { return {Kind::found, std::move(card)}; }
    static VizuAtlasLookup unknown() { return {Kind::unknown, std::nullopt}; }
    static VizuAtlasLookup loading() { return {Kind::loading, std::nullopt}; }
    static VizuAtlasLookup missing() { return {Kind::missing, std::nullopt}; }

    bool operator==(const VizuAtlasLookup&) const = default;
};

/// Pure: every call works the profile afresh and keeps nothing. Work is bounded by one walk
/// over the profile for all targets together plus one route per target opened; the candidate
/// loops poll the cancellation token and give nothing once it is cancelled.
namespace VizuEntry {

inline constexpr std::size_t maxTargets = 6;

/// What the cave step can start from.
enum class State { profile, atlas, loading, none };

/// Up to six routable stations, the default target first, then the ends of lines (and stations
/// with a feature), then the rest, farthest first. Empty when cancelled.
std::vector<std::string> targets(const VizuProfile& profile,
                                 const CancellationToken& token = CancellationToken::current());
/// The farthest routable station on an unnamed line, else the farthest routable station;
/// nothing when no station can be reached or when cancelled.
std::optional<std::string>
defaultTarget(const VizuProfile& profile,
              const CancellationToken& token = CancellationToken::current());
/// A profile that can start a plan at once: present, with a default target.
bool hasPlan(const std::optional<VizuProfile>& profile);
/// The input following the route from the entrance to `targetId` (else the default target);
/// nothing when the input follows an atlas route, without a target, without a route, or when a
/// station on the route has no known depth.
std::optional<PlanInput> open(const PlanInput& input, const VizuProfile& profile,
                              const std::optional<std::string>& targetId = std::nullopt);
/// The input following the card's line to the card's default target; nothing when the input
/// follows an atlas route or the card gives no route. Depths the card lacks do not block it.
std::optional<PlanInput> open(const PlanInput& input, const VizuCard& card);
/// A profile at hand wins; a card counts once found and only with a default target.
State state(bool hasProfile, const VizuAtlasLookup& atlas);

} // namespace VizuEntry

template <> struct RawEnum<VizuEntry::State> {
    static constexpr std::array cases{
        std::pair{VizuEntry::State::profile, std::string_view{"profile"}},
        std::pair{VizuEntry::State::atlas, std::string_view{"atlas"}},
        std::pair{VizuEntry::State::loading, std::string_view{"loading"}},
        std::pair{VizuEntry::State::none, std::string_view{"none"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
