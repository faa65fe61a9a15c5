// Scooter battery allowance, failure scenarios towed and swum, and the exit gas rule.
#include "ostrakel/cave/team/vizu_max.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/team/vizu_max_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace ostrakel::VizuMax {

namespace {

const VizuPoint& pointAt(const VizuPlan& cave, std::int64_t i) {
    return cave.points[static_cast<std::size_t>(i)];
}

const Cylinder& cylinderAt(const PlanInput& input, std::int64_t i) {
    return input.cylinders[static_cast<std::size_t>(i)];
}

bool validCylinder(const PlanInput& input, std::int64_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < input.cylinders.size();
}

/// What a failure's way out leaves in the back gas: below -0.5 bar no pressure but a shortfall,
/// in the words and the rounding of the failure row.
PlanWarning leftAtExit(const PlanInput& input, double leftBar, double floorBar, TextId left,
                       TextId shortfall, const WarningArg& where) {
    const WarningArg floor = WarningArg::measure(floorBar, UnitQuantity::pressure);
    if (leftBar < -0.5) {
        return PlanWarning(
            WarningSeverity::danger, shortfall,
            warningArgs(where,
                        GasWords::shortByArg(
                            -leftBar, input.vizu ? VizuFormatter::backShortFill(input, *input.vizu)
                                                 : GasWords::Fill(0.0)),
                        floor));
    }
    return PlanWarning(
        WarningSeverity::danger, left,
        warningArgs(where, WarningArg::measure(std::max(leftBar, 0.0), UnitQuantity::pressure),
                    floor));
}
WarningArg volume(double value) {
    return WarningArg::measure(value, UnitQuantity::gasVolume);
}

double rateFor(const PlanSettings& settings, bool descending) {
    return descending ? settings.descentRate : settings.ascentRate;
}

double burnTime(const PlanInput& input, const VizuDpv& dpv) {
    if (input.vizu && input.vizu->team && input.vizu->team->size() >= 2) {
        double least = std::numeric_limits<double>::infinity();
        for (const auto& diver : *input.vizu->team) {
            least = std::min(least, diver.dpvBurnMin.value_or(dpv.burnMin));
        }
        return least;
    }
    return dpv.burnMin;
}

/// The back cylinder followed by the stage cylinders that exist.
std::vector<std::int64_t> gasCylinders(const PlanInput& input, const VizuPlan& cave) {
    std::vector<std::int64_t> list;
    if (const std::int64_t b = VizuRoute::bottomCylinder(input, cave); b >= 0) {
        list.push_back(b);
    }
    for (const std::int64_t s : VizuRoute::stageCylinders(input, cave)) {
        if (s >= 0) {
            list.push_back(s);
        }
    }
    return list;
}

WarningArg place(const VizuPlan& cave, const DpvRow& row) {
    return Vizu::scenarioNameArg(cave, row.point, row.inbound);
}

} // namespace

std::vector<std::int64_t> ordered(const std::vector<std::int64_t>& indices) {
    std::vector<std::int64_t> out;
    std::set<std::int64_t> seen;
    for (const std::int64_t i : indices) {
        if (seen.insert(i).second) {
            out.push_back(i);
        }
    }
    return out;
}

double dpvMinutesIn(const PlanInput& prepared, const VizuPlan& cave, double distanceM) {
    if (cave.points.size() <= 1 || !cave.dpv) {
        return 0;
    }
    double sum = 0;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    for (std::int64_t i = 1; i < n; ++i) {
        if (!VizuRoute::onDpv(cave, i)) {
            continue;
        }
        const VizuPoint& a = pointAt(cave, i - 1);
        const VizuPoint& b = pointAt(cave, i);
        if (distanceM <= a.distanceM) {
            return sum;
        }
        const double length = b.distanceM - a.distanceM;
        const double horizontal = b.inFactor * std::max(0.0, length) / cave.dpv->speedMpm;
        const double vertical =
            std::abs(b.depthM - a.depthM) / rateFor(prepared.settings, b.depthM > a.depthM);
        const double leg = std::max(horizontal, vertical);
        if (distanceM >= b.distanceM || length <= 1e-9) {
            sum += leg;
        } else {
            sum += (distanceM - a.distanceM) * leg / length;
        }
    }
    return sum;
}

double dpvMinutesOut(const PlanInput& prepared, const VizuPlan& cave,
                     std::optional<std::int64_t> from, std::optional<VizuRoute::DpvFail> fail,
                     bool onlyFail) {
    if (!cave.dpv || cave.points.empty()) {
        return 0;
    }
    const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;
    const std::int64_t start = std::min(from.value_or(last), last);
    const VizuDpv& dpv = *cave.dpv;
    double sum = 0;
    for (std::int64_t a = start; a >= 1; --a) {
        if (!VizuRoute::onDpv(cave, a)) {
            continue;
        }
        const bool normal = !fail || fail->fromOut < a;
        if (onlyFail && normal) {
            continue;
        }
        const VizuPoint& p = pointAt(cave, a);
        const VizuPoint& q = pointAt(cave, a - 1);
        double speed = dpv.speedMpm;
        if (!normal) {
            switch (fail->mode) {
            case VizuRoute::DpvFailMode::tow:
                speed = dpv.towSpeedMpm;
                break;
            case VizuRoute::DpvFailMode::swim:
                speed = dpv.swimSpeedMpm.value_or(p.speedMpm.value_or(cave.swimSpeedMpm));
                break;
            }
        }
        const double horizontal = p.outFactor * std::max(0.0, p.distanceM - q.distanceM) / speed;
        const double vertical =
            std::abs(p.depthM - q.depthM) / rateFor(prepared.settings, !(p.depthM > q.depthM));
        sum += std::max(horizontal, vertical);
    }
    return sum;
}

DpvRow dpvRow(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
              std::int64_t point, bool inbound, double distanceM) {
    DpvRow row{.point = point, .inbound = inbound, .distanceM = distanceM};
    if (!cave.dpv || cave.points.empty() || point < 0 ||
        point >= static_cast<std::int64_t>(cave.points.size())) {
        return row;
    }
    const VizuDpv& dpv = *cave.dpv;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    const VizuPlan sc = inbound ? VizuRoute::truncate(cave, distanceM) : cave;
    const auto n2 = static_cast<std::int64_t>(sc.points.size());
    PlanInput si = prepared;
    si.vizu = sc;
    const std::int64_t failAt = inbound ? n2 - 1 : point;
    const std::int64_t problem = inbound ? n2 - 1 : -point;
    row.depthM = inbound ? sc.points.back().depthM : pointAt(cave, point).depthM;

    const double target = cave.points.back().distanceM;
    double used = 0;
    if (inbound) {
        used = dpvMinutesIn(prepared, cave, distanceM);
    } else {
        used = dpvMinutesIn(prepared, cave, target);
        if (point < n - 1) {
            used += dpvMinutesOut(prepared, cave, n - 1, std::nullopt, false) -
                    dpvMinutesOut(prepared, cave, point, std::nullopt, false);
        }
    }
    row.towHaveMin = burnTime(input, dpv) - used;
    const bool ccr = prepared.isCCR();
    if (ccr) {
        row.scrubberMin = scrubberMinutes(input);
    }
    const std::int64_t bottom = VizuRoute::bottomCylinder(si, sc);
    const std::vector<std::int64_t> stages = VizuRoute::stageCylinders(si, sc);
    std::set<std::int64_t> set;
    if (bottom >= 0) {
        set.insert(bottom);
    }
    for (const std::int64_t s : stages) {
        if (s >= 0) {
            set.insert(s);
        }
    }
    double towMargin = 1;
    double swimMargin = 1;
    const VizuRoute::DpvFail towFail{VizuRoute::DpvFailMode::tow, failAt};
    const double towNeed = dpvMinutesOut(si, sc, n2 - 1, towFail, true);
    for (const DpvMode mode : {DpvMode::tow, DpvMode::swim}) {
        const bool swim = mode == DpvMode::swim;
        const VizuRoute::DpvFail fail{swim ? VizuRoute::DpvFailMode::swim : towFail.mode, failAt};
        const auto compiled = VizuRoute::compile(si, sc, 1, problem, problemMin, {}, fail);
        Vizu::RunOptions options{.ndl = true};
        if (!ccr) {
            options.factor = Vizu::SacFactor{.fromLevel = compiled.holdLevel,
                                             .factor = swim ? dpv.swimSacFactor : dpv.towSacFactor,
                                             .cylinders = set};
        }
        const auto r = Vizu::run(si, compiled, options);
        if (r->result.error) {
            row.error = *r->result.error;
            row.errorArg = failureWarning(*row.error, r->result.warnings).kept();
            continue;
        }
        row.rt = compiled.holdLevel >= 1 ? r->levelEndAt(compiled.holdLevel - 1) : 0.0;
        const double minutes = r->rtOut(0, n2 - 1) - row.rt;
        double ratio = 1;
        bool ok = true;
        if (ccr) {
            const double runtime = r->result.runtimeMin;
            const double scrubber = row.scrubberMin.value_or(typicalScrubberMin);
            row.runtimeMin = std::max(row.runtimeMin, runtime);
            ratio = (scrubber - runtime) / std::max(runtime, 1.0);
            ok = runtime <= scrubber + 1e-9;
        } else {
            if (!validCylinder(si, bottom)) {
                // Without back gas the scenario cannot be weighed: a failed row, never a pass.
                row.errorArg = WarningArg::nested(VizuText::errGas);
                row.error = row.errorArg->shownText();
                continue;
            }
            const Cylinder& back = cylinderAt(prepared, bottom);
            const double floor = cave.outOfGas.floorBar;
            double deficit = 0;
            for (const std::int64_t s : stages) {
                if (!validCylinder(prepared, s)) {
                    continue;
                }
                const double all = r->cylinderUntil(Vizu::endOfDive, s);
                if (all - r->cylinderUntil(row.rt, s) <= 1e-9) {
                    continue;
                }
                const Cylinder& stage = cylinderAt(prepared, s);
                const double end = stage.startPressureBar - all / stage.volumeL;
                if (end < 0) {
                    deficit += stage.volumeL * -end;
                }
                if (!row.stageBar || end < *row.stageBar) {
                    row.stageBar = std::max(0.0, end);
                }
            }
            const double atRt = r->cylinderUntil(row.rt, bottom);
            const double all = r->cylinderUntil(Vizu::endOfDive, bottom);
            const double need = all - atRt + deficit;
            ratio =
                need > 1e-9
                    ? (back.volumeL * back.startPressureBar - atRt - back.volumeL * floor - need) /
                          need
                    : 1.0;
            const double left = back.startPressureBar - (all + deficit) / back.volumeL;
            (swim ? row.swimBar : row.towBar) = left;
            ok = left >= floor - 1e-9;
        }
        if (swim) {
            row.swimOk = ok;
            row.swimMin = minutes;
            swimMargin = ratio;
        } else {
            if (towNeed > row.towHaveMin + 1e-9) {
                towMargin = std::min((row.towHaveMin - towNeed) / std::max(towNeed, 1e-9), ratio);
                row.towOk = false;
            } else {
                row.towOk = ok;
                towMargin = ratio;
            }
            row.towMin = minutes;
        }
    }
    row.towNeedMin = towNeed;
    if (row.error) {
        row.towOk = false;
        row.swimOk = false;
    }
    row.worse = swimMargin <= towMargin ? DpvMode::swim : DpvMode::tow;
    row.margin = std::min(swimMargin, towMargin);
    return row;
}

DpvInfo dpv(const PlanInput& input, const PlanInput& prepared, const VizuPlan& cave,
            const Vizu::Run& /*run*/, bool checks, std::vector<PlanWarning>& warnings) {
    DpvInfo info;
    if (!cave.dpv || cave.points.empty()) {
        return info;
    }
    const VizuDpv& settings = *cave.dpv;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    const double target = cave.points.back().distanceM;
    info.inMin = dpvMinutesIn(prepared, cave, target);
    info.outMin = dpvMinutesOut(prepared, cave, std::nullopt, std::nullopt, false);
    info.burnMin = settings.burnMin;
    info.allowedInMin = settings.batteryShare * settings.burnMin;
    const double allowance = info.allowedInMin;
    if (info.inMin > allowance + 1e-9) {
        info.batteryTurnM = target <= 0.05 ? 0.0 : detail::bisect(target, 0.05, [&](double mid) {
            return dpvMinutesIn(prepared, cave, mid) <= allowance;
        });
        warnings.emplace_back(WarningSeverity::danger, VizuMaxText::wDpvBattery,
                              warningArgs(WarningArg::minutes(info.inMin),
                                          Vizu::plainArg(detail::whole(settings.burnMin)),
                                          Vizu::plainArg(shareText(settings.batteryShare)),
                                          WarningArg::format("metres", *info.batteryTurnM)));
    } else if (info.inMin + info.outMin > 2 * allowance + 1e-9) {
        warnings.emplace_back(WarningSeverity::info, VizuMaxText::wDpvBatteryOut,
                              warningArgs(WarningArg::minutes(info.inMin + info.outMin),
                                          Vizu::plainArg(detail::whole(2 * allowance))));
    }
    if (settings.spares < 1) {
        warnings.emplace_back(WarningSeverity::info, VizuMaxText::wDpvSpare,
                              std::vector<WarningArg>{});
    }
    info.spares = settings.spares;
    info.ruleSwim = settings.spares < 1;
    if (settings.divers) {
        info.divers = *settings.divers;
    } else if (input.vizu && input.vizu->team && !input.vizu->team->empty()) {
        info.divers = static_cast<std::int64_t>(input.vizu->team->size());
    } else {
        info.divers = 2;
    }
    if (!checks) {
        return info;
    }
    for (std::int64_t i = 1; i < n; ++i) {
        info.rows.push_back(dpvRow(input, prepared, cave, i, true, pointAt(cave, i).distanceM));
    }
    for (std::int64_t i = n - 2; i >= 1; --i) {
        info.rows.push_back(dpvRow(input, prepared, cave, i, false, pointAt(cave, i).distanceM));
    }
    DpvRow* worst = nullptr;
    for (auto& row : info.rows) {
        if (row.error) {
            worst = &row;
            break;
        }
    }
    if (!worst) {
        for (auto& row : info.rows) {
            if (!worst || row.margin < worst->margin) {
                worst = &row;
            }
        }
    }
    const double floor = cave.outOfGas.floorBar;
    if (worst) {
        worst->worst = true;
        const WarningArg where = place(cave, *worst);
        if (worst->error) {
            warnings.emplace_back(WarningSeverity::danger,
                                  Vizu::keptOr(worst->errorArg, *worst->error));
        } else {
            if (!worst->swimOk) {
                if (prepared.isCCR()) {
                    warnings.emplace_back(
                        WarningSeverity::danger, VizuMaxText::wDpvSwimCcr,
                        warningArgs(where, WarningArg::minutes(worst->runtimeMin),
                                    Vizu::plainArg(worst->scrubberMin
                                                       ? detail::whole(*worst->scrubberMin)
                                                       : "0")));
                } else {
                    warnings.push_back(leftAtExit(input, worst->swimBar.value_or(0), floor,
                                                  VizuMaxText::wDpvSwim, VizuMaxText::wDpvSwimShort,
                                                  where));
                }
            }
            if (!worst->towOk) {
                if (worst->towNeedMin > worst->towHaveMin + 1e-9) {
                    warnings.emplace_back(
                        WarningSeverity::danger, VizuMaxText::wDpvTowBattery,
                        warningArgs(
                            where, WarningArg::minutes(worst->towNeedMin),
                            WarningArg::minutes(PlanFormatter::minutesLeft(worst->towHaveMin))));
                } else {
                    warnings.push_back(leftAtExit(input, worst->towBar.value_or(0), floor,
                                                  VizuMaxText::wDpvTowGas,
                                                  VizuMaxText::wDpvTowShort, where));
                }
            }
        }
    }
    info.limitM = target;
    info.limitReaches = true;
    for (std::int64_t i = 1; i < n; ++i) {
        if (info.rows[static_cast<std::size_t>(i - 1)].ok()) {
            continue;
        }
        double x = pointAt(cave, i - 1).distanceM;
        double y = pointAt(cave, i).distanceM;
        // Each step halves the leg; the cap only matters for lengths that are not finite.
        for (int step = 0; step < 200 && y - x > 5; ++step) {
            const double mid = (x + y) / 2;
            if (dpvRow(input, prepared, cave, i, true, mid).ok()) {
                x = mid;
            } else {
                y = mid;
            }
        }
        info.limitM = x;
        info.limitReaches = false;
        warnings.emplace_back(
            WarningSeverity::danger, VizuMaxText::wDpvLimit,
            warningArgs(WarningArg::format("metres", x), WarningArg::format("metres", target)));
        break;
    }
    return info;
}

std::optional<PlanWarning> dpvExitRule(const PlanInput& prepared, const VizuPlan& cave,
                                       const Vizu::Run& run, double turnM, DpvInfo& info) {
    if (!cave.dpv || cave.points.empty() || prepared.isCCR()) {
        return std::nullopt;
    }
    const VizuDpv& settings = *cave.dpv;
    const std::vector<std::int64_t> cylinders = ordered(gasCylinders(prepared, cave));
    const bool turnsShort = turnM < cave.points.back().distanceM - 1e-6;
    // A dive turned short of the target leaves there what the way in has not yet breathed, and
    // its way out starts there: the rule weighs the turn the plan names, not the target.
    const double turn = turnsShort ? Vizu::timeIn(run, cave, turnM) : run.turnTime();
    double have = 0;
    for (const std::int64_t c : cylinders) {
        const Cylinder& cyl = cylinderAt(prepared, c);
        have += cyl.volumeL * cyl.startPressureBar - run.cylinderUntil(turn, c);
    }
    info.ruleHaveL = have;
    const VizuPlan line = turnsShort ? VizuRoute::truncate(cave, turnM) : cave;
    PlanInput lineInput = prepared;
    lineInput.vizu = line;
    const auto last = static_cast<std::int64_t>(line.points.size()) - 1;
    const auto wayOut = [&](const Vizu::Run& r) {
        const double from = r.turnTime();
        const double end = r.rtOut(0, last);
        double sum = 0;
        for (const std::int64_t c : cylinders) {
            sum += r.cylinderUntil(end, c) - r.cylinderUntil(from, c);
        }
        return sum;
    };
    std::optional<double> exitGas;
    if (settings.spares >= 1 && !turnsShort) {
        exitGas = wayOut(run);
    } else {
        std::optional<VizuRoute::DpvFail> fail;
        if (settings.spares < 1) {
            fail = VizuRoute::DpvFail{VizuRoute::DpvFailMode::swim, last};
        }
        const auto compiled = VizuRoute::compile(lineInput, line, 1, std::nullopt, 0, {}, fail);
        const auto ridden = Vizu::run(lineInput, compiled, {.ndl = true});
        if (!ridden->result.error) {
            exitGas = wayOut(*ridden);
        }
    }
    if (!exitGas) {
        return std::nullopt;
    }
    info.ruleNeedL = 2 * *exitGas;
    if (*info.ruleNeedL - 1e-9 <= have) {
        return std::nullopt;
    }
    return PlanWarning(WarningSeverity::danger,
                       settings.spares < 1 ? VizuMaxText::wDpvTdiSwim : VizuMaxText::wDpvTdiDpv,
                       warningArgs(volume(*info.ruleNeedL), volume(have)));
}

} // namespace ostrakel::VizuMax
