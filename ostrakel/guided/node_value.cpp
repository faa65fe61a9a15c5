// One-line value texts of the guided planner's steps and the number formats of its screens.
#include "ostrakel/guided/node_value.hpp"

#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel::NodeValue {

namespace {

constexpr TextId proposedSet{28421};
constexpr TextId proposedByPlanner{28422};

constexpr std::string_view dash = "\u2014";
constexpr std::string_view dot = " \u00b7 ";

std::string pair(std::string_view ru, std::string_view en) {
    return ProvL10n::s(ProvTemplate(ru), ProvTemplate(en), I18n::language());
}

/// One decimal, halves away from zero, in the interface language's digits.
std::string decimal(double x) {
    return I18n::number(std::round(x * 10.0) / 10.0);
}

/// A figure with the catalogue's unit word of the language: one spelling for each unit
/// across the guided steps and every other screen.
std::string measured(double metric, UnitQuantity quantity) {
    const std::string number =
        Units::isImperial() ? Units::number(metric, quantity) : decimal(metric);
    return number + " " + Units::label(quantity);
}

std::string orDash(const std::optional<double>& value, std::string (*format)(double)) {
    return value ? format(*value) : std::string(dash);
}

std::string envText(const ModeTree& tree, const DuzeduridViewModel& vm) {
    const auto& a = tree.answers;
    const auto context = vm.context();
    const auto settings = DuzeduridMapper::settings(tree, context);
    const auto env = DuzeduridMapper::env(a, context.env);
    std::string out =
        env.water() == WaterType::fresh ? pair("Пресная", "Fresh") : pair("Солёная", "Salt");
    out += dot;
    out += depth(env.altitudeM());
    out += dot;
    // Two rates, each named: the bottom's and the decompression's, each typed and then as
    // planned with its factor ("20 → 30"), written as the rule's lines write them.
    const auto planned = [&settings](bool bottom) {
        const auto shown = GasRule::figures(settings, bottom);
        return shown.base == shown.planned ? shown.base : shown.base + " \u2192 " + shown.planned;
    };
    const std::vector<std::string> rates{planned(true), planned(false),
                                         Units::label(UnitQuantity::gasRate)};
    out += ProvL10n::s(ProvTemplate("RMV дно {0} · деко {1} {2}", rates),
                       ProvTemplate("RMV bottom {0} · deco {1} {2}", rates), I18n::language());
    out += dot;
    // On an open-circuit cave line this figure keeps only the deco gases: the back gas keeps its
    // turn rule's share, which the result names "back-gas reserve".
    const bool caveLine = tree.mode == ProvMode::vizu && settings.mode != BreathingMode::ccr;
    out += (caveLine ? I18n::text(TextId{29591}) : pair("резерв", "reserve")) + " " +
           pressure(settings.reserveBar);
    return out;
}

/// The gas step left without a choice: the plan takes the planner's proposal, so the step names
/// the cylinders the plan was calculated with, a rebreather's loop diluent left to its own step.
/// Before a calculation there is no set to name, and the step says a proposal will be made.
std::string proposedText(const ModeTree& tree, const DuzeduridViewModel& vm) {
    const auto run = vm.cachedRun(tree.mode);
    if (!run) {
        return I18n::text(proposedByPlanner);
    }
    const bool ccr = run->input.isCCR();
    std::vector<std::pair<std::int64_t, std::string>> groups;
    for (const auto& cylinder : run->input.cylinders) {
        if (!cylinder.enabled || (ccr && cylinder.role == GasRole::diluent)) {
            continue;
        }
        std::string label = CylinderLabels::label(cylinder);
        const auto same = std::find_if(groups.begin(), groups.end(),
                                       [&label](const auto& g) { return g.second == label; });
        if (same != groups.end()) {
            ++same->first;
        } else {
            groups.emplace_back(1, std::move(label));
        }
    }
    if (groups.empty()) {
        return I18n::text(proposedByPlanner);
    }
    std::string names;
    for (const auto& [count, label] : groups) {
        names += names.empty() ? "" : ", ";
        if (count > 1) {
            names += std::to_string(count) + " \u00d7 ";
        }
        names += label;
    }
    return I18n::text(proposedSet, names);
}

/// The card a calculated set is judged and titled by: the set is titled as the card the diver
/// read, so a set that fails the plan's check is not called optimal, nor "with reserve", nor
/// marked as passing. Before any card is shown the plan's summary judges it, as its card would.
std::optional<CalcCard> judgedCard(const ModeTree& tree, const DuzeduridViewModel& vm) {
    if (auto card = vm.keptCard(tree)) {
        return card;
    }
    if (tree.summary && !notPlanned(*tree.summary)) {
        return CalcCard{tree.answers.memory(GasBranch::calc).calcPick, {}, *tree.summary};
    }
    return std::nullopt;
}

} // namespace

bool pickFails(const ModeTree& tree, const DuzeduridViewModel& vm) {
    if (tree.mode == ProvMode::rec || tree.answers.branch != GasBranch::calc) {
        return false;
    }
    const auto card = judgedCard(tree, vm);
    return card && !card->passes();
}

bool proposes(const ModeTree& tree) {
    return tree.mode != ProvMode::rec &&
           tree.answers.branch.value_or(GasBranch::manual) == GasBranch::manual &&
           !tree.answers.memory(GasBranch::manual).manual;
}

std::string depth(double metres) {
    return measured(metres, UnitQuantity::depth);
}

std::string volume(double litres) {
    return measured(litres, UnitQuantity::gasVolume);
}

std::string pressure(double bar) {
    return measured(bar, UnitQuantity::pressure);
}

std::string date(std::string_view answer) {
    if (answer == "today") {
        return pair("Сегодня", "Today");
    }
    if (answer == "tomorrow") {
        return pair("Завтра", "Tomorrow");
    }
    return std::string(answer);
}

std::string text(const ModeTree& tree, ProvNode node, const DuzeduridViewModel& vm) {
    const auto& a = tree.answers;
    switch (node) {
    case ProvNode::mode:
    case ProvNode::circ:
        return PT::mode(tree.mode);
    case ProvNode::dt: {
        // The plan's one bottom time, with the descent, as its name, the list and the print
        // give it: the typed time is the time at depth after the descent, and a route of a set
        // penetration makes its own. The levels alone set it, so the base of the mapping is
        // enough: choosing the cylinders would run a whole gas proposal on every redraw.
        const double minutes =
            PlanFormatter::bottomTimeMinutes(DuzeduridMapper::proposalBase(tree, vm.context()));
        auto out = depth(a.depth) + std::string(dot) + decimal(minutes) + " " +
                   Units::minuteLabel() + std::string(dot) + date(a.diveDate);
        if (a.repetitive) {
            out += std::string(dot) + pair("Повторное погружение", "Repetitive dive");
        }
        return out;
    }
    case ProvNode::route:
        return orDash(a.routeEntry, depth) + " / " + orDash(a.routePenetration, depth);
    case ProvNode::rgas:
        return (a.recGas ? GasWords::shown(*a.recGas) : std::string(dash)) + std::string(dot) +
               PlanCodes::recCylinder(a.recCylinder, PlanCodes::isRu(),
                                      DuzeduridMapper::recFillBar(tree, vm.context()));
    case ProvNode::dil: {
        auto out = (a.diluent ? GasWords::shown(*a.diluent) : std::string(dash)) + " \u00b7 SP " +
                   orDash(a.setpointLow, decimal) + "/" + orDash(a.setpointHigh, decimal);
        if (tree.mode != ProvMode::vizu) {
            out += " \u00b7 \u2193" + orDash(a.spDescentDepth, depth) + " \u2191" +
                   orDash(a.spAscentDepth, depth);
        }
        return out;
    }
    case ProvNode::gas: {
        // An unanswered fork plans with the cylinders set by hand, as the mapper does: the step
        // names them, and a dash only when nothing is set.
        switch (a.branch.value_or(GasBranch::manual)) {
        case GasBranch::calc: {
            const auto card = judgedCard(tree, vm);
            const std::string title = card ? DuzeduridGasFork::cardTitle(*card)
                                           : PT::pick(a.memory(GasBranch::calc).calcPick);
            return PT::branch(GasBranch::calc) + std::string(dot) + title;
        }
        case GasBranch::manual: {
            if (proposes(tree)) {
                return proposedText(tree, vm);
            }
            std::string out;
            for (const auto& row :
                 a.memory(GasBranch::manual).manual.value_or(std::vector<ManualGas>{})) {
                out += (out.empty() ? "" : " + ") + PT::cylLine(row);
            }
            return out.empty() ? std::string(dash) : out;
        }
        case GasBranch::last: {
            auto out = PT::branch(GasBranch::last);
            if (const auto plan = vm.lastPlan(tree.mode)) {
                out += std::string(dot) + plan->name;
            }
            return out;
        }
        }
        return std::string(dash);
    }
    case ProvNode::rule:
        return PT::rule(a.gasRule);
    case ProvNode::team:
        return a.teamOn ? "\u2713" : std::string(dash);
    case ProvNode::opts: {
        const std::string algorithm = a.algorithm == "vpm" ? "VPM-B" : "ZHL-16C";
        const auto stop = lowerCased(pair("Последняя остановка", "Last stop"));
        return algorithm + std::string(dot) + stop + " " + depth(a.lastStop);
    }
    case ProvNode::site:
        return a.site.value_or(std::string(dash));
    case ProvNode::plan:
        return {};
    case ProvNode::gf:
        return a.algorithm == "vpm" ? "VPM-B" : PT::gfValue(a.gfLow, a.gfHigh);
    case ProvNode::env:
        return envText(tree, vm);
    }
    return {};
}

} // namespace ostrakel::NodeValue
