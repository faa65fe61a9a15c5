// Places along a planned route where the divers do something, and positions along it.
#include "ostrakel/cave/network/vizu_route_plan_landmarks.hpp"

#include "ostrakel/cave/network/vizu_route_plan_network.hpp"
#include "ostrakel/cave/network/vizu_route_plan_options.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ostrakel::VizuRoutePlans {

namespace {

bool carries(const VizuStation& station, VizuFeatureKind kind) {
    return std::any_of(station.features.begin(), station.features.end(),
                       [kind](const VizuFeature& f) { return f.kind == kind; });
}

double xAt(const VizuRoutePlanner::Route& route, std::size_t station) {
    return station < route.x.size() ? route.x[station] : 0;
}

} // namespace

std::vector<Landmark> landmarks(const VizuProfile& net, const VizuRoutePlanner::Route& route) {
    std::vector<Landmark> out;
    if (route.steps.empty()) {
        return out;
    }
    std::unordered_map<std::string_view, int> degree;
    for (const auto& leg : net.legs) {
        if (leg.kind == VizuLegKind::line && leg.status == VizuLineStatus::laid && !leg.proposed) {
            ++degree[leg.from];
            ++degree[leg.to];
        }
    }
    bool lineStart = false;
    if (route.steps.front().leg.status == VizuLineStatus::primary) {
        out.push_back({"lineStart", xAt(route, 1), 1, -1});
        lineStart = true;
    }
    for (std::size_t j = 0; j < route.steps.size(); ++j) {
        const VizuLegKind kind = route.steps[j].leg.kind;
        if (kind != VizuLegKind::line) {
            out.push_back({kind == VizuLegKind::jump ? "jump" : "gap", xAt(route, j),
                           static_cast<std::int64_t>(j), static_cast<std::int64_t>(j)});
        }
    }
    for (std::size_t i = 1; i < route.steps.size() && i < route.stations.size(); ++i) {
        const VizuStation& s = route.stations[i];
        const auto d = degree.find(s.id);
        const bool junction =
            (d != degree.end() && d->second > 2) || carries(s, VizuFeatureKind::tee);
        if (junction && !(lineStart && i == 1)) {
            out.push_back({"tee", xAt(route, i), static_cast<std::int64_t>(i), -1});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Landmark& a, const Landmark& b) {
        if (a.atM != b.atM) {
            return a.atM < b.atM;
        }
        return a.station < b.station;
    });
    return out;
}

std::pair<std::optional<double>, std::optional<double>>
coordinates(const VizuRoutePlanner::Route& route, double d) {
    const auto& st = route.stations;
    if (st.empty() ||
        std::any_of(st.begin(), st.end(), [](const VizuStation& s) { return !s.x || !s.y; })) {
        return {std::nullopt, std::nullopt};
    }
    if (st.size() == 1) {
        return {st[0].x, st[0].y};
    }
    for (std::size_t j = 0; j + 1 < st.size(); ++j) {
        const double x0 = xAt(route, j);
        const double x1 = xAt(route, j + 1);
        if (d <= x1 + 1e-9) {
            double f = 0;
            if (x1 - x0 > 1e-9) {
                f = (d - x0) / (x1 - x0);
                if (!(f >= 0)) {
                    f = 0;
                } else if (f > 1) {
                    f = 1;
                }
            }
            const VizuStation& a = st[j];
            const VizuStation& b = st[j + 1];
            return {oneDecimal(*a.x + (*b.x - *a.x) * f), oneDecimal(*a.y + (*b.y - *a.y) * f)};
        }
    }
    return {st.back().x, st.back().y};
}

bool arrowNear(const VizuRoutePlanner::Route& route, double d) {
    for (std::size_t i = 0; i < route.stations.size(); ++i) {
        if (std::abs(xAt(route, i) - d) <= ARROW_NEAR_M &&
            carries(route.stations[i], VizuFeatureKind::arrow)) {
            return true;
        }
    }
    return false;
}

} // namespace ostrakel::VizuRoutePlans
