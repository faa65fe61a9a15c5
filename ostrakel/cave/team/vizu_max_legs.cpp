// Leg rows, current notes and the turn the currents force.
#include "ostrakel/cave/team/vizu_max.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/team/vizu_max_internal.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ostrakel::VizuMax {

namespace detail {

// Works out times, gas and current effects leg by leg from a finished run, and holds the number
// texts that the report shares. A leg is known by the index of the point it ends at: in
// run.compiled.legLevel the key m is its way in and -m its way out. spanOf turns such a level into
// start and end times, from which legs builds the rows that currentNotes later reads. currentTurn
// maps distances to run times with timeIn and timeOut, then searches for the farthest point the
// gas still allows.
std::string whole(double value) {
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    const auto n = truncatedInt64(std::floor(value + 0.5));
    return n ? std::to_string(*n) : std::string("—");
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

bool decimalPoint() {
    // English must match exactly, while the prefix test also takes regional forms of Chinese.
    const std::string language = I18n::language();
    return language == "en" || language.starts_with("zh");
}

std::string factorText(double factor) {
    // The factor is held as whole tenths, then split into digits: 1.25 becomes 13 and prints as
    // 1.3. The absolute value of the last digit keeps a second minus sign out of negative factors.
    const auto k = truncatedInt64(std::floor(factor * 10 + 0.5));
    if (!k) {
        return "—";
    }
    // -0.5 has no whole part to carry its sign.
    const std::string sign = *k < 0 && *k / 10 == 0 ? "-" : "";
    return fmt::format("{}{}{}{}", sign, *k / 10, decimalPoint() ? "." : ",", std::abs(*k % 10));
}

} // namespace detail

namespace {

// The small excess over 1 keeps rounding noise from being reported as a current.
constexpr double stillWater = 1.000000001;

struct Span {
    double start = 0;
    double end = 0;
};

// A level starts where the one before it ends, and level 0 starts at time 0. A missing level gives
// an empty span, so its leg shows zero minutes and zero litres.
Span spanOf(const Vizu::Run& run, std::optional<std::int64_t> level) {
    if (!level) {
        return {};
    }
    return {*level > 0 ? run.levelEndAt(*level - 1) : 0.0, run.levelEndAt(*level)};
}

std::string gasOf(const PlanInput& prepared, const VizuPlan& cave, const Vizu::Run& run,
                  std::optional<std::int64_t> level) {
    if (!level || *level < 0 || static_cast<std::size_t>(*level) >= run.input.levels.size()) {
        return "—";
    }
    // The index comes from the run's own levels but is looked up in the prepared input, so both
    // must list the cylinders in the same order.
    const std::int64_t c = run.input.levels[static_cast<std::size_t>(*level)].cylinderIndex;
    if (!prepared.isCCR()) {
        return VizuFormatter::cylinderLabel(prepared, cave, c);
    }
    if (c < 0 || static_cast<std::size_t>(c) >= prepared.cylinders.size()) {
        return "—";
    }
    return prepared.cylinders[static_cast<std::size_t>(c)].gas.name();
}

/// The leg's name, "from→to", kept by the points' names.
WarningArg legNameArg(const VizuPlan& cave, const LegRow& row) {
    // A row name that still equals the plan's name for the point is passed on as a point
    // reference; any other text goes in as it is.
    const auto end = [&cave](std::int64_t point, const std::string& name) {
        return cave.pointName(point) == name ? Vizu::pointNameArg(cave, point)
                                             : Vizu::plainArg(name);
    };
    return WarningArg::joined(
        {end(row.leg - 1, row.from), Vizu::plainArg("→"), end(row.leg, row.to)});
}

/// The legs and their current factors as the notes list them: "A→B ×1.5, B→C ×2.0".
WarningArg legFactors(const VizuPlan& cave,
                      const std::vector<std::pair<const LegRow*, double>>& legs) {
    std::vector<WarningArg> parts;
    for (const auto& [row, factor] : legs) {
        if (!parts.empty()) {
            parts.push_back(Vizu::plainArg(", "));
        }
        parts.push_back(legNameArg(cave, *row));
        parts.push_back(Vizu::plainArg(" ×"));
        parts.push_back(WarningArg::of(TextArg(detail::factorText(factor))));
    }
    return WarningArg::joined(std::move(parts));
}

} // namespace

// Takes the difference of two running totals, counting only steps off the loop.
double ocLitres(const Vizu::Run& run, double from, double to) {
    const auto open = [](const PlanStep& step) { return !step.isLoop; };
    return run.until(to, open) - run.until(from, open);
}

std::vector<LegRow> legs(const PlanInput& prepared, const VizuPlan& cave, const Vizu::Run& run) {
    std::vector<LegRow> rows;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    const bool oc = !prepared.isCCR();
    // Leg m joins points m - 1 and m, so counting starts at 1 and a plan with fewer than two
    // points gives no rows.
    for (std::int64_t m = 1; m < n; ++m) {
        const VizuPoint& a = cave.points[static_cast<std::size_t>(m - 1)];
        const VizuPoint& b = cave.points[static_cast<std::size_t>(m)];
        const auto levelIn = run.compiled.legLevel.find(m);
        const auto levelOut = run.compiled.legLevel.find(-m);
        const Span in = spanOf(run, levelIn);
        const Span out = spanOf(run, levelOut);
        double stopMin = 0;
        for (const auto& step : run.steps) {
            // Stops belong to the way out, hence the negative leg number. They are summed apart so
            // that currentNotes can take them off the exit time.
            if (step.inVizu && step.kind == StepKind::stop && step.vizuLeg == -m) {
                stopMin += step.durationMin;
            }
        }
        rows.push_back(LegRow{
            .leg = m,
            .from = cave.pointName(m - 1),
            .to = cave.pointName(m),
            .lengthM = b.distanceM - a.distanceM,
            .fromDepthM = a.depthM,
            .toDepthM = b.depthM,
            .dpv = VizuRoute::onDpv(cave, m),
            .speedMpm = VizuRoute::legSpeed(cave, m),
            .inFactor = b.inFactor,
            .outFactor = b.outFactor,
            .minIn = in.end - in.start,
            .minOut = out.end - out.start,
            .stopMin = stopMin,
            .litresIn = oc ? ocLitres(run, in.start, in.end) : 0.0,
            .litresOut = oc ? ocLitres(run, out.start, out.end) : 0.0,
            .gasIn = gasOf(prepared, cave, run, levelIn),
            .gasOut = gasOf(prepared, cave, run, levelOut),
        });
    }
    return rows;
}

void currentNotes(const VizuPlan& cave, const std::vector<LegRow>& legs,
                  std::vector<PlanWarning>& warnings) {
    // The lists point into the caller's rows, which must stay in place until the warnings are
    // built. A leg slowed both ways appears in both lists.
    std::vector<std::pair<const LegRow*, double>> up;
    std::vector<std::pair<const LegRow*, double>> down;
    double extra = 0;
    for (const auto& row : legs) {
        if (row.inFactor > stillWater) {
            up.emplace_back(&row, row.inFactor);
        }
        if (row.outFactor > stillWater) {
            down.emplace_back(&row, row.outFactor);
            // Stops are not the current's doing, so they come off first: 12 minutes out with 3 of
            // stops against 6 in adds 3. The floor at zero keeps a quicker leg from hiding the
            // delay on another.
            extra += std::max(0.0, row.minOut - row.stopMin - row.minIn);
        }
    }
    if (!up.empty()) {
        warnings.emplace_back(WarningSeverity::info, VizuMaxText::wUpstream,
                              warningArgs(legFactors(cave, up)));
    }
    if (!down.empty()) {
        warnings.emplace_back(WarningSeverity::info, VizuMaxText::wDownstream,
                              warningArgs(legFactors(cave, down), WarningArg::minutes(extra)));
    }
    for (const auto& row : legs) {
        // Only swum legs whose end point carries its own speed are checked; a speed taken from the
        // plan's general settings gives no note.
        if (row.dpv || row.leg < 0 || static_cast<std::size_t>(row.leg) >= cave.points.size() ||
            !cave.points[static_cast<std::size_t>(row.leg)].speedMpm) {
            continue;
        }
        // The tiny margins let exactly 8 and exactly 25 pass without a note.
        if (row.speedMpm < 7.999999999 || row.speedMpm > 25.000000001) {
            warnings.emplace_back(
                WarningSeverity::info, VizuMaxText::wLegSpeed,
                warningArgs(legNameArg(cave, row), WarningArg::format("speed", row.speedMpm)));
        }
    }
}

// Finds the first leg that ends at or beyond the distance and interpolates evenly along it. A leg
// from 100 to 200 m swum from minute 5 to minute 9 puts 150 m at minute 7. The points must be in
// order of distance.
double timeIn(const Vizu::Run& run, const VizuPlan& cave, double distanceM) {
    const auto n = static_cast<std::int64_t>(cave.points.size());
    for (std::int64_t i = 1; i < n; ++i) {
        const double c = cave.points[static_cast<std::size_t>(i)].distanceM;
        if (distanceM > c + 1e-9) {
            continue;
        }
        const auto level = run.compiled.legLevel.find(i);
        if (!level) {
            return 0;
        }
        const Span s = spanOf(run, level);
        const double p = cave.points[static_cast<std::size_t>(i - 1)].distanceM;
        // A leg without length counts as finished, which avoids a division by zero.
        const double fraction =
            c - p <= 1e-9 ? 1.0 : std::clamp((distanceM - p) / (c - p), 0.0, 1.0);
        return s.start + (s.end - s.start) * fraction;
    }
    return n > 0 ? run.rtIn(n - 1) : 0.0;
}

// Mirrors timeIn from the far end, since the way out begins at the leg's deeper-in point. With
// that leg left from minute 20 to 24, 175 m is passed at minute 21. Distances beyond the last
// point are clamped to the start of the exit.
double timeOut(const Vizu::Run& run, const VizuPlan& cave, double distanceM) {
    const auto n = static_cast<std::int64_t>(cave.points.size());
    for (std::int64_t i = n - 1; i >= 1; --i) {
        const double p = cave.points[static_cast<std::size_t>(i - 1)].distanceM;
        if (distanceM < p - 1e-9) {
            continue;
        }
        const auto level = run.compiled.legLevel.find(-i);
        if (!level) {
            return run.turnTime();
        }
        const Span s = spanOf(run, level);
        const double c = cave.points[static_cast<std::size_t>(i)].distanceM;
        const double fraction =
            c - p <= 1e-9 ? 1.0 : std::clamp((c - distanceM) / (c - p), 0.0, 1.0);
        return s.start + (s.end - s.start) * fraction;
    }
    return run.rtOut(0, n - 1);
}

std::optional<double> currentTurn(const PlanInput& prepared, const VizuPlan& cave,
                                  const Vizu::Run& run, const Vizu::VizuResult& result,
                                  std::vector<PlanWarning>& warnings) {
    if (cave.turnRule == TurnRule::halfPlus15 || cave.points.empty()) {
        return std::nullopt;
    }
    // The search is only worth doing when some leg is slower out than in.
    const bool slowerOut = std::any_of(cave.points.begin(), cave.points.end(), [](const auto& p) {
        return p.outFactor > p.inFactor + 1e-9;
    });
    if (!slowerOut || !result.turn) {
        return std::nullopt;
    }
    // Doubled because the need below covers both the way in and the way out.
    const double allowed = 2 * result.turn->allowedL;
    const double target = cave.points.back().distanceM;
    const double lim = std::min(target, result.turn->maxPenetrationM);
    const std::int64_t cyl = VizuRoute::bottomCylinder(prepared, cave);
    if (cyl < 0) {
        return std::nullopt;
    }
    const auto n = static_cast<std::int64_t>(cave.points.size());
    const double exitEnd = run.cylinderUntil(run.rtOut(0, n - 1), cyl);
    // Gas used to reach d plus gas used from passing d again to the end of the exit. With 600 L
    // used on arrival, 1500 L when passing outward and 2000 L at the end, the need is 1100 L.
    const auto need = [&](double d) {
        return run.cylinderUntil(VizuMax::timeIn(run, cave, d), cyl) + exitEnd -
               run.cylinderUntil(VizuMax::timeOut(run, cave, d), cyl);
    };
    double reach = 0;
    // The ends are tested first because bisect takes 0 as accepted and would only creep towards a
    // target that already fits.
    if (need(target) <= allowed) {
        reach = target;
    } else if (need(0) > allowed || target <= 0.05) {
        reach = 0;
    } else {
        // This relies on the need growing with distance. The result is the accepted side of the
        // last interval, so it errs short by at most 0.05 m.
        reach = detail::bisect(target, 0.05, [&](double d) { return need(d) <= allowed; });
    }
    // A gain of a metre or less is not reported: with a limit of 300 m, a reach of 299.5 m returns
    // nothing. The warning and the returned distance always come together.
    if (reach < lim - 1) {
        warnings.emplace_back(
            WarningSeverity::danger, VizuMaxText::wCurrentTurn,
            warningArgs(WarningArg::format("metres", reach), WarningArg::format("metres", lim)));
        return reach;
    }
    return std::nullopt;
}

} // namespace ostrakel::VizuMax
