// How far the turn gas carries the diver, the dive team's matched turns and a stage's carry.
#include "ostrakel/cave/engine/vizu_turn.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/model/plan_settings.hpp"

#include <algorithm>
#include <set>

namespace ostrakel::Vizu {

namespace {

constexpr int halvings = 80;

/// The earliest time in [lo, hi] at which `drawn` reaches `target`, to the bisection's
/// precision (the lower end of the final interval).
template <class Drawn> double bisect(double lo, double hi, double target, const Drawn& drawn) {
    for (int i = 0; i < halvings; ++i) {
        const double mid = (lo + hi) / 2;
        if (drawn(mid) >= target) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return lo;
}

double levelDuration(const Run& run, std::int64_t level) {
    if (level < 0 || static_cast<std::size_t>(level) >= run.input.levels.size()) {
        return 0;
    }
    return run.input.levels[static_cast<std::size_t>(level)].durationMin;
}

} // namespace

Penetration penetration(const Run& run, const VizuPlan& cave, const PlanSettings& settings,
                        std::int64_t bottom, double allowedL) {
    const auto& points = cave.points;
    const auto n = static_cast<std::int64_t>(points.size());
    const double target = allowedL - 1e-9;
    const auto used = [&](double t) { return run.cylinderUntil(t, bottom); };
    const auto at = [&](std::int64_t i) { return points[static_cast<std::size_t>(i)].distanceM; };
    for (std::int64_t i = 0; i + 1 < n; ++i) {
        const double t1 = run.rtIn(i + 1);
        const auto level = run.compiled.legLevel.find(i + 1);
        if (used(t1) >= target && level) {
            const double t0 = t1 - levelDuration(run, *level);
            if (used(t0) >= target) {
                return {at(i), t0, 0};
            }
            const double lo = bisect(t0, t1, allowedL, used);
            const double fraction = t1 > t0 ? (lo - t0) / (t1 - t0) : 1.0;
            return {at(i) + fraction * (at(i + 1) - at(i)), lo, 0};
        }
        if (i + 1 != n - 1) {
            continue;
        }
        const double tx = run.turnTime();
        const double held = used(tx);
        if (held >= target) {
            // The turn gas runs out during the hold at the target.
            return {at(n - 1), bisect(run.rtIn(n - 1), tx, allowedL, used), 0};
        }
        const double lastDepth = points[static_cast<std::size_t>(n - 1)].depthM;
        const double rate = settings.calcSacBottom() * run.pressureAt(lastDepth);
        const double extra = rate > 0 ? std::max(0.0, allowedL - held) / rate : 0.0;
        double speed = cave.swimSpeedMpm;
        if (const auto last = run.compiled.legLevel.find(n - 1)) {
            const double duration = levelDuration(run, *last);
            const double length = at(n - 1) - at(n - 2);
            if (duration > 1e-9 && length > 0) {
                speed = length / duration;
            }
        }
        return {at(n - 1) + speed * extra, tx + extra, extra};
    }
    return {n > 0 ? at(0) : 0.0, 0, 0};
}

std::pair<std::optional<double>, std::vector<MemberTurn>>
matchTeam(const VizuPlan& cave, const std::vector<TeamMember>& team) {
    struct Kit {
        const TeamCylinder* back = nullptr;
        std::vector<const TeamCylinder*> stages;
    };
    std::vector<Kit> kits;
    std::size_t positions = 0;
    std::optional<double> limit;
    for (const TeamMember& member : team) {
        Kit kit;
        for (const TeamCylinder& c : member.cylinders) {
            // A cylinder without volume holds no turn litres and no pressure to match: the
            // diver is matched as if he did not carry it.
            if (!(c.volumeL > 0)) {
                continue;
            }
            if (c.stage) {
                kit.stages.push_back(&c);
            } else if (!kit.back) {
                kit.back = &c;
            }
        }
        if (kit.back) {
            const double litres =
                kit.back->volumeL * (kit.back->startBar - cave.turnPressure(kit.back->startBar));
            limit = limit ? std::min(*limit, litres) : litres;
        }
        positions = std::max(positions, kit.stages.size());
        kits.push_back(std::move(kit));
    }
    std::vector<std::optional<double>> stageLimits(positions);
    for (std::size_t j = 0; j < positions; ++j) {
        std::optional<StageRule> rule;
        std::optional<double> fraction;
        if (j < cave.stages.size()) {
            rule = cave.stages[j].rule;
            fraction = cave.stages[j].dropFraction;
        }
        for (const Kit& kit : kits) {
            if (j < kit.stages.size()) {
                const TeamCylinder& c = *kit.stages[j];
                const double litres =
                    c.volumeL * (c.startBar - cave.dropPressure(c.startBar, rule, fraction));
                stageLimits[j] = stageLimits[j] ? std::min(*stageLimits[j], litres) : litres;
            }
        }
    }
    std::vector<MemberTurn> rows;
    for (std::size_t m = 0; m < team.size(); ++m) {
        const Kit& kit = kits[m];
        MemberTurn row{team[m].id, team[m].name, std::nullopt, {}};
        if (kit.back && limit) {
            row.turnBar = kit.back->startBar - *limit / kit.back->volumeL;
        }
        for (std::size_t l = 0; l < kit.stages.size(); ++l) {
            const TeamCylinder& c = *kit.stages[l];
            if (stageLimits[l]) {
                row.stageDropBars.emplace_back(c.startBar - *stageLimits[l] / c.volumeL);
            } else {
                row.stageDropBars.emplace_back(std::nullopt);
            }
        }
        rows.push_back(std::move(row));
    }
    return {limit, std::move(rows)};
}

std::optional<double> carryTo(const Run& run, const VizuPlan& cave, const PlanSettings&,
                              std::int64_t stage, double usableL, std::int64_t bottom,
                              const std::vector<std::int64_t>& stageCylinders) {
    std::optional<double> firstUse;
    for (std::size_t i = 0; i < run.steps.size(); ++i) {
        if (run.steps[i].cylinderIndex == stage && run.litres[i] > 0) {
            firstUse = run.steps[i].runtimeMin - run.steps[i].durationMin;
            break;
        }
    }
    if (!firstUse) {
        return std::nullopt;
    }
    std::set<std::int64_t> donors(stageCylinders.begin(), stageCylinders.end());
    donors.insert(bottom);
    const auto openCircuit = [&](double t) {
        return run.until(t, [&](const PlanStep& step) {
            return !step.isLoop && donors.contains(step.cylinderIndex);
        });
    };
    const double t0 = *firstUse;
    const double base = openCircuit(t0);
    const auto drawn = [&](double t) { return openCircuit(t) - base; };
    const auto& points = cave.points;
    const auto n = static_cast<std::int64_t>(points.size());
    const auto at = [&](std::int64_t i) { return points[static_cast<std::size_t>(i)].distanceM; };
    for (std::int64_t i = 0; i + 1 < n; ++i) {
        const double t1 = run.rtIn(i + 1);
        const auto level = run.compiled.legLevel.find(i + 1);
        if (drawn(t1) >= usableL && level) {
            const double lo0 = std::max(t0, t1 - levelDuration(run, *level));
            if (drawn(lo0) >= usableL) {
                return at(i);
            }
            const double lo = bisect(lo0, t1, usableL, drawn);
            const double fraction = t1 > lo0 ? (lo - lo0) / (t1 - lo0) : 1.0;
            return at(i) + fraction * (at(i + 1) - at(i));
        }
        if (i + 1 == n - 1) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace ostrakel::Vizu
