// The cave line compiled into the dive levels the planner runs, and the rules behind it.
#include "ostrakel/caveroute/vizu_route.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route_internal.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace VizuRoute {

// ---- Leg map and availability matrix ----

LegLevels::LegLevels(std::int64_t span)
    : slots_(static_cast<std::size_t>(2 * std::max<std::int64_t>(span, 0) + 1), -1),
      span_(std::max<std::int64_t>(span, 0)) {}

// Legs run from -span_ to span_ and sit in slots_ at leg + span_, so with a span of 3 leg -3 is
// slot 0 and leg 2 is slot 5. A leg outside the span and a slot holding -1 both come back as
// nothing.
std::optional<std::int64_t> LegLevels::find(std::int64_t leg) const {
    if (span_ < 0 || leg < -span_ || leg > span_) {
        return std::nullopt;
    }
    const std::int64_t level = slots_[static_cast<std::size_t>(leg + span_)];
    if (level < 0) {
        return std::nullopt;
    }
    return level;
}

// The pairs come out in rising leg order, so the legs of the way out (negative) precede those of
// the way in. Empty slots are left out, which makes the length equal to count_.
std::vector<std::pair<std::int64_t, std::int64_t>> LegLevels::entries() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] >= 0) {
            out.emplace_back(static_cast<std::int64_t>(i) - span_, slots_[i]);
        }
    }
    return out;
}

// Stores the level of a leg and grows the map when the leg lies outside it. A negative level
// clears the leg.
void LegLevels::set(std::int64_t leg, std::int64_t level) {
    const std::int64_t magnitude = leg < 0 ? -leg : leg;
    if (magnitude > span_) {
        // The span at least doubles, so repeated growth stays cheap: with a span of 3, leg 5 gives
        // max(5, 6) = 6 and 13 slots. The entries are set again one by one because each leg's slot
        // moves when span_ changes; they all fit the wider map, so these calls do not grow it
        // again.
        LegLevels wider(std::max(magnitude, 2 * std::max<std::int64_t>(span_, 1)));
        for (const auto& [key, value] : entries()) {
            wider.set(key, value);
        }
        *this = std::move(wider);
    }
    auto& slot = slots_[static_cast<std::size_t>(leg + span_)];
    // count_ is raised for a slot that was empty and lowered again if the slot ends up empty.
    // Overwriting a level therefore leaves it as it was, clearing a filled slot takes one off, and
    // clearing an empty one nets to zero.
    if (slot < 0) {
        ++count_;
    }
    slot = level < 0 ? -1 : level;
    if (slot < 0) {
        --count_;
    }
}

Availability::Availability(std::size_t levels, std::size_t cylinders)
    : levels_(levels), cylinders_(cylinders), cells_(levels * cylinders, 1) {}

// Cells are stored level by level, cylinder by cylinder, and all start as available. An index
// outside the matrix reads as not available, and `set` ignores it.
bool Availability::at(std::size_t level, std::size_t cylinder) const {
    if (level >= levels_ || cylinder >= cylinders_) {
        return false;
    }
    return cells_[level * cylinders_ + cylinder] != 0;
}

void Availability::set(std::size_t level, std::size_t cylinder, bool available) {
    if (level < levels_ && cylinder < cylinders_) {
        cells_[level * cylinders_ + cylinder] = available ? 1 : 0;
    }
}

std::vector<std::vector<bool>> Availability::rows() const {
    std::vector<std::vector<bool>> out(levels_, std::vector<bool>(cylinders_));
    for (std::size_t l = 0; l < levels_; ++l) {
        for (std::size_t c = 0; c < cylinders_; ++c) {
            out[l][c] = at(l, c);
        }
    }
    return out;
}

// ---- Cylinder rules ----

namespace {

std::int64_t toIndex(std::size_t i) {
    return static_cast<std::int64_t>(i);
}

bool isStageCylinder(const std::vector<std::int64_t>& stages, std::size_t cylinder) {
    return std::find(stages.begin(), stages.end(), toIndex(cylinder)) != stages.end();
}

// On a rebreather the first bottom or diluent cylinder is taken, whether or not it is enabled or
// also a stage. On open circuit it must be an enabled bottom cylinder that no stage uses, since a
// stage may carry the bottom role too. Gives -1 when none fits.
std::int64_t bottomOf(const PlanInput& input, const std::vector<std::int64_t>& stages) {
    const auto& cylinders = input.cylinders;
    if (input.settings.mode == BreathingMode::ccr) {
        for (std::size_t i = 0; i < cylinders.size(); ++i) {
            if (cylinders[i].role == GasRole::bottom || cylinders[i].role == GasRole::diluent) {
                return toIndex(i);
            }
        }
        return -1;
    }
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        if (cylinders[i].enabled && cylinders[i].role == GasRole::bottom &&
            !isStageCylinder(stages, i)) {
            return toIndex(i);
        }
    }
    return -1;
}

} // namespace

// The result has one entry per stage, in plan order, so it can be indexed by stage number. A stage
// whose id does not parse or matches no cylinder keeps its place with -1; dropping it would shift
// the stages after it.
std::vector<std::int64_t> stageCylinders(const PlanInput& input, const VizuPlan& cave) {
    std::vector<std::int64_t> result;
    result.reserve(cave.stages.size());
    for (const auto& stage : cave.stages) {
        std::int64_t found = -1;
        if (const auto id = Uuid::parse(stage.cylinderId)) {
            for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
                if (input.cylinders[i].id == *id) {
                    found = toIndex(i);
                    break;
                }
            }
        }
        result.push_back(found);
    }
    return result;
}

std::int64_t bottomCylinder(const PlanInput& input, const VizuPlan& cave) {
    return bottomOf(input, stageCylinders(input, cave));
}

bool placedOnLine(const PlanInput& input, const VizuPlan& cave, std::int64_t index) {
    // A negative index has to be answered here: the stage list below may hold -1 for a stage
    // without its cylinder, and a search for -1 would wrongly find it.
    if (index < 0 || index == bottomCylinder(input, cave)) {
        return index >= 0;
    }
    const auto stages = stageCylinders(input, cave);
    if (std::find(stages.begin(), stages.end(), index) != stages.end()) {
        return true;
    }
    const auto pair = sidemountPair(input, cave);
    return pair && (pair->first == index || pair->second == index);
}

std::optional<std::pair<std::int64_t, std::int64_t>> sidemountPair(const PlanInput& input,
                                                                   const VizuPlan& cave) {
    // Only an open-circuit sidemount plan can have a pair. It is the first two enabled bottom
    // cylinders that are not stages, in list order, and further ones are ignored. The first of
    // them is the same cylinder `bottomCylinder` gives.
    if (input.settings.mode != BreathingMode::oc ||
        input.settings.ocConfiguration != EquipmentConfiguration::sidemount) {
        return std::nullopt;
    }
    const auto stages = stageCylinders(input, cave);
    std::int64_t first = -1;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto& c = input.cylinders[i];
        if (!c.enabled || c.role != GasRole::bottom || isStageCylinder(stages, i)) {
            continue;
        }
        if (first < 0) {
            first = toIndex(i);
        } else {
            return std::pair{first, toIndex(i)};
        }
    }
    return std::nullopt;
}

// A negative result means the stage is not dropped at a known point. Callers test the sign before
// they use it as an index.
std::int64_t dropIndex(const VizuPlan& cave, const VizuStage& stage) {
    if (!stage.dropPointId) {
        return -1;
    }
    return cave.pointIndex(*stage.dropPointId);
}

// Builds an id from the leg and the part alone, so compiling the same line again gives the same
// ids. The offset keeps legs of the way out positive: leg -3 becomes 99997, bytes 01 86 9D. The
// 0x40 and 0x80 bytes are the version and variant marks of a version 4 UUID.
Uuid levelId(std::int64_t leg, std::int64_t part) {
    // Wrapping arithmetic in unsigned: only the low 24 bits are kept.
    const auto l = static_cast<std::uint64_t>(leg) + 100000u;
    const auto p = static_cast<std::uint64_t>(part);
    return Uuid(Uuid::Bytes{0, 0, 0, 0, 0, 0, 0x40, 0, 0x80, 0, static_cast<std::uint8_t>(l >> 16),
                            static_cast<std::uint8_t>(l >> 8), static_cast<std::uint8_t>(l),
                            static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                            static_cast<std::uint8_t>(p)});
}

bool sameId(const Uuid& id, std::string_view text) {
    // The text form is the canonical 8-4-4-4-12 hexadecimal, so equality regardless of case is
    // equality of the parsed value.
    const auto parsed = Uuid::parse(text);
    return parsed && *parsed == id;
}

// Builds the whole lookup for one answer. Code that asks for many legs should keep one
// RouteLookup, as `compile` does.
std::int64_t legCylinder(const PlanInput& input, const VizuPlan& cave, std::int64_t leg,
                         const StageSet& lost) {
    return detail::RouteLookup(input, cave).legCylinder(leg, lost);
}

// The leg asked for is one past the last point. On an out-and-back no drop point lies that far, so
// every stage counts as dropped and the answer is the back cylinder.
std::int64_t holdCylinder(const PlanInput& input, const VizuPlan& cave) {
    return legCylinder(input, cave, toIndex(cave.points.size()), {});
}

// ---- Speeds and minutes ----

namespace {

bool isPoint(const VizuPlan& cave, std::int64_t i) {
    return i >= 0 && i < toIndex(cave.points.size());
}

const VizuPoint& pointAt(const VizuPlan& cave, std::int64_t i) {
    return cave.points[static_cast<std::size_t>(i)];
}

/// A zero amount takes no time at any rate, so a zero rate on a level leg is never divided by.
double minutesFor(double amount, double rate) {
    return amount == 0 ? 0.0 : amount / rate;
}

// The speed of leg e on the way out. A scooter failure counts from leg fromOut inwards to the
// entrance: with fromOut 4, legs 4 to 1 are towed or swum while leg 5 still runs at scooter speed.
// Legs that were swum anyway keep their own speed.
double returnSpeed(const VizuPlan& cave, std::int64_t e, const std::optional<DpvFail>& fail) {
    if (fail && fail->fromOut >= e && onDpv(cave, e)) {
        switch (fail->mode) {
        case DpvFailMode::tow:
            return cave.dpv->towSpeedMpm;
        case DpvFailMode::swim:
            // Without a swim speed given for the failure, the leg's own swim speed is used, which
            // may come from the point.
            return cave.dpv->swimSpeedMpm ? *cave.dpv->swimSpeedMpm : swimSpeed(cave, e);
        }
    }
    return legSpeed(cave, e);
}

struct LegTime {
    double minutes;
    double travelRateMpm;
};

/// The larger of the horizontal and vertical minutes; on a tie the vertical ones.
LegTime legTime(double horizontal, double depthChange, double verticalRate) {
    // Swimming and changing depth happen together, so the slower of the two sets the time and the
    // depth change is spread over it. With 3 minutes of swimming and 6 m of climb at 9 m/min, the
    // leg takes 3 minutes at a travel rate of 2 m/min. A level or instant leg gets rate 0, which
    // also avoids dividing by zero.
    const double climb = std::abs(depthChange);
    const double vertical = minutesFor(climb, verticalRate);
    const double minutes = horizontal > vertical ? horizontal : vertical;
    const double rate = minutes > 1e-12 && climb > 1e-9 ? climb / minutes : 0.0;
    return {minutes, rate};
}

// Leg i runs from point i - 1 to point i. `speed` scales the swimming speed and the point's factor
// stretches the swimming minutes; neither touches the vertical rate. For 40 m at 20 m/min with a
// factor of 1.5 the swimming takes 3 minutes, and at a `speed` of 0.5 it takes 6. A point nearer
// than the one before it counts as no distance.
LegTime inboundTime(const VizuPlan& cave, std::int64_t i, const PlanSettings& settings,
                    double speed) {
    const VizuPoint& a = pointAt(cave, i - 1);
    const VizuPoint& b = pointAt(cave, i);
    const double horizontal =
        minutesFor(std::max(0.0, b.distanceM - a.distanceM), legSpeed(cave, i) * speed) *
        b.inFactor;
    const double verticalRate = b.depthM > a.depthM ? settings.descentRate : settings.ascentRate;
    return legTime(horizontal, b.depthM - a.depthM, verticalRate);
}

// The same leg swum from point e back to point e - 1. The factor still comes from the farther
// point, but the vertical rates swap: a leg that went down on the way in is climbed here at the
// ascent rate.
LegTime outboundTime(const VizuPlan& cave, std::int64_t e, const PlanSettings& settings,
                     double speed, const std::optional<DpvFail>& fail) {
    const VizuPoint& a = pointAt(cave, e - 1);
    const VizuPoint& b = pointAt(cave, e);
    const double horizontal =
        minutesFor(std::max(0.0, b.distanceM - a.distanceM), returnSpeed(cave, e, fail) * speed) *
        b.outFactor;
    const double verticalRate = b.depthM > a.depthM ? settings.ascentRate : settings.descentRate;
    return legTime(horizontal, b.depthM - a.depthM, verticalRate);
}

} // namespace

// Point i stands for the leg that ends at it, so point 0 has none. The point's own setting wins;
// without one the scooter is used except through a restriction.
bool onDpv(const VizuPlan& cave, std::int64_t i) {
    if (i <= 0 || !cave.dpv || !isPoint(cave, i)) {
        return false;
    }
    const VizuPoint& point = pointAt(cave, i);
    return point.dpv.value_or(point.kind != VizuPointKind::restriction);
}

double legSpeed(const VizuPlan& cave, std::int64_t i) {
    if (onDpv(cave, i)) {
        return cave.dpv->speedMpm;
    }
    return swimSpeed(cave, i);
}

double swimSpeed(const VizuPlan& cave, std::int64_t i) {
    if (isPoint(cave, i) && pointAt(cave, i).speedMpm) {
        return *pointAt(cave, i).speedMpm;
    }
    return cave.swimSpeedMpm;
}

// Index 0 and indexes outside the line give 0 rather than an error, because the leg needs a point
// before it.
double inMinutes(const VizuPlan& cave, std::int64_t i, const PlanSettings& settings, double speed) {
    if (i < 1 || !isPoint(cave, i)) {
        return 0;
    }
    return inboundTime(cave, i, settings, speed).minutes;
}

double outMinutes(const VizuPlan& cave, std::int64_t e, const PlanSettings& settings, double speed,
                  std::optional<DpvFail> fail) {
    if (e < 1 || !isPoint(cave, e)) {
        return 0;
    }
    return outboundTime(cave, e, settings, speed, fail).minutes;
}

// ---- Spools and places ----

std::vector<std::int64_t> spoolsAt(const VizuPlan& cave) {
    // Counts the spools laid at each point. The last point never gets one, since `add` drops any
    // index from n - 1 on as well as negative ones; the line does not go on from there.
    const auto n = toIndex(cave.points.size());
    std::vector<std::int64_t> spools(cave.points.size(), 0);
    if (n == 0) {
        return spools;
    }
    const auto add = [&](std::int64_t at) {
        if (at >= 0 && at < n - 1) {
            ++spools[static_cast<std::size_t>(at)];
        }
    };
    const double last = cave.points.back().distanceM;
    if (cave.nav) {
        if (cave.nav->primaryReel && n > 1) {
            spools[0] = 1;
        }
        for (const auto& jump : cave.nav->jumps) {
            switch (jump.kind) {
            case VizuNavJumpKind::jump:
            case VizuNavJumpKind::gap:
                break;
            case VizuNavJumpKind::tee:
            case VizuNavJumpKind::junction:
                continue;
            }
            // Written as a negation so that a position that is not a number is skipped too, along
            // with jumps at or past the end of the line.
            if (!(jump.atM < last - 1e-6)) {
                continue;
            }
            std::int64_t at = -1;
            for (std::int64_t i = 0; i < n; ++i) {
                // A point within 5 cm of the jump is taken first, otherwise the last listed point
                // at or before it. With points at 0, 30, 80 and 120 m, a jump at 79.97 m belongs
                // to the point at 80 m and one at 50 m to the point at 30 m. Without the first
                // pass, 79.97 m would fall back to 30 m.
                if (std::abs(pointAt(cave, i).distanceM - jump.atM) <= 0.05) {
                    at = i;
                    break;
                }
            }
            if (at < 0) {
                for (std::int64_t i = n - 1; i >= 0; --i) {
                    if (pointAt(cave, i).distanceM <= jump.atM) {
                        at = i;
                        break;
                    }
                }
            }
            add(at);
        }
    }
    if (cave.manualJumps) {
        for (const auto& jump : *cave.manualJumps) {
            const auto from = cave.pointIndex(jump.fromPointId);
            if (from < 0) {
                continue;
            }
            const auto to = cave.pointIndex(jump.toPointId);
            // The spool is laid where the diver first reaches the jump, so the lower index is used
            // whichever way round the jump was entered. When the far point is unknown, the known
            // one stands alone.
            add(to >= 0 ? std::min(from, to) : from);
        }
    }
    return spools;
}

std::int64_t place(const VizuPlan& cave, std::int64_t i) {
    const auto n = toIndex(cave.points.size());
    // A circuit ends where it began, so its last point is the entrance whatever link it carries.
    // For other points the links are followed back to the earliest visit: if 5 is the same as 3
    // and 3 the same as 1, the place of 5 is 1.
    if (cave.kind() == VizuRouteKind::circuit && i > 0 && i == n - 1) {
        return 0;
    }
    // Links only ever lead to earlier points, and a broken or cyclic chain ends early.
    for (int followed = 0; followed < 40 && isPoint(cave, i) && pointAt(cave, i).sameAs;
         ++followed) {
        const auto next = cave.pointIndex(*pointAt(cave, i).sameAs);
        if (next < 0 || next >= i) {
            break;
        }
        i = next;
    }
    return i;
}

namespace {

/// `returnIndex` over places computed once.
std::int64_t returnFrom(const std::vector<std::int64_t>& places, bool circuit, std::int64_t i) {
    const auto n = toIndex(places.size());
    if (i < 0 || i + 1 >= n) {
        return -1;
    }
    const std::int64_t p = places[static_cast<std::size_t>(i)];
    // Finds the next visit of the same place, not the last one. With places 0, 1, 2, 1, 0 on a
    // circuit, point 1 returns at 3, point 0 at 4 and point 2 gives -1.
    for (std::int64_t j = i + 1; j < n; ++j) {
        if (circuit && j == n - 1) {
            return p == 0 ? n - 1 : -1;
        }
        if (places[static_cast<std::size_t>(j)] == p) {
            return j;
        }
    }
    return -1;
}

// Follows each point's links once, so that looking for returns compares plain numbers instead of
// walking the chains again for every pair.
std::vector<std::int64_t> placesOf(const VizuPlan& cave) {
    std::vector<std::int64_t> places(cave.points.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i] = place(cave, toIndex(i));
    }
    return places;
}

} // namespace

// Gives the same answer as `returnFrom`, which serves callers that already have the places; a
// change to one belongs in both. An out-and-back has no returns in this sense, because its way
// home is not part of the point list.
std::int64_t returnIndex(const VizuPlan& cave, std::int64_t i) {
    if (cave.kind() == VizuRouteKind::outAndBack || i < 0) {
        return -1;
    }
    const auto n = toIndex(cave.points.size());
    if (i + 1 >= n) {
        return -1;
    }
    const bool circuit = cave.kind() == VizuRouteKind::circuit;
    const std::int64_t p = place(cave, i);
    for (std::int64_t j = i + 1; j < n; ++j) {
        if (circuit && j == n - 1) {
            return p == 0 ? n - 1 : -1;
        }
        if (place(cave, j) == p) {
            return j;
        }
    }
    return -1;
}

// ---- Compilation ----

namespace {

// Collects the levels in dive order together with the index of each leg's travel level. `markLeg`
// records the index the next level will get, so it has to be called just before the `append` of
// that travel level; spool and hold levels of the same leg are added without it. The lookup is
// held by reference and must outlive the writer.
class LevelWriter {
public:
    LevelWriter(const detail::RouteLookup& lookup, std::size_t expected, std::int64_t span)
        : lookup_(lookup), legLevel_(span) {
        levels_.reserve(expected);
    }

    std::int64_t size() const { return toIndex(levels_.size()); }
    void markLeg(std::int64_t leg) { legLevel_.set(leg, size()); }

    // `leg` labels the level, while `cylinderLeg` decides which gas is breathed there. They differ
    // at a point where a stage changes hands. The position in the list goes into the id, so
    // several levels of one leg stay distinct. With no cylinder found, index 0 is used instead of
    // -1.
    void append(std::int64_t leg, double depthM, double minutes, std::int64_t cylinderLeg,
                const StageSet& lost, std::optional<double> travelRate = std::nullopt) {
        const std::int64_t cylinder =
            std::max<std::int64_t>(lookup_.legCylinder(cylinderLeg, lost), 0);
        levels_.emplace_back(levelId(leg, size()), depthM, minutes, cylinder, travelRate, leg);
    }

    /// The problem hold. One of no minutes keeps the cylinder already breathed: a switch
    /// there would cost switch minutes at depth for a problem that takes no time.
    void appendHold(std::int64_t leg, double depthM, double minutes, std::int64_t cylinderLeg,
                    const StageSet& lost) {
        // The first level has no earlier cylinder to keep, so it goes through `append` even when
        // it takes no minutes.
        if (minutes > 0 || levels_.empty()) {
            append(leg, depthM, minutes, cylinderLeg, lost);
            return;
        }
        const std::int64_t cylinder = levels_.back().cylinderIndex;
        levels_.emplace_back(levelId(leg, size()), depthM, minutes, cylinder, std::nullopt, leg);
    }

    // Callable only on a writer given up with std::move, because the levels and the leg map are
    // moved out and it holds nothing useful afterwards.
    Compiled finish(std::int64_t exitStart, std::int64_t holdLevel) && {
        return Compiled{std::move(levels_), exitStart, std::move(legLevel_), holdLevel};
    }

private:
    const detail::RouteLookup& lookup_;
    std::vector<DiveLevel> levels_;
    LegLevels legLevel_;
};

double depthOf(const VizuPlan& cave, std::int64_t i) {
    return pointAt(cave, i).depthM;
}

/// The spools laid at each point and the minutes one takes to lay and to take back.
struct SpoolTimes {
    std::vector<std::int64_t> count;
    double setMin;
    double removeMin;

    // Minutes set in the plan replace the general ones. A plan value of 0 is kept as 0, and then
    // no level is written for that work.
    explicit SpoolTimes(const VizuPlan& cave)
        : count(spoolsAt(cave)), setMin(cave.jumpSetMin.value_or(jumpSetMin)),
          removeMin(cave.jumpRemoveMin.value_or(jumpRemoveMin)) {}

    // The index must be a valid point, as nothing is checked here.
    std::int64_t at(std::int64_t i) const { return count[static_cast<std::size_t>(i)]; }
    /// Minutes for `spools` spools; 0 when there are none or they take no time.
    double setting(std::int64_t spools) const {
        return spools > 0 && setMin > 0 ? double(spools) * setMin : 0;
    }
    double removing(std::int64_t spools) const {
        return spools > 0 && removeMin > 0 ? double(spools) * removeMin : 0;
    }
    /// How many points have spools: each adds at most a setting and a removing level.
    std::size_t pointsWithSpools() const {
        return static_cast<std::size_t>(
            std::count_if(count.begin(), count.end(), [](std::int64_t c) { return c > 0; }));
    }
};

// Writes the descent, the legs in, the time at the target and the legs out. Leg i goes to point i,
// leg -e goes from point e back to e - 1. Three points without spools or holds give legs 0, 1, 2,
// -2, -1 as levels 0 to 4, with the exit starting at 3. `problemAt` is n - 1 for the target or -e
// for point e on the way out.
Compiled compileOutAndBack(const detail::RouteLookup& lookup, double exitSpeed,
                           std::optional<std::int64_t> problemAt, double problemMin,
                           const StageSet& lost, const std::optional<DpvFail>& dpvFail) {
    const VizuPlan& cave = lookup.cave;
    const PlanSettings& settings = lookup.input.settings;
    const std::int64_t n = lookup.points;
    const SpoolTimes spools(cave);
    const StageSet none;

    LevelWriter out(lookup, static_cast<std::size_t>(2 * n + 3) + 2 * spools.pointsWithSpools(), n);
    const double entryDepth = depthOf(cave, 0);
    out.markLeg(0);
    out.append(0, entryDepth, minutesFor(entryDepth, settings.descentRate), 0, lost);
    if (n > 1) {
        if (const double laying = spools.setting(spools.at(0)); laying > 0) {
            out.append(0, entryDepth, laying, 1, lost);
        }
        for (std::int64_t i = 1; i < n; ++i) {
            const LegTime leg = inboundTime(cave, i, settings, 1);
            out.markLeg(i);
            out.append(i, depthOf(cave, i), leg.minutes, i, lost, leg.travelRateMpm);
            // Laying is breathed as leg i + 1: a stage dropped at point i is handed off first, and
            // its drop index no longer reaches that leg.
            if (const double laying = spools.setting(spools.at(i)); i < n - 1 && laying > 0) {
                out.append(i, depthOf(cave, i), laying, i + 1, lost);
            }
        }
    }
    const double targetDepth = depthOf(cave, n - 1);
    if (cave.targetHoldMin > 0) {
        out.append(n - 1, targetDepth, cave.targetHoldMin, n, none);
    }
    std::int64_t holdLevel = -1;
    if (problemAt && *problemAt == n - 1) {
        holdLevel = out.size();
        out.appendHold(n - 1, targetDepth, problemMin, n, none);
    }
    // Taken after the holds at the target, so those count as part of the way in and the first
    // level of the exit is the swim home.
    const std::int64_t exitStart = out.size();
    if (n > 1) {
        for (std::int64_t e = n - 1; e >= 1; --e) {
            // The hold and the taking of spools at point e use the gas of leg -(e + 1), the one
            // the diver arrives with. A stage waiting at e is breathed only from leg -e on. The
            // target is excluded here because its problem is written above as n - 1.
            if (problemAt && *problemAt == -e && e < n - 1) {
                holdLevel = out.size();
                out.appendHold(-e, depthOf(cave, e), problemMin, -(e + 1), lost);
            }
            if (const double taking = spools.removing(spools.at(e)); e < n - 1 && taking > 0) {
                out.append(-e, depthOf(cave, e), taking, -(e + 1), lost);
            }
            // The exit speed and a scooter failure apply to outbound legs only; inbound legs run
            // at factor 1. The level gets the depth of the point the leg ends at, e - 1.
            const LegTime leg = outboundTime(cave, e, settings, exitSpeed, dpvFail);
            out.markLeg(-e);
            out.append(-e, depthOf(cave, e - 1), leg.minutes, -e, lost, leg.travelRateMpm);
        }
        // There is no negative leg 0, so the work at the entrance is labelled and breathed as leg
        // -1. It is not marked, so the map still points at the swim of that leg.
        if (const double taking = spools.removing(spools.at(0)); taking > 0) {
            out.append(-1, entryDepth, taking, -1, lost);
        }
    }
    return std::move(out).finish(exitStart, holdLevel);
}

// A through-trip or circuit goes forward along the list only, so no leg is negative and the exit
// start is set to the number of levels, past the last one.
Compiled compileThrough(const detail::RouteLookup& lookup, double exitSpeed,
                        const std::optional<std::int64_t>& problemAt, double problemMin,
                        const StageSet& lost) {
    const VizuPlan& cave = lookup.cave;
    const PlanSettings& settings = lookup.input.settings;
    const std::int64_t n = lookup.points;
    const SpoolTimes spools(cave);

    LevelWriter out(lookup, static_cast<std::size_t>(n + 2) + 2 * spools.pointsWithSpools(), n);
    const double entryDepth = depthOf(cave, 0);
    out.markLeg(0);
    out.append(0, entryDepth, minutesFor(entryDepth, settings.descentRate), 0, lost);
    if (const double laying = spools.setting(spools.at(0)); laying > 0) {
        out.append(0, entryDepth, laying, 1, lost);
    }
    if (n == 1) {
        const std::int64_t end = out.size();
        return std::move(out).finish(end, -1);
    }
    // Spools laid at earlier visits of a place come back when the trip passes it again.
    std::vector<std::int64_t> recovered(static_cast<std::size_t>(n), 0);
    // Credits the spools of each point to the next visit of its place. With a spool laid at point
    // 1 and the same place passed again as point 3, the taking level is written at 3. Spools at a
    // place never passed again get none.
    for (std::int64_t k = 0; k < n; ++k) {
        const std::int64_t again = lookup.pointReturn[static_cast<std::size_t>(k)];
        if (again > k && again < n) {
            recovered[static_cast<std::size_t>(again)] += spools.at(k);
        }
    }
    std::int64_t holdLevel = -1;
    double speed = 1;
    for (std::int64_t i = 1; i < n; ++i) {
        const double depth = depthOf(cave, i);
        const LegTime leg = inboundTime(cave, i, settings, speed);
        out.markLeg(i);
        out.append(i, depth, leg.minutes, i, lost, leg.travelRateMpm);
        if (problemAt && *problemAt == i) {
            holdLevel = out.size();
            out.appendHold(i, depth, problemMin, i, lost);
        }
        // Old spools are taken back before new ones are laid. Taking uses the gas of the arriving
        // leg i, so a stage collected at this point is not breathed until the leg after it.
        if (const double taking = spools.removing(recovered[static_cast<std::size_t>(i)]);
            taking > 0) {
            out.append(i, depth, taking, i, lost);
        }
        if (const double laying = spools.setting(spools.at(i)); i < n - 1 && laying > 0) {
            out.append(i, depth, laying, i + 1, lost);
        }
        // Set after leg i, for the leg that follows. With a problem at point 2, legs 1 and 2 run
        // at normal speed and leg 3 is the first at the exit speed.
        speed = problemAt && *problemAt > 0 && *problemAt <= i ? exitSpeed : 1;
    }
    const std::int64_t end = out.size();
    return std::move(out).finish(end, holdLevel);
}

} // namespace

Compiled compile(const PlanInput& input, const VizuPlan& cave, double exitSpeed,
                 std::optional<std::int64_t> problemAt, double problemMin, const StageSet& lost,
                 std::optional<DpvFail> dpvFail) {
    // Both compilers read point 0 at once, so a plan without points has to leave here, with an
    // empty result.
    if (cave.points.empty()) {
        return Compiled{};
    }
    const detail::RouteLookup lookup(input, cave);
    if (lookup.through) {
        // A through-trip has no way back to have a problem on, and its holds are matched against
        // points from 1 up. A position of 0 or below is therefore treated as no problem. The
        // scooter failure is not passed on for this route.
        if (problemAt && *problemAt <= 0) {
            problemAt.reset();
        }
        return compileThrough(lookup, exitSpeed, problemAt, problemMin, lost);
    }
    return compileOutAndBack(lookup, exitSpeed, problemAt, problemMin, lost, dpvFail);
}

} // namespace VizuRoute

namespace detail {

RouteLookup::RouteLookup(const PlanInput& input_, const VizuPlan& cave_)
    : input(input_), cave(cave_), points(static_cast<std::int64_t>(cave_.points.size())),
      through(cave_.kind() != VizuRouteKind::outAndBack),
      rebreather(input_.settings.mode == BreathingMode::ccr),
      stageCylinder(VizuRoute::stageCylinders(input_, cave_)) {
    // Needs stageCylinder to be filled already, since on open circuit a cylinder used as a stage
    // cannot be the back cylinder.
    back = VizuRoute::bottomOf(input, stageCylinder);
    stageDrop.reserve(cave.stages.size());
    for (const auto& stage : cave.stages) {
        stageDrop.push_back(VizuRoute::dropIndex(cave, stage));
    }
    // -1 stands for a stage that is not taken back by passing its place again: on every
    // out-and-back, and on a through-trip when it has no drop point or the place is not revisited.
    // pointReturn stays empty on an out-and-back and must not be indexed there.
    stageReturn.assign(cave.stages.size(), -1);
    if (through) {
        const auto places = VizuRoute::placesOf(cave);
        const bool circuit = cave.kind() == VizuRouteKind::circuit;
        pointReturn.resize(places.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            pointReturn[i] = VizuRoute::returnFrom(places, circuit, static_cast<std::int64_t>(i));
        }
        for (std::size_t j = 0; j < stageDrop.size(); ++j) {
            if (stageDrop[j] >= 0) {
                stageReturn[j] = pointReturn[static_cast<std::size_t>(stageDrop[j])];
            }
        }
    }
}

// Gives the cylinder breathed on a leg, or -1 when the answer is the back cylinder and there is
// none. A rebreather breathes the same one on every leg, whatever its stages.
std::int64_t RouteLookup::legCylinder(std::int64_t leg, const VizuRoute::StageSet& lost) const {
    if (rebreather) {
        return back;
    }
    const auto& stages = cave.stages;
    // Decides whether a stage that has been picked up is really used: it must be meant for the way
    // out and not lost, otherwise the back gas takes over. A `j` of -1 means no stage was chosen;
    // the sign is tested first so that it never indexes the lists.
    const auto breathed = [&](std::int64_t j) {
        const auto at = static_cast<std::size_t>(j);
        return j >= 0 && stages[at].breatheOut && !lost.contains(j) ? stageCylinder[at] : back;
    };
    if (through || leg >= 0) {
        // Going in (the descent and the first leg alike): the first stage, in plan order, that is
        // breathed in and not yet dropped.
        for (std::size_t j = 0; j < stages.size(); ++j) {
            // With stages dropped at 2 and 4, listed in that order, legs 0 to 2 use the first,
            // legs 3 and 4 the second, and leg 5 the back gas. Listed the other way round, the one
            // dropped at 4 serves legs 0 to 4. A stage dropped at the entrance is not used. Lost
            // stages are not looked at here, as a loss only matters once a stage is collected
            // again.
            const std::int64_t d = stageDrop[j];
            if (stageCylinder[j] >= 0 && d > 0 && stages[j].breatheIn && d >= leg) {
                return stageCylinder[j];
            }
        }
        if (!through) {
            return back;
        }
        // A through-trip breathes again the stage taken back last; of several taken back at one
        // point the one listed last.
        const std::int64_t passed = std::max<std::int64_t>(leg, 1);
        std::int64_t chosen = -1;
        std::int64_t chosenReturn = -1;
        for (std::size_t j = 0; j < stages.size(); ++j) {
            const std::int64_t r = stageReturn[j];
            if (stageCylinder[j] >= 0 && stageDrop[j] >= 0 && r >= 0 && r < passed &&
                r >= chosenReturn) {
                chosen = static_cast<std::int64_t>(j);
                chosenReturn = r;
            }
        }
        return breathed(chosen);
    }
    // Coming out: the stage dropped nearest beyond this leg; of several at one point the one
    // listed last. A lost stage is not replaced by another.
    const std::int64_t k = -leg;
    std::int64_t chosen = -1;
    std::int64_t chosenDrop = 0;
    for (std::size_t j = 0; j < stages.size(); ++j) {
        const std::int64_t d = stageDrop[j];
        // With stages dropped at 2 and 5, legs -5 to -3 use the one from 5 and legs -2 and -1 the
        // one from 2; leg -6 is still on back gas. The `<=` lets a later stage at the same point
        // win.
        if (stageCylinder[j] >= 0 && d > 0 && d >= k && (chosen < 0 || d <= chosenDrop)) {
            chosen = static_cast<std::int64_t>(j);
            chosenDrop = d;
        }
    }
    return breathed(chosen);
}

} // namespace detail

} // namespace ostrakel

std::size_t std::hash<ostrakel::VizuRoute::DpvFail>::operator()(
    const ostrakel::VizuRoute::DpvFail& fail) const noexcept {
    // The mode goes in by its raw text rather than its number, so reordering the enumerators does
    // not change the hash.
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string_view>{}(ostrakel::rawValue(fail.mode)));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(fail.fromOut));
    return seed;
}
