// The line kit's texts: the inventory card, its block in the cave sheet and its slate lines.
#include "ostrakel/cave/nav/vizu_inventory.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/nav/vizu_checklist.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_join.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ostrakel::VizuInventory {

namespace {

constexpr int airWord = 95;

std::string depthText(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

} // namespace

std::string title() {
    return VizuInventoryText::text("INV_TITLE");
}

std::string legend() {
    return VizuInventoryText::text("INV_LEGEND");
}

std::string ruleLine() {
    return VizuInventoryText::text("INV_RULE", spareSpools, spareCookies);
}

std::string diversLine(const Inventory& inventory) {
    std::string_view key;
    switch (inventory.diversSource) {
    case DiversSource::edited:
        key = "INV_DIVERS_EDITED";
        break;
    case DiversSource::team:
        key = "INV_DIVERS_TEAM";
        break;
    case DiversSource::buddy:
        key = "INV_DIVERS_BUDDY";
        break;
    case DiversSource::solo:
        key = "INV_DIVERS_SOLO";
        break;
    }
    return VizuInventoryText::text(key, inventory.divers);
}

std::string perDiverLine(const Inventory& inventory) {
    const Counts& c = inventory.perDiver;
    return VizuInventoryText::text("INV_PER_DIVER", c.jumpReels, c.gapSpools, c.arrows, c.cookies);
}

std::string teamLine(const Inventory& inventory) {
    const Counts& c = inventory.team;
    return VizuInventoryText::text("INV_TEAM", inventory.divers, c.jumpReels, c.gapSpools, c.arrows,
                                   c.cookies);
}

std::string needLine(const Inventory& inventory) {
    const Counts& c = inventory.need;
    return VizuInventoryText::text("INV_NEED", c.jumpReels, c.gapSpools, c.arrows, c.cookies);
}

std::string slateLine(const Inventory& inventory) {
    const Counts& p = inventory.perDiver;
    const Counts& t = inventory.team;
    return VizuInventoryText::text("INV_SLATE", p.jumpReels, p.gapSpools, p.arrows, p.cookies,
                                   inventory.divers, t.jumpReels, t.gapSpools, t.arrows, t.cookies);
}

std::optional<std::string> recoverLine(const Inventory& inventory) {
    std::string list;
    for (auto place = inventory.places.rbegin(); place != inventory.places.rend(); ++place) {
        if (place->kind == Kind::stage) {
            continue;
        }
        if (!list.empty()) {
            list += ", ";
        }
        list += place->label;
    }
    if (list.empty()) {
        return std::nullopt;
    }
    return VizuInventoryText::text("INV_RECOVER", list);
}

std::string placeLine(const Place& place) {
    const auto text = VizuInventoryText::text;
    const std::string where =
        text("INV_WHERE", place.name, VizuFormat::metres(place.distanceM), depthText(place.depthM));
    const std::string len =
        place.lengthM ? text("INV_LEN", VizuFormat::metres(*place.lengthM)) : std::string();
    const std::int64_t cookies = place.need.cookies;
    switch (place.kind) {
    case Kind::jump:
        return text("INV_P_JUMP", place.label, where, len, cookies);
    case Kind::gap:
        return text("INV_P_GAP", place.label, where, len);
    case Kind::tee:
        return text("INV_P_TEE", place.label, where, cookies);
    case Kind::junction:
        return text("INV_P_JUNCTION", place.label, where, cookies);
    case Kind::manual:
        return text("INV_P_MANUAL", place.label, where, place.toName.value_or("?"), len, cookies);
    case Kind::stage:
        break;
    }
    std::string gas = place.toName.value_or("");
    if (gas == "Air") {
        gas = I18n::text(airWord);
    }
    return text("INV_P_STAGE", place.label, where, gas, cookies);
}

std::vector<std::string> lines(const Inventory& inventory) {
    std::vector<std::string> out;
    out.push_back(diversLine(inventory));
    std::string perDiver = perDiverLine(inventory);
    if (std::any_of(inventory.edited.begin(), inventory.edited.end(),
                    [](const std::string& name) { return name != "divers"; })) {
        perDiver += fmt::format(" — {}", VizuInventoryText::text("INV_EDITED"));
    }
    out.push_back(std::move(perDiver));
    out.push_back(teamLine(inventory));
    if (inventory.places.empty()) {
        out.push_back(VizuInventoryText::text("INV_NONE"));
    }
    for (const auto& place : inventory.places) {
        out.push_back(placeLine(place));
    }
    if (auto recover = recoverLine(inventory)) {
        out.push_back(std::move(*recover));
    }
    if (std::any_of(inventory.places.begin(), inventory.places.end(),
                    [](const Place& place) { return place.kind == Kind::stage; })) {
        out.push_back(VizuInventoryText::text("INV_STAGE_NOTE"));
    }
    out.push_back(VizuInventoryText::text("INV_SPARES", spareSpools, spareCookies));
    return out;
}

} // namespace ostrakel::VizuInventory
