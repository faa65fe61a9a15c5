// Stages left outside the cave at the entry (an external cache) and the checks on them.
#include "ostrakel/caveroute/vizu_entry_drop.hpp"

#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <cmath>

namespace ostrakel::VizuEntryDrop {

namespace {

// Works out how deep a deco stage may be cached outside the entry, stores that depth on the stage
// and words it for fields, warnings, gear lines and slates. The shared state is the stage's
// externalCacheDepthM: setting a drop point or upgrading an older plan fills it, and the checks
// and texts read it. The limits derive from one usable depth, computed from the cylinder's gas and
// switch pressure, so field bounds, defaults and errors agree. Depth comparisons allow 1e-9 m for
// floating-point noise.
std::string depthText(double metres) {
    return Units::format(metres, UnitQuantity::depth);
}

/// One decimal rounded half up, with a decimal comma in the languages that write one.
std::string pressureText(double bar) {
    // Rounding to whole tenths first lets the digits come from integer arithmetic: 1.58 gives
    // floor(16.3) = 16, printed as 1.6. Without an integer result a dash is shown.
    const auto tenths = roundedInt64(std::floor(10 * bar + 0.5));
    if (!tenths) {
        return "—";
    }
    const std::int64_t whole = *tenths / 10;
    const std::int64_t digit = *tenths % 10;
    const std::string language = I18n::language();
    const bool comma = language == "ru" || language == "de" || language == "es";
    // Integer division drops the sign of small negatives: -0.3 bar becomes -3 tenths with whole
    // part 0, so the minus is written by hand.
    std::string text = fmt::format("{}{}", *tenths < 0 && whole == 0 ? "-" : "", whole);
    text += comma ? ',' : '.';
    text += static_cast<char>('0' + (digit < 0 ? -digit : digit));
    return text;
}

double switchPressure(const PlanInput& input, const Cylinder& cylinder) {
    return cylinder.effectiveSwitchPpO2(input.settings.decoSwitchPpO2);
}

std::string gasNameOf(const PlanInput& input, const VizuStage& stage) {
    const auto c = cylinder(input, stage);
    return c ? GasWords::shown(c->gas.name()) : std::string("—");
}

std::string labelText(const PlanInput& input, const VizuStage& stage, double depthM) {
    return VizuExtraText::text("ED_LABEL", gasNameOf(input, stage), depthText(depthM));
}

// Reads the first point, so callers must rule out an empty line beforehand.
bool entryDepthUnknown(const VizuPlan& cave) {
    return VizuDepths::unknownIds(cave).contains(cave.points.front().id);
}

} // namespace

// Returns a copy of the first match, so changing it does not touch the input. Nothing is returned
// when the stage names a cylinder the input lacks, and callers must handle that.
std::optional<Cylinder> cylinder(const PlanInput& input, const VizuStage& stage) {
    for (const auto& c : input.cylinders) {
        if (VizuRoute::sameId(c.id, stage.cylinderId)) {
            return c;
        }
    }
    return std::nullopt;
}

bool isO2(const Gas& gas) {
    return gas.fO2 >= 0.995 && gas.fHe < 1e-9;
}

// Index 0 is the entry, so a stage dropped farther in does not qualify. The route kind is not
// looked at here; field and stageError test for a traverse themselves.
bool eligible(const PlanInput& input, const VizuStage& stage) {
    if (!input.vizu || input.settings.mode == BreathingMode::ccr) {
        return false;
    }
    const auto c = cylinder(input, stage);
    if (!c || c->role != GasRole::deco || !stage.dropPointId) {
        return false;
    }
    return input.vizu->pointIndex(*stage.dropPointId) == 0;
}

double maxDepth(const PlanInput& input, const Cylinder& cylinder) {
    const double fO2 = cylinder.gas.fO2;
    // Written as a negation so that NaN is turned away along with zero and negative fractions,
    // before the division below.
    if (!(fO2 > 0)) {
        return 0;
    }
    const double pressure =
        (switchPressure(input, cylinder) + PlanSettings::switchPpO2AllowanceBar) / fO2;
    // The 1e-6 keeps a depth that falls just short of a tenth through rounding error from losing a
    // whole step: 5.99999999 m gives 6.0, while 6.28 m still goes down to 6.2. Rounding down means
    // the result does not exceed the computed limit by more than that tolerance.
    const double depth = std::floor(input.env.depthAtPressure(pressure) * 10 + 1e-6) / 10;
    return isO2(cylinder.gas) ? std::min(depth, o2MaxM) : depth;
}

std::optional<std::pair<double, double>> range(const PlanInput& input, const Cylinder& cylinder) {
    const double usable = maxDepth(input, cylinder);
    // A usable depth of exactly 3 m still gives a range, with both ends equal; 2.9 m gives none.
    if (usable + 1e-9 < minM) {
        return std::nullopt;
    }
    return std::pair{minM, usable};
}

std::optional<double> defaultDepth(const PlanInput& input, const Cylinder& cylinder) {
    if (input.settings.mode == BreathingMode::ccr || cylinder.role != GasRole::deco ||
        !isO2(cylinder.gas)) {
        return std::nullopt;
    }
    const double usable = maxDepth(input, cylinder);
    if (usable + 1e-9 < minM) {
        return std::nullopt;
    }
    // maxDepth already caps oxygen at o2MaxM, so this second cap takes effect only if o2DefaultM
    // is set lower than that. A usable depth of 5.4 m stays 5.4.
    return std::min(usable, o2DefaultM);
}

VizuStage onDrop(const PlanInput& input, const std::optional<VizuStage>& old, VizuStage stage,
                 const VizuPlan& cave) {
    // Clearing the depth here keeps a stage moved into the cave from carrying a cache depth that
    // stageError would refuse.
    if (!stage.dropPointId || cave.points.empty() || cave.pointIndex(*stage.dropPointId) != 0) {
        stage.externalCacheDepthM.reset();
        return stage;
    }
    // A stage that was at the entry before is returned untouched, even without a cache depth, so a
    // depth the user removed is not filled in again on the next edit.
    if (old && old->dropPointId && cave.pointIndex(*old->dropPointId) == 0) {
        return stage;
    }
    // No default is given in a traverse, because stageError rejects every cache depth there.
    if (cave.kind() == VizuRouteKind::traverse) {
        return stage;
    }
    const auto c = cylinder(input, stage);
    const auto depth = c ? defaultDepth(input, *c) : std::nullopt;
    if (!depth) {
        return stage;
    }
    stage.externalCacheDepthM = *depth;
    stage.breatheIn = false;
    stage.breatheOut = false;
    return stage;
}

PlanInput legacyDefaults(const PlanInput& input) {
    if (!input.vizu || input.vizu->kind() == VizuRouteKind::traverse ||
        input.vizu->points.empty() || entryDepthUnknown(*input.vizu)) {
        return input;
    }
    const VizuPlan& cave = *input.vizu;
    const double entryDepth = cave.points.front().depthM;
    // Changes go into a copy while the tests read the original line; when no stage qualifies, the
    // input is returned as it came.
    VizuPlan changed = cave;
    bool any = false;
    for (auto& stage : changed.stages) {
        // Stages that already have a cache depth are skipped, so running this again on its own
        // result changes nothing more.
        if (stage.externalCacheDepthM || !stage.dropPointId ||
            cave.pointIndex(*stage.dropPointId) != 0 || input.settings.mode == BreathingMode::ccr) {
            continue;
        }
        const auto c = cylinder(input, stage);
        if (!c || c->role != GasRole::deco) {
            continue;
        }
        const auto depth = defaultDepth(input, *c);
        if (!depth) {
            continue;
        }
        // Oxygen that can be breathed at the entry needs no cache outside it.
        if (entryDepth > maxDepth(input, *c) + 1e-9) {
            stage.externalCacheDepthM = *depth;
            stage.breatheIn = false;
            stage.breatheOut = false;
            any = true;
        }
    }
    if (!any) {
        return input;
    }
    PlanInput result = input;
    result.vizu = std::move(changed);
    return result;
}

PlanInput legacy(const PlanInput& input) {
    return legacyDefaults(input);
}

std::optional<Field> field(const PlanInput& input, const VizuStage& stage) {
    // The order matters: eligible is false without a cave plan, so the kind is read only when
    // there is one.
    if (!eligible(input, stage) || input.vizu->kind() == VizuRouteKind::traverse) {
        return std::nullopt;
    }
    const auto c = cylinder(input, stage);
    if (!c) {
        return std::nullopt;
    }
    const double usable = maxDepth(input, *c);
    if (usable + 1e-9 < minM) {
        return std::nullopt;
    }
    return Field{.depthM = stage.externalCacheDepthM,
                 .minM = minM,
                 .maxM = usable,
                 .label = VizuExtraText::text("ED_FIELD", Units::label(UnitQuantity::depth)),
                 .hint = VizuExtraText::text("ED_HINT", depthText(minM), depthText(usable)),
                 .error = stageError(input, stage)};
}

std::optional<std::string> label(const PlanInput& input, const VizuStage& stage) {
    if (!stage.externalCacheDepthM) {
        return std::nullopt;
    }
    return labelText(input, stage, *stage.externalCacheDepthM);
}

std::optional<std::string> labelOf(const PlanInput& input, const VizuPlan& cave,
                                   std::int64_t index) {
    // The index is signed, so both ends are checked before the cast; a negative value would
    // otherwise turn into a huge one.
    if (index < 0 || index >= static_cast<std::int64_t>(cave.stages.size())) {
        return std::nullopt;
    }
    return label(input, cave.stages[static_cast<std::size_t>(index)]);
}

std::vector<PlanWarning> warnings(const PlanInput& input) {
    std::vector<PlanWarning> found;
    if (!input.vizu || input.vizu->points.empty()) {
        return found;
    }
    const VizuPlan& cave = *input.vizu;
    const bool assumedDeepest =
        cave.depthAssumption && cave.depthAssumption->mode == VizuDepthMode::max;
    if (!entryDepthUnknown(cave) || assumedDeepest) {
        return found;
    }
    for (const auto& stage : cave.stages) {
        // Eligibility is not tested, so a stage whose depth stageError refuses is warned about as
        // well.
        if (stage.externalCacheDepthM) {
            found.emplace_back(
                WarningSeverity::warning,
                VizuExtraText::text("ED_ENTRY_UNKNOWN", depthText(0),
                                    labelText(input, stage, *stage.externalCacheDepthM)));
        }
    }
    return found;
}

std::string gearText(const PlanInput& input, const VizuStage& stage, std::string_view gas) {
    if (stage.externalCacheDepthM) {
        return VizuExtraText::text("ED_GEAR", gas, depthText(*stage.externalCacheDepthM));
    }
    // The empty line must be handled before the entry is read below; it is worded like an entry of
    // unknown depth.
    if (!input.vizu || input.vizu->points.empty()) {
        return VizuExtraText::text("ED_GEAR_POINT", gas, VizuPhotoPlan::Text::text("DEPTH_UNSET"));
    }
    const VizuPlan& cave = *input.vizu;
    const std::string depth = entryDepthUnknown(cave) ? VizuPhotoPlan::Text::text("DEPTH_UNSET")
                                                      : depthText(cave.points.front().depthM);
    return VizuExtraText::text("ED_GEAR_POINT", gas, depth);
}

std::optional<std::string> stageError(const PlanInput& input, const VizuStage& stage) {
    if (!input.vizu || !stage.externalCacheDepthM) {
        return std::nullopt;
    }
    const double d = *stage.externalCacheDepthM;
    // The order of the tests decides which message the user sees: the route kind first, then the
    // stage itself, then a gas with no usable range, and last the depth entered.
    if (input.vizu->kind() == VizuRouteKind::traverse) {
        return VizuExtraText::text("ED_TRAVERSE");
    }
    const auto c = cylinder(input, stage);
    if (!c || !eligible(input, stage)) {
        return VizuExtraText::text("ED_ONLY_DECO");
    }
    const double usable = maxDepth(input, *c);
    const std::string gasName = GasWords::shown(c->gas.name());
    // The message shows the switch pressure without the allowance that maxDepth adds, so the
    // usable depth beside it can be slightly deeper than this pressure alone gives.
    const std::string pp = pressureText(switchPressure(input, *c));
    if (usable + 1e-9 < minM) {
        return VizuExtraText::text("ED_NO_RANGE", gasName, pp, depthText(usable), depthText(minM));
    }
    // The lower bound is minM less the 1e-9 tolerance. With 6 m usable, 3 and 6 pass while 2.9 and
    // 6.1 are refused; NaN and infinity are refused too and shown as a dash.
    if (std::isfinite(d) && d >= 2.999999999 && d <= usable + 1e-9) {
        return std::nullopt;
    }
    return VizuExtraText::text("ED_RANGE", gasName, depthText(minM), depthText(usable), pp,
                               std::isfinite(d) ? depthText(d) : std::string("—"));
}

std::optional<std::string> error(const PlanInput& input) {
    if (!input.vizu) {
        return std::nullopt;
    }
    for (const auto& stage : input.vizu->stages) {
        // Stops at the first stage in list order that fails, so later errors appear once this one
        // is resolved.
        if (auto message = stageError(input, stage)) {
            return message;
        }
    }
    return std::nullopt;
}

double exitDepth(const VizuPlan& cave) {
    if (cave.points.empty()) {
        return 0;
    }
    // Assumed depths are filled in before reading, since the end point's own depth may be unknown.
    // An out-and-back line finishes where it began, hence its first point.
    const VizuPlan filled = VizuDepths::appliedVizu(cave);
    return filled.kind() == VizuRouteKind::outAndBack ? filled.points.front().depthM
                                                      : filled.points.back().depthM;
}

double useDepth(const VizuPlan& cave, double depthM) {
    // With the exit at 4 m, a cache at 6 m is picked up at 4 m; with the exit at 10 m it is picked
    // up at 6 m. An empty line has exit depth 0, so a cache below the surface gives 0.
    return std::min(exitDepth(cave), depthM);
}

std::string pickupText(const VizuPlan& cave, std::string_view gas, double depthM,
                       std::string_view text) {
    const double pickup = useDepth(cave, depthM);
    // Equal depths get the short line with one depth. A cache at 6 m with the exit at 4 m gets the
    // longer line, naming 6 and then 4.
    if (std::abs(pickup - depthM) < 1e-9) {
        return VizuExtraText::text("ED_SLATE_OUT", gas, depthText(depthM), text);
    }
    return VizuExtraText::text("ED_SLATE_OUT2", gas, depthText(depthM), depthText(pickup), text);
}

} // namespace ostrakel::VizuEntryDrop
