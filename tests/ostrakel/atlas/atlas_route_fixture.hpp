// Small routes and plans for the atlas route tests.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_point.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::testing {

/// A section whose origins agree with its values (`user` when present).
inline VizuAtlasSection atlasSection(std::string id, std::optional<double> lengthM,
                                     std::optional<double> depthM,
                                     VizuPointKind kind = VizuPointKind::point) {
    VizuAtlasSection s;
    s.id = std::move(id);
    s.toLabel = "";
    s.lengthM = lengthM;
    s.lengthOrigin = lengthM ? VizuValueOrigin::user : VizuValueOrigin::unknown;
    s.depthM = depthM;
    s.depthOrigin = depthM ? VizuValueOrigin::user : VizuValueOrigin::unknown;
    s.kind = kind;
    return s;
}

/// A route of fixed ids "route" and "entry" without plan reference.
inline VizuAtlasRoute atlasRoute(std::optional<double> entryDepthM,
                                 std::vector<VizuAtlasSection> sections) {
    VizuAtlasRoute r;
    r.id = "route";
    r.source.recordId = "rec";
    r.entryId = "entry";
    r.entryLabel = "Spring";
    r.entryDepthM = entryDepthM;
    r.entryDepthOrigin = entryDepthM ? VizuValueOrigin::user : VizuValueOrigin::unknown;
    r.sections = std::move(sections);
    return r;
}

/// Entry at 5 m, then 100 m to 12 m and 50 m to an unknown depth.
inline VizuAtlasRoute sampleRoute() {
    return atlasRoute(5.0, {atlasSection("s1", 100.0, 12.0), atlasSection("s2", 50.0, {})});
}

/// A plain point of the line.
inline VizuPoint linePoint(std::string id, double distanceM, double depthM,
                           VizuPointKind kind = VizuPointKind::point) {
    return VizuPoint{.id = std::move(id),
                     .name = "",
                     .distanceM = distanceM,
                     .depthM = depthM,
                     .kind = kind,
                     .inFactor = 1,
                     .outFactor = 1,
                     .note = "",
                     .speedMpm = std::nullopt,
                     .dpv = std::nullopt,
                     .x = std::nullopt,
                     .y = std::nullopt,
                     .sameAs = std::nullopt,
                     .depthKnown = true};
}

} // namespace ostrakel::testing
