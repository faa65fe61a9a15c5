// A cave plan calculated from a community cave card.
#include "ostrakel/community/vizu_card_calc.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/cave/network/vizu_card_route.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/community/vizu_card_lines.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_join.hpp"

#include <algorithm>

namespace ostrakel::VizuCards {

namespace {

// Separates the parts of a target label and the cells of a gas set line.
constexpr std::string_view dot = " · ";

// Only horizontal space counts: a name of line breaks is still a name.
bool blank(std::string_view text) {
    // Walks the bytes by hand because a no-break space takes two bytes in UTF-8 (C2 A0) and must
    // be stepped over as a pair. If a lone C2 ends the text, `substr` yields one byte, the
    // comparison fails and the text counts as not blank. An empty text is blank.
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
        } else if (text.substr(i, 2) == "\xC2\xA0") {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// A level's rank is its index in the enum's case table, so `notes` can compare two levels as long
// as the table runs from the lowest level to the highest. A value that is not in the table ranks
// 0, the same as the first entry.
int rank(VizuRuleLevel level) {
    const auto& cases = RawEnum<VizuRuleLevel>::cases;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].first == level) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

/// The advice the cave screen shows for the same plan: once opened, the card's plan is advised
/// the stages the card applied, graded as the screen grades them.
VizuStageAdvisor::StageAdvice stageAdvice(const PlanInput& input) {
    return VizuAdviceCheck::advise(input, std::nullopt, std::nullopt, std::nullopt).advice;
}

} // namespace

std::vector<VizuCardSump> unplacedSumps(const VizuCard& card) {
    std::vector<VizuCardSump> out;
    for (const auto& sump : card.sumps) {
        // Tests whether a distance is present, not its size: a sump at 0 m is placed.
        if (!sump.distanceM) {
            out.push_back(sump);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> targets(const VizuCard& card) {
    const auto stations = line(card);
    std::vector<std::pair<std::string, std::string>> out;
    if (stations.size() < 2) {
        return out;
    }
    for (std::size_t i = 1; i < stations.size(); ++i) {
        const auto& station = stations[i];
        // A station with a blank name is labelled by its kind, and one without a kind by the name
        // of `other`. Distance and depth follow in either case, so stations sharing a name can
        // still be told apart.
        std::string name = blank(station.name)
                               ? kindName(station.kind.value_or(VizuCardPointKind::other))
                               : station.name;
        name.append(dot)
            .append(VizuFormat::metres(station.distanceM))
            .append(dot)
            .append(Units::number(station.depthM, UnitQuantity::depth))
            .append(" ")
            .append(Units::label(UnitQuantity::depth));
        out.emplace_back(station.id, std::move(name));
    }
    return out;
}

std::vector<std::string> notes(const VizuCard& card, const std::optional<PlanInput>& plan) {
    std::vector<std::string> out;
    if (card.status == VizuCardStatus::draft) {
        out.push_back(I18n::text(VizuCardText::noteDraft));
    }
    if (card.requiredLevel) {
        const std::string required = VizuRules::levelName(*card.requiredLevel);
        // Stays empty when there is no plan, when the plan has no cave part or when no level is
        // set there. Each of these leads to the plain requirement below.
        const std::optional<VizuRuleLevel> level =
            plan && plan->vizu ? plan->vizu->level : std::nullopt;
        // The comparison is strict: a diver at exactly the required level gets the plain note, not
        // the one saying the level is too low.
        if (level && rank(*level) < rank(*card.requiredLevel)) {
            out.push_back(
                I18n::text(VizuCardText::noteLevelLow, VizuRules::levelName(*level), required));
        } else {
            out.push_back(I18n::text(VizuCardText::noteLevel, required));
        }
    }
    if (card.guideRequired) {
        out.push_back(I18n::text(VizuCardText::noteGuide));
    }
    const auto unplaced = unplacedSumps(card);
    if (!unplaced.empty()) {
        std::vector<std::string> names;
        for (const auto& sump : unplaced) {
            names.push_back(blank(sump.name) ? I18n::text(VizuCardText::pointSump) : sump.name);
        }
        out.push_back(I18n::text(VizuCardText::noteSumpsOff, joinText(names, ", ")));
    }
    return out;
}

std::optional<Calculation> calculate(const PlanInput& base, const VizuCard& card,
                                     const std::optional<std::string>& targetId, bool withStages,
                                     bool sensitivity, const Vizu::EngineHooks& hooks) {
    if (VizuRoutePlanner::atlasBusy(base)) {
        return std::nullopt;
    }
    const auto route = toRoute(card, targetId);
    if (!route) {
        return std::nullopt;
    }
    // `routed` stays unchanged because the advice is worked out from it and then applied to it;
    // `plan` is the copy that may be replaced by the plan with stages.
    const PlanInput routed = VizuRoutePlanner::apply(base, *route);
    PlanInput plan = routed;
    if (withStages) {
        const auto advice = stageAdvice(routed);
        // A proposal at distance 0 does not count as a drop, and the margin of 0.000001 m absorbs
        // rounding. One proposal beyond it is enough for the whole advice to be applied; with
        // none, or with an advice error, the plan keeps the route alone.
        const bool drops = std::any_of(advice.proposals.begin(), advice.proposals.end(),
                                       [](const auto& p) { return p.distanceM > 0.000001; });
        if (!advice.error && drops) {
            plan = VizuStageAdvisor::applyAll(advice, routed);
        }
    }

    // These warnings are read from `plan`, before the depths are applied for the engine, and
    // gathered in display order: retired rules, depths, entry drops.
    std::vector<PlanWarning> warnings = Vizu::retiredRuleWarnings(plan);
    if (plan.vizu) {
        const auto depths = VizuDepths::warnings(*plan.vizu);
        warnings.insert(warnings.end(), depths.begin(), depths.end());
    }
    const auto drops = VizuEntryDrop::warnings(plan);
    warnings.insert(warnings.end(), drops.begin(), drops.end());

    // The engine gets its own copy, in which the cave part may be swapped for one with the depths
    // applied. The returned plan, the sheet and the advice keep working from `plan`, so that swap
    // does not show up in the diver's plan.
    PlanInput engineInput = plan;
    if (!VizuRoute::externalCacheError(plan) && plan.vizu) {
        VizuPlan applied = VizuDepths::appliedVizu(*plan.vizu);
        if (!(applied == *plan.vizu)) {
            engineInput.vizu = std::move(applied);
        }
    }
    Vizu::CalcOptions options;
    options.team = Vizu::planTeam(plan);
    options.checks = true;
    options.ndl = true;
    Calculation out{.plan = plan, .result = Vizu::planCalculated(engineInput, options, hooks)};
    if (!warnings.empty()) {
        // Appending the engine's warnings to the local list and moving the list back puts the
        // plan's own warnings first.
        warnings.insert(warnings.end(), out.result.warnings.begin(), out.result.warnings.end());
        out.result.warnings = std::move(warnings);
    }
    if (!out.result.error) {
        // Advised anew on the final plan: with stages applied, this differs from the advice that
        // produced them.
        out.advice = stageAdvice(plan);
    }
    // Built for a failed result too, then with a null advice pointer.
    out.sheet = VizuSheet::build(plan, out.result, out.advice ? &*out.advice : nullptr, nullptr,
                                 sensitivity, nullptr);

    for (const auto& row :
         VizuFormatter::stageCells(plan, out.result, nullptr, std::nullopt, true)) {
        std::vector<std::string> cells;
        for (const auto& cell : row) {
            // Dropping empty and dash cells keeps separators from standing next to each other:
            // "A", "—", "", "B" becomes "A · B".
            if (!cell.empty() && cell != "—") {
                cells.push_back(cell);
            }
        }
        out.gasSet.push_back(joinText(cells, dot));
    }
    if (out.sheet.deco) {
        out.gasSet.push_back(*out.sheet.deco);
    }

    if (out.sheet.routeWords) {
        out.scheme.push_back(*out.sheet.routeWords);
    }
    out.scheme.insert(out.scheme.end(), out.sheet.turn.begin(), out.sheet.turn.end());
    for (const auto& stage : out.sheet.stages) {
        // A stage line already in the gas set, compared as exact text, is not repeated in the
        // scheme. The gas set, including its deco line, must therefore be complete before this
        // loop.
        if (std::find(out.gasSet.begin(), out.gasSet.end(), stage) == out.gasSet.end()) {
            out.scheme.push_back(stage);
        }
    }
    out.scheme.insert(out.scheme.end(), out.sheet.advisories.begin(), out.sheet.advisories.end());
    out.notes = notes(card, plan);
    return out;
}

} // namespace ostrakel::VizuCards
