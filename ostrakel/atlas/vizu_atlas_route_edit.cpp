// Starting and editing an atlas route: sections, values with their origins, the plan reference.
#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"

#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <utility>

namespace ostrakel::VizuAtlasRoutes {

namespace {

// An empty id counts as no plan, the same as a missing one.
bool names(const std::optional<std::string>& planId) {
    return planId && !planId->empty();
}

// The result points into `view`, so the caller must keep the view in a variable for as long as it
// uses the item. With duplicate ids the first plan wins.
const VizuAtlasPlanItem* planItem(const std::optional<VizuAtlasPlansView>& view,
                                  const std::optional<std::string>& planId) {
    if (!view || !planId) {
        return nullptr;
    }
    const auto found =
        std::find_if(view->plans.begin(), view->plans.end(),
                     [&](const VizuAtlasPlanItem& item) { return item.id == *planId; });
    return found == view->plans.end() ? nullptr : &*found;
}

std::optional<std::size_t> at(const VizuAtlasRoute& route, std::int64_t index) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= route.sections.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

// Demo and unknown origins stay as they are; only a claim to come from the plan is withdrawn.
void sourceToUser(VizuValueOrigin& origin) {
    if (origin == VizuValueOrigin::source) {
        origin = VizuValueOrigin::user;
    }
}

} // namespace

VizuAtlasRef ref(const VizuAtlasRecord& record, std::string_view catalogVersion,
                 const VizuAtlasPlans* plans, const std::optional<std::string>& planId) {
    VizuAtlasRef out;
    out.recordId = record.id;
    out.placeName = record.name;
    out.atlasVersion = std::string(refAtlasVersion);
    out.catalogVersion = std::string(catalogVersion);
    const auto view = VizuAtlas::plansView(plans, record.id);
    // An id that the record's plans do not list leaves every plan field unset, so the reference
    // then names the place alone. A found item also proves that `view` holds a value, which the
    // checked date below relies on.
    if (const VizuAtlasPlanItem* item = planItem(view, planId)) {
        out.planId = item->id;
        out.planTitle = item->title;
        out.planBy = item->by;
        out.planCheckedDate = view->checkedDate;
        out.planRightsKey = item->mode;
    }
    return out;
}

std::vector<std::string> entrances(const VizuAtlasPlans* plans, std::string_view recordId,
                                   const std::optional<std::string>& planId) {
    const auto view = VizuAtlas::plansView(plans, recordId);
    const VizuAtlasPlanItem* item = planItem(view, planId);
    return item ? item->entrances : std::vector<std::string>{};
}

// Keeps value and origin consistent: no value is always unknown, and a value is never unknown. A
// length of 12.5 proposed as source stays source only while the route names a plan; without one it
// becomes the user's.
VizuValueOrigin originFor(const VizuAtlasRoute& route, std::optional<double> value,
                          VizuValueOrigin proposed) {
    if (!value) {
        return VizuValueOrigin::unknown;
    }
    switch (proposed) {
    case VizuValueOrigin::demo:
        return VizuValueOrigin::demo;
    case VizuValueOrigin::source:
        return names(route.source.planId) ? VizuValueOrigin::source : VizuValueOrigin::user;
    case VizuValueOrigin::unknown:
    case VizuValueOrigin::user:
        return VizuValueOrigin::user;
    }
    return VizuValueOrigin::user;
}

VizuAtlasRoute start(const VizuAtlasRecord& record, std::string_view catalogVersion,
                     const VizuAtlasPlans* plans, const std::optional<std::string>& planId,
                     const std::optional<std::string>& entrance, std::string_view today,
                     std::string id, std::string entryId) {
    VizuAtlasRoute route;
    route.version = version;
    route.id = std::move(id);
    // Must come before the entrance check, which reads the plan id that ref stored and not the one
    // passed in, so an unlisted plan cannot lend its entrances.
    route.source = ref(record, catalogVersion, plans, planId);
    route.entryId = std::move(entryId);
    route.entryLabel = "";
    route.entryLabelOrigin = VizuValueOrigin::user;
    if (entrance && names(route.source.planId)) {
        const auto listed = entrances(plans, record.id, route.source.planId);
        // The full text is compared with the plan's list before it is shortened to the label
        // limit; afterwards a long entrance might no longer match. An entrance that is not listed
        // is dropped, leaving the empty label marked as the user's.
        if (std::find(listed.begin(), listed.end(), *entrance) != listed.end()) {
            route.entryLabel = firstGraphemes(*entrance, maxLabel);
            route.entryLabelOrigin = VizuValueOrigin::source;
        }
    }
    route.entryDepthM.reset();
    route.entryDepthOrigin = VizuValueOrigin::unknown;
    route.createdAt = std::string(today);
    route.updatedAt = std::string(today);
    return route;
}

// Like the other edits here, takes the route by value and returns the result, so a caller must use
// the return value. A full route comes back unchanged. Actions are not rebuilt here; syncActions
// sees the new section through the signature.
VizuAtlasRoute addSection(VizuAtlasRoute route, std::string id) {
    if (route.sections.size() >= maxSections) {
        return route;
    }
    VizuAtlasSection section;
    section.id = std::move(id);
    route.sections.push_back(std::move(section));
    return route;
}

VizuAtlasRoute removeSection(VizuAtlasRoute route, std::int64_t index) {
    if (const auto i = at(route, index)) {
        route.sections.erase(route.sections.begin() + static_cast<std::ptrdiff_t>(*i));
    }
    return route;
}

// `to` is the section's index after the move. Either index out of range, or both equal, leaves the
// route as it was.
VizuAtlasRoute moveSection(VizuAtlasRoute route, std::int64_t from, std::int64_t to) {
    const auto a = at(route, from);
    const auto b = at(route, to);
    if (!a || !b || *a == *b) {
        return route;
    }
    auto& list = route.sections;
    const auto first = list.begin();
    if (*a < *b) {
        // Moving 0 to 2 in A B C D rotates the first three places and gives B C A D; the sections
        // in between shift one place forward.
        std::rotate(first + static_cast<std::ptrdiff_t>(*a),
                    first + static_cast<std::ptrdiff_t>(*a) + 1,
                    first + static_cast<std::ptrdiff_t>(*b) + 1);
    } else {
        // Moving 3 to 1 in A B C D rotates the last three places and gives A D B C.
        std::rotate(first + static_cast<std::ptrdiff_t>(*b),
                    first + static_cast<std::ptrdiff_t>(*a),
                    first + static_cast<std::ptrdiff_t>(*a) + 1);
    }
    return route;
}

VizuAtlasRoute setLength(VizuAtlasRoute route, std::int64_t index, std::optional<double> lengthM,
                         VizuValueOrigin origin) {
    if (const auto i = at(route, index)) {
        // The origin is settled by originFor and stored together with the value, so clearing a
        // length also resets its origin to unknown.
        const VizuValueOrigin stored = originFor(route, lengthM, origin);
        route.sections[*i].lengthM = lengthM;
        route.sections[*i].lengthOrigin = stored;
    }
    return route;
}

VizuAtlasRoute setDepth(VizuAtlasRoute route, std::int64_t index, std::optional<double> depthM,
                        VizuValueOrigin origin) {
    if (const auto i = at(route, index)) {
        const VizuValueOrigin stored = originFor(route, depthM, origin);
        route.sections[*i].depthM = depthM;
        route.sections[*i].depthOrigin = stored;
    }
    return route;
}

VizuAtlasRoute setEntryDepth(VizuAtlasRoute route, std::optional<double> depthM,
                             VizuValueOrigin origin) {
    route.entryDepthOrigin = originFor(route, depthM, origin);
    route.entryDepthM = depthM;
    return route;
}

// The callback may change any field in place and bypasses originFor, so it has to keep a value and
// its origin in step itself. An empty callback is skipped, since calling one would throw.
VizuAtlasRoute updateSection(VizuAtlasRoute route, std::int64_t index,
                             const std::function<void(VizuAtlasSection&)>& change) {
    if (const auto i = at(route, index); i && change) {
        change(route.sections[*i]);
    }
    return route;
}

VizuAtlasRoute setPlan(VizuAtlasRoute route, VizuAtlasRef source) {
    // Compared before the move below replaces the old reference. Two references without a plan
    // count as the same, and a refreshed reference to the same plan keeps all origins.
    const bool samePlan = route.source.planId == source.planId;
    route.source = std::move(source);
    // Values read from the former plan are kept, but the new one does not vouch for them, so they
    // become the user's.
    if (!samePlan) {
        sourceToUser(route.entryLabelOrigin);
        sourceToUser(route.entryDepthOrigin);
        for (auto& s : route.sections) {
            sourceToUser(s.toLabelOrigin);
            sourceToUser(s.lengthOrigin);
            sourceToUser(s.depthOrigin);
        }
    }
    return route;
}

// The edits above leave `updatedAt` alone, so the caller applies this after a change; no date
// keeps the old one.
VizuAtlasRoute touch(VizuAtlasRoute route, const std::optional<std::string>& today) {
    if (today) {
        route.updatedAt = *today;
    }
    return route;
}

bool isComplete(const VizuAtlasRoute& route) {
    return problems(route).empty();
}

} // namespace ostrakel::VizuAtlasRoutes
