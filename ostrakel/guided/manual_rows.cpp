// Hand-entered gas rows as the cylinders of a plan, and their checks against the plan's limits.
#include "ostrakel/guided/duzedurid_mapper.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/manual_rows_internal.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/physics/mix_analysis.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace detail {

// Turns hand-entered gas rows into the cylinders of a copied plan, and separately checks such rows
// against the plan's oxygen limits. The mapping filters the rows, sorts them into bottom, stage
// and deco passes, appends cylinders in that order and then points the plan's levels at the one to
// breathe. Rows and cylinders are linked by position, so the order of appending is part of the
// result. The warnings read the rows from the tree instead of the mapped cylinders, but share the
// mapping's test of a usable row, so the rows reported as unused are those the mapping skips.
std::int64_t rowCylinderCount(const ManualGas& row) {
    return std::clamp<std::int64_t>(row.count, 1, maxRowCylinders);
}

bool bottomOrStageRole(const ManualGas& row) {
    return row.role && (*row.role == ManualGas::roleBottom || *row.role == ManualGas::roleStage);
}

// Callers rely on this before dereferencing the parsed gas and, for rows not treated as bottom or
// stage, the switch depth. Another role without a switch depth is refused, while a row with
// neither role nor depth passes and counts as bottom gas.
bool usableRow(const ManualGas& row) {
    return GasInput::parse(row.gas).has_value() &&
           (!row.role || bottomOrStageRole(row) || row.switchDepth.has_value());
}

} // namespace detail

namespace DuzeduridMapper {

namespace {

enum class RowKind { bottom, stage, deco };

// Stage rows stay apart only on open circuit in a cave; elsewhere they join the bottom gases. An
// explicit bottom role wins over a switch depth, so such a row with 21 m entered is still bottom
// gas, while the same row without a role is deco gas.
RowKind kindOf(const ManualGas& row, bool ocCave) {
    if (row.role && *row.role == ManualGas::roleStage) {
        return ocCave ? RowKind::stage : RowKind::bottom;
    }
    if (detail::bottomOrStageRole(row) || (!row.role && !row.switchDepth)) {
        return RowKind::bottom;
    }
    return RowKind::deco;
}

} // namespace

ManualMapping manualMapping(const PlanInput& input, const std::vector<ManualGas>& rows, bool cave,
                            const IdSource& newId) {
    // The position lists are sized for all rows at once, so a skipped row keeps an empty list and
    // the indexes still match the entered rows.
    ManualMapping out{input, {}, std::vector<std::vector<std::int64_t>>(rows.size())};
    PlanInput& p = out.input;
    const bool ccr = p.settings.mode == BreathingMode::ccr;
    const bool ocCave = !ccr && cave;
    const bool twinRule = ocCave && p.settings.ocConfiguration != EquipmentConfiguration::sidemount;

    std::vector<Cylinder> cylinders;
    // The rows supply no diluent, so the first one of the input is carried over, ahead of the row
    // cylinders. Other cylinders of the input are dropped.
    if (ccr) {
        const auto diluent =
            std::find_if(input.cylinders.begin(), input.cylinders.end(),
                         [](const Cylinder& c) { return c.role == GasRole::diluent; });
        if (diluent != input.cylinders.end()) {
            cylinders.push_back(*diluent);
        }
    }
    // The index must be taken before the append, when the list's size equals the new cylinder's
    // position. The id is returned as a copy, so later growth of the vector cannot invalidate it.
    const auto make = [&](std::size_t rowIndex, const ManualGas& row, const Gas& gas, GasRole role,
                          double volume, std::optional<double> switchPpO2) {
        out.rowCylinders[rowIndex].push_back(static_cast<std::int64_t>(cylinders.size()));
        cylinders.emplace_back(newId(), gas, role, volume, row.fillBar(), true, switchPpO2,
                               std::nullopt, std::nullopt, row.analysisO2, row.analysisHe);
        return cylinders.back().id;
    };

    // One pass per kind puts bottom gas first whatever order the rows were typed in; within a kind
    // the typed order holds. On open circuit a deco row followed by a bottom row, one cylinder
    // each, gives the bottom gas position 0 and the deco gas position 1.
    for (const auto kind : {RowKind::bottom, RowKind::stage, RowKind::deco}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            if (!detail::usableRow(row) || kindOf(row, ocCave) != kind) {
                continue;
            }
            const Gas gas = *GasInput::parse(row.gas);
            const auto count = detail::rowCylinderCount(row);
            switch (kind) {
            case RowKind::bottom:
                // A count of exactly two becomes one cylinder of double volume: two of 12 litres
                // make one of 24. A count of three still makes three separate cylinders.
                if (twinRule && row.count == 2) {
                    make(i, row, gas, GasRole::bottom, row.volumeL ? *row.volumeL * 2 : 24.0,
                         std::nullopt);
                    break;
                }
                for (std::int64_t n = 0; n < count; ++n) {
                    make(i, row, gas, ccr ? GasRole::bailout : GasRole::bottom,
                         row.volumeL.value_or(ccr ? 11.1 : 24.0), std::nullopt);
                }
                break;
            case RowKind::stage:
                // This kind arises only on open circuit, so no bailout role is needed. The
                // cylinders carry the bottom role, and the collected ids are what tells them from
                // back gas.
                for (std::int64_t n = 0; n < count; ++n) {
                    const auto id = make(i, row, gas, GasRole::bottom, row.volumeL.value_or(11.1),
                                         std::nullopt);
                    out.stageIds.push_back(id.lowercaseText());
                }
                break;
            case RowKind::deco: {
                const Gas effective =
                    MixAnalysis::effective(gas, row.analysisO2, row.analysisHe).value_or(gas);
                // A row reaches the deco kind only with a switch depth, so the dereference holds.
                // The analysed mix sets the oxygen share when there is one, otherwise the entered
                // gas does.
                const double atSwitch = p.env.pressureAtDepth(*row.switchDepth) * effective.fO2;
                const double limit = p.settings.decoSwitchPpO2;
                // Both pressures go through the same allowance and grid, so the comparison is
                // between stops, not raw depths. With half oxygen and a limit of 1.6, a switch at
                // 3.1 bar gives 1.55; if both land on one stop, 1.6 is kept. A switch at 1.9 bar
                // gives 0.95, which is kept if its stop is shallower. A gas without oxygen skips
                // the division.
                const auto stopFor = [&](double ppO2) {
                    return Units::switchOnGrid(
                        p.env.depthAtPressure((ppO2 + PlanSettings::switchPpO2AllowanceBar) /
                                              effective.fO2),
                        p.settings);
                };
                // A switch at the stop the limit itself reaches keeps the diver's limit: the
                // partial pressure there would read as a limit of its own, one the gas is
                // breathed over, and give the gas a second MOD. Only a shallower chosen switch
                // needs its own figure to hold the planner to it.
                const double switchPpO2 =
                    effective.fO2 > 0 && stopFor(atSwitch) >= stopFor(limit) - 1e-6
                        ? limit
                        : std::min(atSwitch, limit);
                for (std::int64_t n = 0; n < count; ++n) {
                    make(i, row, gas, ccr ? GasRole::bailout : GasRole::deco,
                         row.volumeL.value_or(11.1), switchPpO2);
                }
                break;
            }
            }
        }
    }
    p.cylinders = std::move(cylinders);
    const auto breathed =
        std::find_if(p.cylinders.begin(), p.cylinders.end(), [ccr](const Cylinder& c) {
            return c.role == (ccr ? GasRole::diluent : GasRole::bottom);
        });
    // Given the order built above, this is 0 when there is a cylinder to breathe and -1 when there
    // is none. The levels must be rewritten because their old indexes referred to the replaced
    // list.
    const std::int64_t index = breathed == p.cylinders.end()
                                   ? -1
                                   : static_cast<std::int64_t>(breathed - p.cylinders.begin());
    for (auto& level : p.levels) {
        level.cylinderIndex = index;
    }
    p.settings.gasSetProposed = std::nullopt;
    return out;
}

PlanInput manualInput(const PlanInput& input, const std::vector<ManualGas>& rows, bool cave,
                      std::vector<std::string>& stageIds, const IdSource& newId) {
    auto m = manualMapping(input, rows, cave, newId);
    // The ids are appended, so whatever the caller's list already held stays in front.
    stageIds.insert(stageIds.end(), m.stageIds.begin(), m.stageIds.end());
    return std::move(m.input);
}

PlanInput manualInput(const PlanInput& input, const std::vector<ManualGas>& rows, bool cave,
                      const IdSource& newId) {
    // The explicit move is needed because a member of a temporary result is not moved by a plain
    // return of a named reference to it; the stage ids and row positions are discarded.
    return std::move(manualMapping(input, rows, cave, newId).input);
}

// Codes follow the order of the rows. An unusable row gives one code, a usable one up to three,
// and a tree without manual rows none. The input supplies only the environment and the limits.
std::vector<std::string> modWarnings(const ModeTree& tree, const PlanInput& input) {
    std::vector<std::string> codes;
    const auto rows =
        tree.answers.memory(GasBranch::manual).manual.value_or(std::vector<ManualGas>{});
    const auto& env = input.env;
    for (const auto& row : rows) {
        if (!detail::usableRow(row)) {
            // Said aloud: a row the plan does not carry must not vanish unnoticed.
            codes.push_back("ManualRowUnused(" + row.gas + ")");
            continue;
        }
        const Gas gas = *GasInput::parse(row.gas);
        const bool bottomLike = detail::bottomOrStageRole(row) || (!row.role && !row.switchDepth);
        // Bottom and stage rows are judged at the planned depth against the bottom limit, the
        // others at their own switch depth against the deco limit.
        const double d = bottomLike ? tree.answers.depth : *row.switchDepth;
        const double limit =
            bottomLike ? input.settings.bottomPpO2Max : input.settings.decoSwitchPpO2;
        // This uses the entered gas, not the analysed one. A 32% mix at 5 bar gives 1.60, which is
        // reported against a limit of 1.4.
        const double ppO2 = env.pressureAtDepth(d) * gas.fO2;
        if (ppO2 > limit + ppO2Tolerance) {
            codes.push_back("PpO2High(" + gas.name() + "," + ProvChange::fmt(d) + "," +
                            fixedText(ppO2, 2) + "," + ProvChange::fmt(limit) + ")");
        }
        // Solves the pressure formula for depth. Leaving the tolerance aside, a limit of 1.4 with
        // 32% oxygen allows 4.375 bar; with 1 bar at the surface and 0.1 bar per metre that is
        // 33.75 m.
        double mod = gas.fO2 > 0 ? ((limit + ppO2Tolerance) / gas.fO2 - env.surfacePressureBar()) /
                                       env.barPerMetre()
                                 : 0.0;
        // The negated comparison also catches a value that is not a number. Zero then means no
        // depth is allowed, so any real depth is reported.
        if (!(mod > 0) || !std::isfinite(mod)) {
            mod = 0;
        }
        // The small margin keeps rounding from reporting a row used exactly at its limit depth.
        if (d > mod + 0.000001) {
            // The MOD named is the bottom limit's own, a deco gas's with the switch allowance
            // the planner takes, to the centimetre below, so the text can cut it in whichever
            // unit it is read.
            const double named =
                bottomLike ? GasTools::mod(gas, limit, env)
                           : GasTools::mod(gas, limit + PlanSettings::switchPpO2AllowanceBar, env);
            const double exact = std::floor(named * 100) / 100;
            codes.push_back("ModExceeded(" + gas.name() + "," + ProvChange::fmt(exact) + "," +
                            ProvChange::fmt(d) + ")");
        }
        if (MixAnalysis::analyzed(row.analysisO2, row.analysisHe)) {
            const auto effective = MixAnalysis::effective(gas, row.analysisO2, row.analysisHe);
            if (effective && MixAnalysis::deviates(gas, row.analysisO2, row.analysisHe)) {
                codes.push_back("MixDeviation(" + gas.name() + "," + effective->name() + ")");
            }
        }
    }
    return codes;
}

} // namespace DuzeduridMapper

} // namespace ostrakel
