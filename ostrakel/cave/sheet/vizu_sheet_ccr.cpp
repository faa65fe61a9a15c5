// The rebreather section of the cave sheet: how far each supply lasts and the turn they set.
#include "ostrakel/cave/engine/vizu_ccr_turn.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/sheet/vizu_sheet_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

namespace ostrakel::VizuSheet {

using namespace detail;

namespace {

inline constexpr TextId modeHybrid{2132};
/// {0} where, {1} between which points, {2} its depth, {3} the run time it is reached at, {4} the
/// diluent's pressure there, {5} the limit that sets it.
inline constexpr TextId turnWhenText{30170};

// A plan that stores no supply shares of its own gets the default-constructed limits, so the
// section has a share to print for each supply.
VizuCcrLimits sharesOf(const VizuPlan& cave) {
    return cave.ccr.value_or(VizuCcrLimits{});
}

// Hybrid leaves the switch by break and shares the final return, so each path yields a text; a
// value outside the three modes would read as hybrid too.
std::string modeName(VizuBailoutMode mode) {
    switch (mode) {
    case VizuBailoutMode::self:
        return I18n::text(Id::ccrModeSelf);
    case VizuBailoutMode::team:
        return I18n::text(Id::ccrModeTeam);
    case VizuBailoutMode::hybrid:
        break;
    }
    return I18n::text(modeHybrid);
}

// The distance is used only when the target is not reached. That keeps an infinite diluent
// distance, which counts as reaching, out of the metres text.
std::string reach(bool reaches, double distanceM) {
    return reaches ? I18n::text(Id::toTarget) : I18n::text(Id::upTo, VizuFormat::metres(distanceM));
}

// These words are the keys that ccrSection looks up through firstOf, so a changed spelling here
// makes its line vanish from the sheet without an error.
std::string_view kindOf(Vizu::CcrLimit limit) {
    switch (limit) {
    case Vizu::CcrLimit::bailout:
        return "bailout";
    case Vizu::CcrLimit::scrubber:
        return "scrubber";
    case Vizu::CcrLimit::oxygen:
        return "o2";
    case Vizu::CcrLimit::diluent:
        return "diluent";
    }
    return "";
}

/// The planner's own turn, so that the sheet turns where every other output does.
std::optional<Vizu::CcrTurn> planTurn(const PlanInput& input, const Vizu::VizuResult& result) {
    // The turn stored in the result wins; it is worked out again, with the same scrubber minutes
    // as the supply lines, only when the result carries none.
    return result.ccrTurn ? result.ccrTurn
                          : Vizu::ccrTurn(input, result, VizuMax::scrubberMinutes(input));
}

// Picks one of three sentences: no early turn, the full turn with run time and diluent reading, or
// the short turn when that reading or the bottom cylinder is missing.
std::string turnSentence(const PlanInput& input, const VizuPlan& pc, double lineM,
                         const std::optional<Vizu::CcrTurn>& turn) {
    const std::string name =
        turn && turn->limit ? I18n::text(Vizu::ccrLimitName(*turn->limit)) : std::string("—");
    // A missing turn is worded like one that reaches the target: the line length is given as the
    // distance, and a dash stands for the limit if none is named.
    if (!turn || !turn->beforeTarget) {
        return I18n::text(Id::ccrTurnOk, VizuFormat::metres(lineM), name);
    }
    const auto [place, at] = locate(pc, turn->atM);
    const std::int64_t dil = VizuRoute::bottomCylinder(input, pc);
    // The turn as the diver meets it: when, and what the diluent gauge reads there, the figure
    // the point table's pressure column reads at each point.
    if (turn->diluentBar && dil >= 0) {
        const double bar = *turn->diluentBar;
        std::string reads = VizuFormatter::barL(bar, input, dil);
        // The unit follows only readings from -0.5 bar up: -0.3 still gets it, while at -0.6 the
        // text from barL stands alone.
        if (bar >= -0.5) {
            reads += " " + Units::label(UnitQuantity::pressure);
        }
        return I18n::text(turnWhenText, VizuFormat::metres(turn->atM), place, depth(at),
                          VizuFormat::turnMinutes(turn->rt), reads, name);
    }
    return I18n::text(Id::ccrTurn, VizuFormat::metres(turn->atM), place, depth(at), name);
}

} // namespace

std::optional<std::string> ccrTurnLine(const PlanInput& input, const Vizu::VizuResult& result) {
    // Stricter than ccrLines: a result without points also gives nothing here, while ccrLines
    // still writes its section for it.
    if (!input.vizu || !input.isCCR() || input.vizu->points.empty() || result.points.empty()) {
        return std::nullopt;
    }
    const VizuPlan pc = VizuDepths::presentationVizu(*input.vizu);
    // The line length is the distance of the last point, so the early return on an empty cave has
    // to come before this.
    return turnSentence(input, pc, pc.points.back().distanceM, planTurn(input, result));
}

std::vector<SupplyLimit> ccrSupplyLimits(const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<SupplyLimit> out;
    // Keeps the order in which ccrSupplies delivers the supplies and only turns the limit into its
    // word; the distance and the verdict are passed on unchanged.
    for (const auto& supply : Vizu::ccrSupplies(input, result, VizuMax::scrubberMinutes(input))) {
        out.push_back(
            {std::string(kindOf(supply.kind)), supply.distanceM, supply.reaches, supply.minutes});
    }
    return out;
}

std::optional<CcrLines> ccrLines(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !input.isCCR() || input.vizu->points.empty()) {
        return std::nullopt;
    }
    const VizuPlan pc = VizuDepths::presentationVizu(*input.vizu);
    // A scratch sheet lets the printed section and this list share one implementation. Only the
    // three rebreather fields are taken from it; the turn fields that ccrSection also sets are
    // dropped with it.
    Sheet sheet;
    detail::ccrSection(sheet, input, result, pc, pc.points.back().distanceM);
    CcrLines out{.lines = std::move(sheet.ccr),
                 .passes = std::move(sheet.ccrPasses),
                 .reachesEnd = sheet.ccrOk};
    // The heading is the first line ccrSection adds. Both vectors lose their first entry together,
    // or each verdict would belong to the line after its own.
    if (!out.lines.empty()) {
        out.lines.erase(out.lines.begin());
        out.passes.erase(out.passes.begin());
    }
    return out;
}

namespace detail {

// Adds the lines in a fixed order: heading, bailout in the plan's mode, the other bailout modes,
// supplies, turn, assumptions. It also sets turnOk and turnM, which stageLines reads, so on a
// rebreather plan it has to run before the stage sections.
void ccrSection(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                const VizuPlan& pc, double lineM) {
    const VizuCcrLimits shares = sharesOf(pc);
    // The one way lines enter the section: text and verdict are pushed as a pair, which keeps ccr
    // and ccrPasses the same length.
    const auto add = [&sheet](std::string line, bool passes) {
        sheet.ccr.push_back(std::move(line));
        sheet.ccrPasses.push_back(passes);
    };
    add(I18n::text(Id::ccrHead), true);
    if (result.bailoutRange) {
        const auto& ranges = *result.bailoutRange;
        const VizuBailoutMode m = pc.bailout.effectiveMode();
        const Vizu::RangeInfo& r = ranges.of(m);
        std::string worst;
        bool worstOk = true;
        if (result.bailout) {
            // The first row marked worst supplies the scenario's name and its own verdict. A range
            // that reaches the target therefore still fails its line when that scenario is not ok.
            for (const auto& row : *result.bailout) {
                if (row.worst) {
                    worst = ", " + I18n::text(Id::ccrWorst, Vizu::scenarioName(pc, row));
                    worstOk = row.ok;
                    break;
                }
            }
        }
        add(I18n::text(Id::ccrBailout, modeName(m), reach(r.reachesTarget, r.distanceM)) + worst,
            r.reachesTarget && worstOk);
        // The modes not planned follow for comparison. Self is present whenever ranges are; team
        // and hybrid are optional and skipped when absent. Their verdicts mark their own lines and
        // leave ccrOk alone.
        for (const auto other :
             {VizuBailoutMode::self, VizuBailoutMode::team, VizuBailoutMode::hybrid}) {
            const Vizu::RangeInfo* own = other == VizuBailoutMode::self ? &ranges.single
                                         : other == VizuBailoutMode::team
                                             ? (ranges.team ? &*ranges.team : nullptr)
                                             : (ranges.hybrid ? &*ranges.hybrid : nullptr);
            if (other == m || !own) {
                continue;
            }
            add(I18n::text(Id::ccrBailout, modeName(other),
                           reach(own->reachesTarget, own->distanceM)),
                own->reachesTarget);
        }
    }
    const std::vector<SupplyLimit> supply = ccrSupplyLimits(input, result);
    // Returns a pointer into supply, which is not changed afterwards, so it stays valid; null
    // means that supply has no entry and its line is left out.
    const auto firstOf = [&](std::string_view kind) -> const SupplyLimit* {
        for (const auto& limit : supply) {
            if (limit.kind == kind) {
                return &limit;
            }
        }
        return nullptr;
    };
    const auto& s = input.settings;
    if (const auto* limit = firstOf("scrubber")) {
        add(I18n::text(Id::ccrScrubber, whole(VizuMax::scrubberMinutes(input)),
                       share(shares.scrubberShare), whole(*limit->minutes),
                       reach(limit->reaches, limit->distanceM)),
            limit->reaches);
    }
    if (const auto* limit = firstOf("o2")) {
        const std::string rate = Units::isImperial()
                                     ? Units::format(s.ccrO2Lpm, UnitQuantity::gasRate)
                                     : dec(s.ccrO2Lpm) + " " + Units::label(UnitQuantity::gasRate);
        add(I18n::text(Id::ccrO2,
                       NumberFieldRules::cylinderSizeText(s.ccrO2CylinderL, s.ccrO2CylinderBar),
                       Units::format(s.ccrO2CylinderBar, UnitQuantity::pressure), rate,
                       share(shares.o2Share), reach(limit->reaches, limit->distanceM)),
            limit->reaches);
    }
    if (const auto* limit = firstOf("diluent")) {
        // Needs the cylinder as well as the limit, since the gas, size and fill come from it;
        // without a diluent cylinder the line is omitted.
        if (const Cylinder* dil = Vizu::ccrDiluent(input, pc)) {
            const std::string gas = dil->gas.name();
            add(I18n::text(Id::ccrDil, gas == "Air" ? I18n::text(Id::air) : gas,
                           NumberFieldRules::cylinderSizeText(dil->volumeL, dil->sizePressureBar()),
                           Units::format(dil->startPressureBar, UnitQuantity::pressure),
                           share(shares.diluentShare), reach(limit->reaches, limit->distanceM)),
                limit->reaches);
        }
    }
    // The planner's own turn, so that the sheet turns where every other output does.
    const auto turn = planTurn(input, result);
    add(turnSentence(input, pc, lineM, turn), !(turn && turn->beforeTarget));
    // Only the turn decides ccrOk and turnOk. With a line of 400 m and a turn at 250 m, turnM
    // becomes 250 and both flags fall; without an early turn turnM is 400 and the flags keep their
    // values.
    if (turn && turn->beforeTarget) {
        sheet.ccrOk = false;
        sheet.turnOk = false;
        sheet.turnM = turn->atM;
    } else {
        sheet.turnM = lineM;
    }
    add(I18n::text(Id::ccrDefaults), true);
}

} // namespace detail

} // namespace ostrakel::VizuSheet
