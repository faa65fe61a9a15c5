// Starting and editing an atlas route: sections, values with their origins, the plan reference.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class VizuAtlasPlans;
struct VizuAtlasRecord;

namespace VizuAtlasRoutes {

/// The atlas data set version every new reference names.
inline constexpr std::string_view refAtlasVersion = "0.20.5";

/// The reference of a new route to `record`; it names a plan only when the plans layer lists
/// one of that id for the record (then with its title, author, rights mode and the layer's
/// checked date).
VizuAtlasRef ref(const VizuAtlasRecord& record, std::string_view catalogVersion,
                 const VizuAtlasPlans* plans, const std::optional<std::string>& planId);
/// The entrances the record's plan `planId` shows; empty without layer, entry, plan id or plan.
std::vector<std::string> entrances(const VizuAtlasPlans* plans, std::string_view recordId,
                                   const std::optional<std::string>& planId);
/// The origin stored with an entered value: unknown without value, demo stays demo, source
/// only while the route names a plan, user otherwise.
VizuValueOrigin originFor(const VizuAtlasRoute& route, std::optional<double> value,
                          VizuValueOrigin proposed);

/// A new route of version 1 without sections; the entry is named after `entrance` (cut to 40
/// characters, origin source) only when the record's chosen plan lists it.
VizuAtlasRoute start(const VizuAtlasRecord& record, std::string_view catalogVersion,
                     const VizuAtlasPlans* plans, const std::optional<std::string>& planId,
                     const std::optional<std::string>& entrance, std::string_view today,
                     std::string id, std::string entryId);

/// Every edit returns a new route and never checks values (the problems report them). An
/// index outside the sections, or a route already at the section limit for `addSection`,
/// gives the route unchanged.
VizuAtlasRoute addSection(VizuAtlasRoute route, std::string id);
VizuAtlasRoute removeSection(VizuAtlasRoute route, std::int64_t index);
/// The section taken out at `from` ends up at `to`; equal indexes change nothing.
VizuAtlasRoute moveSection(VizuAtlasRoute route, std::int64_t from, std::int64_t to);
VizuAtlasRoute setLength(VizuAtlasRoute route, std::int64_t index, std::optional<double> lengthM,
                         VizuValueOrigin origin);
VizuAtlasRoute setDepth(VizuAtlasRoute route, std::int64_t index, std::optional<double> depthM,
                        VizuValueOrigin origin);
VizuAtlasRoute setEntryDepth(VizuAtlasRoute route, std::optional<double> depthM,
                             VizuValueOrigin origin);
/// `change` edits a copy of the section; it is not called for an index outside the sections.
/// Origins are the caller's to keep consistent.
VizuAtlasRoute updateSection(VizuAtlasRoute route, std::int64_t index,
                             const std::function<void(VizuAtlasSection&)>& change);
/// Another plan than before turns every source origin into user: what was read from the old
/// plan now counts as entered.
VizuAtlasRoute setPlan(VizuAtlasRoute route, VizuAtlasRef source);
/// `updatedAt` becomes `today` when one is given.
VizuAtlasRoute touch(VizuAtlasRoute route, const std::optional<std::string>& today);

/// The route has no problems.
bool isComplete(const VizuAtlasRoute& route);

} // namespace VizuAtlasRoutes
} // namespace ostrakel
