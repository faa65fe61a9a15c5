// Matching imported profiles to log entries, and a second computer's profiles to Garmin dives.
#include "ostrakel/divelog/dive_profile_import.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace ostrakel::DiveProfileImport {

namespace {

// Relates dive profiles to log entries by start time, depth and duration. `planSecondComputer`
// takes a batch against the Garmin dives: it scores candidates per profile, lets profiles close in
// time vote on a common clock shift in half hours, assigns each Garmin entry at most once, and
// gives unmatched floating profiles the shift of their matched neighbours. `placeSecondComputer`
// and `entryIndex` look up a single dive, and `entry` builds a log entry from a profile. Results
// refer to the log by index, so they hold only while its order stays unchanged.
constexpr std::int64_t halfHourMs = 1'800'000;
constexpr double floatingWindowMs = 50'400'000; // 14 h
constexpr double fixedWindowMs = 900'000;       // 15 min
constexpr double remainderMs = 900'000;
constexpr std::int64_t neighbourMs = 345'600'000; // 96 h

double tenths(double value) {
    return roundHalfAway(value * 10) / 10;
}

/// Milliseconds since 1970, halves upward; nothing for a date that does not fit.
std::optional<std::int64_t> epochMs(Date date) {
    return truncatedInt64(std::floor(date.secondsSince1970() * 1000 + 0.5));
}

// The 0.8 m floor applies down to about 26.7 m; at 40 m the 3 % share gives 1.2 m.
double depthTolerance(double profileDepth) {
    return std::max(0.8, 0.03 * profileDepth);
}

// `entry` is an index into the log, `k` the number of half hours from the profile's start to the
// entry's, negative when the entry is earlier. A lower `score` is a better match.
struct Candidate {
    std::size_t entry = 0;
    std::int64_t k = 0;
    double score = 0;
};

/// Garmin entries by start, for finding the ones within a window without walking the log.
struct GarminStarts {
    std::vector<std::pair<std::int64_t, std::size_t>> byStart;

    explicit GarminStarts(std::span<const DiveLogEntry> log) {
        for (std::size_t j = 0; j < log.size(); ++j) {
            if (log[j].garminActivityId) {
                // An entry whose date gives no milliseconds is left out and can never be a
                // candidate.
                if (const auto ms = epochMs(log[j].date)) {
                    byStart.emplace_back(*ms, j);
                }
            }
        }
        std::sort(byStart.begin(), byStart.end());
    }
};

std::vector<Candidate> candidates(const DiveProfile& profile, bool floating, std::int64_t start,
                                  std::span<const DiveLogEntry> log, const GarminStarts& garmin) {
    const double window = floating ? floatingWindowMs : fixedWindowMs;
    const double depth = profile.maxDepthM();
    const double duration = profile.durationMin();
    const double low = static_cast<double>(start) - window;
    auto it = std::lower_bound(garmin.byStart.begin(), garmin.byStart.end(), low,
                               [](const std::pair<std::int64_t, std::size_t>& e, double v) {
                                   return static_cast<double>(e.first) < v;
                               });
    std::vector<Candidate> out;
    for (; it != garmin.byStart.end(); ++it) {
        const double delta = static_cast<double>(it->first) - static_cast<double>(start);
        if (delta > window) {
            break;
        }
        if (std::fabs(delta) > window) {
            continue;
        }
        // A floating profile's offset is split into the nearest half hour and a remainder. An
        // entry 7,500,000 ms later gives 4.17, so `k` is 4 (two hours) and the remainder 300,000
        // ms. A fixed start allows no shift, so the whole offset is remainder.
        const std::int64_t k =
            floating ? static_cast<std::int64_t>(std::floor(delta / halfHourMs + 0.5)) : 0;
        const double remainder = std::fabs(delta - static_cast<double>(k * halfHourMs));
        const auto& entry = log[it->second];
        const double depthDiff = std::fabs(entry.maxDepthM - depth);
        const double durationDiff = entry.durationMin - duration;
        // Written so that a figure that is not a number fails.
        if (!(remainder <= remainderMs) || !(depthDiff <= depthTolerance(depth)) ||
            !(durationDiff >= -3 && durationDiff <= 8)) {
            continue;
        }
        // With 5 minutes of remainder, a depth 0.2 m off and an entry 4 minutes longer, the score
        // is 0.4 + 5 + 0.5 = 5.9. The duration part is zero when the entry is 3 minutes longer
        // than the profile.
        const double score = 2 * depthDiff + remainder / 60'000 + 0.5 * std::fabs(durationDiff - 3);
        out.push_back({it->second, k, score});
    }
    // Log order lets the strict score comparisons in `planSecondComputer` settle ties for the
    // earlier entry.
    std::sort(out.begin(), out.end(),
              [](const Candidate& a, const Candidate& b) { return a.entry < b.entry; });
    return out;
}

/// The value listed most often; of equally frequent ones the first listed.
std::optional<std::int64_t> mostCommon(const std::vector<std::int64_t>& values) {
    std::map<std::int64_t, std::size_t> counts;
    for (const auto v : values) {
        ++counts[v];
    }
    std::optional<std::int64_t> best;
    std::size_t bestCount = 0;
    // Walks the list and not the map, so a tie goes to the value listed first: 3, 2, 2, 3 gives 3,
    // where map order would give 2.
    for (const auto v : values) {
        if (counts[v] > bestCount) {
            best = v;
            bestCount = counts[v];
        }
    }
    return best;
}

} // namespace

DiveLogEntry entry(const DiveProfile& profile, const std::optional<std::string>& source,
                   const std::vector<std::string>& gases, std::optional<BreathingMode> mode) {
    DiveLogEntry e;
    // A profile belongs to the entry with the same id, so the new entry must take it over.
    e.id = profile.id;
    e.date = profile.start;
    if (source) {
        e.notes = I18n::text(importedText, *source);
        // Read back from the note just written, so the notes have to be set first.
        e.importSource = DiveLogEntry::importedFromNotes(e.notes);
    }
    e.maxDepthM = tenths(profile.maxDepthM());
    e.avgDepthM = tenths(profile.averageDepthM());
    e.durationMin = roundHalfAway(profile.durationMin());
    e.minTempC = profile.minTempC();
    e.gases = gases;
    if (mode) {
        e.mode = *mode;
    }
    return e;
}

std::optional<std::size_t> entryIndex(Date start, std::optional<std::int64_t> garminActivityId,
                                      std::span<const DiveLogEntry> log, double toleranceMin) {
    // A matching activity id wins however far apart the times are; an id not found in the log
    // falls through to the nearest start.
    if (garminActivityId) {
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].garminActivityId == garminActivityId) {
                return i;
            }
        }
    }
    std::optional<std::size_t> nearest;
    double nearestDiff = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const double diff = std::fabs(log[i].date.secondsSince2001 - start.secondsSince2001);
        if (!nearest || diff < nearestDiff) {
            nearest = i;
            nearestDiff = diff;
        }
    }
    // The limit is inclusive: with a tolerance of 5 minutes, 300 s still matches.
    if (nearest && nearestDiff <= toleranceMin * 60) {
        return nearest;
    }
    return std::nullopt;
}

SecondComputerPlan planSecondComputer(std::span<const std::pair<DiveProfile, bool>> profiles,
                                      std::span<const DiveLogEntry> log) {
    const std::size_t n = profiles.size();
    SecondComputerPlan plan{std::vector<std::optional<std::size_t>>(n),
                            std::vector<std::int64_t>(n, 0)};
    if (n == 0) {
        return plan;
    }
    const GarminStarts garmin(log);
    std::vector<std::optional<std::int64_t>> starts(n);
    std::vector<std::vector<Candidate>> found(n);
    std::vector<std::optional<Candidate>> best(n);
    for (std::size_t i = 0; i < n; ++i) {
        starts[i] = epochMs(profiles[i].first.start);
        if (!starts[i]) {
            continue;
        }
        found[i] = candidates(profiles[i].first, profiles[i].second, *starts[i], log, garmin);
        for (const auto& c : found[i]) {
            if (!best[i] || c.score < best[i]->score) {
                best[i] = c;
            }
        }
    }
    // Profiles starting within 96 hours of `w`, including `w` itself, so its own best candidate
    // votes too. A profile without a usable start has no neighbours and is nobody's neighbour.
    const auto neighbours = [&](std::size_t w) {
        std::vector<std::size_t> out;
        if (!starts[w]) {
            return out;
        }
        for (std::size_t p = 0; p < n; ++p) {
            if (starts[p] &&
                std::fabs(static_cast<double>(*starts[p]) - static_cast<double>(*starts[w])) <=
                    static_cast<double>(neighbourMs)) {
                out.push_back(p);
            }
        }
        return out;
    };

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto bestScore = [&](std::size_t i) {
        return best[i] ? best[i]->score : std::numeric_limits<double>::max();
    };
    // The clearest matches choose first, so a weak one cannot take their entry; profiles without a
    // candidate go last.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return bestScore(a) < bestScore(b); });

    std::vector<bool> taken(log.size(), false);
    std::vector<std::optional<Candidate>> chosen(n);
    for (const auto w : order) {
        std::map<std::int64_t, std::size_t> votes;
        for (const auto p : neighbours(w)) {
            if (best[p]) {
                // Votes come from each neighbour's best candidate, not from entries already
                // assigned, so the count does not depend on the processing order.
                ++votes[best[p]->k];
            }
        }
        const auto votesFor = [&](std::int64_t k) {
            const auto it = votes.find(k);
            return it == votes.end() ? std::size_t{0} : it->second;
        };
        std::optional<Candidate> choice;
        for (const auto& c : found[w]) {
            if (taken[c.entry]) {
                continue;
            }
            // Votes outrank the score: if four neighbours point to `k` 4 and one to 2, a free
            // candidate with 4 wins even with the worse score. The score decides only between
            // equal votes.
            if (!choice || votesFor(c.k) > votesFor(choice->k) ||
                (votesFor(c.k) == votesFor(choice->k) && c.score < choice->score)) {
                choice = c;
            }
        }
        if (choice) {
            plan.garminIndex[w] = choice->entry;
            taken[choice->entry] = true;
            chosen[w] = choice;
        }
    }

    for (std::size_t i = 0; i < n; ++i) {
        // Matched profiles and those with a fixed start keep a shift of 0.
        if (chosen[i] || !profiles[i].second) {
            continue;
        }
        std::vector<std::int64_t> ks;
        for (const auto p : neighbours(i)) {
            if (chosen[p]) {
                ks.push_back(chosen[p]->k);
            }
        }
        if (const auto k = mostCommon(ks)) {
            // A `k` of 4 becomes 7,200,000 ms. The 14 hour window keeps `k` within ±28, so the
            // product cannot overflow. Without a matched neighbour the shift stays 0.
            plan.shiftMs[i] = *k * halfHourMs;
        }
    }
    return plan;
}

SecondPlace placeSecondComputer(const DiveProfile& profile, std::span<const DiveLogEntry> log,
                                const std::function<bool(const DiveLogEntry&)>& hasProfile) {
    const double start = profile.start.secondsSince2001;
    const double depth = profile.maxDepthM();
    const double duration = profile.durationMin();
    // The whole log is searched for a duplicate before any attaching, so a duplicate further down
    // wins over an earlier entry that could take the profile. Garmin entries count here as well.
    for (const auto& e : log) {
        if (std::fabs(start - e.date.secondsSince2001) <= 120 &&
            std::fabs(e.maxDepthM - depth) <= 0.5 && std::fabs(e.durationMin - duration) <= 2) {
            return SecondPlace::duplicate();
        }
    }
    std::optional<std::size_t> nearest;
    double nearestDiff = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto& e = log[i];
        const double diff = std::fabs(start - e.date.secondsSince2001);
        // The profile test goes last: it may look the entry up, and a log holds far more
        // entries out of reach than in it.
        if (diff <= 900 && std::fabs(e.maxDepthM - depth) <= depthTolerance(depth) &&
            (!nearest || diff < nearestDiff) && !e.garminActivityId && !hasProfile(e)) {
            nearest = i;
            nearestDiff = diff;
        }
    }
    return nearest ? SecondPlace::attach(*nearest) : SecondPlace::newEntry();
}

} // namespace ostrakel::DiveProfileImport
