// The atlas's layer of published cave plans for its places, and the display form of one
// place's plans.
#include "ostrakel/atlas/vizu_atlas_plans.hpp"

#include <algorithm>
#include <utility>

namespace ostrakel {

namespace {

// Indexes plans and place records by identifier and turns one place's record into a view whose
// vocabulary words have become text keys. plansView drives the work: it finds the record, orders
// its entries by role and passes each entry with its plan through item, which leans on the key
// builders, byLine and depthKeys. Titles, scales, links and other free text pass through
// unchanged. Lookups return pointers into the vectors held by VizuAtlasPlans, so such a pointer
// must not outlive that object.
constexpr std::string_view assetPrefix = "assets/plans/";

/// Upper case with "-" as "_"; tiers also turn "+" into "_".
std::string keyForm(std::string_view word, bool plusToo) {
    std::string out;
    out.reserve(word.size());
    // With plusToo, "geometry+depths" becomes "GEOMETRY_DEPTHS"; without it the "+" stays. Digits
    // and other bytes pass through unchanged.
    for (const char c : word) {
        if (c == '-' || (plusToo && c == '+')) {
            out.push_back('_');
        } else if (c >= 'a' && c <= 'z') {
            out.push_back(static_cast<char>(c - 'a' + 'A'));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string prefixed(std::string_view prefix, std::string_view word, bool plusToo) {
    std::string out(prefix);
    out.append(keyForm(word, plusToo));
    return out;
}

// The rest of a "3d" kind keeps its leading dash, which supplies the underscore: "3d-model" leaves
// "-model" and gives "PLAN_KIND_THREE_D_MODEL".
std::string kindKey(std::string_view kind) {
    if (kind.starts_with("3d")) {
        std::string out("PLAN_KIND_THREE_D");
        out.append(keyForm(kind.substr(2), false));
        return out;
    }
    return prefixed("PLAN_KIND_", kind, false);
}

std::string byLine(const VizuAtlasPlan& plan) {
    std::vector<std::string> parts;
    const auto add = [&parts](const std::optional<std::string>& value) {
        if (value && !value->empty()) {
            parts.push_back(*value);
        }
    };
    add(plan.author);
    add(plan.year);
    // A version equal to the year is left out, so author "A" with year and version both "2004"
    // gives "A · 2004". A version without a year differs from the absent year and is added.
    if (plan.version != plan.year) {
        add(plan.version);
    }
    add(plan.publisher);
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) {
            out.append(" · ");
        }
        out.append(part);
    }
    return out;
}

std::optional<std::string> nonEmpty(const std::optional<std::string>& value) {
    return value && !value->empty() ? value : std::nullopt;
}

VizuAtlasPlanItem item(const VizuAtlasPlanEntry& entry, const VizuAtlasPlan& plan,
                       std::string role) {
    VizuAtlasPlanItem out;
    out.id = plan.id;
    out.role = std::move(role);
    out.kind = kindKey(plan.kind);
    if (plan.tier) {
        out.tier = VizuAtlas::planTierShortKey(*plan.tier);
    }
    out.title = plan.title;
    out.by = byLine(plan);
    out.covers = prefixed("PLAN_COVERS_", entry.covers, false);
    out.sector = entry.sectorRu;
    out.entrances = entry.entrancesShown;
    out.scale = plan.scale;
    out.depths = VizuAtlas::depthKeys(plan.depths);
    // Three states survive: an absent northArrow leaves north unset, which is not the same as
    // "PLAN_NORTH_NO".
    if (plan.northArrow) {
        out.north = *plan.northArrow ? "PLAN_NORTH_YES" : "PLAN_NORTH_NO";
    }
    out.profileOnly = plan.profileOnly;
    out.legend = plan.legend;
    out.mode = prefixed("PLAN_MODE_", plan.mode, false);
    // "none-stated" is a word of the layer for no licence, so the item carries no licence at all
    // then.
    if (plan.licence != "none-stated") {
        out.licence = plan.licence;
    }
    out.licenceUrl = plan.licenceUrl;
    out.attribution = plan.attribution;
    out.note = nonEmpty(plan.noteRu);
    out.landingUrl = plan.landingUrl;
    // The direct link is shown when it adds something: it must be non-empty and differ from the
    // landing link. With no landing link it is kept.
    if (nonEmpty(plan.directUrl) && plan.directUrl != plan.landingUrl) {
        out.directUrl = plan.directUrl;
    }
    out.anchor = plan.anchor;
    out.doi = plan.doi;
    out.sha256 = plan.sha256;
    out.fetchedAt = plan.fetchedAt;
    out.contentStable = plan.contentStable;
    out.over30MB = plan.over30MB;
    if (plan.asset) {
        out.file = plan.asset->file();
        out.width = plan.asset->width;
        out.height = plan.asset->height;
        out.derivation = plan.asset->derivation;
    }
    out.catalogMapId = plan.catalogMapId;
    return out;
}

} // namespace

// A path without the prefix comes back whole.
std::string VizuAtlasPlanAsset::file() const {
    return path.starts_with(assetPrefix) ? path.substr(assetPrefix.size()) : path;
}

VizuAtlasPlans::VizuAtlasPlans(std::string catalogVersion, std::string checkedDate,
                               std::vector<VizuAtlasPlansRecord> records,
                               std::vector<VizuAtlasPlan> plans)
    : catalogVersion_(std::move(catalogVersion)), checkedDate_(std::move(checkedDate)),
      records_(std::move(records)), plans_(std::move(plans)) {
    // emplace leaves an existing key alone, so a later duplicate stays in its vector but cannot be
    // reached by identifier. The maps store positions, not pointers, and so stay valid when the
    // object is copied or moved.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        recordIndex_.emplace(records_[i].recordId, i);
    }
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        planIndex_.emplace(plans_[i].id, i);
    }
}

const VizuAtlasPlansRecord* VizuAtlasPlans::entry(std::string_view recordId) const {
    const auto found = recordIndex_.find(recordId);
    return found == recordIndex_.end() ? nullptr : &records_[found->second];
}

const VizuAtlasPlan* VizuAtlasPlans::plan(std::string_view planId) const {
    const auto found = planIndex_.find(planId);
    return found == planIndex_.end() ? nullptr : &plans_[found->second];
}

namespace VizuAtlas {

std::vector<std::string> depthKeys(const VizuAtlasPlanDepths& depths) {
    // The printed flag decides first; units and legibility are ignored unless it is true.
    if (!depths.printed) {
        return {"DEPTHS_UNKNOWN"};
    }
    if (!*depths.printed) {
        return {"DEPTHS_NOT_PRINTED"};
    }
    std::vector<std::string> keys;
    // Absent units compare unequal to each word here and end at "DEPTHS_PRINTED", as an unknown
    // unit does.
    if (depths.units == "m") {
        keys.emplace_back("DEPTHS_M");
    } else if (depths.units == "ft") {
        keys.emplace_back("DEPTHS_FT");
    } else if (depths.units == "unstated") {
        keys.emplace_back("DEPTHS_UNSTATED");
    } else {
        keys.emplace_back("DEPTHS_PRINTED");
    }
    // True for a stated false alone; an absent flag adds no key.
    if (depths.legible == false) {
        keys.emplace_back("DEPTHS_PARTLY_LEGIBLE");
    }
    return keys;
}

std::string planTierShortKey(std::string_view tier) {
    return prefixed("PLAN_TIER_SHORT_", tier, true);
}

std::optional<VizuAtlasPlansView> plansView(const VizuAtlasPlans* plans,
                                            std::string_view recordId) {
    const VizuAtlasPlansRecord* record = plans ? plans->entry(recordId) : nullptr;
    if (!record) {
        return std::nullopt;
    }
    // The rank also indexes the roles array below, so the two must change together. Best is tested
    // first: a plan named as both best and partial ranks 0.
    const auto rank = [record](const VizuAtlasPlanEntry& e) {
        if (record->bestPlanId && e.planId == *record->bestPlanId) {
            return 0;
        }
        if (record->partialPlanId && e.planId == *record->partialPlanId) {
            return 1;
        }
        return 2;
    };
    std::vector<const VizuAtlasPlanEntry*> sorted;
    for (const auto& e : record->plans) {
        sorted.push_back(&e);
    }
    // A stable sort keeps the layer's own order among entries of equal rank.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&rank](const auto* a, const auto* b) { return rank(*a) < rank(*b); });

    VizuAtlasPlansView view;
    view.recordId = std::string(recordId);
    view.checkedDate = plans->checkedDate();
    view.tier = prefixed("PLAN_TIER_", record->tier, true);
    view.coverage = prefixed("PLAN_COVERAGE_", record->coverage, false);
    view.count = static_cast<std::int64_t>(record->plans.size());
    // The partial tier stays unset when no partial plan is named; a named plan that is not found
    // or has no tier gives "PLAN_NO_TIER".
    if (record->partialPlanId) {
        const VizuAtlasPlan* partial = plans->plan(*record->partialPlanId);
        view.partialTier = partial && partial->tier ? planTierShortKey(*partial->tier)
                                                    : std::string("PLAN_NO_TIER");
    }
    view.missing = record->missingRu;
    static constexpr std::string_view roles[] = {"best", "partial", "other"};
    for (const VizuAtlasPlanEntry* e : sorted) {
        if (const VizuAtlasPlan* plan = plans->plan(e->planId)) {
            view.plans.push_back(item(*e, *plan, std::string(roles[rank(*e)])));
        }
    }
    return view;
}

} // namespace VizuAtlas

} // namespace ostrakel
