// The line kit of a cave plan: places along the line, per-diver and team counts, overrides.
#include "ostrakel/cave/nav/vizu_inventory.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/cylinder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuInventory {

namespace {

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

std::int64_t clamp(std::int64_t value, std::int64_t low, std::int64_t high) {
    return std::clamp(value, low, high);
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

/// The first point within 0.05 m of the distance, else the last point at or before it.
std::optional<std::size_t> pointOf(const VizuPlan& cave, double distanceM) {
    for (std::size_t i = 0; i < cave.points.size(); ++i) {
        if (std::abs(cave.points[i].distanceM - distanceM) <= 0.05) {
            return i;
        }
    }
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < cave.points.size(); ++i) {
        if (cave.points[i].distanceM <= distanceM) {
            last = i;
        }
    }
    return last;
}

void navigationPlaces(const VizuPlan& cave, std::int64_t d, std::vector<Place>& out) {
    if (!cave.nav) {
        return;
    }
    const std::size_t n = cave.points.size();
    const double target = cave.points.back().distanceM;
    std::size_t number = 0;
    for (const auto& jump : cave.nav->jumps) {
        ++number;
        const auto p = pointOf(cave, jump.atM);
        if (!(jump.atM < target - 1e-6) || !p || *p + 1 >= n) {
            continue;
        }
        Place place;
        char letter = 'J';
        switch (jump.kind) {
        case VizuNavJumpKind::jump:
            place.kind = Kind::jump;
            place.need = {1, 0, 1, d};
            break;
        case VizuNavJumpKind::gap:
            place.kind = Kind::gap;
            letter = 'G';
            place.need = {0, 1, 0, 0};
            break;
        case VizuNavJumpKind::tee:
            place.kind = Kind::tee;
            letter = 'T';
            place.need = {0, 0, 1, d};
            break;
        case VizuNavJumpKind::junction:
            place.kind = Kind::junction;
            letter = 'X';
            place.need = {0, 0, 1, d};
            break;
        }
        place.label = fmt::format("{}{}", letter, number);
        const auto index = static_cast<std::ptrdiff_t>(*p);
        place.name = isBlank(jump.atName) ? cave.pointName(index) : jump.atName;
        place.point = index;
        place.distanceM = jump.atM;
        place.depthM = jump.depthM;
        if (!isBlank(jump.toLine)) {
            place.toName = jump.toLine;
        }
        place.lengthM = jump.lengthM;
        out.push_back(std::move(place));
    }
}

void manualPlaces(const VizuPlan& cave, std::int64_t d, std::vector<Place>& out) {
    if (!cave.manualJumps) {
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(cave.points.size());
    const std::size_t navCount = cave.nav ? cave.nav->jumps.size() : 0;
    std::size_t k = 0;
    for (const auto& jump : *cave.manualJumps) {
        const std::size_t position = k++;
        const std::ptrdiff_t f = cave.pointIndex(jump.fromPointId);
        const std::ptrdiff_t t = cave.pointIndex(jump.toPointId);
        std::ptrdiff_t at = -1;
        std::optional<std::ptrdiff_t> far;
        if (t >= 0 && t < f) {
            at = t;
            far = f;
        } else if (t >= 0) {
            at = f;
            far = t;
        } else {
            at = f;
        }
        if (at < 0 || at >= n - 1) {
            continue;
        }
        const VizuPoint& point = cave.points[static_cast<std::size_t>(at)];
        Place place;
        place.kind = Kind::manual;
        place.label = fmt::format("J{}", navCount + position + 1);
        place.name = cave.pointName(at);
        place.point = at;
        place.distanceM = point.distanceM;
        place.depthM = point.depthM;
        if (far) {
            place.toName = cave.pointName(*far);
        }
        place.lengthM = jump.lengthM ? jump.lengthM : VizuFree::spanM(cave, jump);
        place.need = {1, 0, 1, d};
        out.push_back(std::move(place));
    }
}

void stagePlaces(const PlanInput& input, const VizuPlan& cave, std::int64_t d,
                 std::vector<Place>& out) {
    const auto n = static_cast<std::ptrdiff_t>(cave.points.size());
    for (std::size_t k = 0; k < cave.stages.size(); ++k) {
        const VizuStage& stage = cave.stages[k];
        if (!stage.dropPointId) {
            continue;
        }
        const std::ptrdiff_t i = cave.pointIndex(*stage.dropPointId);
        if (i <= 0 || i >= n) {
            continue;
        }
        const VizuPoint& point = cave.points[static_cast<std::size_t>(i)];
        Place place;
        place.kind = Kind::stage;
        place.label = Vizu::stageLabel(input, cave, static_cast<std::int64_t>(k));
        place.name = cave.pointName(i);
        place.point = i;
        place.distanceM = point.distanceM;
        place.depthM = point.depthM;
        for (const auto& cylinder : input.cylinders) {
            if (detail::sameIdText(cylinder.id.text(), stage.cylinderId)) {
                place.toName = cylinder.gas.name();
                break;
            }
        }
        place.need = {0, 0, 0, stage.carrierId ? 1 : d};
        out.push_back(std::move(place));
    }
}

} // namespace

std::pair<std::int64_t, DiversSource> divers(const VizuPlan& cave) {
    if (cave.inventory && cave.inventory->divers) {
        return {clamp(*cave.inventory->divers, 1, 4), DiversSource::edited};
    }
    if (cave.team && !cave.team->empty()) {
        return {std::min<std::int64_t>(static_cast<std::int64_t>(cave.team->size()), 4),
                DiversSource::team};
    }
    if (cave.outOfGas.enabled) {
        return {2, DiversSource::buddy};
    }
    if (!cave.bailout.mode) {
        return cave.bailout.team ? std::pair{std::int64_t{2}, DiversSource::buddy}
                                 : std::pair{std::int64_t{1}, DiversSource::solo};
    }
    switch (*cave.bailout.mode) {
    case VizuBailoutMode::team:
    case VizuBailoutMode::hybrid:
        return {2, DiversSource::buddy};
    case VizuBailoutMode::self:
        break;
    }
    return {1, DiversSource::solo};
}

std::optional<Inventory> of(const PlanInput& input) {
    if (!input.vizu) {
        return std::nullopt;
    }
    const VizuPlan cave = VizuDepths::presentationVizu(*input.vizu);
    Inventory inv;
    std::tie(inv.divers, inv.diversSource) = divers(cave);
    const std::int64_t d = inv.divers;
    if (cave.points.size() >= 2) {
        navigationPlaces(cave, d, inv.places);
        manualPlaces(cave, d, inv.places);
        stagePlaces(input, cave, d, inv.places);
    }
    std::stable_sort(inv.places.begin(), inv.places.end(),
                     [](const Place& a, const Place& b) { return a.distanceM < b.distanceM; });
    for (const auto& place : inv.places) {
        inv.need = inv.need + place.need;
    }
    inv.computed = {ceilDiv(inv.need.jumpReels, d), ceilDiv(inv.need.gapSpools, d) + spareSpools,
                    ceilDiv(inv.need.arrows, d), ceilDiv(inv.need.cookies, d) + spareCookies};
    inv.perDiver = inv.computed;
    if (const auto& edit = cave.inventory) {
        const auto take = [&](const std::optional<std::int64_t>& value, std::int64_t& count,
                              const char* name) {
            if (value) {
                count = clamp(*value, 0, maxCount);
                inv.edited.insert(name);
            }
        };
        if (edit->divers) {
            inv.edited.insert("divers");
        }
        take(edit->jumpReels, inv.perDiver.jumpReels, "jumpReels");
        take(edit->gapSpools, inv.perDiver.gapSpools, "gapSpools");
        take(edit->arrows, inv.perDiver.arrows, "arrows");
        take(edit->cookies, inv.perDiver.cookies, "cookies");
    }
    inv.team = inv.perDiver.times(d);
    return inv;
}

PlanInput edit(const PlanInput& input, std::string_view field, std::optional<std::int64_t> value) {
    if (!input.vizu) {
        return input;
    }
    VizuInventoryEdit overrides = input.vizu->inventory.value_or(VizuInventoryEdit{});
    std::optional<std::int64_t>* slot = nullptr;
    if (field == "divers") {
        slot = &overrides.divers;
    } else if (field == "jumpReels") {
        slot = &overrides.jumpReels;
    } else if (field == "gapSpools") {
        slot = &overrides.gapSpools;
    } else if (field == "arrows") {
        slot = &overrides.arrows;
    } else if (field == "cookies") {
        slot = &overrides.cookies;
    } else {
        return input;
    }
    if (value) {
        *slot = field == "divers" ? clamp(*value, 1, 4) : clamp(*value, 0, maxCount);
    } else {
        slot->reset();
    }
    PlanInput result = input;
    auto& cave = result.vizu.mutate();
    if (overrides.isEmpty()) {
        cave.inventory.reset();
    } else {
        cave.inventory = overrides;
    }
    return result;
}

PlanInput reset(const PlanInput& input) {
    if (!input.vizu || !input.vizu->inventory) {
        return input;
    }
    PlanInput result = input;
    result.vizu.mutate().inventory.reset();
    return result;
}

std::map<std::int64_t, std::string> boardMarks(const Inventory& inventory) {
    std::vector<std::int64_t> order;
    std::map<std::int64_t, Counts> sums;
    for (const auto& place : inventory.places) {
        if (!sums.contains(place.point)) {
            order.push_back(place.point);
        }
        sums[place.point] = sums[place.point] + place.need;
    }
    std::map<std::int64_t, std::string> out;
    for (const auto point : order) {
        const Counts& c = sums[point];
        std::vector<std::string> parts;
        const auto mark = [&parts](std::int64_t count, std::string_view sign, bool alwaysCount) {
            if (count >= 1) {
                std::string part(sign);
                if (alwaysCount || count > 1) {
                    part += std::to_string(count);
                }
                parts.push_back(std::move(part));
            }
        };
        mark(c.jumpReels, "J", false);
        mark(c.gapSpools, "G", false);
        mark(c.arrows, "\u27A4", false);
        mark(c.cookies, "\u25CF", true);
        std::string text;
        for (const auto& part : parts) {
            if (!text.empty()) {
                text += ' ';
            }
            text += part;
        }
        if (!text.empty()) {
            out.emplace(point, std::move(text));
        }
    }
    return out;
}

} // namespace ostrakel::VizuInventory
