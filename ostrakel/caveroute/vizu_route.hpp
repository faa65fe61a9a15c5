// The cave line compiled into the dive levels the planner runs, and the rules behind it.
#pragma once

#include "ostrakel/model/dive_level.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanSettings;
struct VizuPlan;
struct VizuStage;

/// Leg keys, with n points on the line: 0 the descent to point 0; i (1 to n-1) the inbound leg
/// ending at point i; -E the return leg from point E to point E-1 (out and back only); n the
/// hold at the target. Indices are positions in the input's cylinders, the plan's points or its
/// stages; -1 means none. Nothing here fails or throws: every operation answers a value.
namespace VizuRoute {

/// Minutes per spool for setting a jump reel going in and for recovering it coming out, when
/// the plan gives none of its own.
inline constexpr double jumpSetMin = 2.0;
inline constexpr double jumpRemoveMin = 1.0;

/// Point identifiers of the placeholder target of a cut line and of a split point.
inline constexpr std::string_view cutId = "00000000-0000-0000-0000-00000000c0de";
inline constexpr std::string_view splitId = "00000000-0000-0000-0000-0000000057e7";

/// Stage indices whose cylinder is lost: its return legs fall back to the back gas.
using StageSet = std::set<std::int64_t>;

/// After a scooter failure the diver is towed by a team mate, or swims.
enum class DpvFailMode { tow, swim };

/// A scooter failure on the way out: every return leg that starts at a point with index at
/// most `fromOut` is affected.
struct DpvFail {
    DpvFailMode mode = DpvFailMode::tow;
    std::int64_t fromOut = 0;

    bool operator==(const DpvFail&) const = default;
};

/// Leg key to the index in the compiled levels of that leg's travel level (key 0: the
/// descent). Flat storage: one slot per possible key.
class LegLevels {
public:
    LegLevels() = default;
    /// Room for the keys -span to span without growing.
    explicit LegLevels(std::int64_t span);

    /// The level index of `leg`, or nothing.
    std::optional<std::int64_t> find(std::int64_t leg) const;
    bool contains(std::int64_t leg) const { return find(leg).has_value(); }
    std::size_t size() const { return count_; }
    /// Every entry by ascending leg key.
    std::vector<std::pair<std::int64_t, std::int64_t>> entries() const;

    void set(std::int64_t leg, std::int64_t level);

    friend bool operator==(const LegLevels& a, const LegLevels& b) {
        return a.entries() == b.entries();
    }

private:
    std::vector<std::int64_t> slots_; ///< at leg + span_; -1 where the leg has no level
    std::int64_t span_ = -1;
    std::size_t count_ = 0;
};

/// The levels of one compilation in the order the planner runs them.
struct Compiled {
    std::vector<DiveLevel> levels;
    /// Index of the first level of the return; the number of levels when there is no return.
    std::int64_t exitStart = 0;
    LegLevels legLevel;
    /// Index of the problem hold, -1 without one.
    std::int64_t holdLevel = -1;

    bool operator==(const Compiled&) const = default;
};

/// Which cylinders the diver has with him on each level, row by level, column by cylinder.
class Availability {
public:
    Availability() = default;
    /// Every cell true.
    Availability(std::size_t levels, std::size_t cylinders);

    std::size_t levelCount() const { return levels_; }
    std::size_t cylinderCount() const { return cylinders_; }
    /// False outside the matrix.
    bool at(std::size_t level, std::size_t cylinder) const;
    void set(std::size_t level, std::size_t cylinder, bool available);
    /// The matrix as one list of flags per level.
    std::vector<std::vector<bool>> rows() const;

    bool operator==(const Availability&) const = default;

private:
    std::size_t levels_ = 0;
    std::size_t cylinders_ = 0;
    std::vector<std::uint8_t> cells_;
};

/// The line of `cave` as dive levels: descent, inbound legs with the spools set at each point,
/// target hold, an optional problem hold, return legs with the spools recovered; traverses and
/// circuits are swum once from point 0 to the last point. The plain dive passes exit speed 1,
/// no problem point, 0 problem minutes, no lost stages and no scooter failure. A problem point
/// adds `problemMin` at the target (given as n-1) or at return point E (given as -E, E < n-1).
/// An empty line compiles to no levels.
Compiled compile(const PlanInput& input, const VizuPlan& cave, double exitSpeed = 1,
                 std::optional<std::int64_t> problemAt = std::nullopt, double problemMin = 0,
                 const StageSet& lost = {}, std::optional<DpvFail> dpvFail = std::nullopt);

/// The line cut at `distanceM` so that the dive turns there: unchanged at or beyond the last
/// point (within 1e-9 m). A point at the distance ends the line; otherwise a target with
/// identifier `cutId` is placed there, its depth and drawing position interpolated on the leg.
/// Stages dropped beyond the cut move to the new last point; the target hold and the atlas
/// route go. A line without points is returned unchanged.
VizuPlan truncate(const VizuPlan& cave, double distanceM);

/// The line with a point inserted at `distanceM` (identifier `splitId`, depth and drawing
/// position interpolated, speeds and factors of the following point) and that point's index;
/// an existing point within 1e-9 m is used as it is. Before the first point or beyond the last
/// the plan comes back unchanged with the last index (-1 for an empty line).
std::pair<VizuPlan, std::int64_t> split(const VizuPlan& cave, double distanceM);

/// The stage cylinders that travel with the divers (those not cached outside the line), plus
/// entries of `cylinders` beyond the plan's stages.
std::set<std::int64_t> sharedStages(const VizuPlan& cave,
                                    const std::vector<std::int64_t>& cylinders);

/// 00000000-0000-4000-8000-LLLLLLPPPPPP: the low 24 bits of leg + 100000, then of part.
Uuid levelId(std::int64_t leg, std::int64_t part);
/// The identifier's text form equals `text` regardless of letter case.
bool sameId(const Uuid& id, std::string_view text);

/// The cylinder breathed on `leg`; the back cylinder (or -1) where no stage is breathed.
std::int64_t legCylinder(const PlanInput& input, const VizuPlan& cave, std::int64_t leg,
                         const StageSet& lost);
/// On a rebreather the first bottom or diluent cylinder; otherwise the first enabled bottom
/// cylinder that is not a stage. -1 when none qualifies.
std::int64_t bottomCylinder(const PlanInput& input, const VizuPlan& cave);
/// Per stage, the first cylinder whose identifier matches its `cylinderId`; -1 when none does.
std::vector<std::int64_t> stageCylinders(const PlanInput& input, const VizuPlan& cave);
/// The first two enabled bottom cylinders that are not stages of an open-circuit sidemount
/// kit; nothing otherwise.
std::optional<std::pair<std::int64_t, std::int64_t>> sidemountPair(const PlanInput& input,
                                                                   const VizuPlan& cave);
/// Whether cylinder `index` is one the line places on purpose: its back gas, a stage or either
/// side of a sidemount pair. The deco and bailout cylinders it does not place are carried, and
/// identical ones are one supply of their gas.
bool placedOnLine(const PlanInput& input, const VizuPlan& cave, std::int64_t index);
/// The point the stage is dropped at, -1 without one.
std::int64_t dropIndex(const VizuPlan& cave, const VizuStage& stage);
/// The cylinder breathed while holding at the target.
std::int64_t holdCylinder(const PlanInput& input, const VizuPlan& cave);

/// Whether the leg ending at point `i` is ridden on the scooter.
bool onDpv(const VizuPlan& cave, std::int64_t i);
/// Speed of that leg: the scooter's, else the point's own, else the plan's swimming speed.
double legSpeed(const VizuPlan& cave, std::int64_t i);
/// The same with the scooter left out.
double swimSpeed(const VizuPlan& cave, std::int64_t i);
/// Minutes of inbound leg `i` at `speed` times its speed (the larger of the horizontal and the
/// vertical minutes); 0 for an index outside 1 to n-1.
double inMinutes(const VizuPlan& cave, std::int64_t i, const PlanSettings& settings, double speed);
/// Minutes of return leg -`e`, slowed by a scooter failure where it applies.
double outMinutes(const VizuPlan& cave, std::int64_t e, const PlanSettings& settings, double speed,
                  std::optional<DpvFail> fail);
/// Spools set at each point: the primary reel at the entry, navigation jumps and gaps, manual
/// jumps at their nearer end; never at the target.
std::vector<std::int64_t> spoolsAt(const VizuPlan& cave);

/// The first visit of the place of point `i`: the entry for the last point of a circuit, else
/// the end of its `sameAs` links to earlier points (at most 40 followed).
std::int64_t place(const VizuPlan& cave, std::int64_t i);
/// The later point where a through-trip passes the place of point `i` again; -1 when none, or
/// on an out-and-back line.
std::int64_t returnIndex(const VizuPlan& cave, std::int64_t i);

/// Whether a stage dropped at point `drop` (-1: never dropped) is carried on `leg`.
bool available(std::int64_t drop, std::int64_t leg, bool lost);
/// The same on a through-trip, where the stage is taken back at point `returnAt`.
bool availableThrough(std::int64_t drop, std::int64_t returnAt, std::int64_t leg, bool lost);
/// Per level of `input.levels`, the cylinders carried: stages cached outside never, stages on
/// the line by their drop and pick-up on cave levels, everything else always.
Availability availability(const PlanInput& input, const VizuPlan& cave, const StageSet& lost);

/// Why a stage cached outside the entry cannot be used as planned, or nothing.
std::optional<std::string> externalCacheError(const PlanInput& input);
/// The role of a stage cylinder of `gas` added to the plan: `bottom` on a rebreather;
/// `deco` for oxygen and for a gas too rich for the deepest known point at the bottom
/// oxygen limit; else `bottom`.
GasRole addedStageRole(const PlanInput& input, const Gas& gas);
/// Whether the stored levels still match the line an outside cache was planned for: they must
/// be the compiled line ending at the exit. Nothing when there is no outside cache.
std::optional<std::string> externalCacheReturnError(const PlanInput& input);

} // namespace VizuRoute

template <> struct RawEnum<VizuRoute::DpvFailMode> {
    static constexpr std::array cases{
        std::pair{VizuRoute::DpvFailMode::tow, std::string_view{"tow"}},
        std::pair{VizuRoute::DpvFailMode::swim, std::string_view{"swim"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuRoute::DpvFail> {
    std::size_t operator()(const ostrakel::VizuRoute::DpvFail& fail) const noexcept;
};
