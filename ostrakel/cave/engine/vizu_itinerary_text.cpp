// The words of the itinerary and of its gas-loss checks.
#include "ostrakel/cave/engine/vizu_itinerary.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_stage_breathing.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ostrakel::VizuItinerary {

namespace {

using VizuAtlasRoutes::text;

// Words the itinerary of a cave dive and the results of its gas-loss checks. A check is turned
// into warnings, with one text key and severity chosen per finding, and each is wrapped again when
// a target distance is given; rows become table cells of finished text. Both paths name cylinders
// through the same helpers, where a negative index means no cylinder and lookups are
// bounds-checked. A stage's position in the list of stage cylinders doubles as its index into the
// plan's stages, so those two must stay in the same order.
const Cylinder* cylinderOf(const PlanInput& input, std::int64_t c) {
    if (c < 0 || static_cast<std::size_t>(c) >= input.cylinders.size()) {
        return nullptr;
    }
    return &input.cylinders[static_cast<std::size_t>(c)];
}

/// The side name of a sidemount cylinder, else nothing.
std::optional<std::string> sideName(const PlanInput& input, const VizuPlan& cave, std::int64_t c) {
    if (const auto pair = VizuRoute::sidemountPair(input, cave)) {
        if (c == pair->first || c == pair->second) {
            return label(input, cave, c);
        }
    }
    return std::nullopt;
}

using Vizu::keptOr;
using Vizu::plainArg;

// An absent name and an empty one both become a dash, so the sentence keeps something in its gas
// slot.
WarningArg shownGas(const std::optional<std::string>& name) {
    return name && !name->empty() ? WarningArg::gas(*name) : plainArg("—");
}

/// The label of a cylinder in the loss checks: a sidemount side, a stage, the back gas or a gas.
WarningArg shortLabel(const PlanInput& input, const VizuPlan& cave, std::int64_t c) {
    // The order of these tests decides the name when a cylinder fits several. A sidemount side
    // that is also the bottom cylinder gets its side label, because this test comes before the
    // back gas one.
    if (sideName(input, cave, c)) {
        return labelArg(input, cave, c);
    }
    if (c < 0) {
        return plainArg("—");
    }
    const auto stageCyl = VizuRoute::stageCylinders(input, cave);
    if (const auto at = std::find(stageCyl.begin(), stageCyl.end(), c); at != stageCyl.end()) {
        // The distance from the start of the list is the stage's index, which is what the stage
        // label is looked up by, not the cylinder index.
        return Vizu::stageLabelArg(input, cave, at - stageCyl.begin());
    }
    // On a CCR plan the bottom cylinder is not called back gas; it falls through to the name of
    // its gas.
    if (c == VizuRoute::bottomCylinder(input, cave) && !input.isCCR()) {
        return WarningArg::nested(VizuText::bottomName);
    }
    return shownGas(cylinderOf(input, c) ? std::optional(cylinderOf(input, c)->gas.name())
                                         : std::nullopt);
}

// Names sides as shortLabel does but leaves every other cylinder to cylinderLabelArg, including
// the negative index, which gets no dash here.
WarningArg nameOf(const PlanInput& input, const VizuPlan& cave, std::int64_t c) {
    if (sideName(input, cave, c)) {
        return labelArg(input, cave, c);
    }
    return Vizu::cylinderLabelArg(input, cave, c);
}

// Passes true where haveBar passes false, so the two are not interchangeable even for equal
// litres: what is required goes through this one, what is held through the other.
WarningArg needBar(double litres, double volume) {
    return GasWords::litresAsBarArg(litres, volume, true);
}
WarningArg haveBar(double litres, double volume) {
    return GasWords::litresAsBarArg(litres, volume, false);
}

// Names the point of a loss and adds the row's own distance when it differs from the point's. A
// row at 250 m tied to a point at 300 m reads as the point's name, then " · ", then 250 m.
WarningArg place(const VizuPlan& cave, const PrimaryLoss& row) {
    const auto p = static_cast<std::ptrdiff_t>(row.point);
    // An index outside the plan's points borrows the row's distance, so the comparison below
    // matches and no second distance is added.
    const double own = p >= 0 && static_cast<std::size_t>(p) < cave.points.size()
                           ? cave.points[static_cast<std::size_t>(p)].distanceM
                           : row.distanceM;
    // The distances are compared as formatted text, so a difference too small to be shown does not
    // print the same figure twice.
    WarningArg where = VizuFormat::metres(own) == VizuFormat::metres(row.distanceM)
                           ? Vizu::pointAtArg(cave, p)
                           : WarningArg::joined({Vizu::pointNameArg(cave, p), plainArg(" · "),
                                                 WarningArg::format("metres", row.distanceM)});
    // Only the way out gets a suffix; a place without one is on the way in.
    if (!row.inbound) {
        return WarningArg::joined({std::move(where), plainArg(" ("),
                                   WarningArg::nested(VizuAtlasRoutes::tableName, "IT_OUT"),
                                   plainArg(")")});
    }
    return where;
}

/// One check line kept by its key in the route texts.
PlanWarning line(WarningSeverity severity, std::string_view key, std::vector<WarningArg> args) {
    return PlanWarning(severity, VizuAtlasRoutes::tableName, key, std::move(args));
}

// Uses the same table as line but gives an argument instead of a warning, for texts that are
// joined to others or nested in them.
WarningArg keyed(std::string_view key, std::vector<WarningArg> args = {}) {
    return WarningArg::nested(VizuAtlasRoutes::tableName, key, std::move(args));
}

std::string upper(std::string_view raw) {
    std::string out(raw);
    for (char& c : out) {
        // The cast to unsigned char is needed because std::toupper is undefined for the negative
        // values a plain char may hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string trimmedText(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\n\r");
    // Blank text has no first character to keep; without this return, substr would be called with
    // npos and throw.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\n\r");
    return s.substr(first, last - first + 1);
}

// {0} the cylinder, {1} its pressure, {2} what set the turn: a turn short of the target.
constexpr TextId limitTurnText{21470};
/// {0} the cylinder, {1} its pressure: a turn short of the target, where no turn pressure of
/// the plan as written applies.
constexpr TextId plainTurnText{27650};
/// {0} the stage, {1} its drop pressure, {2} what it holds on arrival.
constexpr TextId dropAtText{30491};

/// What sets a turn short of the target, as the turn's other outputs name it.
std::string limitName(const VizuPlan& cave, Vizu::TurnLimit limit) {
    switch (limit) {
    case Vizu::TurnLimit::rockBottom:
        return VizuRouteKinds::text("LIMIT_RB");
    case Vizu::TurnLimit::rule:
        return VizuRouteKinds::text("LIMIT_RULE", VizuFormat::ruleName(cave));
    }
    // Reached for a value outside the listed cases, which is then worded as the rule.
    return VizuRouteKinds::text("LIMIT_RULE", VizuFormat::ruleName(cave));
}

// Tells whether the row holds a turn set by a limit or by a limit label; cells uses it to choose
// how the run time is written.
bool turnsAtLimit(const Row& row) {
    return std::ranges::any_of(row.events, [](const Ev& ev) {
        return ev.kind == Kind::turn && (ev.limit || ev.limitLabel);
    });
}

// Gives text only for a stage that has an external cache depth; any other cylinder yields an empty
// string. The way in takes the slate wording, the rest the pickup wording, and both get the same
// gas, depth and pressure. A missing pressure is shown as 0.
std::string cacheText(const PlanInput& input, const VizuPlan& cave, const Ev& ev, bool inbound) {
    const auto stageCyl = VizuRoute::stageCylinders(input, cave);
    const auto at = std::find(stageCyl.begin(), stageCyl.end(), ev.cylinder);
    if (at == stageCyl.end()) {
        return {};
    }
    const VizuStage& stage = cave.stages[static_cast<std::size_t>(at - stageCyl.begin())];
    const Cylinder* cyl = cylinderOf(input, ev.cylinder);
    if (!stage.externalCacheDepthM || !cyl) {
        return {};
    }
    const std::string gas = detail::vizu::gasShown(cyl->gas.name());
    const std::string bar = barC(ev.bar.value_or(0), input, ev.cylinder);
    if (inbound) {
        return VizuExtraText::text("ED_SLATE_IN", gas,
                                   detail::vizu::depthText(*stage.externalCacheDepthM), bar);
    }
    return VizuEntryDrop::pickupText(cave, gas, *stage.externalCacheDepthM, bar);
}

} // namespace

// Gives nothing for a cylinder that is no stage. For a stage, VizuEntryDrop decides, and a label
// from it makes cells print that label in place of the cylinder's name and the distance of its
// point.
std::optional<std::string> cacheLabel(const PlanInput& input, const VizuPlan& cave,
                                      std::int64_t cylinder) {
    const auto stageCyl = VizuRoute::stageCylinders(input, cave);
    const auto at = std::find(stageCyl.begin(), stageCyl.end(), cylinder);
    if (at == stageCyl.end()) {
        return std::nullopt;
    }
    return VizuEntryDrop::label(input,
                                cave.stages[static_cast<std::size_t>(at - stageCyl.begin())]);
}

namespace {

// Adds the lines in a fixed order: share on the way in, primary loss, deco losses, stages under
// the floor, then deco gas issues. Without a cave plan or a check there is nothing to say and the
// list is empty.
std::vector<PlanWarning> checkLines(const PlanInput& input, const std::optional<Check>& check) {
    std::vector<PlanWarning> out;
    if (!input.vizu || !check) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    const auto stageCyl = VizuRoute::stageCylinders(input, cave);
    const std::int64_t back = VizuRoute::bottomCylinder(input, cave);
    const auto pair = VizuRoute::sidemountPair(input, cave);
    const double floorBar = cave.outOfGas.floorBar;
    // An unknown cylinder counts as 0 litres, so any division by this volume needs its own lower
    // bound, as backL gets below.
    const auto volumeOf = [&](std::int64_t c) {
        const Cylinder* cyl = cylinderOf(input, c);
        return cyl ? cyl->volumeL : 0.0;
    };

    if (check->inboundShare) {
        const double s = *check->inboundShare;
        // Rounds half up to a whole percent: a share of 0.336 gives floor(34.1), so 34 %.
        const std::string percent =
            std::to_string(VizuFormat::toInt(std::floor(100 * s + 0.5))) + " %";
        // The limit is one third plus a millionth, so a share of exactly one third stays
        // information and is not lifted to a warning by floating-point error.
        out.push_back(
            line(s > 0.3333343333333333 ? WarningSeverity::warning : WarningSeverity::info,
                 check->halfStages ? "CHK_SHARE_HALF" : "CHK_SHARE", {plainArg(percent)}));
    }
    // At most one primary loss line is added, by the first case that fits: sides of different gas,
    // a need that is not a number, a hazard, then the comparison of need and supply. The earlier
    // cases have no usable pair of pressures to compare.
    if (const auto& row = check->primaryLoss) {
        const WarningArg where = place(cave, *row);
        if (check->primaryMixed && pair) {
            out.push_back(line(
                WarningSeverity::danger, "CHK_PRIMARY_MIX",
                {shownGas(input.cylinders[static_cast<std::size_t>(pair->first)].gas.name()),
                 shownGas(input.cylinders[static_cast<std::size_t>(pair->second)].gas.name())}));
        } else if (std::isnan(row->needL)) {
            out.push_back(line(WarningSeverity::danger, "CHK_PRIMARY_ERR", {where}));
        } else if (row->hazard) {
            out.push_back(line(WarningSeverity::danger, "CHK_PRIMARY_HAZARD",
                               {where, keptOr(row->hazardArg, *row->hazard)}));
        } else if (!check->twinset) {
            // The pressures refer to one cylinder: the second side of a sidemount pair, else the
            // back cylinder.
            const double v = pair ? volumeOf(pair->second) : volumeOf(back);
            // A supply that has gone negative is shown as 0, while row->ok still decides between
            // the information and the danger line.
            out.push_back(
                line(row->ok ? WarningSeverity::info : WarningSeverity::danger,
                     row->ok ? "CHK_PRIMARY_OK" : "CHK_PRIMARY_SHORT",
                     {where, needBar(row->needL, v), haveBar(std::max(row->haveL, 0.0), v)}));
        } else {
            // For a twinset the pressures are worked out on half its volume: a set of 24 L gives v
            // = 12.
            const double v = volumeOf(back) / 2;
            // Joins two sentences, the result and one for the kind of twinset. The second key is
            // built from the raw value in capitals, so a new kind of twinset needs a text under
            // its own CHK_TWIN_ key.
            out.emplace_back(
                row->ok ? WarningSeverity::info : WarningSeverity::danger,
                WarningArg::joined(
                    {keyed(row->ok ? "CHK_TWIN_OK" : "CHK_TWIN_SHORT",
                           {where, needBar(row->needL, v), haveBar(std::max(row->haveL, 0.0), v)}),
                     plainArg(" "), keyed("CHK_TWIN_" + upper(rawValue(*check->twinset)))}));
        }
    }
    // Each loss gives one line or none, by the first branch that fits. Errors and hazards come
    // first because the figures read further down belong to a loss that could be run through.
    for (const auto& loss : check->decoLoss) {
        const WarningArg m = shortLabel(input, cave, loss.cylinder);
        if (loss.error) {
            out.push_back(line(WarningSeverity::danger, "CHK_DECO_ERR",
                               {m, keptOr(loss.errorArg, *loss.error)}));
        } else if (loss.hazard) {
            out.push_back(line(WarningSeverity::danger, "CHK_DECO_HAZARD",
                               {m, keptOr(loss.hazardArg, *loss.hazard)}));
        } else if (loss.ok && loss.shortCylinder < 0 && !loss.ascentGas &&
                   loss.ascentNeedL <= 1e-9) {
            // The loss is fine, no cylinder runs short, no ascent gas is named and nothing is
            // needed from one: there is no figure to print, so the line is left out.
            continue;
        } else if (loss.shortCylinder < 0 &&
                   (!loss.backAtExit || *loss.backAtExit >= floorBar - 1e-9) &&
                   PlanFormatter::clock(loss.runtimeMin.value_or(0)) ==
                       PlanFormatter::clock(loss.normalRuntimeMin)) {
            // "43 min instead of 43 min" reads as a fault in the figures: the loss costs less
            // than the minute the run time is shown in.
            out.push_back(
                line(loss.ok ? WarningSeverity::info : WarningSeverity::danger,
                     loss.ok ? "CHK_DECO_OK_SAME" : "CHK_DECO_SHORT_SAME",
                     {m, WarningArg::minutes(loss.normalRuntimeMin), shownGas(loss.ascentGas),
                      needBar(loss.ascentNeedL, loss.ascentVolumeL),
                      haveBar(loss.ascentHaveL, loss.ascentVolumeL)}));
        } else if (loss.shortCylinder < 0 &&
                   (!loss.backAtExit || *loss.backAtExit >= floorBar - 1e-9)) {
            // The shown run times differ here, so both are named, for instance 47 min against a
            // normal 43 min. An unset backAtExit counts as meeting the floor.
            out.push_back(
                line(loss.ok ? WarningSeverity::info : WarningSeverity::danger,
                     loss.ok ? "CHK_DECO_OK" : "CHK_DECO_SHORT",
                     {m, WarningArg::minutes(loss.runtimeMin.value_or(0)),
                      WarningArg::minutes(loss.normalRuntimeMin), shownGas(loss.ascentGas),
                      needBar(loss.ascentNeedL, loss.ascentVolumeL),
                      haveBar(loss.ascentHaveL, loss.ascentVolumeL)}));
        } else if (loss.shortCylinder < 0) {
            // backAtExit can be dereferenced here: the branches above have already taken the cases
            // where it is unset or meets the floor.
            out.push_back(line(WarningSeverity::danger, "CHK_DECO_BACK_FLOOR",
                               {m, barCArg(*loss.backAtExit, input, back),
                                WarningArg::measure(floorBar, UnitQuantity::pressure)}));
        } else {
            // A cylinder that runs short outranks the back gas floor: when both apply, only the
            // cylinder is named.
            out.push_back(line(WarningSeverity::danger, "CHK_DECO_SHORT_CYL",
                               {m, nameOf(input, cave, loss.shortCylinder),
                                barCArg(loss.shortBar.value_or(0), input, loss.shortCylinder)}));
        }
    }
    for (const auto& entry : check->stageFloor) {
        // An entry is a stage index followed by a pressure; one that lacks either is passed over.
        if (entry.size() < 2) {
            continue;
        }
        const auto i = static_cast<std::size_t>(entry[0]);
        const std::int64_t c = i < stageCyl.size() ? stageCyl[i] : -1;
        const double p = entry[1];
        // The back gas breathes what the stage lacks, as the gas left counts it: the line names
        // that pressure of back gas, never a shortfall of the stage's own.
        const double backL = volumeOf(back) + (pair ? volumeOf(pair->second) : 0.0);
        // A pressure down to half a bar below zero still counts as a stage under the floor; beyond
        // that it is one that ran out. Naming the draw on back gas needs both a back cylinder and
        // a known stage cylinder.
        if (p < -0.5 && back >= 0 && c >= 0) {
            // Converts the stage's shortfall into bar of back gas through litres. An 11 L stage at
            // -20 bar lacks 220 L, which over 22 L of back gas is 10 bar. The lower bound of 0.1 L
            // keeps the division defined when the volume is unknown.
            out.push_back(
                line(WarningSeverity::danger, "CHK_STAGE_CARRIED",
                     {labelArg(input, cave, c),
                      GasWords::shortBarArg(-p * volumeOf(c) / (backL <= 0.1 ? 0.1 : backL))}));
        } else if (p < -0.5) {
            // Without a back cylinder or a known stage cylinder there is nothing to convert with,
            // so the stage's own negative pressure is passed on.
            out.push_back(line(WarningSeverity::danger, "CHK_STAGE_EMPTY",
                               {labelArg(input, cave, c), barCArg(p, input, c)}));
        } else {
            out.push_back(line(WarningSeverity::warning, "CHK_STAGE_FLOOR",
                               {labelArg(input, cave, c), barCArg(p, input, c),
                                WarningArg::measure(floorBar, UnitQuantity::pressure)}));
        }
    }
    for (const auto& issue : check->decoIssues) {
        // An issue is a stage index followed by a code. The index is checked before use because it
        // reaches cave.stages directly.
        if (issue.size() < 2 || issue[0] < 0 ||
            static_cast<std::size_t>(issue[0]) >= cave.stages.size()) {
            continue;
        }
        const auto i = static_cast<std::size_t>(issue[0]);
        const std::int64_t c = i < stageCyl.size() ? stageCyl[i] : -1;
        const WarningArg name = nameOf(input, cave, c);
        // Code 1 needs only the cylinder's name; any other code is worded as a gas placed too deep
        // and needs the depths worked out below.
        if (issue[1] == 1) {
            out.push_back(line(WarningSeverity::warning, "CHK_DECO_IN", {name}));
            continue;
        }
        const VizuStage& stage = cave.stages[i];
        const std::int64_t d = VizuRoute::dropIndex(cave, stage);
        double depth = 0;
        // An external cache depth takes precedence over the depth of the drop point; with neither,
        // the depth stays 0.
        if (stage.externalCacheDepthM) {
            depth = *stage.externalCacheDepthM;
        } else if (d >= 0) {
            depth = cave.points[static_cast<std::size_t>(d)].depthM;
        }
        double maxDepth = 0;
        if (const Cylinder* cyl = cylinderOf(input, c); cyl && cyl->gas.fO2 > 0) {
            // The deepest depth for the gas is where its oxygen pressure reaches the switch limit
            // plus the allowance. If those add up to 1.6 bar and the gas has fO2 0.5, the ambient
            // pressure is 3.2 bar, which the environment turns into a depth. A gas without oxygen
            // is kept out, as it would divide by zero.
            maxDepth =
                input.env.depthAtPressure((cyl->switchPpO2.value_or(input.settings.decoSwitchPpO2) +
                                           PlanSettings::switchPpO2AllowanceBar) /
                                          cyl->gas.fO2);
        }
        WarningArg deep =
            keyed("CHK_DECO_DEEP", {name, WarningArg::measure(depth, UnitQuantity::depth),
                                    WarningArg::format("depthLimit", maxDepth)});
        // The extra sentence is for a stage dropped at the first point, where the depth in the
        // message is that point's own and not an external cache depth.
        if (d == 0 && !stage.externalCacheDepthM && VizuEntryDrop::field(input, stage)) {
            deep = WarningArg::joined(
                {std::move(deep), plainArg(" "),
                 WarningArg::nested(VizuExtraText::tableName, "ED_FIELD_POINT")});
        }
        out.emplace_back(WarningSeverity::danger, std::move(deep));
    }
    return out;
}

// {0} the target distance, {1} the whole check line it is put around.
constexpr TextId toTargetLine{25101};
/// {0} the leg ("In", "Turn", "Out"), {1} the point's name: a title of an itinerary row.
constexpr TextId legAndPlaceText{28760};
/// {0} the stage, {1} the deepest the leg goes, {2} the stage's maximum depth.
constexpr TextId notBreathableText{28981};

} // namespace

std::vector<PlanWarning> lines(const PlanInput& input, const std::optional<Check>& check) {
    std::vector<PlanWarning> out = checkLines(input, check);
    // Without a target distance the check lines go out as they are.
    if (!check || !check->targetM) {
        return out;
    }
    // Checked on the whole line while the dive turns short of it: each line names that dive, so
    // that none is read as a figure of the dive turned short.
    for (auto& line : out) {
        // Severity is carried over unchanged, and the message goes in as a nested argument, so it
        // is not flattened to text before it is wrapped.
        line = PlanWarning(
            line.severity,
            WarningArg::nested(static_cast<int>(toTargetLine),
                               {WarningArg::format("metres", *check->targetM), line.kept()}));
    }
    return out;
}

// Says why a deco loss fails, with the same precedence as checkLines: error, hazard, short
// cylinder, back gas under the floor. It does not read loss.ok, and the last case is what remains,
// so call it for losses that failed; one that held would be given the ascent reason too.
WarningArg reasonArg(const PlanInput& input, const VizuPlan& cave, const DecoLoss& loss) {
    if (loss.error) {
        return keptOr(loss.errorArg, *loss.error);
    }
    if (loss.hazard) {
        return keptOr(loss.hazardArg, *loss.hazard);
    }
    if (loss.shortCylinder >= 0) {
        return keyed("CHK_REASON_SHORT",
                     {labelArg(input, cave, loss.shortCylinder),
                      barCArg(loss.shortBar.value_or(0), input, loss.shortCylinder)});
    }
    // The same tolerance as in checkLines, so a loss on the edge of the floor is judged alike in
    // both places.
    if (loss.backAtExit && *loss.backAtExit < cave.outOfGas.floorBar - 1e-9) {
        return keyed("CHK_REASON_BACK",
                     {barCArg(*loss.backAtExit, input, VizuRoute::bottomCylinder(input, cave)),
                      WarningArg::measure(cave.outOfGas.floorBar, UnitQuantity::pressure)});
    }
    return keyed("CHK_REASON_ASCENT",
                 {shownGas(loss.ascentGas), needBar(loss.ascentNeedL, loss.ascentVolumeL),
                  haveBar(loss.ascentHaveL, loss.ascentVolumeL)});
}

std::string reason(const PlanInput& input, const VizuPlan& cave, const DecoLoss& loss) {
    return reasonArg(input, cave, loss).shownText();
}

std::string assumption(const PlanInput& input, const std::optional<Check>& check) {
    if (!input.vizu) {
        return {};
    }
    // Without a check, half the sidemount balance of the plan stands in: a balance of 20 bar gives
    // 10.
    const double imbalance = check ? check->imbalanceBar : input.vizu->sidemountBalanceBar / 2;
    return text("CHK_ASSUME", detail::vizu::pressureText(input.vizu->outOfGas.floorBar),
                detail::vizu::pressureText(imbalance));
}

// Splits one translated text at its bars, so "A|B|C" gives three titles. Each row from cells has
// six entries, so the text needs five bars to head them all, in the same order. An empty text
// still gives one empty title.
std::vector<std::string> header() {
    const std::string all = text("IT_HEAD");
    std::vector<std::string> titles;
    std::size_t start = 0;
    while (true) {
        const auto at = all.find('|', start);
        // The last piece has no bar after it; passing npos as the length takes the rest of the
        // text.
        titles.push_back(all.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) {
            return titles;
        }
        start = at + 1;
    }
}

// Writes six entries per row: place, run time, events, what is breathed, what is carried and what
// lies in the cave. Without a cave plan the table is empty, even if rows were given.
std::vector<std::vector<std::string>> cells(const PlanInput& input, const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> out;
    if (!input.vizu) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    const auto pair = VizuRoute::sidemountPair(input, cave);
    const auto group = [&](std::int64_t c) {
        // The first side stands for the pair and prints both names with a slash; the second side,
        // asked for by its own index, prints alone.
        if (pair && c == pair->first) {
            return shortLabel(input, cave, c).shownText() + "/" +
                   shortLabel(input, cave, pair->second).shownText();
        }
        return shortLabel(input, cave, c).shownText();
    };
    const auto rule = [&input](const std::optional<double>& r, std::int64_t cylinder) {
        return r ? turnBarC(*r, input, cylinder) : std::string("—");
    };
    // A stage breathed on a leg deeper than its gas allows: the check fails the plan for it,
    // and the row says so instead of telling the diver to breathe it there.
    const auto tooDeep = [&](std::size_t i) -> std::optional<std::pair<double, double>> {
        const Row& row = rows[i];
        const auto maxDepthM = Vizu::stageMaxDepthM(input, row.breathing);
        if (!maxDepthM) {
            return std::nullopt;
        }
        // A leg runs from this row to the next, so its deepest depth is the larger of the two
        // ends; the surface row does not count. A row at 20 m followed by one at 32 m, with a
        // limit of 30 m, gives 32 and 30.
        double deepestM = row.depthM;
        if (i + 1 < rows.size() && rows[i + 1].leg != 3) {
            deepestM = std::max(deepestM, rows[i + 1].depthM);
        }
        if (!Vizu::pastStageDepth(deepestM, *maxDepthM)) {
            return std::nullopt;
        }
        return std::pair{deepestM, *maxDepthM};
    };
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        const auto unbreathable = tooDeep(index);
        std::vector<std::string> cellRow;
        // The surface row has no place to name, so its first entry is a single word without
        // distance or depth.
        if (row.leg == 3) {
            cellRow.push_back(text("IT_SURFACE"));
        } else {
            std::string phase;
            if (row.leg == 0) {
                phase = text("IT_IN");
            } else if (row.leg == 1) {
                phase = text("IT_TURN_LEG");
            } else if (row.leg == 2) {
                phase = text("IT_OUT");
            }
            const std::string place =
                row.name.empty() ? phase : I18n::text(legAndPlaceText, phase, row.name);
            // Trimming removes the leading space left when both the phase and the name are empty,
            // as for a leg number not listed above.
            cellRow.push_back(trimmedText(place + " · " + VizuFormat::metres(row.distanceM) +
                                          " / " + detail::vizu::depthText(row.depthM)));
        }
        // Run times read as the schedule's and the time lines' do; a turn short of the target
        // never later than it is.
        cellRow.push_back(turnsAtLimit(row) ? detail::vizu::latestClock(row.rt)
                                            : detail::vizu::runClock(row.rt));
        std::string events;
        for (const Ev& ev : row.events) {
            // The start of or switch to a stage that is too deep is left out here because the
            // breathing entry carries the message instead. The row's other events for that
            // cylinder are still listed.
            if (unbreathable && ev.cylinder == row.breathing &&
                (ev.kind == Kind::start || ev.kind == Kind::switchTo)) {
                continue;
            }
            const std::string name = ev.cylinder >= 0 ? group(ev.cylinder) : std::string();
            // What the cylinder holds at the turn is read as its turn pressure is, the turn
            // line's one rounding: a gauge taken down beside it would name a turn below its
            // own turn pressure. Every other event names what the cylinder holds.
            const std::string bar = ev.kind == Kind::turn
                                        ? turnBarC(ev.bar.value_or(0), input, ev.cylinder)
                                        : barC(ev.bar.value_or(0), input, ev.cylinder);
            std::string t;
            switch (ev.kind) {
            case Kind::deposit:
                // A traverse has its own wording for leaving a cylinder, with the same name and
                // pressure.
                t = text(cave.kind() == VizuRouteKind::traverse ? "IT_DEPOSIT_ENTRY" : "IT_DEPOSIT",
                         name, bar);
                break;
            case Kind::start:
                t = text("IT_START", name, bar);
                break;
            case Kind::drop:
                // The drop pressure is the rule's, as the turn line names it; what the stage
                // holds on reaching the point is told beside it, labelled as such.
                t = I18n::text(dropAtText, name,
                               ev.ruleBar ? turnBarC(*ev.ruleBar, input, ev.cylinder)
                                          : std::string("—"),
                               VizuFormat::onArrival(bar));
                break;
            case Kind::switchTo:
                t = text("IT_SWITCH", name, bar);
                break;
            case Kind::turn:
                // The turn takes the most specific cause it has: a ready label, then a limit, then
                // the pressure of the rule, and last the plain text without a cause.
                if (ev.limitLabel) {
                    t = I18n::text(limitTurnText, name, bar, I18n::text(*ev.limitLabel));
                } else {
                    t = ev.limit ? I18n::text(limitTurnText, name, bar, limitName(cave, *ev.limit))
                        : ev.ruleBar ? text("IT_TURN", name, bar, rule(ev.ruleBar, ev.cylinder))
                                     : I18n::text(plainTurnText, name, bar);
                }
                break;
            case Kind::pickup:
                t = text("IT_PICKUP", name, bar);
                break;
            case Kind::available:
                t = text("IT_AVAILABLE", name, bar, detail::vizu::depthText(row.depthM));
                break;
            case Kind::surface:
                t = text("IT_END");
                break;
            case Kind::cache:
                // The leg picks the wording: leg 0 is the way in, and any other leg is told as a
                // pickup.
                t = cacheText(input, cave, ev, row.leg == 0);
                break;
            }
            events += (events.empty() ? "" : "; ") + t;
        }
        cellRow.push_back(events);
        // The message replaces the cylinder's name in this entry and gives the deepest depth of
        // the leg and the stage's limit, as tooDeep returned them.
        if (unbreathable) {
            cellRow.push_back(I18n::text(
                notBreathableText, group(row.breathing),
                detail::vizu::depthText(unbreathable->first),
                Units::format(Units::wholeDown(unbreathable->second, UnitQuantity::depth),
                              UnitQuantity::depth, 0)));
        } else if (row.breathing >= 0) {
            cellRow.push_back(group(row.breathing));
        } else if (row.then.empty()) {
            cellRow.push_back("—");
        } else {
            // With no single cylinder breathed, the row lists those that follow one another,
            // joined by arrows in the order given.
            std::string then;
            for (const auto c : row.then) {
                then += (then.empty() ? "" : " → ") + group(c);
            }
            cellRow.push_back(then);
        }
        // At the turn, what the turned cylinder holds is read as the turn is: one figure in
        // both columns.
        const auto turnedHere = [&](std::int64_t c) {
            // A turn event on the first side counts for both sides, since the event names the
            // pair; a turn on any other cylinder counts for that cylinder alone.
            return std::ranges::any_of(row.events, [&](const Ev& ev) {
                return ev.kind == Kind::turn &&
                       (ev.cylinder == c || (pair && ev.cylinder == pair->first &&
                                             (c == pair->first || c == pair->second)));
            });
        };
        std::string carried;
        for (const auto& c : row.carried) {
            carried += (carried.empty() ? "" : " · ") +
                       nameOf(input, cave, c.cylinder).shownText() + " " +
                       (turnedHere(c.cylinder) ? turnBarC(c.bar, input, c.cylinder)
                                               : barC(c.bar, input, c.cylinder));
        }
        cellRow.push_back(carried);
        std::string left;
        for (const auto& l : row.left) {
            std::string piece;
            // A cylinder with a cache label is placed by that label. Any other is written with its
            // name, its pressure and the distance of the point where it lies.
            if (auto cache = cacheLabel(input, cave, l.cylinder)) {
                piece = *cache + " " + barC(l.bar, input, l.cylinder);
            } else {
                // A point index outside the plan is shown at distance 0.
                const double at =
                    l.point >= 0 && static_cast<std::size_t>(l.point) < cave.points.size()
                        ? cave.points[static_cast<std::size_t>(l.point)].distanceM
                        : 0.0;
                piece = label(input, cave, l.cylinder) + " " + barC(l.bar, input, l.cylinder) +
                        " — " + VizuFormat::metres(at);
            }
            left += (left.empty() ? "" : " · ") + piece;
        }
        // Only this entry gets a dash when empty; the entry for carried cylinders is left blank.
        cellRow.push_back(left.empty() ? std::string("—") : left);
        out.push_back(std::move(cellRow));
    }
    return out;
}

} // namespace ostrakel::VizuItinerary
