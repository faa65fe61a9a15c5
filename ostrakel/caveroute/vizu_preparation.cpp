// Getting a plan with a cave line ready for calculation, and its levels in step with the line.
#include "ostrakel/caveroute/vizu_preparation.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_plan_error.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_gate.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_through_info.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::Vizu {

namespace {

Prepared failure(std::string error) {
    return Prepared{std::nullopt, std::move(error)};
}

// The text is copied out before `reason` is moved, so the result carries the same words twice: as
// a plain string and as the warning they came from.
Prepared failure(PlanWarning reason) {
    std::string text = reason.text;
    return Prepared{std::nullopt, std::move(text), std::move(reason)};
}

Prepared failure(TextId id, std::vector<WarningArg> args = {}) {
    return failure(PlanWarning(WarningSeverity::danger, id, std::move(args)));
}

/// The failure kept by its catalogue id or table key, or as its finished text without one.
PlanWarning kept(const VizuPlanError& error) {
    std::vector<WarningArg> args;
    args.reserve(error.args.size());
    for (std::size_t i = 0; i < error.args.size(); ++i) {
        const TextArg& arg = error.args[i];
        const bool number =
            arg.kind() == TextArg::Kind::float64 || arg.kind() == TextArg::Kind::float32;
        // A form is used only when one stands at the same index, is not empty and belongs to a
        // floating-point argument. `forms` may be shorter than `args`; arguments beyond its end
        // are kept by `WarningArg::of`.
        args.push_back(i < error.forms.size() && !error.forms[i].empty() && number
                           ? WarningArg::format(error.forms[i], arg.number())
                           : WarningArg::of(arg));
    }
    // The catalogue id wins over the table key, and the finished text is the last resort. That
    // last form takes no arguments, since its figures are already part of the words.
    if (error.textId != 0) {
        return {WarningSeverity::danger, error.textId, std::move(args)};
    }
    if (!error.table.empty()) {
        return {WarningSeverity::danger, error.table, error.key, std::move(args)};
    }
    return {WarningSeverity::danger, error.text};
}

/// The first cylinder the cave engine divides by (back gas, sidemount sides, stages) that
/// holds no water volume, or -1.
std::int64_t emptyCylinder(const PlanInput& input, const VizuPlan& cave) {
    std::vector<std::int64_t> used = VizuRoute::stageCylinders(input, cave);
    used.push_back(VizuRoute::bottomCylinder(input, cave));
    if (const auto pair = VizuRoute::sidemountPair(input, cave)) {
        used.push_back(pair->first);
        used.push_back(pair->second);
    }
    // Sorting makes the answer the lowest index among the empty cylinders, whatever part it plays
    // in the dive. Any -1 sorts to the front and is skipped below, and an index that occurs twice
    // does no harm.
    std::sort(used.begin(), used.end());
    for (const std::int64_t c : used) {
        // The volume test is written as a negated "greater than 0 and finite" so that NaN counts
        // as empty too: a plain `volumeL <= 0` would be false for NaN and let it through.
        if (c >= 0 && static_cast<std::size_t>(c) < input.cylinders.size() &&
            !(input.cylinders[static_cast<std::size_t>(c)].volumeL > 0 &&
              std::isfinite(input.cylinders[static_cast<std::size_t>(c)].volumeL))) {
            return c;
        }
    }
    return -1;
}

// A negative index marks a stage without a cylinder. A plan without stages passes, because
// `all_of` is true for an empty list.
bool everyStageHasCylinder(const std::vector<std::int64_t>& stageCylinders) {
    return std::all_of(stageCylinders.begin(), stageCylinders.end(),
                       [](std::int64_t c) { return c >= 0; });
}

} // namespace

std::optional<PlanWarning> vizuPlanProblem(const VizuPlan& cave) {
    if (auto error = vizuPlanError(cave)) {
        return kept(*error);
    }
    return std::nullopt;
}

Prepared prepared(const PlanInput& input) {
    if (!input.vizu) {
        return failure(VizuText::errPoints);
    }
    const VizuPlan& cave = *input.vizu;
    // The checks run in a fixed order and the first that fails gives the only reason reported. The
    // cylinder checks come last, and the merge and the compilation below start only once all of
    // them have passed.
    if (auto error = VizuAtlasRoutes::gateOf(input)) {
        return failure(std::move(*error));
    }
    if (auto reason = vizuPlanProblem(cave)) {
        return failure(std::move(*reason));
    }
    if (auto error = VizuRoute::externalCacheError(input)) {
        return failure(std::move(*error));
    }
    if (auto error = VizuThrough::error(input)) {
        return failure(std::move(*error));
    }
    if (!everyStageHasCylinder(VizuRoute::stageCylinders(input, cave))) {
        return failure(VizuText::errStage);
    }
    if (VizuRoute::bottomCylinder(input, cave) < 0) {
        return failure(VizuText::errGas);
    }
    // Turn pressures, shares and pair merges divide by these volumes: an empty one is an input
    // error, never a pressure that is not a number.
    if (const std::int64_t empty = emptyCylinder(input, cave); empty >= 0) {
        return failure(
            VizuText::errEmptyCylinder,
            {WarningArg::gas(input.cylinders[static_cast<std::size_t>(empty)].gas.name())});
    }

    PlanInput ready = input;
    if (const auto pair = VizuRoute::sidemountPair(input, cave)) {
        // `a` and `b` refer to `input`, not to the copy `ready`. The weighted pressure below
        // therefore still reads the first side's own volume after `merged.volumeL` has been
        // overwritten with the sum.
        const Cylinder& a = input.cylinders[static_cast<std::size_t>(pair->first)];
        const Cylinder& b = input.cylinders[static_cast<std::size_t>(pair->second)];
        const double volume = a.volumeL + b.volumeL;
        // The first side takes on the gas of both, while the second stays in the list unchanged so
        // that cylinder indexes keep their meaning. Pressure is weighted by volume: 12 L at 200
        // bar and 8 L at 150 bar become 20 L at (2400 + 1200) / 20 = 180 bar.
        Cylinder& merged = ready.cylinders[static_cast<std::size_t>(pair->first)];
        merged.volumeL = volume;
        // A volume used as a divisor counts as at least 0.1 L, so an empty pair never gives a
        // pressure that is not a number.
        merged.startPressureBar =
            (a.startPressureBar * a.volumeL + b.startPressureBar * b.volumeL) /
            std::max(volume, 0.1);
    }
    // Compiled from `ready` after the merge, so the route is built with the merged cylinder rather
    // than with two separate sides.
    ready.levels = VizuRoute::compile(ready, cave).levels;
    return Prepared{std::move(ready), std::nullopt};
}

PlanInput compiledLevels(const PlanInput& input) {
    if (!input.vizu) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    // Unlike `prepared`, this gives no reason when the line cannot be compiled: the input comes
    // back with the levels it already had. Stages and bottom gas must have their cylinders before
    // `compile` is called.
    if (cave.validationError() || !everyStageHasCylinder(VizuRoute::stageCylinders(input, cave)) ||
        VizuRoute::bottomCylinder(input, cave) < 0) {
        return input;
    }
    PlanInput result = input;
    // The assumed depths shape the levels only; the plan keeps its points as the diver left them.
    result.levels = VizuRoute::compile(input, VizuDepths::appliedVizu(cave)).levels;
    return result;
}

PlanInput withCompiledLevels(const PlanInput& input) {
    // An input for which `sealed` has an answer is returned in that form, and its levels are not
    // compiled here.
    if (auto sealed = VizuAtlasRoutes::sealed(input)) {
        return std::move(*sealed);
    }
    return compiledLevels(input);
}

std::optional<std::vector<TeamMember>> planTeam(const PlanInput& input) {
    // A team needs at least two divers; with fewer the answer is nothing rather than a list of
    // one, so a caller can tell that the plan brings no team of its own.
    if (!input.vizu || !input.vizu->team || input.vizu->team->size() < 2) {
        return std::nullopt;
    }
    std::vector<TeamMember> team;
    for (const VizuDiver& diver : *input.vizu->team) {
        team.push_back(TeamMember{diver.id, diver.name, diver.sacLpm, diver.cylinders});
    }
    return team;
}

std::vector<TeamMember> defaultTeam(const PlanInput& input) {
    std::vector<std::int64_t> stages;
    if (input.vizu) {
        // Without a cave plan the list stays empty, so no cylinder counts as a stage in the loops
        // below.
        stages = VizuRoute::stageCylinders(input, *input.vizu);
    }
    const auto isStage = [&](std::int64_t c) {
        return std::find(stages.begin(), stages.end(), c) != stages.end();
    };
    std::vector<TeamCylinder> cylinders;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const Cylinder& c = input.cylinders[i];
        // Stages are left out here because the second loop appends them, flagged `true`, after the
        // other cylinders; without this test they would be listed twice. Diluent is never shared
        // out to the team, and on a rebreather plan neither is a cylinder with the bottom role.
        if (!c.enabled || c.role == GasRole::diluent || isStage(static_cast<std::int64_t>(i)) ||
            (input.isCCR() && c.role == GasRole::bottom)) {
            continue;
        }
        cylinders.push_back(TeamCylinder{c.gas, c.volumeL, c.startPressureBar, false});
    }
    for (const std::int64_t s : stages) {
        // A stage without a cylinder has a negative index, which would turn into a huge one in the
        // cast.
        if (s >= 0) {
            const Cylinder& c = input.cylinders[static_cast<std::size_t>(s)];
            cylinders.push_back(TeamCylinder{c.gas, c.volumeL, c.startPressureBar, true});
        }
    }
    const double sac = input.settings.sacBottom;
    // Both divers get identical cylinders and the same bottom consumption, so the two differ only
    // in id and name.
    return {TeamMember{"A", "A", sac, cylinders}, TeamMember{"B", "B", sac, cylinders}};
}

std::vector<PlanWarning> retiredRuleWarnings(const PlanInput& input) {
    std::vector<PlanWarning> warnings;
    if (!input.vizu) {
        return warnings;
    }
    const VizuPlan& cave = *input.vizu;
    // The two notices are independent: a plan can get both, the retired rule first, or none.
    if (TurnRules::retired(cave.turnRule)) {
        warnings.emplace_back(WarningSeverity::warning, VizuExtraText::tableName,
                              TurnRules::retiredNoticeKey, std::vector<WarningArg>{});
    }
    if (cave.softTurnShare()) {
        // Dereferencing `turnFraction` relies on `softTurnShare` being true only when a fraction
        // is set. A fraction of 0.45 is told as 45; when rounding gives no whole number, a dash
        // takes its place.
        const auto percent = roundedInt64(*cave.turnFraction * 100);
        warnings.emplace_back(WarningSeverity::danger, VizuExtraText::tableName,
                              TurnRules::softNoticeKey,
                              percent ? warningArgs(*percent) : warningArgs("—"));
    }
    return warnings;
}

std::string softShareText(double share) {
    // Uses the same key, rounding and dash as the notice in `retiredRuleWarnings`, so both tell a
    // share in the same words; change them together.
    if (const auto percent = roundedInt64(share * 100)) {
        return VizuExtraText::text(TurnRules::softNoticeKey, *percent);
    }
    return VizuExtraText::text(TurnRules::softNoticeKey, "—");
}

} // namespace ostrakel::Vizu
