// The line kit a cave plan needs (reels, spools, arrows, cookies), place by place and per
// diver, and its texts on the card, the sheet and the slate.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace Vizu {
struct VizuResult;
}

/// Derived afresh on every call; only the diver's overrides are stored in the plan.
namespace VizuInventory {

inline constexpr std::int64_t spareSpools = 1;  ///< extra gap spools per diver
inline constexpr std::int64_t spareCookies = 2; ///< extra cookies per diver
inline constexpr std::int64_t maxCount = 99;    ///< largest count the diver may enter

enum class Kind { jump, gap, tee, junction, manual, stage };
enum class DiversSource { edited, team, buddy, solo };

struct Counts {
    std::int64_t jumpReels = 0;
    std::int64_t gapSpools = 0;
    std::int64_t arrows = 0;
    std::int64_t cookies = 0;

    static Counts zero() { return {}; }
    Counts operator+(const Counts& other) const {
        return {jumpReels + other.jumpReels, gapSpools + other.gapSpools, arrows + other.arrows,
                cookies + other.cookies};
    }
    Counts times(std::int64_t n) const {
        return {jumpReels * n, gapSpools * n, arrows * n, cookies * n};
    }

    bool operator==(const Counts&) const = default;
};

struct Place {
    Kind kind = Kind::jump;
    std::string label{}; ///< "J", "G", "T" or "X" and a number; a stage's label
    std::string name{};
    std::int64_t point = 0; ///< the plan point at or before the place
    double distanceM = 0;
    double depthM = 0;
    std::optional<std::string> toName{}; ///< line or point jumped to; a stage's gas
    std::optional<double> lengthM{};
    Counts need{};

    bool operator==(const Place&) const = default;
};

struct Inventory {
    std::int64_t divers = 1; ///< 1 to 4
    DiversSource diversSource = DiversSource::solo;
    std::vector<Place> places{}; ///< along the line
    Counts need{};
    Counts computed{}; ///< per diver before overrides
    Counts perDiver{}; ///< per diver after overrides
    Counts team{};
    std::set<std::string, std::less<>> edited{}; ///< names of the overridden counts

    bool operator==(const Inventory&) const = default;
};

/// Nothing without a cave plan. Works on the presentation copy, so assumed depths show.
std::optional<Inventory> of(const PlanInput& input);
/// The override, else the team list (at most 4), else a buddy for the out-of-gas scenario or a
/// team bailout, else solo.
std::pair<std::int64_t, DiversSource> divers(const VizuPlan& cave);
/// One override set (clamped: divers 1 to 4, counts 0 to 99) or removed; an unknown field name
/// (compared exactly) or an input without a cave plan comes back unchanged. Not recompiled.
PlanInput edit(const PlanInput& input, std::string_view field, std::optional<std::int64_t> value);
/// All overrides removed.
PlanInput reset(const PlanInput& input);
/// Per plan point, the kit marks of its places ("J", "G", "➤" with a count above one, "●" and
/// its count); points without kit have no entry.
std::map<std::int64_t, std::string> boardMarks(const Inventory& inventory);

std::string title();
std::string legend();
std::string ruleLine();
std::string diversLine(const Inventory& inventory);
std::string perDiverLine(const Inventory& inventory);
std::string teamLine(const Inventory& inventory);
std::string needLine(const Inventory& inventory);
std::string slateLine(const Inventory& inventory);
/// The non-stage places in the order met on the way out; nothing without any.
std::optional<std::string> recoverLine(const Inventory& inventory);
std::string placeLine(const Place& place);
/// The inventory card: divers, per diver, team, places, recovery, stage note, spares.
std::vector<std::string> lines(const Inventory& inventory);

} // namespace VizuInventory

template <> struct RawEnum<VizuInventory::Kind> {
    static constexpr std::array cases{
        std::pair{VizuInventory::Kind::jump, std::string_view{"jump"}},
        std::pair{VizuInventory::Kind::gap, std::string_view{"gap"}},
        std::pair{VizuInventory::Kind::tee, std::string_view{"tee"}},
        std::pair{VizuInventory::Kind::junction, std::string_view{"junction"}},
        std::pair{VizuInventory::Kind::manual, std::string_view{"manual"}},
        std::pair{VizuInventory::Kind::stage, std::string_view{"stage"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuInventory::DiversSource> {
    static constexpr std::array cases{
        std::pair{VizuInventory::DiversSource::edited, std::string_view{"edited"}},
        std::pair{VizuInventory::DiversSource::team, std::string_view{"team"}},
        std::pair{VizuInventory::DiversSource::buddy, std::string_view{"buddy"}},
        std::pair{VizuInventory::DiversSource::solo, std::string_view{"solo"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
