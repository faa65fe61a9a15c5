// Rebreather bailout plans and the comparison of the turn-point scenario with the other one.
#include "ostrakel/deco/planning_bailout.hpp"

#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/vizu_bailout_need.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrakel::Planning {

namespace {

// The bare plan, without the last stop explanation. It is separate so that `planOnBailout` can run
// it on the diver's input and again on the shallower one.
PlanResult planOnBailoutAsSet(const PlanInput& input, std::int64_t ocFrom) {
    const Trevanorner planner(input, true, false, false, ocFrom, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, true, true);
    return planner.plan();
}

/// The planner `plan()` builds, on open circuit from level `ocFrom` on (−1: bailout gas
/// throughout the ascent only); a last stop that never ends says so.
PlanResult planOnBailout(const PlanInput& input, std::int64_t ocFrom) {
    // The lambda keeps `ocFrom`, so a replan leaves the loop at the same level and differs from
    // the first plan only in the last stop depth. It runs only after a stop-time failure.
    return withLastStopReason(
        input, planOnBailoutAsSet(input, ocFrom),
        [ocFrom](const PlanInput& shallow) { return planOnBailoutAsSet(shallow, ocFrom); });
}

/// The cylinder the usage names carries bailout or decompression gas.
bool drawsBailoutGas(const PlanInput& input, const GasUsage& usage) {
    // An index that names no cylinder counts as not bailout gas, and is turned away before the
    // list is read.
    if (usage.cylinderIndex < 0 ||
        static_cast<std::uint64_t>(usage.cylinderIndex) >= input.cylinders.size()) {
        return false;
    }
    const GasRole role = input.cylinders[static_cast<std::size_t>(usage.cylinderIndex)].role;
    return role == GasRole::bailout || role == GasRole::deco;
}

// Keeps the order of `gasUsage`. The result is empty when the plan draws on no bailout or
// decompression cylinder, which `usageBar` shows as a dash.
std::vector<GasUsage> bailoutUsage(const PlanInput& input, const PlanResult& result) {
    std::vector<GasUsage> used;
    for (const GasUsage& usage : result.gasUsage) {
        if (drawsBailoutGas(input, usage)) {
            used.push_back(usage);
        }
    }
    return used;
}

/// The grouped bailout use of `used`, as the gas-left lines write each use.
std::string usageBar(const PlanInput& input, const std::vector<GasUsage>& used) {
    if (used.empty()) {
        return "—";
    }
    std::string text;
    for (const auto& [count, usage] : PlanFormatter::groupedUsage(used)) {
        if (!text.empty()) {
            text += " · ";
        }
        // A group of one is written without a count; two alike cylinders become "2 × " and the gas
        // name.
        if (count >= 2) {
            text += std::to_string(count) + " × ";
        }
        text += GasWords::shown(usage.gasName);
        text += ' ';
        const auto fill = fillOf(input, usage.cylinderIndex)
                              .keeping(GasRemaining::reserveBar(input, usage.cylinderIndex));
        text += GasWords::use(usage.barUsed, fill);
        // Half a bar of slack keeps rounding from showing as an overdraw: with a fill of 200, a
        // use of 200.4 passes and 201 gets the addition. A fill of 0.5 or less never gets it.
        if (fill.bar > 0.5 && usage.barUsed > fill.bar + 0.5) {
            text += ' ';
            text += GasWords::overFill(usage.barUsed, fill);
        }
    }
    return text;
}

std::string rateText(double litresPerMinute) {
    return Units::number(litresPerMinute, UnitQuantity::gasRate) + " " +
           Units::label(UnitQuantity::gasRate);
}

} // namespace

// The turn-point scenario supplies both a rewritten input and the level at which open circuit
// starts, and the two belong together. The other scenario passes −1, so its ascent alone is on
// bailout gas.
PlanResult bailoutScenario(const PlanInput& input, bool turnPoint) {
    if (turnPoint) {
        const BailoutScenario scenario = turnPointBailout(input);
        return planOnBailout(scenario.input, scenario.ocFrom);
    }
    return planOnBailout(ostrakel::bailoutInput(input), -1);
}

// Returns no value only for open circuit without `scr`. Otherwise the result is a plan or a
// failure, with notes appended to its warnings. A cave line with a worst case is settled before
// the scenario settings are looked at.
std::optional<PlanResult> bailout(const PlanInput& input, bool compareScenarios) {
    const PlanSettings& settings = input.settings;
    switch (settings.mode) {
    case BreathingMode::ccr:
        break;
    case BreathingMode::oc: {
        if (!settings.scr) {
            return std::nullopt;
        }
        // This branch plans the input as it stands and returns early, so neither the scenario
        // choice nor the comparison below applies to it.
        const Trevanorner planner(input, false, true, false, -1, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, true, true);
        PlanResult result = planner.plan();
        if (!settings.bailoutSAC && !result.error) {
            result.warnings.push_back(bailoutSacNote(settings));
        }
        return result;
    }
    }

    // Tested before any rebreather scenario is planned, so an input that cannot be bailed out
    // comes back as a failure with this message.
    if (auto message = bailoutScenarioError(input)) {
        return failure(input, *message);
    }
    if (input.vizu) {
        // A cave line's check bails out from every point of the line: its bailout plan is the
        // case that needs the most bailout gas, else the bailout from its farthest point, never
        // the level an open-water plan chose.
        // Its gas is what that check needs, the margin included, so that no output of the plan
        // calls short by less, or counts fewer cylinders, than the check it is judged by.
        if (auto worst = Vizu::worstBailoutCase(input)) {
            PlanResult result = Vizu::checkedNeed(*worst);
            if (!settings.bailoutSAC) {
                result.warnings.push_back(bailoutSacNote(settings));
            }
            if (!result.error) {
                result.warnings.push_back(Vizu::needBasisNote(input.vizu->bailout));
            }
            return result;
        }
        // Reached when the cave line yields no worst case. The copy stores an explicit turn-point
        // choice, which outranks a chosen level or minute in the order below, and clears the exit
        // mode so that no other choice competes with it.
        if (!settings.bailoutAtTurnPoint()) {
            PlanInput turned = input;
            turned.settings.bailoutTurnPoint = true;
            turned.settings.bailoutExitMode.reset();
            return bailout(turned, compareScenarios);
        }
    }
    // Level 0 is a real choice; only a negative level means that none was made.
    const bool pointChosen = settings.bailoutLevel >= 0 || settings.bailoutAfterMinutes;
    const bool byExitMode =
        !settings.bailoutTurnPoint && !pointChosen && settings.bailoutExitMode.has_value();
    // The first setting present decides: the stored turn-point flag, then a chosen point, then the
    // exit mode. A flag stored as false is also a choice and leads to the other scenario even when
    // the exit mode says "retrace". With nothing set, or an exit mode other than "free" and
    // "retrace", the turn point is used.
    PlanResult result = [&] {
        if (settings.bailoutTurnPoint) {
            return bailoutScenario(input, *settings.bailoutTurnPoint);
        }
        if (pointChosen) {
            return bailoutScenario(input, false);
        }
        if (!settings.bailoutExitMode) {
            return bailoutScenario(input, true);
        }
        if (*settings.bailoutExitMode == "free") {
            return bailoutScenario(input, false);
        }
        // Retracing brings its own input and level, so it goes straight to `planOnBailout`;
        // `bailoutScenario` knows only the other two scenarios.
        if (*settings.bailoutExitMode == "retrace") {
            const BailoutScenario retrace = retraceBailout(input);
            return planOnBailout(retrace.input, retrace.ocFrom);
        }
        return bailoutScenario(input, true);
    }();
    if (!settings.bailoutSAC) {
        result.warnings.push_back(bailoutSacNote(settings));
    }
    // A plan chosen by exit mode is not compared, because `bailoutComparison` works out the
    // selected scenario without reading that mode: a "free" exit with no level or minutes would be
    // taken for the turn point.
    if (compareScenarios && !result.error && !byExitMode) {
        std::vector<PlanWarning> comparison = bailoutComparison(input, result);
        result.warnings.insert(result.warnings.end(), std::make_move_iterator(comparison.begin()),
                               std::make_move_iterator(comparison.end()));
    }
    return result;
}

std::vector<PlanWarning> bailoutComparison(const PlanInput& input, const PlanResult& selected) {
    const PlanSettings& settings = input.settings;
    // Must agree with the choice made in `bailout`, or the two results swap labels. Without a
    // stored flag, level −1 and no minutes give the turn point, while level 2 gives the other
    // scenario.
    const bool selectedIsTurnPoint = settings.bailoutTurnPoint.value_or(
        settings.bailoutLevel < 0 && !settings.bailoutAfterMinutes);
    // The scenario not selected is planned here in full. If it fails there is nothing to compare,
    // and the selected plan gets no added warning.
    const PlanResult alternative = bailoutScenario(input, !selectedIsTurnPoint);
    if (alternative.error) {
        return {};
    }

    const std::string turnLabel = I18n::text(CcrText::nameTurn);
    const std::string otherLabel =
        I18n::text(settings.bailoutLevel < 0 && !settings.bailoutAfterMinutes ? CcrText::nameEnd
                                                                              : CcrText::namePoint);
    // Ordered by scenario rather than by selection, so the texts below name the turn point first
    // whichever one the diver plans for.
    const PlanResult& turnResult = selectedIsTurnPoint ? selected : alternative;
    const PlanResult& otherResult = selectedIsTurnPoint ? alternative : selected;
    // Judged per cylinder: a scenario that needs more gas in all may still need less of one.
    std::vector<GasUsage> larger = bailoutUsage(input, turnResult);
    const std::vector<GasUsage> others = bailoutUsage(input, otherResult);
    bool turnMore = false;
    bool otherMore = false;
    // Finds cylinders that only the turn-point plan draws on; the next loop walks the other plan's
    // cylinders and would never meet them.
    for (const GasUsage& usage : bailoutUsage(input, turnResult)) {
        turnMore = turnMore || (usage.barUsed > 1e-9 &&
                                std::none_of(others.begin(), others.end(), [&](const GasUsage& u) {
                                    return u.cylinderIndex == usage.cylinderIndex;
                                }));
    }
    // Leaves in `larger` the greater use of each cylinder and notes which scenario needs it. If
    // the turn point uses 120 and 80 bar of two cylinders and the other scenario 100 and 95,
    // `larger` ends with 120 and 95 and both flags are set. Differences up to 1e-9 bar count as
    // equal.
    for (const GasUsage& usage : others) {
        const auto same = std::find_if(larger.begin(), larger.end(), [&](const GasUsage& u) {
            return u.cylinderIndex == usage.cylinderIndex;
        });
        // A cylinder missing from the turn-point plan is added whole. `same` must not be used
        // after `push_back`, which can invalidate it.
        if (same == larger.end()) {
            otherMore = otherMore || usage.barUsed > 1e-9;
            larger.push_back(usage);
        } else if (usage.barUsed > same->barUsed + 1e-9) {
            otherMore = true;
            *same = usage;
        } else if (same->barUsed > usage.barUsed + 1e-9) {
            turnMore = true;
        }
    }

    std::vector<PlanWarning> warnings;
    const std::string turnBar = bailoutBar(input, turnResult);
    const std::string otherBar = bailoutBar(input, otherResult);
    // Neither scenario covers the other when each needs more of some cylinder, so this text also
    // carries the combined larger uses instead of naming one scenario.
    if (turnMore && otherMore) {
        warnings.emplace_back(WarningSeverity::info, CcrText::comparisonPerGas,
                              std::vector<TextArg>{turnLabel, turnBar, otherLabel, otherBar,
                                                   usageBar(input, larger)});
    } else {
        warnings.emplace_back(WarningSeverity::info, CcrText::comparison,
                              std::vector<TextArg>{turnLabel, turnBar, otherLabel, otherBar,
                                                   otherMore ? otherLabel : turnLabel});
    }

    // Only the alternative's shortages are gathered here; the selected plan is not examined.
    std::string shortGases;
    bool emptied = false;
    for (const GasUsage& usage : alternative.gasUsage) {
        if (usage.sufficient || !drawsBailoutGas(input, usage)) {
            continue;
        }
        if (!shortGases.empty()) {
            shortGases += ", ";
        }
        shortGases += GasWords::shown(usage.gasName);
        // One cylinder below zero is enough to mark the whole list. A gas that falls short but
        // still has, say, 10 bar left keeps the milder severity.
        emptied = emptied || usage.barRemaining < 0;
    }
    if (shortGases.empty()) {
        return warnings;
    }
    // On a cave line this softer wording is not used, so a short turn point is reported there as a
    // warning or a danger.
    if (!selectedIsTurnPoint && !input.vizu) {
        // The turn point is only a reference here: the diver plans for the other scenario.
        warnings.emplace_back(WarningSeverity::info,
                              OwText::text("OTHER_REFERENCE", turnLabel, shortGases, otherLabel));
    } else {
        const std::string& alternativeLabel = selectedIsTurnPoint ? otherLabel : turnLabel;
        warnings.emplace_back(emptied ? WarningSeverity::danger : WarningSeverity::warning,
                              CcrText::otherShort,
                              std::vector<TextArg>{alternativeLabel, shortGases});
    }
    return warnings;
}

std::string bailoutBar(const PlanInput& input, const PlanResult& result) {
    return usageBar(input, bailoutUsage(input, result));
}

// Tells which breathing rates the plan assumed. Callers add it only when no `bailoutSAC` is set.
// Without a stored rule, or with one below 1, it gives the decompression rate alone, as a measure
// rather than finished text.
PlanWarning bailoutSacNote(const PlanSettings& settings) {
    if (!settings.sacRuleStored || *settings.sacRuleStored < 1) {
        return PlanWarning(
            WarningSeverity::info, BailoutPlanText::sacNote,
            warningArgs(WarningArg::measure(settings.sacDeco, UnitQuantity::gasRate)));
    }
    // A stored calculated rate wins over the product. Without one, a bottom rate of 20 and no
    // factor gives 20 × 1.5 = 30, and a decompression rate of 16 gives 16 × 2 = 32.
    const double bottom = settings.sacBottomCalc.value_or(settings.sacBottom *
                                                          settings.sacBottomFactor.value_or(1.5));
    const double deco =
        settings.sacDecoCalc.value_or(settings.sacDeco * settings.sacDecoFactor.value_or(2.0));
    return PlanWarning(WarningSeverity::info,
                       I18n::text(GasRuleText::bailoutByRule, rateText(bottom), rateText(deco)));
}

} // namespace ostrakel::Planning
