// The survey network builder: equated names merged, stations placed from a root, legs made.
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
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

/// The kept shots as a graph over station positions.
struct Network {
    std::vector<const std::string*> stations;
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    std::vector<std::vector<std::size_t>> adjacency;
};

/// Every station joined to `start` gets its position from the shots' displacements; a station
/// placed before keeps its position, so loops and second routes never move it.
void walk(const Network& net, const std::vector<Shot>& shots, std::size_t start,
          std::vector<std::optional<Point>>& position, std::vector<bool>& walked,
          std::vector<std::size_t>& queue) {
    queue.assign(1, start);
    walked[start] = true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t c = queue[head];
        for (const std::size_t i : net.adjacency[c]) {
            const bool forward = net.ends[i].first == c;
            const std::size_t other = forward ? net.ends[i].second : net.ends[i].first;
            if (!position[other]) {
                const double sign = forward ? 1.0 : -1.0;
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

/// Depths below the water line. A depth reading is a depth; a station without one is under
/// water only when it lies below the water line of a read station and is joined to it by
/// underground shots that stay below that line, since water stands level in connected passage.
/// Dry passage, and any survey without depth readings, leaves the depth unknown rather than
/// taking a drop below the entrance for depth. Entrances and stations reached only by surface
/// shots lie at the surface.
std::vector<std::optional<double>> depthsOf(const Network& net, const std::vector<Shot>& shots,
                                            const std::vector<std::optional<double>>& reading,
                                            const std::vector<std::optional<Point>>& position,
                                            const std::vector<bool>& door) {
    const std::size_t n = net.stations.size();
    std::vector<std::optional<double>> depth(n);
    std::vector<double> waterLine(n, 0.0);
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < n; ++i) {
        if (position[i] && reading[i]) {
            depth[i] = reading[i];
            waterLine[i] = position[i]->z + *reading[i];
            queue.push_back(i);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t c = queue[head];
        for (const std::size_t i : net.adjacency[c]) {
            if (shots[i].surface) {
                continue;
            }
            const std::size_t o = net.ends[i].first == c ? net.ends[i].second : net.ends[i].first;
            if (depth[o] || !position[o]) {
                continue;
            }
            const double below = r1(waterLine[c] - position[o]->z);
            if (below >= 0) {
                depth[o] = below;
                waterLine[o] = waterLine[c];
                queue.push_back(o);
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (depth[i] || !position[i]) {
            continue;
        }
        bool onSurface = !net.adjacency[i].empty();
        for (const std::size_t k : net.adjacency[i]) {
            onSurface = onSurface && shots[k].surface;
        }
        if (door[i] || onSurface) {
            depth[i] = 0.0;
        }
    }
    return depth;
}

} // namespace

Result build(std::string_view fileName, Format format, const Raw& raw) {
    const auto empty = [&] {
        return Result{.error = I18n::text(VizuProfileText::errEmpty),
                      .errorKept = WarningArg::nested(VizuProfileText::errEmpty),
                      .format = format};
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
    Network net;
    std::unordered_map<std::string_view, std::size_t> index;
    const auto station = [&](const std::string& name) {
        const auto [at, added] = index.try_emplace(name, net.stations.size());
        if (added) {
            net.stations.push_back(&name);
        }
        return at->second;
    };
    net.ends.reserve(shots.size());
    for (const auto& shot : shots) {
        const std::size_t from = station(shot.from);
        net.ends.emplace_back(from, station(shot.to));
    }
    const std::size_t n = net.stations.size();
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

    std::vector<std::optional<double>> reading(n);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (shots[i].fromDepth && !reading[net.ends[i].first]) {
            reading[net.ends[i].first] = shots[i].fromDepth;
        }
        if (shots[i].toDepth && !reading[net.ends[i].second]) {
            reading[net.ends[i].second] = shots[i].toDepth;
        }
    }

    net.adjacency.resize(n);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        net.adjacency[net.ends[i].first].push_back(i);
        net.adjacency[net.ends[i].second].push_back(i);
    }

    // The root's network first, then each fixed station's, then each entrance's: a part with
    // an entrance but no fix starts at the root's position, its shape kept.
    std::vector<std::optional<Point>> position(n);
    const Point origin = fixOf[root].value_or(Point{});
    position[root] = origin;
    std::vector<bool> walked(n, false);
    std::vector<std::size_t> queue;
    std::vector<std::size_t> starts{root};
    starts.insert(starts.end(), fixed.begin(), fixed.end());
    starts.insert(starts.end(), doors.begin(), doors.end());
    for (const std::size_t s : starts) {
        if (walked[s]) {
            continue;
        }
        if (!position[s]) {
            position[s] = fixOf[s] ? fixOf[s] : origin;
        }
        walk(net, shots, s, position, walked, queue);
    }

    // What no start reached is left out, and counted by its shots and its separate parts.
    std::int64_t kept = 0;
    std::int64_t leftOutShots = 0;
    for (const auto& [a, b] : net.ends) {
        ++(position[a] ? kept : leftOutShots);
    }
    std::int64_t leftOutParts = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!walked[i]) {
            ++leftOutParts;
            position[i] = Point{};
            walk(net, shots, i, position, walked, queue);
            for (const std::size_t q : queue) {
                position[q].reset();
            }
        }
    }

    std::vector<const std::string*> placed;
    for (std::size_t i = 0; i < n; ++i) {
        if (position[i]) {
            placed.push_back(net.stations[i]);
        }
    }
    const std::size_t strip = commonPrefix(placed);
    std::vector<bool> door(n, false);
    if (doors.empty()) {
        door[root] = true;
    }
    for (const std::size_t d : doors) {
        door[d] = true;
    }
    const auto depth = depthsOf(net, shots, reading, position, door);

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
        ids[i] = identifier(*net.stations[i], strip);
        const Point& p = *position[i];
        profile.stations.push_back(VizuStation{.id = ids[i],
                                               .depthM = depth[i] ? r1(*depth[i]) : 0.0,
                                               .x = r1(p.x - origin.x),
                                               .y = r1(p.y - origin.y),
                                               .z = r1(p.z - origin.z),
                                               .entrance = door[i],
                                               .depthKnown = depth[i].has_value()});
    }
    // One leg per pair of stations, whichever way and however often it was measured; it lies
    // on the surface only when every shot of the pair does.
    std::unordered_map<std::uint64_t, std::size_t> joined;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const auto [a, b] = net.ends[i];
        if (!position[a] || !position[b]) {
            continue;
        }
        const auto lo = static_cast<std::uint64_t>(std::min(a, b));
        const auto hi = static_cast<std::uint64_t>(std::max(a, b));
        const auto [at, added] = joined.try_emplace((lo << 32) | hi, profile.legs.size());
        if (added) {
            profile.legs.push_back(VizuLeg{.from = ids[a],
                                           .to = ids[b],
                                           .lengthM = r1(shots[i].tape),
                                           .surface = shots[i].surface});
        } else if (!shots[i].surface) {
            profile.legs[at->second].surface = false;
        }
    }
    Result result{.format = format,
                  .shots = kept,
                  .skipped = raw.skipped + leftOutShots,
                  .leftOutShots = leftOutShots,
                  .leftOutParts = leftOutParts};
    double lengthM = 0;
    for (const auto& leg : profile.legs) {
        lengthM += leg.lengthM;
    }
    if (auto problem = profile.validationProblem()) {
        result.error = problem->shownText();
        result.errorKept = std::move(problem);
    } else if (!(lengthM > 0)) {
        // Stations on top of one another are no cave: a plan over it would be a 0 m dive.
        result.error = I18n::text(VizuProfileText::errNoLength);
        result.errorKept = WarningArg::nested(VizuProfileText::errNoLength);
    } else {
        result.profile = std::move(profile);
    }
    return result;
}

std::string importMessage(const Result& result) {
    namespace Text = VizuProfileText;
    const auto stations =
        static_cast<std::int64_t>(result.profile ? result.profile->stations.size() : 0);
    std::string message =
        I18n::text(Text::importedCounted, I18n::counted(Text::surveyStations, stations),
                   I18n::counted(Text::surveyShots, result.shots), result.skipped);
    if (result.leftOutParts > 0) {
        message += ' ';
        message +=
            I18n::text(Text::leftOutCounted, I18n::counted(Text::leftOutLegs, result.leftOutShots),
                       I18n::counted(Text::leftOutPartCount, result.leftOutParts));
    }
    return message;
}

} // namespace ostrakel::VizuSurvey
