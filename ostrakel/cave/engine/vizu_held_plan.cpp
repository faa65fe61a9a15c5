// The plan a checked cave plan is turned at when its time at the target turns it short.
#include "ostrakel/cave/engine/vizu_held_plan.hpp"

#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"

#include <algorithm>
#include <utility>

namespace ostrakel::Vizu {

namespace {

bool isExitRule(const PlanWarning& w) {
    return w.textId == VizuMaxText::wDpvTdiSwim || w.textId == VizuMaxText::wDpvTdiDpv;
}

/// The scooter's own warnings, after which the exit rule's stands.
bool isScooterWarning(const PlanWarning& w) {
    constexpr TextId scooter[]{VizuMaxText::wDpvBattery,  VizuMaxText::wDpvBatteryOut,
                               VizuMaxText::wDpvSpare,    VizuMaxText::wDpvSwim,
                               VizuMaxText::wDpvSwimCcr,  VizuMaxText::wDpvTowBattery,
                               VizuMaxText::wDpvTowGas,   VizuMaxText::wDpvSwimShort,
                               VizuMaxText::wDpvTowShort, VizuMaxText::wDpvLimit};
    return std::ranges::any_of(scooter, [&](TextId id) { return w.textId == id; });
}

void replaceExitRule(std::vector<PlanWarning>& warnings, const std::optional<PlanWarning>& rule) {
    auto at = std::ranges::find_if(warnings, isExitRule);
    if (at != warnings.end()) {
        at = warnings.erase(at);
    } else {
        const auto last =
            std::ranges::find_if(warnings.rbegin(), warnings.rend(), isScooterWarning);
        at = last == warnings.rend() ? warnings.end() : last.base();
    }
    if (rule && std::ranges::none_of(warnings,
                                     [&](const PlanWarning& w) { return w.text == rule->text; })) {
        warnings.insert(at, *rule);
    }
}

/// {0} a warning's words, {1} the target of the plan as written.
constexpr TextId writtenWarningText{31646};

/// The buddy out-of-gas case is run on the plan as written: beside the dive turned short its
/// donor's figure names that plan. The label is kept as a catalogue text around the warning's
/// own kept form, so every language shows it, and the stored text stays a plain sentence.
void labelWrittenDonor(VizuResult& result) {
    if (!VizuWrittenPlan::target(result) || !result.outOfGas || !result.input.vizu) {
        return;
    }
    const VizuPlan& cave = *result.input.vizu;
    const auto worst = std::ranges::find_if(*result.outOfGas, &ScenarioRow::worst);
    if (worst == result.outOfGas->end()) {
        return;
    }
    const auto donor = donorBelowFloor(result.input, cave, *worst);
    const WarningArg target = WarningArg::format("metres", cave.points.back().distanceM);
    for (PlanWarning& warning : result.warnings) {
        const bool ofDonor =
            (donor && warning.text == donor->text) || warning.textId == VizuText::a5;
        if (ofDonor) {
            warning = PlanWarning(warning.severity, writtenWarningText,
                                  std::vector<WarningArg>{warning.kept(), target});
        }
    }
}

} // namespace

void attachHeldPlan(VizuResult& result, HeldPlan held) {
    if (!held.result) {
        return;
    }
    result.heldTurn = held.result->turn;
    if (result.heldTurn && held.result->mainRun) {
        // That plan turns at its target once the time there is over. Its turn record reaches on
        // past the target when gas is left there (a scooter or team limit set the turn), and its
        // minute is then a moment the diver never turns at; the pressures are read at the turn.
        TurnInfo& turn = *result.heldTurn;
        const double turnMin = held.result->mainRun->turnTime();
        if (turn.maxPenetrationRt > turnMin) {
            turn.maxPenetrationRt = turnMin;
            turn.maxPenetrationM = std::min(turn.maxPenetrationM, *result.heldTurnM);
            turn.extraM = 0;
            turn.extraMin = 0;
        }
    }
    result.heldPlan = std::move(held.result);
    labelWrittenDonor(result);
    if (!result.max || !result.max->dpv || !held.ruleNeedL || !held.ruleHaveL) {
        return;
    }
    result.max->dpv->ruleNeedL = held.ruleNeedL;
    result.max->dpv->ruleHaveL = held.ruleHaveL;
    replaceExitRule(result.max->warnings, held.exitRule);
    replaceExitRule(result.warnings, held.exitRule);
}

} // namespace ostrakel::Vizu
