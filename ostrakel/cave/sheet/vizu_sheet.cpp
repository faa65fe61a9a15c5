#include "ostrakel/cave/sheet/vizu_sheet.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_written_plan.hpp"
#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/sheet/vizu_sheet_internal.hpp"
#include "ostrakel/cave/team/vizu_emergency.hpp"
#include "ostrakel/cave/timeline/vizu_through_text.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuSheet {

using namespace detail;

namespace {

bool has(const std::vector<VizuFeatureKind>& features, VizuFeatureKind kind) {
    return std::find(features.begin(), features.end(), kind) != features.end();
}

std::string featureNames(const std::vector<VizuFeatureKind>& features) {
    std::string out;
    for (const auto kind : features) {
        out +=
            (out.empty() ? "" : ", ") + I18n::text(VizuProfileText::fSump + static_cast<int>(kind));
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts, std::string_view glue) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i ? std::string(glue) : std::string()) + parts[i];
    }
    return out;
}

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

void routeSection(Sheet& sheet, const VizuPlan& pc, const VizuNav& nav, double lineM) {
    if (std::abs(nav.lengthM - lineM) > 0.5) {
        sheet.advisories.push_back(I18n::text(Id::routeEdited, VizuFormat::metres(lineM)));
    }
    sheet.routeWords = routeWords(pc, nav);
    std::vector<const VizuNavRun*> runs;
    for (const auto& run : nav.runs) {
        if (run.startM > lineM + 1e-6) {
            break;
        }
        runs.push_back(&run);
    }
    for (const auto* run : runs) {
        const double end = std::min(lineM, run->endM);
        std::string name;
        switch (run->kind) {
        case VizuLegKind::line:
            name = lineName(run->line);
            break;
        case VizuLegKind::jump:
            name = I18n::text(Id::kindJump);
            break;
        case VizuLegKind::gap:
            name = I18n::text(Id::kindGap);
            break;
        }
        sheet.runs.push_back({stationName(pc, run->fromName, run->startM) + " → " +
                                  stationName(pc, run->toName, run->endM),
                              name, range(run->startM, end), VizuFormat::metres(end - run->startM),
                              Units::number(run->fromDepthM, UnitQuantity::depth) + " → " +
                                  Units::format(run->toDepthM, UnitQuantity::depth),
                              featureNames(run->features)});
    }
    for (const auto* run : runs) {
        const std::string pos = range(run->startM, std::min(lineM, run->endM));
        if (has(run->features, VizuFeatureKind::halocline)) {
            sheet.advisories.push_back(I18n::text(Id::advHalocline, pos));
        }
        if (has(run->features, VizuFeatureKind::airBell)) {
            sheet.advisories.push_back(
                I18n::text(Id::advAirbell, stationName(pc, run->toName, run->endM)));
        }
        if (has(run->features, VizuFeatureKind::noMount)) {
            sheet.advisories.push_back(I18n::text(Id::advNomount, pos));
        }
    }
}

void jumpSection(Sheet& sheet, const VizuPlan& pc, double lineM) {
    std::vector<const VizuNavJump*> onLine;
    if (pc.nav) {
        for (const auto& jump : pc.nav->jumps) {
            if (jump.atM < lineM - 1e-6) {
                onLine.push_back(&jump);
            }
        }
    }
    const std::vector<ManualJump> manual = manualUsed(pc, lineM);
    std::int64_t k = 0;
    for (const auto* jump : onLine) {
        std::string line = std::to_string(++k) + ". " + jumpText(*jump);
        if (jump->kind == VizuNavJumpKind::jump && !jump->lengthM) {
            line += " — " + I18n::text(Id::jumpNeeded);
        }
        sheet.jumps.push_back(std::move(line));
    }
    for (const auto& m : manual) {
        sheet.jumps.push_back(std::to_string(++k) + ". " + manualText(pc, m));
    }
    std::vector<std::string> spoolPlaces;
    if (pc.through()) {
        const std::vector<std::int64_t> spools = VizuRoute::spoolsAt(pc);
        for (std::size_t i = 0; i < spools.size(); ++i) {
            const std::int64_t back = VizuRoute::returnIndex(pc, static_cast<std::int64_t>(i));
            if (spools[i] > 0 && back >= 0) {
                spoolPlaces.push_back(pc.pointName(back));
            }
        }
    } else {
        for (const auto* jump : onLine) {
            if (jump->kind == VizuNavJumpKind::jump || jump->kind == VizuNavJumpKind::gap) {
                spoolPlaces.push_back(jump->atName);
            }
        }
        for (const auto& m : manual) {
            spoolPlaces.push_back(pc.pointName(m.from));
        }
    }
    if (!spoolPlaces.empty()) {
        std::vector<std::string> reversed(spoolPlaces.rbegin(), spoolPlaces.rend());
        sheet.jumps.push_back(I18n::text(Id::recover, joined(reversed, ", ")));
    }
    if (!onLine.empty() || !manual.empty()) {
        const auto count = [&](auto pred) {
            return static_cast<std::int64_t>(std::count_if(onLine.begin(), onLine.end(), pred));
        };
        const std::int64_t jumps =
            count([](const VizuNavJump* j) { return j->kind == VizuNavJumpKind::jump; }) +
            static_cast<std::int64_t>(manual.size());
        const std::int64_t gaps =
            count([](const VizuNavJump* j) { return j->kind == VizuNavJumpKind::gap; });
        const auto places = static_cast<std::int64_t>(spoolPlaces.size());
        const std::int64_t markers =
            count([](const VizuNavJump* j) {
                return j->kind == VizuNavJumpKind::tee || j->kind == VizuNavJumpKind::junction;
            }) +
            places;
        sheet.spools = I18n::text(Id::spools, jumps, gaps, places, markers);
    }
}

void restrictionAndSumps(Sheet& sheet, const PlanInput& input, const VizuPlan& pc, double lineM) {
    for (const auto& zone : pc.stageZones) {
        if (zone.kind == StageZoneKind::noPass && zone.fromM < lineM) {
            sheet.advisories.push_back(
                I18n::text(Id::advRestriction, std::abs(zone.toM - zone.fromM) < 0.05
                                                   ? VizuFormat::metres(zone.fromM)
                                                   : range(zone.fromM, zone.toM)));
        }
    }
    std::vector<std::string> sumps;
    const auto add = [&](std::string name) {
        if (std::find(sumps.begin(), sumps.end(), name) == sumps.end()) {
            sumps.push_back(std::move(name));
        }
    };
    for (std::size_t i = 0; i < pc.points.size(); ++i) {
        if (pc.points[i].kind == VizuPointKind::sump) {
            add(pc.pointName(static_cast<std::ptrdiff_t>(i)));
        }
    }
    if (pc.nav) {
        for (const auto& run : pc.nav->runs) {
            if (run.startM < lineM - 1e-6 && has(run.features, VizuFeatureKind::sump)) {
                add(stationName(pc, run.toName, run.endM));
            }
        }
    }
    if (!sumps.empty() && pc.turnRule != TurnRule::sixth && !input.isCCR()) {
        sheet.advisories.push_back(I18n::text(Id::advSump, joined(sumps, ", ")));
        sheet.sixthSuggested = true;
    }
}

void turnSection(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                 const VizuPlan& pc, double lineM) {
    if (result.turn) {
        const Vizu::TurnInfo& t = *result.turn;
        sheet.turn.push_back(I18n::text(Id::turnRule, VizuFormat::ruleName(pc)));
        // A team, scooter or current limit nearer than the gas limits is the one turn: the
        // sheet places it, and names no gas limit farther in as the turn point.
        const auto track = result.through ? std::optional<VizuTrack>() : VizuTrack::of(result);
        const auto limitLine = VizuTrackText::limitTurnLine(result);
        const bool limited = track && limitLine;
        // The time at the target turns the dive nearer than its gas turn: the sheet places that
        // turn, and names neither the gas turn farther in nor what limits it.
        const bool held = !result.through && result.heldTurnM.has_value();
        const double heldM = held ? result.heldTurnM.value_or(0.0) : 0.0;
        if (t.beforeTarget || limited || held) {
            const double turnM = limited ? VizuVerdict::turnLimitM(*track, result)
                                 : held  ? heldM
                                         : t.maxPenetrationM;
            const auto [place, at] = locate(pc, turnM);
            const auto fromEntry =
                track && !pc.points.empty() && turnM <= pc.points.front().distanceM + 1e-6
                    ? VizuVerdict::redFromEntry(*track)
                    : std::nullopt;
            sheet.turn.push_back(fromEntry
                                     ? *fromEntry
                                     : I18n::text(Id::turnBefore, VizuFormat::metres(turnM), place,
                                                  depth(at), VizuFormat::metres(lineM)));
            sheet.turnOk = false;
        } else if (t.usedL > t.allowedL + 1e-6) {
            sheet.turn.push_back(VizuExtraText::text("TURN_HOLD_LIMIT",
                                                     VizuFormat::turnMinutes(t.maxPenetrationRt)));
            sheet.turnOk = false;
        } else if (demoLine(input)) {
            sheet.turn.push_back(VizuAtlasRoutes::text("TARGET_DEMO"));
        } else {
            sheet.turn.push_back(I18n::text(Id::turnReached, VizuFormat::metres(lineM),
                                            VizuFormat::metres(t.extraM)));
        }
        // A target reached with gas to spare turns at the end of the line, not at a gas limit.
        const bool gasLimited = t.beforeTarget || t.usedL > t.allowedL + 1e-6;
        if (t.rockBottomChecked && gasLimited && !limited && !held) {
            if (auto line = VizuRockBottom::limitLine(input, result)) {
                sheet.turn.push_back(*line);
            }
        }
        if (auto line = VizuTrackText::turnLine(input, result)) {
            sheet.turn.push_back(*line);
        }
        if (limited) {
            sheet.turn.push_back(*limitLine);
        } else if (held) {
            if (auto line = VizuFormatter::maxPenetrationLine(result)) {
                sheet.turn.push_back(*line);
            }
        }
        if (auto note = VizuTrackText::feetGridNote(result)) {
            sheet.turn.push_back(std::move(*note));
        }
        sheet.turnM = held && !limited ? heldM : t.maxPenetrationM;
        // A team, scooter or current limit nearer than the gas limits fails the plan: the sheet
        // names it in the verdict's words and turns where the verdict does.
        if (track) {
            if (auto headline = VizuVerdict::limitHeadline(*track, result)) {
                sheet.turn.push_back(std::move(*headline));
                sheet.turnM = VizuVerdict::turnLimitM(*track, result);
                sheet.turnOk = false;
            }
        }
        if (auto line = VizuFormatter::sidemountLine(input, result)) {
            sheet.turn.push_back(*line);
        }
    }
    if (result.through) {
        const auto& th = *result.through;
        for (auto& line : VizuThrough::lines(input, result)) {
            sheet.turn.push_back(std::move(line));
        }
        if (auto line = VizuTrackText::turnLine(input, result)) {
            sheet.turn.push_back(*line);
        }
        if (auto line = VizuFormatter::sidemountLine(input, result)) {
            sheet.turn.push_back(*line);
        }
        sheet.turnM = th.pnrM.value_or(lineM);
        sheet.turnOk = th.valid;
    }
}

} // namespace

Sheet build(const PlanInput& input, const Vizu::VizuResult& result,
            const VizuStageAdvisor::StageAdvice* advice, const std::vector<TeamMember>* team,
            bool sensitivity, const VizuWhatIf::Table* whatIf) {
    Sheet sheet;
    // A cave plan without points has no line to describe: the title-only sheet.
    if (!input.vizu || input.vizu->points.empty()) {
        sheet.title = input.name;
        return sheet;
    }
    const VizuPlan pc = VizuDepths::presentationVizu(*input.vizu);
    const double lineM = pc.points.back().distanceM;
    const VizuNav* nav = pc.nav ? &*pc.nav : nullptr;
    const std::string caveName = nav && !blank(nav->vizuName) ? nav->vizuName : input.name;
    sheet.title = caveName + " · " + I18n::text(Id::beta);
    if (result.error) {
        sheet.turn = {*result.error};
        sheet.turnOk = false;
        return sheet;
    }
    // The presentation copy has its assumed depths marked known: ask the plan as given.
    for (const auto& warning : VizuDepths::warnings(*input.vizu)) {
        sheet.assumptions.push_back(warning.text);
    }
    if (nav) {
        routeSection(sheet, pc, *nav, lineM);
    }
    jumpSection(sheet, pc, lineM);
    restrictionAndSumps(sheet, input, pc, lineM);
    if (pc.preset) {
        sheet.rule = VizuRules::presetName(*pc.preset) + " — " + VizuRules::sourceLine(*pc.preset);
    }
    sheet.levelIssues = VizuRules::levelIssues(input, result);
    std::optional<VizuRules::Spec> limits;
    if (pc.level) {
        limits =
            VizuRules::spec(pc.preset.value_or(VizuRules::defaultPreset(*pc.level, input, pc)));
    }
    turnSection(sheet, input, result, pc, lineM);
    if (input.isCCR()) {
        ccrSection(sheet, input, result, pc, lineM);
    }
    stageSections(sheet, input, result, pc, lineM, limits ? &*limits : nullptr, advice, team,
                  sensitivity, whatIf);
    std::optional<std::string> source = demoLine(input);
    if (nav && nav->profileId.starts_with(VizuCards::profilePrefix)) {
        const std::string note = I18n::text(VizuCardText::sheetNote);
        if (source) {
            source->append("\n").append(note);
        } else {
            source = note;
        }
    }
    sheet.source = std::move(source);
    if (whatIf) {
        sheet.whatIf = VizuWhatIf::lines(*whatIf);
    }
    return sheet;
}

VizuFormatter::SlateParts slateParts() {
    // The slate goes underwater: without its stops it is no slate.
    return {.schedule =
                [](const PlanResult& plan, const PlanInput& input, const Vizu::VizuResult& result) {
                    return PlanFormatter::slateSchedule(plan, &input, GasRemaining::Scenario::plan,
                                                        nullptr, true,
                                                        VizuWrittenPlan::gasLeftHeading(result));
                },
            .turnLine = VizuTrackText::turnLine,
            .turnCylinders = VizuTrackText::turnCylinders,
            .turnMin = VizuTrackText::namedTurnMin,
            .limitLine = VizuTrackText::limitTurnLine,
            .turnNotes =
                [](const PlanInput& input, const Vizu::VizuResult& result) {
                    // The slate names the turn the verdict names, and says whose rule the
                    // team's own turn pressures follow.
                    std::vector<std::string> notes;
                    if (const auto track = VizuTrack::of(result); track && !result.through) {
                        // The headline's own words when it judges the dive: a rock-bottom or
                        // team limit before the rule's turn reads on the slate as on screen.
                        // A team, scooter or current limit short of the target is such a verdict,
                        // and so is a failed check: a slate stamped as failing never reads green.
                        const auto verdict = VizuVerdict::shown(*track, result);
                        if (verdict.level != VizuVerdict::Level::unknown) {
                            notes.push_back(verdict.headline);
                        }
                    }
                    if (auto note = VizuRockBottom::teamRuleNote(input, result)) {
                        notes.push_back(std::move(*note));
                    }
                    if (auto note = VizuTrackText::feetGridNote(result)) {
                        notes.push_back(std::move(*note));
                    }
                    return notes;
                },
            .extraLines = VizuMaxSlate::extraLines,
            .emergencyLines = VizuEmergency::lines};
}

std::vector<std::string> turnLines(const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<std::string> lines = VizuFormatter::turnLines(input, result, slateParts());
    // A rebreather has no back-gas turn: its turn is the one its supplies set.
    if (!result.error && result.isFor(input)) {
        if (auto line = ccrTurnLine(input, result)) {
            lines.push_back(std::move(*line));
        }
    }
    return lines;
}

std::string slateOf(const PlanInput& input, const Vizu::VizuResult& result) {
    const VizuFormatter::SlateParts parts = slateParts();
    if (result.error) {
        return VizuFormatter::slate(input, result, true, parts);
    }
    const Sheet sheet = build(input, result);
    std::vector<std::string> lines;
    if (sheet.source) {
        lines.push_back(*sheet.source);
    }
    if (sheet.routeWords) {
        lines.push_back(*sheet.routeWords);
    }
    lines.insert(lines.end(), sheet.jumps.begin(), sheet.jumps.end());
    if (sheet.spools) {
        lines.push_back(*sheet.spools);
    }
    lines.insert(lines.end(), sheet.ccr.begin(), sheet.ccr.end());
    lines.insert(lines.end(), sheet.levelIssues.begin(), sheet.levelIssues.end());
    if (lines.empty()) {
        return VizuFormatter::slate(input, result, true, parts);
    }
    lines.insert(lines.begin(), I18n::text(VizuText::betaBanner));
    lines.push_back("—");
    lines.push_back(VizuFormatter::slate(input, result, false, parts));
    return joined(lines, "\n");
}

std::string slate(const PlanInput& input, const Vizu::VizuResult& result) {
    std::string s = slateOf(input, result);
    const std::optional<std::string> banner = demoLine(input);
    if (!banner || s.starts_with(*banner)) {
        return s;
    }
    return *banner + "\n" + s;
}

} // namespace ostrakel::VizuSheet
