// Tying a plan's atlas route to the feed cache: atlas routes and sections, section links,
// building and storing the pin, and what changed in the cache since.
#pragma once

#include "ostrakel/caveplan/atlas_pin.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct AtlasCache;
struct PlanInput;
struct VizuAtlasRoute;

/// An atlas key is an entity, "#" and a field. A route entity is a cave identifier, "/r/" and a
/// route identifier; a section entity contains "/s/", the route it belongs to before the first
/// one and its short name after the last one. Texts are ordered by Unicode scalar values. None
/// of these fails.
namespace AtlasPins {

/// The route entities of cave `vizuId` that have a "route.sections" value, sorted.
std::vector<std::string> atlasRoutes(const AtlasCache& cache, std::string_view vizuId);
/// The text elements of the route's "route.sections" array in order; empty when it is not an
/// array or absent.
std::vector<std::string> atlasSections(const AtlasCache& cache, std::string_view routeEntity);
/// The section's "section.label" text when it has one (even empty), else its short name.
std::string atlasSectionName(const AtlasCache& cache, std::string_view sectionEntity);

/// Atlas section entity → plan section id, position by position while both lists last; a
/// repeated atlas section keeps its later position.
std::map<std::string, std::string>
linkSections(const VizuAtlasRoute& route, const AtlasCache& cache, std::string_view routeEntity);

/// A pin of every value of the route's cave, every value of each linked section and the section
/// list of each route those sections belong to, at their current sequence numbers. Missing
/// section and adopted maps come from the route's current pin; adopted values that left the
/// cache are dropped.
AtlasPin build(const VizuAtlasRoute& route, const AtlasCache& cache,
               const std::optional<std::map<std::string, std::string>>& sections = std::nullopt,
               const std::optional<std::map<std::string, std::string>>& adopted = std::nullopt);

/// The route with its source's pin replaced; none removes it.
VizuAtlasRoute pinned(VizuAtlasRoute route, std::optional<AtlasPin> pin);
/// The pin of the plan's atlas route, or none.
std::optional<AtlasPin> pinOf(const PlanInput& plan);

/// Pinned values that changed, left the cache or were reverted, and navigation values of the
/// cave's parts added after the pin, sorted by key.
std::vector<AtlasChange> diff(const AtlasPin& pin, const AtlasCache& cache);
/// `diff` of the plan's pin; empty for a plan without one.
std::vector<AtlasChange> diffOf(const PlanInput& plan, const AtlasCache& cache);

} // namespace AtlasPins
} // namespace ostrakel
