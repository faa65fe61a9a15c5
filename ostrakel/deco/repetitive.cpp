// No-stop limit tables, repetitive dives and the surface interval before the next dive.
#include "ostrakel/deco/repetitive.hpp"

#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/repetitive_internal.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace ostrakel::Repetitive {

namespace {

/// The depth at which the mix reaches ppO2 1.4, with a centimetre of grace; 0.01 m for a mix
/// without oxygen.
double usableDepth(std::int64_t o2Percent, double surfaceBar, double barPerMetre) {
    if (o2Percent <= 0) {
        return 0.01;
    }
    const double fO2 = static_cast<double>(o2Percent) / 100.0;
    const double mod = (1.4 / fO2 - surfaceBar) / barPerMetre;
    return mod >= 0 ? mod + 0.01 : 0.01;
}

struct Job {
    double depthM;
    std::int64_t o2Percent;
};

/// One cell's answer: not computed (cancelled first), no limit (failure), or minutes.
struct Outcome {
    bool done = false;
    std::optional<std::int64_t> minutes;
};

} // namespace

std::optional<std::string> tableKey(double depthM, std::int64_t o2Percent) {
    if (!std::isfinite(depthM)) {
        return std::nullopt;
    }
    const std::int64_t whole =
        clampedInt64(std::trunc(depthM), std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max(), 0);
    return std::to_string(whole) + "-" + std::to_string(o2Percent);
}

std::optional<PreviousDive> carryOver(const PlanResult& result, double intervalMin) {
    if (result.error) {
        return std::nullopt;
    }
    const double interval = std::isnan(intervalMin) || intervalMin < 0 ? 0.0 : intervalMin;
    return PreviousDive(result.tissuesAtEnd, result.cns, result.otu, interval);
}

NdlTable ndlTable(const PlanSettings& settings, const DiveEnvironment& env,
                  const std::optional<PreviousDive>& previous, std::span<const double> depths,
                  std::span<const std::int64_t> gases) {
    return detail::ndlTable(settings, env, previous, depths, gases, detail::maxTableThreads);
}

NdlTable detail::ndlTable(const PlanSettings& settings, const DiveEnvironment& env,
                          const std::optional<PreviousDive>& previous,
                          std::span<const double> depths, std::span<const std::int64_t> gases,
                          std::size_t maxThreads, const CellStored& cellStored) {
    NdlTable table;
    const double surfaceBar = env.surfacePressureBar();
    const double barPerMetre = env.barPerMetre();
    std::vector<Job> jobs;
    jobs.reserve(depths.size() * gases.size());
    for (const double depth : depths) {
        for (const std::int64_t o2 : gases) {
            if (usableDepth(o2, surfaceBar, barPerMetre) < depth) {
                continue;
            }
            jobs.push_back({depth, o2});
        }
    }

    const CancellationToken token = CancellationToken::current();
    std::vector<Outcome> outcomes(jobs.size());
    std::atomic<std::size_t> stored{0};
    parallelFor(jobs.size(), maxThreads, [&](std::size_t i) {
        if (token.isCancelled()) {
            return;
        }
        const Job& job = jobs[i];
        const Gas gas(static_cast<double>(job.o2Percent) / 100.0, 0.0);
        auto minutes = Trevanorner::ndl(job.depthM, gas, settings, env, previous);
        // A limit that failed because the run was stopped was not computed at all.
        if (!minutes && token.isCancelled()) {
            return;
        }
        outcomes[i] = Outcome{true, minutes};
        const std::size_t count = stored.fetch_add(1) + 1;
        if (cellStored) {
            cellStored(count);
        }
    });

    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Outcome& outcome = outcomes[i];
        if (!outcome.done) {
            table.complete = false;
            break;
        }
        const Job& job = jobs[i];
        auto key = tableKey(job.depthM, job.o2Percent);
        if (outcome.minutes && key) {
            table.minutes[*key] = *outcome.minutes;
        } else {
            table.failed.push_back({job.depthM, job.o2Percent});
        }
    }
    return table;
}

std::optional<std::int64_t> minimumSurfaceInterval(const PlanResult& after, double depthM,
                                                   double durationMin, const Gas& gas,
                                                   const PlanSettings& settings,
                                                   const DiveEnvironment& env) {
    if (after.error) {
        return std::nullopt;
    }
    if (durationMin <= 0 || depthM <= 0) {
        return 0;
    }
    auto limit = [&](std::int64_t intervalMin) {
        return Trevanorner::ndl(depthM, gas, settings, env,
                                PreviousDive(after.tissuesAtEnd, after.cns, after.otu,
                                             static_cast<double>(intervalMin)));
    };
    auto fits = [&](std::optional<std::int64_t> minutes) {
        return durationMin <= static_cast<double>(*minutes);
    };

    const auto now = limit(0);
    if (!now) {
        return std::nullopt;
    }
    if (fits(now)) {
        return 0;
    }
    const auto longest = limit(maxIntervalMin);
    if (!longest || !fits(longest)) {
        return std::nullopt;
    }
    const CancellationToken& token = CancellationToken::current();
    std::int64_t lo = 0;
    std::int64_t hi = maxIntervalMin / intervalStepMin;
    while (hi - lo > 1) {
        if (token.isCancelled()) {
            return std::nullopt;
        }
        const std::int64_t mid = (lo + hi) / 2;
        const auto minutes = limit(intervalStepMin * mid);
        if (!minutes) {
            return std::nullopt;
        }
        if (fits(minutes)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return intervalStepMin * hi;
}

bool isDeeperThanPrevious(std::span<const double> depths, std::int64_t index) {
    if (index <= 0 || static_cast<std::size_t>(index) >= depths.size()) {
        return false;
    }
    const auto i = static_cast<std::size_t>(index);
    // Depth comparisons allow 1e-9 m, so a step of exactly 0.01 m is not deeper.
    return depths[i] - depths[i - 1] > 0.01 + 1e-9;
}

} // namespace ostrakel::Repetitive
