/*
 * Writes the stage, decompression gas, limiting diver, assumption and sensitivity parts of the
 * cave sheet from a finished engine result. stageSections runs the helpers in that order, and they
 * fill fields of the shared Sheet, mostly leaving them empty when there is nothing to say. The
 * stage part reads turnOk and turnM, so whatever sets the turn has to run first, and it writes
 * farthestM. Where advice falls short of the target, or a rate or speed is varied, a copy of the
 * plan is changed and computed again, and the caller's input stays as it was. Reaches are compared
 * with the line length with 1e-6 m of slack, so rounding noise does not count as turning short.
 */
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/sheet/vizu_sheet_internal.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace ostrakel::VizuSheet::detail {

namespace {

// The glue goes before each part but the first, so one part comes back unchanged and an empty list
// gives an empty text.
std::string joined(const std::vector<std::string>& parts, std::string_view glue) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i ? std::string(glue) : std::string()) + parts[i];
    }
    return out;
}

// Negative pressures are rounded up to a whole bar here, -3.2 becoming -3. The 1e-9 absorbs
// rounding noise: -2.9999999999 also gives -3, where a bare ceil would give -2.
std::string pressure(double bar) {
    return bar < 0 ? Units::format(std::ceil(bar - 1e-9), UnitQuantity::pressure)
                   : Units::formatUp(bar, UnitQuantity::pressure);
}

/// Index of the first point named by `id`, ignoring case; -1 when none.
std::ptrdiff_t pointOf(const VizuPlan& cave, const std::optional<std::string>& id) {
    // An absent id and an id that matches no point both give -1. Callers rely on the three ranges:
    // 0 is the first point, above 0 lies further in, and -1 is no known place.
    if (!id) {
        return -1;
    }
    for (std::size_t i = 0; i < cave.points.size(); ++i) {
        if (ostrakel::detail::sameIdText(cave.points[i].id, *id)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// A null team means the plan's own. Callers pass the changed plan, so that the default team is
// built from the changed figures and not from the original ones.
std::vector<TeamMember> teamFor(const PlanInput& plan, const std::vector<TeamMember>* team) {
    return team ? *team : Vizu::defaultTeam(plan);
}

std::string proposalText(const PlanInput& input, const VizuPlan& pc,
                         const VizuStageAdvisor::Proposal& p) {
    const auto [place, at] = locate(pc, p.distanceM);
    (void)at;
    // Imperial sizes are the gas at the fill, never the water volume converted.
    const std::string size = Units::isImperial() ? VizuFormatter::stageSize(p.size)
                                                 : decWhole(p.size.volumeL) + " " +
                                                       Units::label(UnitQuantity::gasVolume);
    // The rebreather sentence has no place for the turn rule's pressure, so ruleBar appears on
    // open circuit only.
    std::string text =
        input.isCCR() ? I18n::text(Id::stageProposalCcr, size, GasWords::shown(p.gas.name()), place,
                                   VizuFormat::metres(p.distanceM))
                      : I18n::text(Id::stageProposal, size, GasWords::shown(p.gas.name()), place,
                                   VizuFormat::metres(p.distanceM), pressure(p.ruleBar));
    // As the advice says it: the count of stages needed holds the plan's own that are moved.
    if (const auto note = VizuFormatter::replacedNote(input, p)) {
        text += " · " + *note;
    }
    return text;
}

// Lists the planned stages first, then judges whether more are needed. The early returns matter: a
// level without stages, advice that does not apply, and a plan that already reaches the target
// each end the section before the reach is computed again.
void stageLines(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                const VizuPlan& pc, double lineM, const VizuRules::Spec* limits,
                const VizuStageAdvisor::StageAdvice* advice, const std::vector<TeamMember>* team) {
    const auto turned = VizuTrackText::turnCylinders(result);
    for (const auto& row : VizuFormatter::stageCells(input, result, &turned,
                                                     VizuTrackText::namedTurnMin(result), true)) {
        std::vector<std::string> cells;
        // Blank cells are dropped before joining, so a row with a missing figure shows no doubled
        // separator.
        for (const auto& cell : row) {
            if (!cell.empty()) {
                cells.push_back(cell);
            }
        }
        sheet.stages.push_back(joined(cells, " · "));
    }
    for (auto& line : VizuFormatter::entryPickupLines(input)) {
        sheet.stages.push_back(std::move(line));
    }
    // Starting value for the farthest point: none while the turn is fine, else the turn itself.
    // The branches below replace it when they find a shorter reach than the line.
    const std::optional<double> defaultFarthest = sheet.turnOk ? std::nullopt : sheet.turnM;
    sheet.farthestM = defaultFarthest;
    // A level that forbids stages gets no stage advice at all. The reach is the smaller of the
    // turn and the level's own limit: a turn at 300 m and a limit of 200 m on a 400 m line report
    // 200 m. Nothing is added when that covers the line.
    if (limits && limits->noStages) {
        std::optional<double> m =
            result.turn ? std::optional(result.turn->maxPenetrationM) : sheet.turnM;
        if (limits->maxPenetrationM && (!m || *limits->maxPenetrationM < *m)) {
            m = limits->maxPenetrationM;
        }
        if (m && *m < lineM - 1e-6 && pc.level) {
            sheet.stages.push_back(I18n::text(Id::levelNoStages, VizuRules::levelName(*pc.level),
                                              VizuFormat::metres(*m)));
            sheet.farthestM = m;
        }
        return;
    }
    // Advice is shown without a computed turn, with a turn before the target, or when the gas used
    // is within the allowance. Using 1500 L of an allowed 1400 L with no early turn ends the
    // section here.
    const bool applies = !result.turn || result.turn->beforeTarget ||
                         result.turn->usedL <= result.turn->allowedL + 1e-6;
    if (!applies || !advice || advice->error) {
        return;
    }
    std::vector<const VizuStageAdvisor::Proposal*> proposals;
    for (const auto& p : advice->proposals) {
        // Proposals at the entrance are neither counted nor listed. applyAll further down still
        // receives the whole advice, these included.
        if (p.distanceM > 1e-6) {
            proposals.push_back(&p);
        }
    }
    // On a plan that fails, "no stages needed" would read as the all-clear the verdict denies:
    // the verdict and its reason stand alone.
    const auto track = VizuTrack::of(result);
    const bool fails = !sheet.turnOk || (track && VizuVerdict::shown(*track, result).level ==
                                                      VizuVerdict::Level::red);
    const auto n = static_cast<std::int64_t>(proposals.size());
    // The advice's notes are appended by a lambda because they must follow the verdict line, which
    // differs from branch to branch.
    const auto notes = [&] {
        for (const auto& note : advice->notes) {
            sheet.stages.push_back(note.text);
        }
    };
    if (n > 0) {
        // Reached only with at least one proposal, so all_of cannot be true for an empty list. If
        // each one replaces a stage already planned and the target is reached, the plan's own
        // stages count as enough; otherwise the count and the list are printed.
        const bool allReplace = std::all_of(proposals.begin(), proposals.end(), [](const auto* p) {
            return p->replacesCylinderId.has_value();
        });
        if (allReplace && advice->reachesTarget) {
            if (!fails) {
                sheet.stages.push_back(I18n::text(Id::stagesOk));
            }
        } else {
            std::vector<std::string> texts;
            for (const auto* p : proposals) {
                texts.push_back(proposalText(input, pc, *p));
            }
            sheet.stages.push_back(I18n::text(Id::stagesNeed, n, joined(texts, "; ")));
        }
    } else if (advice->reachesTarget) {
        // Tells "the planned stages are enough" from "no stages are needed": a stage dropped
        // beyond the first point means the dive depends on it. Stages left at the first point or
        // without a known drop point do not count.
        const bool droppedInside =
            std::any_of(pc.stages.begin(), pc.stages.end(),
                        [&](const auto& s) { return pointOf(pc, s.dropPointId) > 0; });
        if (!fails) {
            sheet.stages.push_back(I18n::text(droppedInside ? Id::stagesOk : Id::stagesNone));
        }
        return;
    }
    if (advice->reachesTarget) {
        notes();
        return;
    }
    // The reach once the advice is followed, from the first source that has one: on a rebreather
    // the bailout range, then a fresh run of the engine, then the reach stored in the advice.
    // Without proposals nothing would change, so the sheet's own turn is used, and it may be
    // absent.
    std::optional<double> e;
    if (n > 0) {
        const PlanInput applied = VizuStageAdvisor::applyAll(*advice, input);
        if (input.isCCR()) {
            if (const auto r = Vizu::bailoutRange(applied, teamFor(applied, team),
                                                  pc.bailout.effectiveMode())) {
                e = r->distanceM;
            }
        }
        if (!e) {
            // The team is set only when the caller gave one. Rock bottom is switched on so that
            // the rerun is held to that limit too.
            Vizu::CalcOptions options;
            if (team) {
                options.team = *team;
            }
            options.rockBottom = true;
            const Vizu::VizuResult run = Vizu::plan(applied, options);
            if (!run.error && run.turn) {
                e = run.turn->maxPenetrationM;
            }
        }
        if (!e) {
            e = advice->fixedReachM;
        }
    } else {
        e = sheet.turnM;
    }
    // The advice has said that the target is not reached, so a reach equal to the line or beyond
    // would contradict it; no distance is printed then, and with proposals the text says that the
    // reach is unknown.
    if (e && *e < lineM - 1e-6) {
        sheet.stages.push_back(n > 0 ? I18n::text(Id::stagesShort, n, VizuFormat::metres(*e))
                                     : I18n::text(Id::reachMax, VizuFormat::metres(*e)));
        notes();
        sheet.farthestM = e;
    } else {
        if (n > 0) {
            sheet.stages.push_back(I18n::text(Id::stagesShortUnknown, n));
        }
        notes();
    }
}

// Covers the decompression cylinders that are not staged inside the cave: those left at the first
// point and those in no stage entry at all.
void decoLine(Sheet& sheet, const PlanInput& input, const VizuPlan& pc) {
    std::set<std::string> carried;
    for (const auto& stage : pc.stages) {
        // Collects cylinders with a stage entry anywhere but the first point, including entries
        // without a known drop point; the loop below leaves them out of this line.
        if (pointOf(pc, stage.dropPointId) != 0) {
            std::string id = stage.cylinderId;
            // The ids are lowered to match lowercaseText in the lookup below. The unsigned char
            // parameter is needed because tolower is undefined for negative char values.
            std::transform(id.begin(), id.end(), id.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            carried.insert(id);
        }
    }
    std::vector<const Cylinder*> deco;
    for (const auto& cylinder : input.cylinders) {
        if (cylinder.enabled && cylinder.role == GasRole::deco &&
            !carried.contains(cylinder.id.lowercaseText())) {
            deco.push_back(&cylinder);
        }
    }
    if (deco.empty()) {
        return;
    }
    std::vector<std::string> atEntry;
    for (const auto* cylinder : deco) {
        for (const auto& stage : pc.stages) {
            // A cylinder is listed at most once: the break stops at its first entry at point 0,
            // even if several entries name it.
            if (VizuRoute::sameId(cylinder->id, stage.cylinderId) && stage.dropPointId &&
                pointOf(pc, stage.dropPointId) == 0) {
                atEntry.push_back(GasWords::shown(cylinder->gas.name()));
                break;
            }
        }
    }
    std::vector<std::string> carriedNames;
    for (const auto* cylinder : deco) {
        const std::string name = GasWords::shown(cylinder->gas.name());
        if (std::find(atEntry.begin(), atEntry.end(), name) == atEntry.end()) {
            carriedNames.push_back(name);
        }
    }
    std::vector<std::string> parts;
    if (!atEntry.empty()) {
        parts.push_back(I18n::text(Id::decoAtEntry, joined(atEntry, " + ")));
    }
    if (!carriedNames.empty()) {
        parts.push_back(I18n::text(Id::decoCarried, joined(carriedNames, " + ")));
    }
    if (!parts.empty()) {
        sheet.deco = joined(parts, "; ");
    }
}

// Turn pressure for a start pressure b. From 200 bar with a reserve of 20, 180 bar are shared out:
// thirds turn at 140, quarter at 155, fifth at 164 and sixth at 170. halfPlus15 ignores the
// reserve and gives 115. A custom rule without a fraction falls back to thirds.
double turnOf(const VizuPlan& pc, double b) {
    const double r = pc.turnReserveBar;
    switch (pc.turnRule) {
    case TurnRule::thirds:
        break;
    case TurnRule::quarter:
        return b - (b - r) / 4;
    case TurnRule::fifth:
        return b - (b - r) / 5;
    case TurnRule::sixth:
        return b - (b - r) / 6;
    case TurnRule::custom:
        if (pc.turnFraction) {
            return b - (b - r) * *pc.turnFraction;
        }
        break;
    case TurnRule::halfPlus15:
        return b / 2 + 15;
    }
    return b - (b - r) / 3;
}

// Gas the turn rule lets a diver use before turning, in litres at 1 bar, without stages. A 12 L
// cylinder that starts at 200 bar and turns at 140 adds 12 × 60 = 720 L.
double allowance(const VizuPlan& pc, const std::vector<TeamCylinder>& cylinders) {
    double litres = 0;
    for (const auto& c : cylinders) {
        if (!c.stage) {
            litres += c.volumeL * (c.startBar - turnOf(pc, c.startBar));
        }
    }
    return litres;
}

// Names the diver with the smallest allowance in litres. Litres are compared, not pressures,
// because the same pressure drop means less gas in a smaller cylinder. It needs a team handed in
// by the caller, of at least two, on open circuit.
void limitingDiver(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                   const VizuPlan& pc, const std::vector<TeamMember>* team) {
    if (!team || input.isCCR() || team->size() < 2) {
        return;
    }
    const TeamMember* least = nullptr;
    double leastL = 0;
    for (const auto& member : *team) {
        const double litres = allowance(pc, member.cylinders);
        // The strict comparison keeps the first diver on a tie, so the order of the team decides.
        if (!least || litres < leastL) {
            least = &member;
            leastL = litres;
        }
    }
    std::optional<double> turnBar;
    // The turn pressure is taken from the engine's matching row for this diver, not from turnOf;
    // without such a row a dash is shown.
    if (result.matching) {
        for (const auto& row : *result.matching) {
            if (row.memberId == least->id) {
                turnBar = row.turnBar;
                break;
            }
        }
    }
    // An empty name or one of blanks only would leave a hole in the sentence, so a dash takes its
    // place.
    const bool blankName = least->name.find_first_not_of(" \t\n\r") == std::string::npos;
    const std::string name = blankName ? std::string("—") : least->name;
    const std::string bar = turnBar ? pressure(*turnBar) : std::string("—");
    // The diver's figure is the turn rule's; when another limit turns the dive earlier, the
    // line says so, so that the sheet names one turn and no second one beside it.
    if (turnBar && result.turn && result.turn->limit == Vizu::TurnLimit::rockBottom) {
        sheet.limitingDiver =
            VizuExtraText::text("TEAM_LIMIT_OWN_RULE", name, bar, VizuFormat::ruleName(pc),
                                VizuRockBottom::limitName(pc, *result.turn));
        return;
    }
    sheet.limitingDiver = I18n::text(Id::teamLimit, name, bar);
}

/// A breathing or consumption rate's figure in the diver's units: the metric figures keep
/// their own rounding, imperial ones take the unit's.
std::string rateNumber(double lpm, bool wholeNumber) {
    if (Units::isImperial()) {
        return Units::number(lpm, UnitQuantity::gasRate);
    }
    return wholeNumber ? whole(lpm) : dec(lpm);
}

std::string rateText(double lpm, bool wholeNumber = false) {
    return rateNumber(lpm, wholeNumber) + " " + Units::label(UnitQuantity::gasRate);
}

void assumptionLine(Sheet& sheet, const PlanInput& input, const VizuPlan& pc) {
    const auto& s = input.settings;
    if (input.isCCR()) {
        // The swimming rate comes from the first source set: the cave's own bailout rate, the
        // bailout rate in the settings, then the calculated bottom rate.
        const double swim = pc.bailout.swimRmv.value_or(s.bailoutSAC.value_or(s.calcSacBottom()));
        sheet.assumptions.push_back(I18n::text(
            Id::assumeCcr, rateText(pc.bailout.stressRmv, true), whole(pc.bailout.stressMin),
            rateText(swim), VizuFormat::factor(pc.bailout.margin),
            VizuFormat::speed(pc.swimSpeedMpm), rateText(s.ccrO2Lpm), rateText(s.ccrDiluentLpm)));
        return;
    }
    // In cubic feet the rate takes the decimals that make its product read as planned.
    const std::string base = Units::isImperial()
                                 ? GasRule::baseNumber(s.sacBottom, s.bottomSacFactor())
                                 : rateNumber(s.sacBottom, false);
    // The product is spelled out only when a factor is really at work: a base of 15 with a factor
    // of 1.2 shows both. With a calculated rate set directly, or a factor of 1, the final rate
    // stands alone.
    const std::string rate = !s.sacBottomCalc && s.bottomSacFactor() != 1
                                 ? base + " × " + VizuFormat::factor(s.bottomSacFactor()) + " = " +
                                       rateText(s.calcSacBottom())
                                 : rateText(s.calcSacBottom());
    sheet.assumptions.push_back(
        I18n::text(Id::assumeOc, rate, VizuFormat::speed(pc.swimSpeedMpm),
                   VizuFormat::factor(pc.outOfGas.pairFactor), whole(pc.outOfGas.problemMin),
                   VizuFormat::percent(pc.outOfGas.speedFactor), VizuFormat::ruleName(pc)));
}

// Computes the changed plan v and words its reach: metres when it ends short of the target, else
// the target text. The mode is read from the unchanged input; on a rebreather v must hold a cave
// plan, which bailoutSensitivity sets in both its variants.
std::string limitOf(const PlanInput& input, const PlanInput& v,
                    const std::vector<TeamMember>* team) {
    if (input.isCCR()) {
        const auto r = Vizu::bailoutRange(v, teamFor(v, team), v.vizu->bailout.effectiveMode());
        if (r && !r->reachesTarget) {
            return VizuFormat::metres(r->distanceM);
        }
    } else {
        PlanInput shown = v;
        // The copy takes the applied depths only where they differ from the stored ones; a plan
        // with an external cache error is run as it is.
        if (v.vizu && !VizuRoute::externalCacheError(v)) {
            VizuPlan applied = VizuDepths::appliedVizu(*v.vizu);
            if (!(applied == *v.vizu)) {
                shown.vizu = std::move(applied);
            }
        }
        Vizu::CalcOptions options;
        options.team = team ? std::optional(*team) : Vizu::planTeam(v);
        options.rockBottom = true;
        // The same engine seams and the same turn as the plan's own: a reach that ignored the
        // rock-bottom search would read farther than the plan itself may go.
        const Vizu::VizuResult res = Vizu::planCalculated(shown, options, VizuFullEngine::hooks());
        if (const auto track = VizuTrack::of(res); track && !res.error) {
            // The turn the Check gives the changed plan, its time at the target counted.
            const double limit = std::min(VizuVerdict::turnLimitM(*track, res),
                                          VizuWhatIf::heldTurnM(v, res).value_or(HUGE_VAL));
            if (!shown.vizu->points.empty() && limit < shown.vizu->points.back().distanceM - 1e-6) {
                return VizuFormat::metres(limit);
            }
        } else if (res.turn && res.turn->beforeTarget) {
            return VizuFormat::metres(res.turn->maxPenetrationM);
        }
    }
    return I18n::text(Id::toTarget);
}

/// The reach of a what-if row as the sensitivity line writes it; none for a failed row.
std::optional<std::string> rowReach(const VizuWhatIf::Table& table, VizuWhatIf::Kind kind,
                                    double lineM) {
    // No value means that the table cannot answer, and sensitivityLine then computes the reach
    // itself. A row without a turn, or with one at the end of the line, reads as reaching the
    // target.
    const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                  [kind](const VizuWhatIf::Row& r) { return r.kind == kind; });
    if (row == table.rows.end() || row->error) {
        return std::nullopt;
    }
    if (row->turnM && *row->turnM < lineM - 1e-6) {
        return VizuFormat::metres(*row->turnM);
    }
    return I18n::text(Id::toTarget);
}

/// The rebreather's bailout reach when breathing harder and when swimming slower: a reach the
/// what-if table does not show.
void bailoutSensitivity(Sheet& sheet, const PlanInput& input, const VizuPlan& pc,
                        const std::vector<TeamMember>* team) {
    PlanInput harder = input;
    auto& s = harder.settings;
    // Each place the swimming rate can come from is raised by 30 %, since the first one set is
    // used and a value left alone could hide the change; 20 L/min becomes 26. The stress rate is
    // raised with them.
    s.sacBottom *= 1.3;
    if (s.sacBottomCalc) {
        *s.sacBottomCalc *= 1.3;
    }
    if (s.bailoutSAC) {
        *s.bailoutSAC *= 1.3;
    }
    VizuPlan harderCave = pc;
    if (harderCave.bailout.swimRmv) {
        *harderCave.bailout.swimRmv *= 1.3;
    }
    harderCave.bailout.stressRmv *= 1.3;
    harder.vizu = std::move(harderCave);
    PlanInput slower = input;
    VizuPlan slowerCave = pc;
    // Swimming at 70 % of the planned speed, 10 m/min becoming 7, makes the way out longer at the
    // same breathing rate, so the bailout gas reaches less far.
    slowerCave.swimSpeedMpm *= 0.7;
    slower.vizu = std::move(slowerCave);
    sheet.sensitivity =
        I18n::text(Id::sensCcr, limitOf(input, harder, team), limitOf(input, slower, team));
}

void sensitivityLine(Sheet& sheet, const PlanInput& input, const VizuPlan& pc,
                     const std::vector<TeamMember>* team, const VizuWhatIf::Table* whatIf) {
    // A through dive gets no sensitivity line, whatever the mode.
    if (pc.through()) {
        return;
    }
    if (input.isCCR()) {
        bailoutSensitivity(sheet, input, pc, team);
        return;
    }
    // The same variants as the what-if rows, and their turns when the sheet has them: one
    // computation for one reach.
    const double lineM = pc.points.empty() ? 0.0 : pc.points.back().distanceM;
    std::optional<std::string> harder;
    std::optional<std::string> slower;
    if (whatIf) {
        harder = rowReach(*whatIf, VizuWhatIf::Kind::sacUp, lineM);
        slower = rowReach(*whatIf, VizuWhatIf::Kind::slowerExit, lineM);
    }
    // Each reach is computed only if its row was missing or had failed, because limitOf runs the
    // whole engine. One usable row saves its run even when the other cannot be used.
    if (!harder) {
        // crew is a named local because limitOf takes a pointer to the team; it has to live until
        // the call returns.
        const auto crew = VizuWhatIf::sacTeam(team ? std::optional(*team) : std::nullopt);
        harder = limitOf(input, VizuWhatIf::sacUp(input), crew ? &*crew : nullptr);
    }
    if (!slower) {
        slower = limitOf(input, VizuWhatIf::slowerExit(input), team);
    }
    sheet.sensitivity = I18n::text(Id::sensOc, *harder, *slower);
}

} // namespace

// Entry point of this part of the sheet. The sensitivity line is optional because it can cost two
// further engine runs; a what-if table with usable rows spares them on open circuit, while the
// rebreather computes its bailout reaches regardless.
void stageSections(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                   const VizuPlan& pc, double lineM, const VizuRules::Spec* limits,
                   const VizuStageAdvisor::StageAdvice* advice, const std::vector<TeamMember>* team,
                   bool sensitivity, const VizuWhatIf::Table* whatIf) {
    stageLines(sheet, input, result, pc, lineM, limits, advice, team);
    decoLine(sheet, input, pc);
    limitingDiver(sheet, input, result, pc, team);
    assumptionLine(sheet, input, pc);
    if (sensitivity) {
        sensitivityLine(sheet, input, pc, team, whatIf);
    }
}

} // namespace ostrakel::VizuSheet::detail
