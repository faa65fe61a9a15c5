// Routes over a surveyed cave: the walk, its navigation record and plan line, and writing a
// route into a plan.
#include "ostrakel/cave/network/vizu_route_planner.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/sheet/vizu_sheet_internal.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::VizuRoutePlanner {

namespace {

using VizuProfiles::Step;

constexpr std::size_t maxZones = 20;
constexpr std::size_t maxMarks = 200;
constexpr std::size_t maxVia = 20;
constexpr std::size_t maxRuns = 200;
constexpr std::size_t maxJumps = 60;
constexpr std::size_t maxTrack = 420;
constexpr std::size_t nameLength = 40;
constexpr std::size_t vizuNameLength = 120;
constexpr double depthTolerance = 1.0;
constexpr double slack = 0.000000001;
constexpr int newPlanName = 10;

double r1(double v) {
    return VizuProfiles::r1(v);
}

bool hasFeature(const std::vector<VizuFeature>& features,
                std::initializer_list<VizuFeatureKind> kinds) {
    return std::any_of(features.begin(), features.end(), [&kinds](const VizuFeature& f) {
        return std::find(kinds.begin(), kinds.end(), f.kind) != kinds.end();
    });
}

double flowFactor(const VizuFeature& feature) {
    return feature.strength ? factor(*feature.strength) : 1.5;
}

/// The walk checked against the profile, or nothing when any step does not fit.
bool walkFits(const VizuProfile& profile, std::string_view targetId,
              const std::optional<std::string>& entranceId, const std::vector<Step>& walk) {
    if (profile.validationError()) {
        return false;
    }
    std::unordered_set<std::string> ids;
    for (const auto& s : profile.stations) {
        if (!ids.insert(s.id).second) {
            return false;
        }
    }
    if (walk.back().to() != targetId) {
        return false;
    }
    if (entranceId && walk.front().from() != *entranceId) {
        return false;
    }
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const Step& step = walk[i];
        if (!ids.contains(step.from()) || !ids.contains(step.to())) {
            return false;
        }
        if (std::find(profile.legs.begin(), profile.legs.end(), step.leg) == profile.legs.end() ||
            step.leg.status == VizuLineStatus::explored) {
            return false;
        }
        if (i > 0 && step.from() != walk[i - 1].to()) {
            return false;
        }
    }
    return true;
}

/// The walk of one call, with the lookups the later steps share.
struct Walk {
    const VizuProfile& profile;
    const std::vector<Step>& steps;
    std::vector<VizuStation> stations;
    std::vector<double> x;
    std::vector<VizuNavJump> jumps;
    std::vector<std::size_t> jumpStations;

    std::size_t n() const { return steps.size(); }
    bool planView(std::size_t i) const { return stations[i].x && stations[i].y; }
};

std::optional<VizuSide> sideAt(const Walk& w, std::size_t i) {
    const Step& step = w.steps[i];
    if (step.leg.side && step.forward) {
        return step.leg.side;
    }
    if (i == 0 || !w.planView(i - 1) || !w.planView(i) || !w.planView(i + 1)) {
        return std::nullopt;
    }
    const VizuStation& a = w.stations[i - 1];
    const VizuStation& b = w.stations[i];
    const VizuStation& c = w.stations[i + 1];
    return VizuProfiles::turn(*b.x - *a.x, *b.y - *a.y, *c.x - *b.x, *c.y - *b.y);
}

std::string lineBefore(const Walk& w, std::size_t i) {
    for (std::size_t k = i; k-- > 0;) {
        if (w.steps[k].leg.kind == VizuLegKind::line) {
            return w.steps[k].leg.line;
        }
    }
    return "";
}

std::string lineAfter(const Walk& w, std::size_t i) {
    for (std::size_t k = i + 1; k < w.n(); ++k) {
        if (w.steps[k].leg.kind == VizuLegKind::line) {
            return w.steps[k].leg.line;
        }
    }
    return w.steps[i].leg.line;
}

// A run stores an unnamed entrance without a name: its word is the screen's language's, given
// when the run is shown.
std::string navName(const VizuStation& station) {
    return station.entrance && detail::trimBlanks(station.name).empty() ? std::string()
                                                                        : station.label();
}

void collectJumps(Walk& w) {
    const VizuProfiles::Graph graph(w.profile);
    for (std::size_t i = 0; i < w.n(); ++i) {
        const VizuLeg& leg = w.steps[i].leg;
        const VizuStation& s = w.stations[i];
        VizuNavJump entry{.atName = s.label(), .atM = r1(w.x[i]), .depthM = s.depthM};
        if (leg.kind == VizuLegKind::line) {
            if (i == 0) {
                continue;
            }
            const VizuLeg& prev = w.steps[i - 1].leg;
            if (prev.kind == VizuLegKind::line && prev.line != leg.line) {
                entry.kind = hasFeature(s.features, {VizuFeatureKind::tee}) ? VizuNavJumpKind::tee
                                                                            : VizuNavJumpKind::jump;
                entry.fromLine = prev.line;
                entry.toLine = leg.line;
            } else if (graph.degree(s.id) >= 3) {
                entry.kind = VizuNavJumpKind::junction;
                entry.fromLine = leg.line;
                entry.toLine = leg.line;
            } else {
                continue;
            }
        } else {
            entry.kind =
                leg.kind == VizuLegKind::jump ? VizuNavJumpKind::jump : VizuNavJumpKind::gap;
            entry.fromLine = lineBefore(w, i);
            entry.toLine = lineAfter(w, i);
            entry.lengthM = r1(leg.lengthM);
        }
        entry.side = sideAt(w, i);
        w.jumps.push_back(std::move(entry));
        w.jumpStations.push_back(i);
    }
}

std::vector<VizuNavRun> runsOf(const Walk& w, const std::set<std::size_t>& jumpAt) {
    std::vector<VizuNavRun> runs;
    const std::size_t n = w.n();
    std::size_t s = 0;
    for (std::size_t e = 1; e <= n; ++e) {
        bool ends = e == n;
        if (!ends) {
            const VizuLeg& here = w.steps[e].leg;
            const VizuLeg& before = w.steps[e - 1].leg;
            ends = jumpAt.contains(e) || here.kind != before.kind || here.line != before.line ||
                   hasFeature(w.stations[e].features,
                              {VizuFeatureKind::sump, VizuFeatureKind::airBell});
        }
        if (!ends) {
            continue;
        }
        VizuNavRun run{.line = w.steps[s].leg.line,
                       .kind = w.steps[s].leg.kind,
                       .fromName = navName(w.stations[s]),
                       .toName = navName(w.stations[e]),
                       .startM = r1(w.x[s]),
                       .endM = r1(w.x[e]),
                       .fromDepthM = w.stations[s].depthM,
                       .toDepthM = w.stations[e].depthM};
        const auto take = [&run](const std::vector<VizuFeature>& features) {
            for (const auto& f : features) {
                if (f.kind != VizuFeatureKind::tee && f.kind != VizuFeatureKind::note &&
                    std::find(run.features.begin(), run.features.end(), f.kind) ==
                        run.features.end()) {
                    run.features.push_back(f.kind);
                }
            }
        };
        for (std::size_t k = s; k < e; ++k) {
            take(w.steps[k].leg.features);
            take(w.stations[k + 1].features);
        }
        runs.push_back(std::move(run));
        s = e;
    }
    return runs;
}

std::vector<std::size_t> priorityList(const Walk& w, const std::vector<std::string>& via) {
    const std::size_t n = w.n();
    std::vector<std::size_t> list;
    std::vector<bool> listed(n + 1, false);
    const auto add = [&](std::size_t i) {
        if (i <= n && !listed[i]) {
            listed[i] = true;
            list.push_back(i);
        }
    };
    add(0);
    add(n);
    for (const auto& id : via) {
        for (std::size_t i = 0; i <= n; ++i) {
            if (w.stations[i].id == id) {
                if (i > 0) {
                    add(i);
                }
                break;
            }
        }
    }
    for (std::size_t j = 0; j < n; ++j) {
        if (w.steps[j].leg.kind != VizuLegKind::line) {
            add(j);
            add(j + 1);
        }
    }
    for (std::size_t k = 0; k < w.jumps.size(); ++k) {
        if (w.jumps[k].kind != VizuNavJumpKind::junction) {
            add(w.jumpStations[k]);
        }
    }
    for (std::size_t j = 0; j < n; ++j) {
        if (hasFeature(
                w.steps[j].leg.features,
                {VizuFeatureKind::sump, VizuFeatureKind::restriction, VizuFeatureKind::noMount})) {
            add(j + 1);
        }
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (hasFeature(w.stations[i].features,
                       {VizuFeatureKind::sump, VizuFeatureKind::restriction,
                        VizuFeatureKind::noMount, VizuFeatureKind::airBell})) {
            add(i);
        }
    }
    for (std::size_t i : w.jumpStations) {
        add(i);
    }
    return list;
}

/// Adds the stations a straight depth line between kept neighbours would miss by more than a
/// metre, the worst first, until 31 are kept.
void simplifyDepths(const Walk& w, std::vector<std::size_t>& kept) {
    while (kept.size() < maxPoints) {
        std::sort(kept.begin(), kept.end());
        if (kept.size() < 2) {
            return;
        }
        std::optional<std::size_t> best;
        double bestDeviation = depthTolerance;
        for (std::size_t k = 1; k < kept.size(); ++k) {
            const std::size_t a = kept[k - 1];
            const std::size_t b = kept[k];
            const double da = w.stations[a].depthM;
            const double db = w.stations[b].depthM;
            for (std::size_t c = a + 1; c < b; ++c) {
                const double t = w.x[b] > w.x[a] ? (w.x[c] - w.x[a]) / (w.x[b] - w.x[a]) : 0;
                const double deviation = std::abs(w.stations[c].depthM - (da + t * (db - da)));
                if (deviation > bestDeviation + slack) {
                    best = c;
                    bestDeviation = deviation;
                }
            }
        }
        if (!best) {
            return;
        }
        kept.push_back(*best);
    }
    std::sort(kept.begin(), kept.end());
}

// A point between the ends keeps the label the survey's own views give its station, so that every
// step names it alike; the ends are named by their role unless the survey names them.
std::string pointName(const VizuStation& station, bool labelled) {
    std::string name;
    if (!detail::trimBlanks(station.name).empty()) {
        name = station.name;
    } else if (labelled && !station.entrance) {
        name = station.label();
        if (name == station.id && station.id.find('.') != std::string::npos) {
            name.clear();
        }
    }
    return firstGraphemes(name, nameLength);
}

std::vector<VizuPoint> pointsOf(const Walk& w, std::vector<std::size_t> kept) {
    std::sort(kept.begin(), kept.end());
    std::unordered_map<std::string, std::string> firstIds;
    std::vector<VizuPoint> points;
    const std::size_t count = kept.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t g = kept[k];
        const VizuStation& station = w.stations[g];
        VizuPoint point{.id = "", .distanceM = r1(w.x[g]), .depthM = r1(station.depthM)};
        if (k == 0) {
            point.kind = VizuPointKind::entry;
        } else if (k + 1 == count) {
            point.kind = VizuPointKind::target;
        } else {
            bool sump = hasFeature(station.features, {VizuFeatureKind::sump});
            bool restriction = hasFeature(station.features, {VizuFeatureKind::restriction});
            for (std::size_t j = kept[k - 1]; j < g; ++j) {
                const auto& legFeatures = w.steps[j].leg.features;
                sump = sump || hasFeature(legFeatures, {VizuFeatureKind::sump});
                restriction = restriction || hasFeature(legFeatures, {VizuFeatureKind::restriction,
                                                                      VizuFeatureKind::noMount});
            }
            point.kind = sump          ? VizuPointKind::sump
                         : restriction ? VizuPointKind::restriction
                                       : VizuPointKind::point;
        }
        if (k > 0) {
            for (std::size_t j = kept[k - 1]; j < g; ++j) {
                const Step& step = w.steps[j];
                for (const auto& f : step.leg.features) {
                    if (f.kind != VizuFeatureKind::flow || !f.flow) {
                        continue;
                    }
                    const bool againstIn = (*f.flow == VizuFlowDir::toFrom) == step.forward;
                    double& target = againstIn ? point.inFactor : point.outFactor;
                    target = std::max(target, flowFactor(f));
                }
            }
        }
        point.name = pointName(station, k > 0 && k + 1 < count);
        const auto first = firstIds.find(station.id);
        if (first == firstIds.end()) {
            point.id = pointId(w.profile.id, station.id);
            firstIds.emplace(station.id, point.id);
        } else {
            point.id = lowerCased(
                PublicSites::stableID(fmt::format("vizu:{}:{}#{}", w.profile.id, station.id, k))
                    .text());
            point.sameAs = first->second;
        }
        points.push_back(std::move(point));
    }
    return points;
}

std::vector<StageZone> zonesOf(const Walk& w) {
    std::vector<std::pair<double, double>> intervals;
    for (std::size_t j = 0; j < w.n(); ++j) {
        if (hasFeature(w.steps[j].leg.features,
                       {VizuFeatureKind::restriction, VizuFeatureKind::noMount})) {
            intervals.emplace_back(r1(w.x[j]), r1(w.x[j + 1]));
        }
    }
    for (std::size_t i = 1; i <= w.n(); ++i) {
        if (hasFeature(w.stations[i].features, {VizuFeatureKind::restriction})) {
            intervals.emplace_back(r1(w.x[i]), r1(w.x[i]));
        }
    }
    std::sort(intervals.begin(), intervals.end());
    std::vector<StageZone> zones;
    for (const auto& [from, to] : intervals) {
        if (!zones.empty() && from <= zones.back().toM + slack) {
            zones.back().toM = std::max(zones.back().toM, to);
        } else {
            zones.push_back(StageZone{.fromM = from, .toM = to, .kind = StageZoneKind::noPass});
        }
    }
    return zones;
}

std::vector<double> marksOf(const Walk& w, const std::set<std::size_t>& jumpAt) {
    std::vector<double> marks;
    const double end = w.x[w.n()];
    for (std::size_t i = 1; i < w.n(); ++i) {
        if (!jumpAt.contains(i) &&
            !hasFeature(w.stations[i].features, {VizuFeatureKind::arrow, VizuFeatureKind::cookie,
                                                 VizuFeatureKind::marker, VizuFeatureKind::tee})) {
            continue;
        }
        const double d = r1(w.x[i]);
        if (d > 0 && d < end - slack && std::find(marks.begin(), marks.end(), d) == marks.end()) {
            marks.push_back(d);
        }
    }
    std::sort(marks.begin(), marks.end());
    if (marks.size() > maxMarks) {
        marks.resize(maxMarks);
    }
    return marks;
}

std::vector<VizuNavXY> trackOf(const Walk& w, const std::set<std::size_t>& jumpAt) {
    std::vector<VizuNavXY> track;
    const std::size_t m = w.stations.size();
    for (std::size_t l = 0; l < m; ++l) {
        if (!w.planView(l)) {
            return {};
        }
    }
    const std::size_t stride = (m + 399) / 400;
    const VizuStation& origin = w.stations[0];
    for (std::size_t l = 0; l < m; ++l) {
        if (l % stride == 0 || l + 1 == m || jumpAt.contains(l)) {
            const VizuStation& s = w.stations[l];
            track.push_back(
                VizuNavXY{r1(w.x[l]), r1(*s.x - *origin.x), r1(*s.y - *origin.y), r1(s.depthM)});
        }
    }
    return track;
}

template <class T> std::vector<T> firstOf(std::vector<T> list, std::size_t count) {
    if (list.size() > count) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(count), list.end());
    }
    return list;
}

} // namespace

std::string pointId(std::string_view profileId, std::string_view stationId) {
    return lowerCased(
        PublicSites::stableID(fmt::format("vizu:{}:{}", profileId, stationId)).text());
}

std::optional<Route> route(const VizuProfile& profile, std::string_view targetId,
                           const std::vector<std::string>& via,
                           const std::optional<std::string>& entranceId,
                           const std::optional<std::vector<VizuProfiles::Step>>& path) {
    std::vector<Step> steps;
    if (path) {
        if (path->empty() || !walkFits(profile, targetId, entranceId, *path)) {
            return std::nullopt;
        }
        steps = *path;
    } else {
        auto found = VizuProfiles::path(profile, targetId, via, entranceId);
        if (!found || found->empty()) {
            return std::nullopt;
        }
        steps = std::move(*found);
    }

    Walk w{profile, steps, {}, {}, {}, {}};
    const VizuStation* start = profile.station(steps.front().from());
    if (!start) {
        return std::nullopt;
    }
    w.stations.push_back(*start);
    w.x.push_back(0);
    for (const auto& step : steps) {
        const VizuStation* s = profile.station(step.to());
        if (!s) {
            return std::nullopt;
        }
        w.stations.push_back(*s);
        w.x.push_back(w.x.back() + VizuProfiles::swumM(step.leg));
    }
    collectJumps(w);
    const std::set<std::size_t> jumpAt(w.jumpStations.begin(), w.jumpStations.end());

    const std::vector<std::size_t> priority = priorityList(w, via);
    std::vector<std::size_t> kept = firstOf(priority, maxPoints);
    simplifyDepths(w, kept);

    VizuNav nav;
    nav.profileId = profile.id;
    nav.siteId = profile.siteId;
    nav.vizuName = firstGraphemes(profile.name, vizuNameLength);
    nav.entranceId = w.stations.front().id;
    nav.targetId = std::string(targetId);
    nav.via = firstOf(via, maxVia);
    nav.runs = firstOf(runsOf(w, jumpAt), maxRuns);
    nav.jumps = firstOf(w.jumps, maxJumps);
    nav.lengthM = r1(w.x.back());
    nav.path = firstOf(trackOf(w, jumpAt), maxTrack);
    nav.provenance = profile.provenance;

    std::vector<VizuPoint> points = pointsOf(w, kept);
    std::vector<StageZone> zones = firstOf(zonesOf(w), maxZones);
    std::vector<double> marks = marksOf(w, jumpAt);
    return Route{.profile = profile,
                 .steps = std::move(steps),
                 .stations = std::move(w.stations),
                 .x = std::move(w.x),
                 .points = std::move(points),
                 .zones = std::move(zones),
                 .marks = std::move(marks),
                 .nav = std::move(nav)};
}

std::string vizuName(const std::string& current, const std::string& candidate) {
    const std::string_view trimmed = detail::trimBlanks(candidate);
    if (trimmed.empty()) {
        return current;
    }
    const std::string_view name = detail::trimBlanks(current);
    if (!name.empty()) {
        bool placeholder = PlanInput::sampleNameNow(name).has_value();
        for (const auto& language : I18n::languages) {
            placeholder = placeholder ||
                          name == I18n::templateText(&I18n::catalog(language.code), newPlanName);
        }
        if (!placeholder) {
            return current;
        }
    }
    return firstGraphemes(trimmed, vizuNameLength);
}

std::optional<std::string> atlasBusy(const PlanInput& input) {
    if (!input.vizu || !input.vizu->atlasRoute) {
        return std::nullopt;
    }
    return VizuAtlasRoutes::text(atlasBusyKey);
}

PlanInput apply(const PlanInput& input, const Route& route) {
    if (route.points.empty()) {
        return input;
    }
    PlanInput result = input.vizu ? input : VizuEdit::enable(input);
    VizuPlan cave = *result.vizu;
    const std::string entryId = cave.points.empty() ? std::string() : cave.points.front().id;
    std::set<std::string, std::less<>> routeIds;
    for (const auto& p : route.points) {
        routeIds.insert(lowerCased(p.id));
    }
    for (auto& stage : cave.stages) {
        if (!stage.dropPointId) {
            continue;
        }
        if (!entryId.empty() && detail::sameIdText(*stage.dropPointId, entryId)) {
            stage.dropPointId = route.points.front().id;
        } else if (!routeIds.contains(lowerCased(*stage.dropPointId))) {
            stage.dropPointId.reset();
        }
    }
    const auto dropDistance = [&route](const VizuStage& stage) {
        if (stage.dropPointId) {
            for (const auto& p : route.points) {
                if (detail::sameIdText(p.id, *stage.dropPointId)) {
                    return p.distanceM;
                }
            }
        }
        return std::numeric_limits<double>::max();
    };
    std::stable_sort(
        cave.stages.begin(), cave.stages.end(),
        [&](const VizuStage& a, const VizuStage& b) { return dropDistance(a) < dropDistance(b); });
    cave.points = route.points;
    cave.lineMarks = route.marks;
    cave.stageZones = route.zones;
    cave.nav = route.nav;
    result.vizu = std::move(cave);
    if (route.profile.siteId) {
        result.siteId = route.profile.siteId;
    }
    result.name = vizuName(result.name, route.profile.name);
    if (auto sealed = VizuAtlasRoutes::sealed(result)) {
        return std::move(*sealed);
    }
    return Vizu::compiledLevels(result);
}

std::vector<VizuStation> missingDepths(const VizuProfile& profile, std::string_view targetId,
                                       const std::vector<std::string>& via,
                                       const std::optional<std::string>& entranceId) {
    std::vector<VizuStation> out;
    if (const auto r = route(profile, targetId, via, entranceId, std::nullopt)) {
        std::copy_if(r->stations.begin(), r->stations.end(), std::back_inserter(out),
                     [](const VizuStation& s) { return !s.depthKnown; });
    }
    return out;
}

std::vector<VizuStation> exits(const VizuProfile& profile, const std::optional<std::string>& from) {
    std::vector<VizuStation> candidates = VizuProfiles::entrances(profile);
    if (!from) {
        return candidates;
    }
    const VizuProfiles::Graph graph(profile);
    const VizuProfiles::Distances reach = graph.shortest(*from);
    std::vector<std::pair<double, VizuStation>> kept;
    for (auto& station : candidates) {
        const auto at = graph.index().find(station.id);
        if (station.id == *from || at == graph.index().end() || at->second >= reach.dist.size() ||
            !std::isfinite(reach.dist[at->second])) {
            continue;
        }
        kept.emplace_back(reach.dist[at->second], std::move(station));
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<VizuStation> out;
    for (auto& entry : kept) {
        out.push_back(std::move(entry.second));
    }
    return out;
}

std::optional<PlanInput> rerouteExit(const PlanInput& input, const VizuProfile& profile,
                                     std::string_view exitId) {
    if (!input.vizu || !input.vizu->nav || input.vizu->nav->profileId != profile.id ||
        input.vizu->atlasRoute) {
        return std::nullopt;
    }
    const VizuNav old = *input.vizu->nav;
    std::vector<std::string> stops;
    std::vector<std::string> wanted = old.via;
    wanted.push_back(old.targetId);
    for (const auto& id : wanted) {
        if (stops.size() == maxVia) {
            break;
        }
        if (!detail::trimBlanks(id).empty() && id != exitId &&
            std::find(stops.begin(), stops.end(), id) == stops.end()) {
            stops.push_back(id);
        }
    }
    std::optional<std::string> entrance;
    if (!detail::trimBlanks(old.entranceId).empty()) {
        entrance = old.entranceId;
    }
    const auto r = route(profile, exitId, stops, entrance, std::nullopt);
    if (!r) {
        return std::nullopt;
    }
    PlanInput result = apply(input, *r);
    if (result.vizu && result.vizu->nav) {
        VizuNav& nav = result.vizu.mutate().nav.value();
        nav.noGuideline = old.noGuideline;
        nav.primaryReel = old.primaryReel;
        if (!nav.provenance) {
            nav.provenance = old.provenance;
        }
    }
    return result;
}

std::pair<std::string, double> locate(const VizuPlan& cave, double distanceM) {
    return VizuSheet::detail::locate(cave, distanceM);
}

} // namespace ostrakel::VizuRoutePlanner
