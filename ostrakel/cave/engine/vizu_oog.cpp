// The buddy out-of-gas scenarios at every point of the line, and the names of scenario rows.
#include "ostrakel/cave/engine/vizu_oog.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/pressure_left.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::Vizu {

namespace {

// Tests whether a donor's gas lasts if a buddy runs out of gas at the points of a cave line, then
// ranks and words the results. outOfGas asks for one scenario per point and direction; each is
// compiled into a route, run with a raised gas use on the donor's cylinders, and judged into a
// row. In a row, a negative stage or shortCylinder means none, and stageBar belongs to whichever
// of them is set, so code that words a row tests the stage first. The bailout functions turn a
// row's litres into pressures of the cylinders that supply them.
ScenarioRow scenario(const PlanInput& prepared, const VizuPlan& cave, std::int64_t bottom,
                     const std::vector<std::int64_t>& stageCyl, const Sides& sides, std::int64_t p,
                     bool inbound) {
    const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;
    const VizuPoint& point = cave.points[static_cast<std::size_t>(p)];
    // A problem on the way in ends the dive at that point, so the line is cut there and the
    // problem sits at the new last point. At the real end there is nothing to cut.
    const VizuPlan line = inbound && p != last ? VizuRoute::truncate(cave, point.distanceM) : cave;
    const auto lineLast = static_cast<std::int64_t>(line.points.size()) - 1;
    // The sign carries the direction: a problem on the way out at point 3 is passed as -3. Point 0
    // could not be told apart this way, and outOfGas does not ask for it.
    return scenarioOn(prepared, line, bottom, stageCyl, sides, inbound ? lineLast : -p, point, p,
                      inbound);
}

} // namespace

// Adds up the litres drawn from stages beyond what they held. An 11 L stage at 200 bar holds 2200
// L, so a draw of 2400 L adds 200. Each stage is cut off at zero, so gas left in one does not
// offset a shortage in another.
double stageOverflowL(const Run& run, const PlanInput& prepared,
                      const std::vector<std::int64_t>& stageCyl) {
    double overflowL = 0;
    for (const std::int64_t c : stageCyl) {
        if (c < 0 || static_cast<std::size_t>(c) >= prepared.cylinders.size()) {
            continue;
        }
        const Cylinder& cyl = prepared.cylinders[static_cast<std::size_t>(c)];
        const double heldL = cyl.startPressureBar * std::max(cyl.volumeL, 0.1);
        overflowL += std::max(0.0, run.cylinderUntil(endOfDive, c) - heldL);
    }
    return overflowL;
}

// problemAt is what the route is compiled with, in terms of the line given here; p and point only
// label the row and keep their place in the full plan. bottom must be a valid cylinder index, as
// it is used without a check.
ScenarioRow scenarioOn(const PlanInput& prepared, const VizuPlan& line, std::int64_t bottom,
                       const std::vector<std::int64_t>& stageCyl, const Sides& sides,
                       std::int64_t problemAt, const VizuPoint& point, std::int64_t p,
                       bool inbound) {
    const VizuOutOfGas& oog = line.outOfGas;
    PlanInput input = prepared;
    input.vizu = line;

    // The pair factor applies to these cylinders: the back gas in every case, and the shared
    // stages when one stage serves both divers.
    std::set<std::int64_t> donors{bottom};
    if (oog.oneStageForTwo) {
        const auto shared = VizuRoute::sharedStages(line, stageCyl);
        donors.insert(shared.begin(), shared.end());
    }
    const auto compiled =
        VizuRoute::compile(input, line, oog.speedFactor, problemAt, oog.problemMin, {}, {});
    RunOptions options;
    options.ndl = true;
    options.factor = SacFactor{compiled.holdLevel, oog.pairFactor, donors};
    const RunPtr r = run(input, compiled, options);
    // The moment of the problem is the end of the level before the hold, or 0 when the hold is the
    // first level. It divides the gas already used from the gas the pair still needs.
    const double tP = compiled.holdLevel >= 1 ? r->levelEndAt(compiled.holdLevel - 1) : 0.0;

    ScenarioRow row;
    row.point = p;
    row.inbound = inbound;
    row.distanceM = point.distanceM;
    row.depthM = point.depthM;
    row.rt = tP;
    // A failed run has no gas figures. The row keeps its place with the error and a margin of -1,
    // and worstOcIndex ranks it below every row without an error.
    if (r->result.error) {
        row.margin = -1;
        row.error = r->result.error;
        row.errorArg = failureWarning(*row.error, r->result.warnings).kept();
        return row;
    }
    row.runtimeMin = r->result.runtimeMin;
    row.decoMin = r->result.decoTimeMin;
    // Minutes as the time lines of this run would show them: one rounding rule for every row.
    const auto lineLast = static_cast<std::int64_t>(line.points.size()) - 1;
    if (const auto shown = line.through()
                               ? std::nullopt
                               : VizuTimePresentation::shown(detail::timesOf(*r, lineLast))) {
        // Shown seconds replace the exact minutes: 2610 s gives 43.5. A line that goes through, or
        // one without shown times, keeps the figures of the run.
        row.runtimeMin = static_cast<double>(shown->totalSec) / 60;
        row.decoMin = static_cast<double>(shown->decoSec()) / 60;
    }
    const Cylinder& back = prepared.cylinders[static_cast<std::size_t>(bottom)];
    // Preparation refuses a back cylinder without volume; the floor keeps a division safe.
    const double volume = std::max(back.volumeL, 0.1);
    const double usedP = r->cylinderUntil(tP, bottom);
    const double usedAll = r->cylinderUntil(endOfDive, bottom);
    double donor = back.startPressureBar - usedAll / volume;
    // With separate sides, each is charged the full draw and the lowest one counts. Sides at 200
    // and 190 bar with 100 bar drawn end at 100 and 90, so the donor has 90.
    if (sides && !sides->empty()) {
        donor = std::numeric_limits<double>::max();
        for (const auto& side : *sides) {
            donor = std::min(donor, side.second - usedAll / volume);
        }
    }
    // A stage breathed empty hands the pair to the donor's back gas: its shortfall is back gas
    // drawn, never a failure of its own, so carrying a stage can only lengthen the turn.
    const double overflowL = stageOverflowL(*r, prepared, stageCyl);
    donor -= overflowL / volume;
    row.donorBar = donor;
    // What the back gas offers from the problem on, above the floor. With 24 L at 200 bar, 1200 L
    // used and a floor of 20 bar, that is 4800 - 1200 - 480 = 3120 L; a need of 2000 L then gives
    // a margin of 0.56.
    row.haveL = back.startPressureBar * back.volumeL - usedP - back.volumeL * oog.floorBar;
    row.needL = usedAll - usedP + overflowL;
    row.margin = row.needL > 1e-9 ? (row.haveL - row.needL) / row.needL : 1.0;

    if (oog.oneStageForTwo) {
        for (std::size_t i = 0; i < stageCyl.size(); ++i) {
            const std::int64_t c = stageCyl[i];
            if (c < 0 || !donors.contains(c)) {
                continue;
            }
            const double total = r->cylinderUntil(endOfDive, c);
            // A stage not breathed after the problem says nothing about this scenario, so it is
            // left out of the search for the lowest one.
            if (total - r->cylinderUntil(tP, c) <= 1e-9) {
                continue;
            }
            const Cylinder& cyl = prepared.cylinders[static_cast<std::size_t>(c)];
            const double end = cyl.startPressureBar - total / std::max(cyl.volumeL, 0.1);
            if (!row.stageBar || end < *row.stageBar) {
                row.stageBar = end;
                row.stage = static_cast<std::int64_t>(i);
            }
        }
    }
    // Cylinders of one gas carried beside the stages are one supply: one may be breathed empty
    // while another of the same gas still holds what it owes, so they are judged on their sum.
    std::vector<std::vector<std::int64_t>> supplies;
    for (std::size_t c = 0; c < prepared.cylinders.size(); ++c) {
        const Cylinder& cyl = prepared.cylinders[c];
        const auto index = static_cast<std::int64_t>(c);
        if (!cyl.enabled || index == bottom) {
            continue;
        }
        const bool stage = std::find(stageCyl.begin(), stageCyl.end(), index) != stageCyl.end();
        const auto same = std::find_if(supplies.begin(), supplies.end(), [&](const auto& s) {
            const Cylinder& first = prepared.cylinders[static_cast<std::size_t>(s.front())];
            // Stages stay supplies of their own: neither the cylinder at hand nor the first of an
            // existing supply may be a stage if the two are to be merged.
            return !stage &&
                   std::find(stageCyl.begin(), stageCyl.end(), s.front()) == stageCyl.end() &&
                   first.gas.name() == cyl.gas.name();
        });
        if (same == supplies.end()) {
            supplies.push_back({index});
        } else {
            same->push_back(index);
        }
    }
    bool otherShort = false;
    for (const auto& supply : supplies) {
        double total = 0;
        double heldL = 0;
        double volumeL = 0;
        for (const std::int64_t index : supply) {
            const Cylinder& cyl = prepared.cylinders[static_cast<std::size_t>(index)];
            total += r->cylinderUntil(endOfDive, index);
            heldL += cyl.startPressureBar * std::max(0.1, cyl.volumeL);
            volumeL += std::max(0.1, cyl.volumeL);
        }
        if (total <= 1e-9) {
            continue;
        }
        // The end pressure of the supply as a whole. Two 11 L cylinders holding 4400 L together,
        // with 4620 L drawn, end at -220 / 22 = -10 bar.
        const double end = (heldL - total) / volumeL;
        const std::int64_t index = supply.front();
        const bool isStage = std::find(stageCyl.begin(), stageCyl.end(), index) != stageCyl.end();
        otherShort = otherShort || (end < -1e-9 && !isStage);
        // A supply no one else gives is the row's shortfall before any stage the donor carries.
        const bool uncarried = row.stage < 0 && row.shortCylinder >= 0;
        const bool lower = !row.stageBar || end < *row.stageBar;
        // A stage takes the row only if it ends lower and no other supply is recorded as short.
        // Any other supply displaces a stage even when it lacks less: a stage at -30 bar gives way
        // to a deco gas at -5. Between two such supplies the lower one stays.
        if (end < -1e-9 && (isStage ? !uncarried && lower : !uncarried || lower)) {
            row.stageBar = end;
            row.shortCylinder = index;
            row.shortCount = static_cast<std::int64_t>(supply.size());
            // Reset first, because a stage recorded earlier would otherwise still be named. It
            // stays -1 when the short supply is not a stage.
            row.stage = -1;
            for (std::size_t i = 0; i < stageCyl.size(); ++i) {
                if (stageCyl[i] == index) {
                    row.stage = static_cast<std::int64_t>(i);
                    break;
                }
            }
        }
    }
    // The hazard has to be set before the verdict below, which reads it.
    VizuItinerary::setHazard(row, VizuItinerary::wayOutHazard(*r, input));
    // A stage's shortfall is back gas the donor already gives: it fails no row of its own.
    row.ok = donor >= oog.floorBar - 1e-9 && !row.hazard && !otherShort;
    return row;
}

// Rows follow the dive: in from point 1 to the end, then out from the last but one back to point
// 1. Four points give 1, 2, 3, 2, 1. The tick, if there is one, is called after each finished row.
std::vector<ScenarioRow> outOfGas(const PlanInput& prepared, const VizuPlan& cave,
                                  std::int64_t bottom, const std::vector<std::int64_t>& stageCyl,
                                  const std::function<void()>& tick, const Sides& sides) {
    std::vector<ScenarioRow> rows;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    const auto add = [&](std::int64_t p, bool inbound) {
        rows.push_back(scenario(prepared, cave, bottom, stageCyl, sides, p, inbound));
        if (tick) {
            tick();
        }
    };
    for (std::int64_t p = 1; p < n; ++p) {
        add(p, true);
    }
    for (std::int64_t p = n - 2; p >= 1; --p) {
        add(p, false);
    }
    return rows;
}

// Gives the shortfall as a positive pressure, so -12 bar becomes 12, and only for a supply that is
// not a stage. The negated comparison also turns away a value that is not a number.
std::optional<double> uncarriedShortBar(const ScenarioRow& row) {
    if (row.stage >= 0 || row.shortCylinder < 0 || !row.stageBar || !(*row.stageBar < -1e-9)) {
        return std::nullopt;
    }
    return -*row.stageBar;
}

// Errors rank first, then failed rows, then passing ones; within a rank the lowest donor pressure
// wins, with an absent one read as 0. Equal rows keep the earlier one.
std::optional<std::size_t> worstOcIndex(const std::vector<ScenarioRow>& rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    const auto rank = [](const ScenarioRow& row) { return row.error ? 0 : row.ok ? 2 : 1; };
    std::size_t worst = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int a = rank(rows[i]);
        const int b = rank(rows[worst]);
        if (a < b || (a == b && rows[i].donorBar.value_or(0) < rows[worst].donorBar.value_or(0))) {
            worst = i;
        }
    }
    return worst;
}

std::string scenarioName(const VizuPlan& cave, const ScenarioRow& row) {
    return scenarioNameArg(cave, row).shownText();
}

std::string scenarioCylinder(const PlanInput& input, const VizuPlan& cave, const ScenarioRow& row) {
    return scenarioCylinderArg(input, cave, row).shownText();
}

WarningArg scenarioCylinderArg(const PlanInput& input, const VizuPlan& cave,
                               const ScenarioRow& row) {
    if (row.stage >= 0) {
        return stageLabelArg(input, cave, row.stage);
    }
    WarningArg label = cylinderLabelArg(input, cave, row.shortCylinder);
    // Several cylinders short as one supply are named once with their number in front, such as "2
    // × ".
    if (row.shortCount >= 2) {
        return WarningArg::joined(
            {plainArg(std::to_string(row.shortCount) + " × "), std::move(label)});
    }
    return label;
}

bool scenarioDecoGas(const PlanInput& input, const VizuPlan& cave, const ScenarioRow& row) {
    if (row.stage >= 0 || row.shortCylinder < 0 ||
        static_cast<std::size_t>(row.shortCylinder) >= input.cylinders.size()) {
        return false;
    }
    const auto stages = VizuRoute::stageCylinders(input, cave);
    return input.cylinders[static_cast<std::size_t>(row.shortCylinder)].role == GasRole::deco &&
           std::find(stages.begin(), stages.end(), row.shortCylinder) == stages.end();
}

std::string bailoutShortText(const PlanInput& input, const VizuPlan& cave, const ScenarioRow& row) {
    return bailoutShortArg(input, cave, row).shownText();
}

namespace {

/// The bailout cylinders a row's need is drawn from: those of its gas, else the largest.
std::vector<const Cylinder*> shortCylinders(const PlanInput& input, const ScenarioRow& row) {
    // These pointers refer into input.cylinders, so they hold only while that list exists and is
    // not resized.
    std::vector<const Cylinder*> candidates;
    for (const auto& c : input.cylinders) {
        if (c.enabled && (c.role == GasRole::deco || c.role == GasRole::bailout)) {
            candidates.push_back(&c);
        }
    }
    std::vector<const Cylinder*> chosen;
    for (const Cylinder* c : candidates) {
        if (row.gas && c->gas.name() == *row.gas) {
            chosen.push_back(c);
        }
    }
    if (chosen.empty() && !candidates.empty()) {
        const Cylinder* largest = candidates.front();
        for (const Cylinder* c : candidates) {
            // The strict comparison keeps the first of several equally large cylinders.
            if (c->volumeL > largest->volumeL) {
                largest = c;
            }
        }
        chosen.push_back(largest);
    }
    return chosen;
}

} // namespace

// Spreads the row's litres over the chosen cylinders and puts the reserve back on top. A need of
// 1980 L over 22 L with a reserve of 30 bar reads 90 + 30 = 120 bar. What is held is capped at the
// highest fill, and without any volume there are no figures.
std::optional<BailoutFigures> bailoutFigures(const PlanInput& input, const ScenarioRow& row) {
    double volume = 0;
    double fillBar = 0;
    for (const Cylinder* c : shortCylinders(input, row)) {
        volume += c->volumeL;
        fillBar = std::max(fillBar, c->startPressureBar);
    }
    if (!(volume > 1e-9)) {
        return std::nullopt;
    }
    const double reserve = input.settings.reserveBar;
    // Kept exact: taken to whole bar here, a 3000 psi fill would read 2988 psi available.
    return BailoutFigures{row.needL / volume + reserve,
                          std::min(row.haveL / volume + reserve, fillBar), reserve, fillBar};
}

WarningArg needArg(const BailoutFigures& figures) {
    return WarningArg::format("pressureUp", figures.needBar);
}

WarningArg haveArg(const BailoutFigures& figures) {
    return WarningArg::format("pressureLeft", figures.haveBar, figures.fillBar);
}

// Rounds up in the shown unit, so a need of 120.2 becomes 121; the small allowance keeps a whole
// number with floating-point noise from going up by one.
double shownNeed(const BailoutFigures& figures) {
    const double shown = Units::display(figures.needBar, UnitQuantity::pressure);
    return std::ceil(shown - 1e-9);
}

double shownHave(const BailoutFigures& figures) {
    return roundHalfAway(
        Units::display(Units::shownLeft(figures.haveBar, figures.fillBar), UnitQuantity::pressure));
}

WarningArg bailoutShortArg(const PlanInput& input, const VizuPlan& cave, const ScenarioRow& row) {
    const std::vector<const Cylinder*> chosen = shortCylinders(input, row);
    double volume = 0;
    double fillBar = 0;
    bool alike = true;
    for (const Cylinder* c : chosen) {
        volume += c->volumeL;
        fillBar = std::max(fillBar, c->startPressureBar);
        alike = alike && std::fabs(c->volumeL - chosen.front()->volumeL) <= 1e-6;
    }
    WarningArg name = scenarioNameArg(cave, row);
    WarningArg gas = WarningArg::gas(row.gas.value_or(""));
    // Several cylinders of the gas are one supply: named once with their count, the pressures
    // in bar of each, and a further need counted in cylinders of that size rather than in sets.
    // Every cylinder added keeps the reserve, as the gas the figures name is above it.
    const double reserve = input.settings.reserveBar;
    // A single cylinder brings its own fill. For several, the highest fill stands in until the
    // sizes are known to match, which the block below replaces with one cylinder of that size.
    GasWords::Fill fill =
        (chosen.size() == 1 ? fillOf(*chosen.front()) : GasWords::Fill{fillBar}).keeping(reserve);
    double perCylinder = 1;
    if (chosen.size() >= 2) {
        const auto n = static_cast<std::int64_t>(chosen.size());
        gas = WarningArg::joined({plainArg(std::to_string(n) + " × "), std::move(gas)});
        if (alike) {
            fill = GasWords::Fill{fillBar, 1, chosen.front()->volumeL,
                                  chosen.front()->sizePressureBar()}
                       .keeping(reserve);
            // The figures are in bar over the whole supply, so a shortfall of 10 bar across two
            // equal cylinders is 20 bar of one.
            perCylinder = static_cast<double>(n);
        }
    }
    WarningArg factor = WarningArg::format("factor", cave.bailout.margin);
    if (const auto figures = bailoutFigures(input, row)) {
        WarningArg sentence =
            WarningArg::nested(VizuText::r4, {std::move(name), std::move(gas), needArg(*figures),
                                              std::move(factor), haveArg(*figures)});
        // The cylinders to add wherever the gas left counts them (a use beyond the fill): the
        // shortfall is of gas above the reserve, so the supply carried keeps its own and each
        // cylinder added gives its fill less it.
        const double shortBar = (figures->needBar - figures->haveBar) * perCylinder;
        // Half a bar or less is not worth another cylinder, so the sentence then stands without
        // the addition.
        if (!(shortBar > 0.5)) {
            return sentence;
        }
        // With a fill of 200 bar, 40 bar short and a reserve of 30, the use passed on is 210 bar.
        // The reserve is left out of the sum when the fill exceeds it by no more than half a bar.
        return WarningArg::beforeStop(
            std::move(sentence),
            GasWords::moreForUseArg(fill.bar + shortBar -
                                        (fill.bar - reserve > 0.5 ? std::max(reserve, 0.0) : 0.0),
                                    fill));
    }
    // Without a volume there are no pressures, so the same sentence is given litres. The name, gas
    // and factor are still intact here, because the branch that moves them returns.
    return WarningArg::nested(
        VizuText::r4,
        {std::move(name), std::move(gas), WarningArg::measure(row.needL, UnitQuantity::gasVolume),
         std::move(factor), WarningArg::measure(row.haveL, UnitQuantity::gasVolume)});
}

} // namespace ostrakel::Vizu
