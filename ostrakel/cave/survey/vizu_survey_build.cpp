// The survey network builder: equated names merged, stations placed from a root, legs made.
#include "ostrakel/cave/common/vizu_profile_text.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::VizuSurvey {

namespace {

using VizuProfiles::degToRad;
using VizuProfiles::r1;

struct Point {
    double x = 0;
    double y = 0;
    double z = 0;
};

/// Equated names, each set answered by its representative. Path compression keeps even one
/// long chain of equates linear; the representative is the one the unions chose.
class Aliases {
public:
    explicit Aliases(const std::vector<std::pair<std::string, std::string>>& equates) {
        for (const auto& [a, b] : equates) {
            const std::size_t ra = root(intern(a));
            const std::size_t rb = root(intern(b));
            if (ra != rb) {
                parent_[ra] = rb;
            }
        }
    }

    const std::string& find(const std::string& name) {
        const auto at = ids_.find(name);
        return at == ids_.end() ? name : names_[root(at->second)];
    }

private:
    std::size_t intern(const std::string& name) {
        const auto [at, added] = ids_.try_emplace(name, names_.size());
        if (added) {
            names_.push_back(name);
            parent_.push_back(names_.size() - 1);
        }
        return at->second;
    }

    std::size_t root(std::size_t id) {
        std::size_t top = id;
        while (parent_[top] != top) {
            top = parent_[top];
        }
        while (parent_[id] != top) {
            const std::size_t next = parent_[id];
            parent_[id] = top;
            id = next;
        }
        return top;
    }

    std::unordered_map<std::string, std::size_t> ids_;
    std::vector<std::string> names_;
    std::vector<std::size_t> parent_;
};

Point displacement(const Shot& shot) {
    const double t = shot.tape;
    const double bearing = shot.compass.value_or(0.0) * degToRad;
    const auto horizontal = [&](double d) {
        const double h2 = t * t - d * d;
        const double h = h2 < 0 ? 0.0 : std::sqrt(h2);
        return Point{h * std::sin(bearing), h * std::cos(bearing), -d};
    };
    if (shot.fromDepth && shot.toDepth) {
        return horizontal(*shot.toDepth - *shot.fromDepth);
    }
    if (shot.depthChange) {
        return horizontal(*shot.depthChange);
    }
    if (!shot.compass && shot.clino && std::fabs(std::fabs(*shot.clino) - 90) > 1e-9) {
        return Point{0, 0, t * std::sin(*shot.clino * degToRad)};
    }
    const double clino = shot.clino.value_or(0.0) * degToRad;
    const double h = t * std::cos(clino);
    return Point{h * std::sin(bearing), h * std::cos(bearing), t * std::sin(clino)};
}

VizuProfileSource sourceOf(Format format) {
    switch (format) {
    case Format::csv:
    case Format::visualTopo:
        return VizuProfileSource::csv;
    case Format::survex:
    case Format::survex3d:
        return VizuProfileSource::survex;
    case Format::therion:
        return VizuProfileSource::therion;
    case Format::compass:
    case Format::compassPlot:
        return VizuProfileSource::compass;
    case Format::walls:
        return VizuProfileSource::walls;
    }
    return VizuProfileSource::csv;
}

std::vector<std::string_view> pieces(std::string_view name) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const auto dot = name.find('.', start);
        if (dot == std::string_view::npos) {
            out.push_back(name.substr(start));
            return out;
        }
        out.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
}

/// Leading dot-separated pieces that every name shares before its last piece; 0 when any name
/// has no dot.
std::size_t commonPrefix(const std::vector<const std::string*>& names) {
    if (names.empty()) {
        return 0;
    }
    std::vector<std::string_view> common = pieces(*names.front());
    common.pop_back();
    for (const auto* name : names) {
        if (name->find('.') == std::string::npos) {
            return 0;
        }
        auto own = pieces(*name);
        own.pop_back();
        std::size_t k = 0;
        while (k < common.size() && k < own.size() && common[k] == own[k]) {
            ++k;
        }
        common.resize(k);
    }
    return common.size();
}

std::string identifier(const std::string& name, std::size_t strip) {
    if (strip == 0) {
        return firstGraphemes(name, 64);
    }
    std::size_t at = 0;
    for (std::size_t k = 0; k < strip; ++k) {
        at = name.find('.', at) + 1;
    }
    return firstGraphemes(std::string_view(name).substr(at), 64);
}

} // namespace

Result build(std::string_view fileName, Format format, const Raw& raw) {
    const auto empty = [&] {
        return Result{.error = I18n::text(VizuProfileText::errEmpty), .format = format};
    };
    if (raw.shots.empty()) {
        return empty();
    }
    Aliases aliases(raw.equates);
    std::vector<Shot> shots;
    shots.reserve(raw.shots.size());
    for (const auto& shot : raw.shots) {
        Shot kept = shot;
        kept.from = aliases.find(shot.from);
        kept.to = aliases.find(shot.to);
        if (kept.from != kept.to) {
            shots.push_back(std::move(kept));
        }
    }
    if (shots.empty()) {
        return empty();
    }

    // Stations by first occurrence; every later look-up goes through this index.
    std::vector<const std::string*> stations;
    std::unordered_map<std::string_view, std::size_t> index;
    const auto station = [&](const std::string& name) {
        const auto [at, added] = index.try_emplace(name, stations.size());
        if (added) {
            stations.push_back(&name);
        }
        return at->second;
    };
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    ends.reserve(shots.size());
    for (const auto& shot : shots) {
        const std::size_t from = station(shot.from);
        ends.emplace_back(from, station(shot.to));
    }
    const std::size_t n = stations.size();
    const auto find = [&](const std::string& name) -> std::optional<std::size_t> {
        const auto at = index.find(aliases.find(name));
        return at == index.end() ? std::nullopt : std::optional(at->second);
    };

    std::vector<std::size_t> doors;
    for (const auto& name : raw.entrances) {
        if (const auto at = find(name)) {
            doors.push_back(*at);
        }
    }
    std::vector<std::size_t> fixed;
    std::vector<std::optional<Point>> fixOf(n);
    for (const auto& fix : raw.fixes) {
        if (const auto at = find(fix.name)) {
            if (!fixOf[*at]) {
                fixed.push_back(*at);
            }
            fixOf[*at] = Point{fix.x, fix.y, fix.z};
        }
    }
    const std::size_t root = !doors.empty() ? doors.front() : !fixed.empty() ? fixed.front() : 0;

    std::vector<std::optional<double>> knownDepth(n);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (shots[i].fromDepth && !knownDepth[ends[i].first]) {
            knownDepth[ends[i].first] = shots[i].fromDepth;
        }
        if (shots[i].toDepth && !knownDepth[ends[i].second]) {
            knownDepth[ends[i].second] = shots[i].toDepth;
        }
    }

    std::vector<std::vector<std::size_t>> adjacency(n);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        adjacency[ends[i].first].push_back(i);
        adjacency[ends[i].second].push_back(i);
    }

    std::vector<std::optional<Point>> position(n);
    position[root] = fixOf[root].value_or(Point{});
    // A walk places every station joined to its start, so a start another walk has reached
    // adds nothing: each network is walked once.
    std::vector<bool> walked(n, false);
    std::vector<std::size_t> starts{root};
    starts.insert(starts.end(), fixed.begin(), fixed.end());
    for (std::size_t i = 0; i < n; ++i) {
        starts.push_back(i);
    }
    std::vector<std::size_t> queue;
    for (const std::size_t s : starts) {
        if (!position[s]) {
            if (!fixOf[s]) {
                continue;
            }
            position[s] = fixOf[s];
        }
        if (walked[s]) {
            continue;
        }
        queue.assign(1, s);
        walked[s] = true;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::size_t c = queue[head];
            for (const std::size_t i : adjacency[c]) {
                const bool forward = ends[i].first == c;
                const std::size_t other = forward ? ends[i].second : ends[i].first;
                const double sign = forward ? 1.0 : -1.0;
                if (!position[other]) {
                    const Point d = displacement(shots[i]);
                    const Point& p = *position[c];
                    position[other] = Point{p.x + sign * d.x, p.y + sign * d.y, p.z + sign * d.z};
                }
                if (!walked[other]) {
                    walked[other] = true;
                    queue.push_back(other);
                }
            }
        }
    }

    std::vector<const std::string*> placed;
    for (std::size_t i = 0; i < n; ++i) {
        if (position[i]) {
            placed.push_back(stations[i]);
        }
    }
    const std::size_t strip = commonPrefix(placed);
    const Point origin = *position[root];
    const double rootDepth = knownDepth[root].value_or(0.0);
    std::vector<bool> door(n, false);
    if (doors.empty()) {
        door[root] = true;
    }
    for (const std::size_t d : doors) {
        door[d] = true;
    }

    VizuProfile profile{
        .id = vizuUUID(),
        .name = firstGraphemes(raw.name.empty() ? beforeLastDot(fileName) : raw.name, 120),
        .source = sourceOf(format),
        .fileName = firstGraphemes(fileName, 120),
        .surveyDate = firstGraphemes(raw.date, 40),
        .createdAt = vizuNowMs(),
    };
    profile.updatedAt = vizuNowMs();
    std::vector<std::string> ids(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!position[i]) {
            continue;
        }
        ids[i] = identifier(*stations[i], strip);
        const Point& p = *position[i];
        double depth = 0;
        if (knownDepth[i]) {
            depth = *knownDepth[i];
        } else if (const double below = origin.z - p.z + rootDepth; below >= 0) {
            depth = below;
        }
        profile.stations.push_back(VizuStation{.id = ids[i],
                                               .depthM = r1(depth),
                                               .x = r1(p.x - origin.x),
                                               .y = r1(p.y - origin.y),
                                               .z = r1(p.z - origin.z),
                                               .entrance = door[i]});
    }
    // One leg per pair of stations, whichever way and however often it was measured.
    std::unordered_set<std::uint64_t> joined;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const auto [a, b] = ends[i];
        if (!position[a] || !position[b]) {
            continue;
        }
        const auto lo = static_cast<std::uint64_t>(std::min(a, b));
        const auto hi = static_cast<std::uint64_t>(std::max(a, b));
        if (joined.insert((lo << 32) | hi).second) {
            profile.legs.push_back(
                VizuLeg{.from = ids[a], .to = ids[b], .lengthM = r1(shots[i].tape)});
        }
    }
    const auto count = static_cast<std::int64_t>(raw.shots.size());
    if (auto error = profile.validationError()) {
        return Result{
            .error = std::move(error), .format = format, .shots = count, .skipped = raw.skipped};
    }
    return Result{
        .profile = std::move(profile), .format = format, .shots = count, .skipped = raw.skipped};
}

} // namespace ostrakel::VizuSurvey
