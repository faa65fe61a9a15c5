// What the diver breathes during a run: cylinder gas, loop mode, setpoints and gas choice.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/deco/planner_internal.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/scr.hpp"
#include "ostrakel/gas/icd_rule.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <cmath>

namespace ostrakel {

namespace {

using PlannerText::rounded;

// Scales ambient pressure to the pressure of air that is equally narcotic, for endM to turn back
// into a depth. With oxygen counted, all but helium acts: 18% oxygen and 45% helium gives 0.55.
// Without it only nitrogen counts, measured against air's 0.79: 0.37 / 0.79 is about 0.47. Air
// gives 1 when only nitrogen counts.
double narcoticFraction(const Gas& gas, bool o2Narcotic) {
    if (o2Narcotic) {
        return 1.0 - gas.fHe;
    }
    const double nitrogen = 1.0 - gas.fO2 - gas.fHe;
    // Fractions that add up to slightly more than 1 would make nitrogen negative, so it is floored
    // at zero.
    return (nitrogen > 0 ? nitrogen : 0.0) / 0.79;
}

} // namespace

namespace detail {

// Finds the deepest stop depth that is shallower than the given one, on a grid counted from the
// last stop. With a last stop of 6 and an increment of 3, depth 20 gives 18. Depth 18 gives 15,
// because the 1e-6 margin keeps a diver already on a grid line from being sent to the same depth
// again.
double gridPointAbove(double depth, double lastStop, double increment) {
    const double below = depth - 1e-6;
    // At or above the last stop only the surface is left. The negated test sends a depth that is
    // not a number here too.
    if (!(lastStop < below)) {
        return 0;
    }
    // Without a positive increment the last stop is the only grid point, and the division below is
    // avoided.
    if (!(increment > 0)) {
        return lastStop;
    }
    // Found by arithmetic, then settled by the exact test against rounding.
    std::int64_t k =
        clampedInt64(std::floor((below - lastStop) / increment), 0, std::int64_t{1} << 40, 0);
    while (k > 0 && !(lastStop + static_cast<double>(k) * increment < below)) {
        --k;
    }
    // The cap on k bounds the search even for a tiny increment.
    while (k < (std::int64_t{1} << 40) &&
           lastStop + static_cast<double>(k + 1) * increment < below) {
        ++k;
    }
    return lastStop + static_cast<double>(k) * increment;
}

} // namespace detail

bool Trevanorner::loop(bool deco) const {
    switch (settings.mode) {
    case BreathingMode::oc:
        return false;
    case BreathingMode::ccr:
        // A closed-circuit dive leaves the loop only under forceOC: for the decompression phase in
        // any case, for the bottom phase only while ocBottom is on.
        return !forceOC || (!deco && !ocBottom->on);
    }
    return false;
}

// The semi-closed loop runs under the open-circuit mode, so loop() answers false for it and
// callers must ask here separately. Only bottom cylinders feed it, and scrBailout takes the diver
// off it for the decompression phase alone. The index must be valid, as it is not checked.
bool Trevanorner::scrLoop(std::int64_t cyl, bool deco) const {
    return settings.mode == BreathingMode::oc && settings.scr.has_value() &&
           input.cylinders[static_cast<std::size_t>(cyl)].role == GasRole::bottom &&
           !(deco && scrBailout);
}

Gas Trevanorner::scrGas(double depth, std::int64_t cyl, bool deco) const {
    if (!settings.scr) {
        return gas(cyl);
    }
    // The loop's mix depends on how fast the diver breathes as well as on depth, so each phase
    // passes its own consumption rate.
    return Scr::loopGas(gas(cyl), *settings.scr, pressureAt(depth),
                        deco ? settings.sacDeco : settings.sacBottom);
}

// The phase is decided by the deco flag, not by depth: the same depth can have one setpoint on the
// way down and another on the way up. Manual setpoints apply to decompression only.
double Trevanorner::setpoint(double atDepth, bool deco) const {
    if (settings.setpointByDepth) {
        if (!deco) {
            return atDepth < settings.descentSwitchDepth - 1e-9 ? settings.descentLowSetpoint
                                                                : settings.bottomSetpoint;
        }
        // This is tested before the manual setpoints, so at or above the ascent switch depth the
        // low setpoint wins over them.
        if (atDepth <= settings.ascentSwitchDepth + 1e-9) {
            return settings.ascentLowSetpoint;
        }
    } else if (!deco) {
        return settings.bottomSetpoint;
    }
    // From the shallowest manual setpoint down: each holds from its depth up to the next
    // shallower one.
    for (auto it = manualSetpoints_.rbegin(); it != manualSetpoints_.rend(); ++it) {
        // This relies on the list being sorted deepest first. With entries at 30 m and 12 m, a
        // depth of 20 fails the 12 m test and takes the 30 m entry; at 35 m neither matches and
        // the general decompression setpoint applies.
        if (atDepth <= it->depthM + 1e-9) {
            return it->setpoint;
        }
    }
    return settings.decoSetpoint;
}

double Trevanorner::loopPpO2(double depth, std::int64_t cyl, double setpointBar) const {
    // The same loop as the tissues breathe: a diluent richer than the setpoint at this depth
    // keeps the loop above the setpoint.
    return InspiredGas::closedCircuit(gas(cyl), setpointBar, pressureAt(depth), wv).pO2;
}

std::string Trevanorner::gasLabel(std::int64_t cyl, bool deco, double depth, bool held) const {
    const std::string& name = gasName(cyl);
    if (std::isfinite(depth) && scrLoop(cyl, deco)) {
        return fmt::format("{} · SCR {}%", name, rounded(scrGas(depth, cyl, deco).fO2 * 100.0));
    }
    if (!loop(deco)) {
        return name;
    }
    const double sp = setpoint(depth, deco);
    // Above the depth where the setpoint equals the dry ambient pressure the loop holds less
    // than the setpoint; a row at one depth reads what is breathed there.
    if (held && std::isfinite(depth) && sp > pressureAt(depth) - wv + 1e-9) {
        return fmt::format("{} · SP {} → {}", name, fixedText(sp, 1),
                           fixedText(loopPpO2(depth, cyl, sp), 2));
    }
    return fmt::format("{} · SP {}", name, fixedText(sp, 1));
}

// A fixed setpoint replaces the one chosen by depth and phase, but matters only on the closed
// loop; open and semi-closed circuit ignore it.
InspiredGas Trevanorner::inspired(double depth, std::int64_t cyl, bool deco,
                                  std::optional<double> fixedSetpointBar) const {
    const double ambient = pressureAt(depth);
    if (!loop(deco)) {
        return InspiredGas::openCircuit(scrLoop(cyl, deco) ? scrGas(depth, cyl, deco) : gas(cyl),
                                        ambient, wv);
    }
    const double sp = fixedSetpointBar ? *fixedSetpointBar : setpoint(depth, deco);
    return InspiredGas::closedCircuit(gas(cyl), sp, ambient, wv);
}

double Trevanorner::ppO2(double depth, std::int64_t cyl, bool deco,
                         std::optional<double> fixedSetpointBar) const {
    if (!loop(deco)) {
        // Off the closed loop the cylinder's own fraction is used with the full ambient pressure,
        // for a semi-closed loop as well.
        return pressureAt(depth) * gas(cyl).fO2;
    }
    return loopPpO2(depth, cyl, fixedSetpointBar ? *fixedSetpointBar : setpoint(depth, deco));
}

double Trevanorner::endM(double depth, std::int64_t cyl, bool deco) const {
    if (scrLoop(cyl, deco)) {
        return depthAt(pressureAt(depth) *
                       narcoticFraction(scrGas(depth, cyl, deco), settings.o2Narcotic));
    }
    if (!loop(deco)) {
        return depthAt(pressureAt(depth) * narcoticFraction(gas(cyl), settings.o2Narcotic));
    }
    const InspiredGas breathed = inspired(depth, cyl, deco, std::nullopt);
    // Inspired pressures are dry, while the open-circuit branches work from full ambient pressure.
    // Adding the water vapour back puts both on one scale, so with oxygen counted a helium-free
    // loop reads as the actual depth.
    const double narcotic =
        settings.o2Narcotic ? breathed.pN2 + breathed.pO2 + wv : (breathed.pN2 + wv) / 0.79;
    return depthAt(narcotic);
}

bool Trevanorner::cacheAtHand(std::int64_t cyl, double depth) const {
    const auto cache = externalCaches.find(cyl);
    // A cylinder without a cache entry is carried, so depth and dive phase do not restrict it
    // here.
    if (cache == externalCaches.end()) {
        return true;
    }
    const VizuState& state = *vizuState;
    // A cached cylinder can be reached only on the final ascent, once the diver is at or above the
    // depth where it was left.
    if (!state.finalAscent || !(depth <= cache->second + 1e-6)) {
        return false;
    }
    // The availability rows cover the levels; the final ascent may have no row of its own.
    // Without one the cache waits at the entry for the diver, as every carried cylinder counts
    // as available there.
    const auto index = static_cast<std::size_t>(cyl);
    return !state.availRow || index >= state.availRow->size() || (*state.availRow)[index];
}

// Tells whether a cylinder may serve decompression at this moment. The answer follows the current
// forceOC, finalAscent and availability row, so it must be asked again after any of them changes
// rather than kept.
bool Trevanorner::isDecoCylinder(std::int64_t cyl) const {
    const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(cyl)];
    if (!cylinder.enabled) {
        return false;
    }
    const VizuState& state = *vizuState;
    if (!state.finalAscent && externalCaches.contains(cyl)) {
        return false;
    }
    const auto index = static_cast<std::size_t>(cyl);
    // Only an explicit false in the row rules a cylinder out; a missing row or one too short to
    // hold the index leaves it available.
    if (state.availRow && index < state.availRow->size() && !(*state.availRow)[index]) {
        return false;
    }
    switch (cylinder.role) {
    case GasRole::deco:
        return true;
    case GasRole::bailout:
        // Bailout cylinders count only once the diver is held to open circuit.
        return forceOC;
    case GasRole::bottom:
    case GasRole::diluent:
        return false;
    }
    return false;
}

std::vector<std::int64_t> Trevanorner::decoCylinders() const {
    std::vector<std::int64_t> list;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        if (isDecoCylinder(static_cast<std::int64_t>(i))) {
            list.push_back(static_cast<std::int64_t>(i));
        }
    }
    return list;
}

double Trevanorner::switchLimit(std::int64_t cyl) const {
    return input.cylinders[static_cast<std::size_t>(cyl)].effectiveSwitchPpO2(
        settings.decoSwitchPpO2);
}

// Turns the oxygen limit into the deepest depth for switching to this gas, rounded to the
// shallower multiple of the stop increment. A limit depth of 22.3 m with an increment of 3 gives
// floor(7.43) = 7, so 21 m. This grid starts at the surface, not at the last stop.
double Trevanorner::switchDepthOf(std::int64_t cyl) const {
    const double fO2 = gas(cyl).fO2;
    const double mod =
        fO2 > 0 ? depthAt((switchLimit(cyl) + PlanSettings::switchPpO2AllowanceBar) / fO2) : 0.0;
    const double increment = settings.stopIncrement;
    // A depth a rounding error short of a grid line still reaches it.
    double depth = increment > 0 ? std::floor(mod / increment + 1e-9) * increment : mod;
    // Covers a gas over its limit even at the surface, and a result that is not a number.
    if (!(depth > 0)) {
        depth = 0;
    }
    if (const auto cache = externalCaches.find(cyl); cache != externalCaches.end()) {
        // The gas cannot be taken before the diver reaches its cache, so the result may lie off
        // the grid.
        depth = std::min(depth, cache->second);
    }
    return depth;
}

bool Trevanorner::passesGasTests(std::int64_t cyl, double depth) const {
    if (!input.cylinders[static_cast<std::size_t>(cyl)].enabled || !cacheAtHand(cyl, depth)) {
        return false;
    }
    const double pp = pressureAt(depth) * gas(cyl).fO2;
    // The upper bound uses the same limit and allowance as switchDepthOf, so the two agree; 0.18
    // bar is the least oxygen accepted. The cylinder's role is not tested here.
    return pp >= 0.18 && pp <= switchLimit(cyl) + PlanSettings::switchPpO2AllowanceBar + 1e-6;
}

bool Trevanorner::usableGas(std::int64_t cyl, double depth) const {
    return passesGasTests(cyl, depth);
}

std::optional<std::int64_t> Trevanorner::bailoutGas(double depth) const {
    std::optional<std::int64_t> best;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto cyl = static_cast<std::int64_t>(i);
        if (!isDecoCylinder(cyl) || !passesGasTests(cyl, depth)) {
            continue;
        }
        // The richest gas wins, and the strict comparison keeps the earlier cylinder on a tie.
        if (!best || gas(cyl).fO2 > gas(*best).fO2) {
            best = cyl;
        }
    }
    return best;
}

std::optional<std::int64_t> Trevanorner::betterGas(double depth, std::int64_t than) const {
    // On the loop there is no gas to switch to; changes there are made through the setpoint.
    if (settings.mode == BreathingMode::ccr && !forceOC) {
        return std::nullopt;
    }
    const Gas& current = gas(than);
    // On a cave line the stops breathe the deco gas carried for them rather than a stage of the
    // same mix: the stage keeps the reserve its rule leaves for the way out.
    const bool caveStage = input.vizu && !isDecoCylinder(than) &&
                           input.cylinders[static_cast<std::size_t>(than)].role == GasRole::bottom;
    const auto better = [&](const Gas& candidate) {
        return candidate.fO2 > current.fO2 + 1e-6 ||
               (caveStage && std::abs(candidate.fO2 - current.fO2) <= 1e-6 &&
                std::abs(candidate.fHe - current.fHe) <= 1e-6);
    };
    std::optional<std::int64_t> best;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto cyl = static_cast<std::int64_t>(i);
        if (!isDecoCylinder(cyl)) {
            continue;
        }
        const Gas& candidate = gas(cyl);
        // Both tests are needed: the switch depth is rounded to the grid, so at 22 m a gas due at
        // 21 m is refused even if its oxygen pressure would pass.
        if (!(depth - 1e-6 <= switchDepth(cyl)) || !passesGasTests(cyl, depth) ||
            !better(candidate)) {
            continue;
        }
        // Leaving helium for a lean helium-free gas risks counter-diffusion.
        if (current.fHe > 1e-6 && candidate.fHe < 0.005 && candidate.fO2 < 0.499999999) {
            // Coming from a helium mix, 40% nitrox is skipped here while 50% is not. Only the
            // first skipped gas is remembered, and the search goes on with the remaining
            // cylinders.
            if (!skippedBox->name) {
                skippedBox->name = candidate.name();
            }
            continue;
        }
        if (!best || candidate.fO2 > gas(*best).fO2) {
            best = cyl;
        }
    }
    return best;
}

// Finds the next depth on the way up where the ascent has to pause or something changes. Each
// candidate is shallower than the present depth, and the deepest wins because it is reached first:
// from 21 m, a grid stop at 18 and a setpoint change at 20 give 20.
double Trevanorner::nextStop(double depth, std::int64_t cyl) const {
    const double last = settings.lastStopDepth;
    const double increment = settings.stopIncrement;
    const double below = depth - 1e-6;
    double next = std::max(0.0, detail::gridPointAbove(depth, last, increment));
    if (settings.mode == BreathingMode::ccr && !forceOC) {
        const double asd = settings.ascentSwitchDepth;
        // A setpoint change shallower than the last stop adds no halt of its own.
        if (settings.setpointByDepth && asd < depth - 1e-9 && asd >= last - 1e-9) {
            next = std::max(next, asd);
        }
        for (const ManualSetpoint& entry : manualSetpoints_) {
            if (entry.depthM < depth - 1e-9 && entry.depthM >= last - 1e-9) {
                next = std::max(next, entry.depthM);
            }
        }
    } else {
        const double fO2 = gas(cyl).fO2;
        for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
            const auto candidate = static_cast<std::int64_t>(i);
            if (!isDecoCylinder(candidate) || !(gas(candidate).fO2 > fO2)) {
                continue;
            }
            const double switchAt = switchDepth(candidate);
            // Gas switches are not bounded by the last stop: from 6 m with only the surface left
            // on the grid, a richer gas due at 3 m makes 3 the next depth. One at the present
            // depth is ignored, as it would bring no progress.
            if (switchAt < below) {
                next = std::max(next, switchAt);
            }
        }
    }
    return next;
}

// Only adds warnings and leaves the switch to the caller. Both cylinders are needed, so it has to
// run before the old index is overwritten, as vizuLeg does.
void Trevanorner::checkSwitch(std::int64_t from, std::int64_t to, double depth,
                              std::vector<PlanWarning>& warnings) const {
    const Gas& oldGas = gas(from);
    const Gas& newGas = gas(to);
    const IcdRule::Result icd = IcdRule::check(oldGas, newGas, depth);
    if (const auto severity = icd.severity()) {
        warnings.emplace_back(*severity, PlannerText::switchCounterDiffusion,
                              warningArgs(warningGas(oldGas.name()), warningGas(newGas.name()),
                                          PlannerText::depthArg(depth), icd.n2Percent(),
                                          icd.hePercent()));
    }
    // On the loop the new cylinder is a diluent, so its oxygen is judged as the loop delivers it
    // at the decompression setpoint.
    const double pp = settings.mode == BreathingMode::ccr && !forceOC
                          ? loopPpO2(depth, to, setpoint(depth, true))
                          : pressureAt(depth) * newGas.fO2;
    // Written as a negation so that a pressure that is not a number also raises the warning.
    if (!(pp <= switchLimit(to) + PlanSettings::switchPpO2AllowanceBar + 1e-6)) {
        warnings.emplace_back(WarningSeverity::danger, PlannerText::switchPpO2High,
                              warningArgs(warningGas(newGas.name()), PlannerText::depthArg(depth),
                                          I18n::decimal(pp, Digits(2))));
    }
}

// Builds the message that fits the cause: no decompression gas at all, or gases whose deepest
// switch depth is shown beside the depth asked for. Bailout cylinders are seen only while forceOC
// is set.
PlanWarning Trevanorner::missingBailoutGas(double depth) const {
    std::optional<double> deepest;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto cyl = static_cast<std::int64_t>(i);
        if (isDecoCylinder(cyl)) {
            const double switchAt = switchDepth(cyl);
            if (!deepest || switchAt > *deepest) {
                deepest = switchAt;
            }
        }
    }
    if (!deepest) {
        return failure(PlannerText::noBailoutGas);
    }
    return PlanWarning(WarningSeverity::danger, PlannerText::bailoutGasTooShallow,
                       warningArgs(PlannerText::depthArg(depth), PlannerText::depthArg(*deepest)));
}

} // namespace ostrakel
