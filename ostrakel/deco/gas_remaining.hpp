// The gas each cylinder still holds after a calculated plan, against its reserve: rows, groups
// of identical cylinders and their texts.
#pragma once

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;

/// Catalogue texts of the gas left.
namespace GasLeftText {
inline constexpr TextId headPlan{2669};       ///< open circuit
inline constexpr TextId headLoop{2670};       ///< rebreather
inline constexpr TextId headBailout{2671};    ///< the rebreather's bailout, its scenario unknown
inline constexpr TextId headTurn{29990};      ///< the bailout at the turn point
inline constexpr TextId headBottomEnd{29991}; ///< the loop failing at the end of the bottom time
/// {0} the depth of the level the loop fails on.
inline constexpr TextId headLevel{29992};
/// {0} used pressure, {1} used volume.
inline constexpr TextId used{2672};
/// {0} pressure left, {1} volume left.
inline constexpr TextId left{2673};
/// {0} reserve pressure, {1} pressure above it, {2} volume above it.
inline constexpr TextId above{2674};
/// {0} reserve pressure, {1} pressure below it, {2} volume below it.
inline constexpr TextId below{2675};
inline constexpr TextId shortWord{2676};
inline constexpr TextId idle{2677}; ///< a cylinder that was not breathed
/// {0} count, {1} name: head of a line for several identical cylinders.
inline constexpr TextId each{2678};
/// {0} volume left in the whole group.
inline constexpr TextId groupLeft{2679};
inline constexpr TextId reserve{2680};
inline constexpr TextId none{2681}; ///< the plan failed
/// A cave stage breathed past its fill, whose rest the back gas gives and counts.
inline constexpr TextId givesRest{28984};
} // namespace GasLeftText

/// Pure functions of a plan and its result, in the language and unit system current at the
/// call. Pressures in bar, volumes in litres at the surface.
namespace GasRemaining {

/// Which cylinders the texts cover: the planned dive (for a rebreather the loop's oxygen, the
/// diluent and bottom gases) or the rebreather's bailout (its deco and bailout cylinders).
enum class Scenario { plan, bailout };

/// Which rule a row's reserve is: the plan's one reserve, or on an open-circuit cave line the
/// back gas's share kept by its turn rule, a stage's by its stage rule, or a deco gas's (the
/// plan's reserve). A cave line judges its cylinders by different rules, so each is named.
enum class ReserveKind { plan, backGas, stage, decoGas };

/// One cylinder taking part in a scenario.
struct Row {
    std::string id;     ///< the cylinder's identifier, upper case; "#-1" for the loop's oxygen
    std::int64_t index; ///< position in the plan's cylinders; −1 for the loop's oxygen
    Gas gas;
    std::optional<GasRole> role; ///< absent for the loop's oxygen
    double volumeL;
    double startBar;
    double usedL;
    double usedBar;
    double reserveBar;
    bool breathed; ///< some gas used; always for the loop's oxygen
    std::optional<double> workingPressureBar;
    /// Cylinders the entry is a set of ("2 × 12 L" is 2), so that a use beyond the fill is
    /// counted in cylinders as every other output of the plan counts it.
    std::int64_t perSet = 1;
    ReserveKind reserveKind = ReserveKind::plan;
    /// A cave stage breathed past its fill: it gives its fill, and the back gas's row counts
    /// the rest and any shortfall it makes, so this row names no second figure for it.
    bool givesRest = false;
    /// A rebreather's bailout cylinder, or a deco or bailout cylinder an open-circuit cave line
    /// carries without placing it: identical ones are one supply whose further need is counted
    /// one cylinder at a time over their whole use, as the line check and the warning count it.
    bool sharedSupply = false;

    double startL() const { return volumeL * startBar; }
    /// Negative when more was used than the cylinder held.
    double leftBar() const { return startBar - usedBar; }
    double leftL() const { return leftBar() * volumeL; }
    double reserveL() const { return volumeL * reserveBar; }
    double aboveReserveBar() const { return startBar - usedBar - reserveBar; }
    double aboveReserveL() const { return aboveReserveBar() * volumeL; }
    bool empty() const { return leftBar() < -1e-9; }
    bool belowReserve() const { return aboveReserveBar() < -1e-9; }
    double missingL() const;

    friend bool operator==(const Row&, const Row&) = default;
};

/// Identical rows gathered: how many, and the first of them.
struct Group {
    std::int64_t count;
    Row row;

    double leftL() const;
    double missingL() const;
    double belowReserveL() const;

    friend bool operator==(const Group&, const Group&) = default;
};

/// Cylinders a diver breathes as one supply of their gas when both are carried: alike in gas,
/// role, size and fill.
bool oneSupply(const Cylinder& a, const Cylinder& b);
/// One entry per kind of cylinder carried, in order of first appearance: the index of its first
/// cylinder and how many are `oneSupply` with it (a cylinder switched off is never counted with
/// one switched on), so every output names two alike cylinders once, counted.
struct Alike {
    std::size_t index;
    std::int64_t count;

    friend bool operator==(const Alike&, const Alike&) = default;
};
std::vector<Alike> alike(const std::vector<Cylinder>& cylinders);

/// Names a row's cylinder in a line.
using RowName = std::function<std::string(const Row&)>;

/// Nothing without a result or for a failed one; a sidemount cave plan whose result charged a
/// pair's gas to the first cylinder gets it shared between the two.
std::vector<Row> rows(const PlanInput& plan, const std::optional<PlanResult>& result,
                      Scenario scenario);
/// The reserve cylinder `index` of `plan` is judged against, bar: on an open-circuit cave line
/// the back gas keeps the share its turn rule leaves and a stage what its stage rule leaves
/// after the same gas out as in (a third of the fill by thirds, never below nothing); every
/// other cylinder, and an index outside the plan, the plan's reserve pressure.
double reserveBar(const PlanInput& plan, std::int64_t index);
/// The pressure left as every output reads it beside a reserve of `reserveBar`: the fill less
/// the use taken up, kept on the side of the reserve as it reads that the real figures put it,
/// so a cylinder above its reserve never reads a left under it, nor one below it a left level
/// with it.
double leftBesideReserveBar(double leftBar, double fillBar, double reserveBar);
/// The rule `reserveBar` judges that cylinder by.
ReserveKind reserveKind(const PlanInput& plan, std::int64_t index);
/// That rule as a reserve warning names it.
GasWords::ReserveRule reserveRule(const PlanInput& plan, std::int64_t index);
/// Rows of identical cylinders gathered, in order of first appearance; the loop's oxygen never
/// joins a group.
std::vector<Group> groups(const std::vector<Row>& rows);
/// The bailout's heading names its scenario: the turn point, the end of the bottom time or the
/// level the loop fails on.
std::string heading(const PlanInput& plan, Scenario scenario);
/// The row's gas (the loop's oxygen, the diluent) and cylinder size.
std::string defaultName(const PlanInput& plan, const Row& row);
/// The use and the rest, each with its volume; the two volumes add up to the fill as it reads
/// (an imperial cylinder at its rated pressure: its name's whole cubic feet).
std::string usedText(const Row& row);
std::string leftText(const Row& row);
/// A use as the cylinder's texts read it: litres, and the decimals its unit shows them in.
struct UsedFigure {
    double litres = 0;
    int digits = 0;
    friend bool operator==(const UsedFigure&, const UsedFigure&) = default;
};
/// The gas `usedText` names used (beyond the fill, the whole need taken up): what any other
/// output of the plan names for the cylinder's use; 0 litres for a cylinder not breathed.
UsedFigure usedFigure(const Row& row);
/// The volume the whole group keeps: its count of what `leftText` shows each keeping.
std::string groupLeftText(const Group& group);
std::string reserveText(const Row& row);
std::string usedBarText(const Row& row);
std::string leftBarText(const Row& row);
/// The diluent a rebreather plan's loop drew, with its unit, as the cylinders' lines read it:
/// the sum of the volume each diluent line shows used (its pressure's share of the fill), so
/// the total never disagrees with the pressures beside it; a cylinder drawn beyond its fill
/// counts its whole need, taken up. Nothing when the loop drew none or the plan failed.
std::optional<std::string> diluentUsedText(const PlanInput& plan, const PlanResult& result);
/// `alike` rows of one line (a group): a count of cylinders to add is of them all.
std::string reserveBarText(const Row& row, std::int64_t alike = 1);
/// The gas a shortfall of `shortfallBar` in a cylinder of `volumeL` stands for, taken up to the
/// next unit shown as the shortfall itself is; nothing below none.
std::string shortfallVolumeText(double shortfallBar, double volumeL);
/// The missing-gas sentence, with the shortfall given or written from the row, and how many
/// cylinders at its fill the shortfall takes when that is more than one.
std::string missing(const Row& row, const std::optional<std::string>& shortfall,
                    std::int64_t alike = 1);
/// "name: used · left · reserve", or with a count head for several cylinders.
std::string line(const Group& group, std::string_view name);
/// A group of `rows` by `name` (absent: `defaultName`); by `defaultName` when `name` tells its
/// cylinders apart (numbered among their twins), since the group is all of them.
std::string groupName(const PlanInput& plan, const std::vector<Row>& rows, const Group& group,
                      const RowName& name);
/// The heading and one line per group; nothing without a result, the heading and a failure
/// line for a failed plan. `name` absent: `defaultName`; `head` absent: `heading`.
std::vector<std::string> lines(const PlanInput& plan, const std::optional<PlanResult>& result,
                               Scenario scenario, const RowName& name = {},
                               const std::optional<std::string>& head = std::nullopt);

} // namespace GasRemaining

template <> struct RawEnum<GasRemaining::Scenario> {
    static constexpr std::array cases{
        std::pair{GasRemaining::Scenario::plan, std::string_view{"plan"}},
        std::pair{GasRemaining::Scenario::bailout, std::string_view{"bailout"}},
    };
    static constexpr bool enumerable = true;
};

constexpr std::string_view toString(GasRemaining::Scenario scenario) {
    return rawValue(scenario);
}
/// Exactly "plan" or "bailout"; nothing for any other text.
constexpr std::optional<GasRemaining::Scenario>
gasRemainingScenarioFromString(std::string_view text) {
    return fromRawValue<GasRemaining::Scenario>(text);
}

} // namespace ostrakel

template <> struct std::hash<ostrakel::GasRemaining::Row> {
    std::size_t operator()(const ostrakel::GasRemaining::Row& row) const noexcept;
};
template <> struct std::hash<ostrakel::GasRemaining::Group> {
    std::size_t operator()(const ostrakel::GasRemaining::Group& group) const noexcept;
};
