// Turning a tap on the drawn network into the entrance or the target station.
#include "ostrakel/cave/network/vizu_route_plan_place.hpp"

#include "ostrakel/cave/network/vizu_route_plan_network.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"

#include <cmath>

namespace ostrakel::VizuRoutePlans {

namespace {

using VizuRouteText::text;

bool tappable(const VizuLeg& leg) {
    return leg.kind == VizuLegKind::line && !leg.proposed;
}

PlacedRefused refused(std::string_view key) {
    return PlacedRefused{text(key)};
}

} // namespace

Placed placeEntrance(const VizuProfile& net, double x, double y, const Options& options) {
    if (!uniqueStations(net)) {
        return refused("ERR_NETWORK");
    }
    VizuProfile copy = net;
    for (auto& s : copy.stations) {
        s.entrance = false;
    }
    const StationIndex index = stationIndex(copy);
    std::optional<Projection> best;
    for (std::size_t i = 0; i < copy.legs.size(); ++i) {
        const VizuLeg& leg = copy.legs[i];
        if (!routable(leg) || !tappable(leg)) {
            continue;
        }
        if (auto p = project(copy, index, i, x, y); p && (!best || nearer(*p, *best))) {
            best = p;
        }
    }
    if (!best) {
        return refused("ERR_NETWORK");
    }
    if (best->d <= options.tolM) {
        auto [made, id] = splitAt(copy, *best, "entrance");
        for (auto& s : made.stations) {
            if (s.id == id) {
                s.entrance = true;
                break;
            }
        }
        return PlacedOk{std::move(made), std::move(id)};
    }
    // Also refuses a tap whose distance is not a number.
    if (!(best->d <= PRIMARY_MAX_M)) {
        return refused("ERR_NO_LINE_NEAR");
    }
    auto [made, lineStart] = splitAt(copy, *best, "line-start");
    std::string id = freshId(made, "entrance");
    made.stations.push_back(
        VizuStation{.id = id, .depthM = 0, .x = x, .y = y, .entrance = true, .depthKnown = false});
    const double length = oneDecimal(std::hypot(x - best->x, y - best->y));
    made.legs.push_back(VizuLeg{id,
                                lineStart,
                                length,
                                lineOf(made, lineStart).value_or(""),
                                VizuLegKind::line,
                                std::nullopt,
                                {},
                                VizuLineStatus::primary,
                                false});
    std::optional<Question> question;
    if (length > PRIMARY_ASK_M) {
        question = Question{.id = "primary:long",
                            .kind = "primary",
                            .x = x,
                            .y = y,
                            .text = text("Q_LONG_PRIMARY", VizuFormat::metres(length)),
                            .confidence = 0.5,
                            .options = {"OPT_ACCEPT", "OPT_FIX"},
                            .changesRoute = true,
                            .atM = 0.0};
    }
    return PlacedOk{std::move(made), std::move(id), std::move(question)};
}

Placed placeTarget(const VizuProfile& net, double x, double y, const Options& options) {
    if (!uniqueStations(net)) {
        return refused("ERR_NETWORK");
    }
    const StationIndex index = stationIndex(net);
    std::optional<Projection> open;
    std::optional<Projection> explored;
    for (std::size_t i = 0; i < net.legs.size(); ++i) {
        const VizuLeg& leg = net.legs[i];
        if (!tappable(leg)) {
            continue;
        }
        auto p = project(net, index, i, x, y);
        if (!p) {
            continue;
        }
        auto& slot = routable(leg) ? open : explored;
        if (!slot || nearer(*p, *slot)) {
            slot = p;
        }
    }
    if (open && open->d <= options.tolM) {
        auto [made, id] = splitAt(net, *open, "target");
        return PlacedOk{std::move(made), std::move(id)};
    }
    if (explored && explored->d <= options.tolM) {
        std::string words = text("Q_TARGET_EXPLORED");
        Question question{.id = "target:explored",
                          .kind = "target",
                          .x = x,
                          .y = y,
                          .text = words,
                          .confidence = 0,
                          .options = {"OPT_FIX"},
                          .blocking = true};
        return PlacedRefused{std::move(words), std::move(question)};
    }
    return refused("ERR_NO_LINE_NEAR");
}

} // namespace ostrakel::VizuRoutePlans
