// A small feed cache of one cave with two routes, and a plan pinned to its main route.
#pragma once

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/community/atlas_pin_build.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"

#include <optional>
#include <string>

namespace ostrakel::testing {

inline AtlasDatum datum(AnyJSON value, std::int64_t seq, std::string cls = "reference",
                        std::optional<std::string> unit = std::nullopt,
                        std::optional<AnyJSON::Object> provenance = std::nullopt) {
    return AtlasDatum{.value = std::move(value),
                      .unit = std::move(unit),
                      .cls = std::move(cls),
                      .seq = seq,
                      .provenance = std::move(provenance),
                      .planningEligible = false};
}

inline AtlasDatum navigation(AnyJSON value, std::int64_t seq,
                             std::optional<std::string> unit = std::nullopt) {
    return datum(std::move(value), seq, "navigation", std::move(unit));
}

inline constexpr const char* mainRoute = "c1/r/main";
inline constexpr const char* sectionA = "c1/r/main/s/a";
inline constexpr const char* sectionB = "c1/r/main/s/b";
inline constexpr const char* sectionC = "c1/r/main/s/c";

/// Cave "c1": its own name, a main route of three sections (a, b, c) and a second route.
inline AtlasCache atlasCache() {
    AtlasCache cache;
    cache.seq = 10;
    cache.values = {
        {"c1#name", datum("Blue Spring", 1)},
        {"c1/r/main#route.sections", datum(AnyJSON::Array{sectionA, sectionB, sectionC}, 2)},
        {"c1/r/main#route.note", datum("tidal", 3)},
        {"c1/r/main/s/a#section.depthM", navigation(12.0, 4)},
        {"c1/r/main/s/a#section.label", datum("Hall", 5)},
        {"c1/r/main/s/b#section.lengthM", navigation(50.0, 6)},
        {"c1/r/main/s/c#section.depthM", navigation(20.0, 7)},
        {"c1/r/other#route.sections", datum(AnyJSON::Array{"c1/r/other/s/x"}, 8)},
        {"c10#name", datum("Elsewhere", 9)},
    };
    return cache;
}

/// Plan sections "p1" (100 m to 11 m) and "p2" (40 m to 14 m) on cave "c1".
inline VizuAtlasRoute planRoute() {
    auto route = atlasRoute(5.0, {atlasSection("p1", 100.0, 11.0), atlasSection("p2", 40.0, 14.0)});
    route.source.recordId = "c1";
    route.sections[0].toLabel = "Entrance hall";
    return route;
}

/// A plan whose route is linked to the main route and pinned to `cache`.
inline PlanInput pinnedPlan(const AtlasCache& cache = atlasCache()) {
    auto route = planRoute();
    route = AtlasPins::pinned(
        route, AtlasPins::build(route, cache, AtlasPins::linkSections(route, cache, mainRoute)));
    PlanInput plan = PlanInput::sampleTech();
    plan.vizu.reset();
    return VizuAtlasRoutes::applyTo(plan, route);
}

inline const VizuAtlasRoute& routeOf(const PlanInput& plan) {
    return *plan.vizu->atlasRoute;
}

} // namespace ostrakel::testing
