// The community cave card: a shared, moderated description of one underwater cave.
#include "ostrakel/caveplan/vizu_card.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

// The keys must stay the same as those `fromJson` reads, since a key renamed on one side only
// would read back as its default without an error.
nlohmann::ordered_json toJson(const VizuCardSite& s) {
    detail::RecordWriter w("VizuCardSite");
    w.text("siteId", s.siteId);
    w.text("osmId", s.osmId);
    w.text("wikidataId", s.wikidataId);
    w.text("name", s.name);
    w.text("country", s.country);
    w.text("region", s.region);
    w.number("latitude", s.latitude);
    w.number("longitude", s.longitude);
    return std::move(w).take();
}

// The unnamed tag parameter only selects the overload, as functions cannot be told apart by their
// return type alone.
VizuCardSite fromJson(const nlohmann::json& json, std::type_identity<VizuCardSite>) {
    const detail::RecordReader r(json, "VizuCardSite");
    // Designated initialisers have to follow the order in which the struct declares its members.
    // The ids and the country stay empty when absent; name and region become empty texts. A
    // missing coordinate becomes 0, so after reading it looks the same as a true 0.
    return VizuCardSite{
        .siteId = r.text("siteId"),
        .osmId = r.text("osmId"),
        .wikidataId = r.text("wikidataId"),
        .name = r.text("name").value_or(""),
        .country = r.text("country"),
        .region = r.text("region").value_or(""),
        .latitude = r.number("latitude").value_or(0),
        .longitude = r.number("longitude").value_or(0),
    };
}

nlohmann::ordered_json toJson(const VizuCardPoint& p) {
    detail::RecordWriter w("VizuCardPoint");
    w.text("name", p.name);
    w.number("distanceM", p.distanceM);
    w.number("depthM", p.depthM);
    w.rawEnum("kind", p.kind);
    w.text("note", p.note);
    return std::move(w).take();
}

VizuCardPoint fromJson(const nlohmann::json& json, std::type_identity<VizuCardPoint>) {
    const detail::RecordReader r(json, "VizuCardPoint");
    // Every field has a fallback, so a sparse point is still read: without a distance or depth it
    // stands at 0, and without a usable kind it becomes `other`.
    return VizuCardPoint{
        .name = r.text("name").value_or(""),
        .distanceM = r.number("distanceM").value_or(0),
        .depthM = r.number("depthM").value_or(0),
        .kind = r.rawEnum<VizuCardPointKind>("kind").value_or(VizuCardPointKind::other),
        .note = r.text("note").value_or(""),
    };
}

// The distance may be absent here, unlike the depth and length, which always hold a number.
nlohmann::ordered_json toJson(const VizuCardSump& s) {
    detail::RecordWriter w("VizuCardSump");
    w.text("name", s.name);
    w.number("depthM", s.depthM);
    w.number("lengthM", s.lengthM);
    w.number("distanceM", s.distanceM);
    return std::move(w).take();
}

// Distance alone gets no fallback, so a sump at an unknown distance stays distinct from one at 0.
// A missing depth or length does turn into 0.
VizuCardSump fromJson(const nlohmann::json& json, std::type_identity<VizuCardSump>) {
    const detail::RecordReader r(json, "VizuCardSump");
    return VizuCardSump{
        .name = r.text("name").value_or(""),
        .depthM = r.number("depthM").value_or(0),
        .lengthM = r.number("lengthM").value_or(0),
        .distanceM = r.number("distanceM"),
    };
}

nlohmann::ordered_json toJson(const VizuCardSource& s) {
    detail::RecordWriter w("VizuCardSource");
    w.rawEnum("type", s.type);
    w.text("title", s.title);
    w.text("url", s.url);
    w.text("accessed", s.accessed);
    return std::move(w).take();
}

// A source without a usable type counts as personal experience. The access date stays absent when
// it is not given, while title and url become empty texts.
VizuCardSource fromJson(const nlohmann::json& json, std::type_identity<VizuCardSource>) {
    const detail::RecordReader r(json, "VizuCardSource");
    return VizuCardSource{
        .type = r.rawEnum<VizuSourceType>("type").value_or(VizuSourceType::personalExperience),
        .title = r.text("title").value_or(""),
        .url = r.text("url").value_or(""),
        .accessed = r.text("accessed"),
    };
}

// Writes the card's own fields through the writer and hands the site, points, sumps and sources
// over as nested records. A new field needs a line here and one in `fromJson`, or it is lost when
// a card is saved and read again.
nlohmann::ordered_json toJson(const VizuCard& c) {
    detail::RecordWriter w("VizuCard");
    w.text("id", c.id);
    w.integer("version", c.version);
    w.rawEnum("status", c.status);
    w.text("verifiedBy", c.verifiedBy);
    w.text("lastConfirmed", c.lastConfirmed);
    w.integer("confirmations", c.confirmations);
    w.text("licence", c.licence);
    w.integer("updatedAt", c.updatedAt);
    w.textList("contributors", c.contributors);
    w.integer("anonymousContributors", c.anonymousContributors);
    w.text("redirectedFrom", c.redirectedFrom);
    w.text("attribution", c.attribution);
    w.text("attributionUrl", c.attributionUrl);
    w.text("lang", c.lang);
    w.record("site", c.site);
    w.text("name", c.name);
    w.rawEnum("entryType", c.entryType);
    w.rawEnum("water", c.water);
    w.number("haloclineDepthM", c.haloclineDepthM);
    w.number("entryDepthM", c.entryDepthM);
    w.text("visibilityNote", c.visibilityNote);
    w.text("flowNote", c.flowNote);
    w.number("maxDepthM", c.maxDepthM);
    w.number("typicalDepthMinM", c.typicalDepthMinM);
    w.number("typicalDepthMaxM", c.typicalDepthMaxM);
    w.recordList("points", c.points);
    w.recordList("sumps", c.sumps);
    w.rawEnum("requiredLevel", c.requiredLevel);
    w.flag("guideRequired", c.guideRequired);
    w.text("seasonalNotes", c.seasonalNotes);
    w.text("hazards", c.hazards);
    w.recordList("sources", c.sources);
    // `take` is called on the writer as an rvalue, so the writer is finished after this.
    return std::move(w).take();
}

// Starts from a default card and fills it field by field. Two kinds of field need to be kept
// apart: those with `value_or` always end up with a value, those without it stay empty so that
// callers can tell "not stated" from a real value.
VizuCard fromJson(const nlohmann::json& json, std::type_identity<VizuCard>) {
    const detail::RecordReader r(json, "VizuCard");
    VizuCard c;
    // No key is required, the id included: a card without one gets an empty id instead of an
    // error, so a caller that needs an id has to check for it.
    c.id = r.text("id").value_or("");
    c.version = r.integer("version").value_or(0);
    // A card whose status is missing falls back to `draft`, so it does not pass for one in a
    // further state.
    c.status = r.rawEnum<VizuCardStatus>("status").value_or(VizuCardStatus::draft);
    c.verifiedBy = r.text("verifiedBy").value_or("");
    c.lastConfirmed = r.text("lastConfirmed");
    c.confirmations = r.integer("confirmations").value_or(0);
    // A card that names no licence takes the shared default, and `toJson` then writes that default
    // out as the card's own.
    c.licence = r.text("licence").value_or(std::string(VizuCards::licence));
    c.updatedAt = r.integer("updatedAt").value_or(0);
    // A list that cannot be had leaves the card with no contributors; the rest of the card is
    // still read.
    c.contributors =
        detail::tolerantTextList(r, "contributors").value_or(std::vector<std::string>{});
    c.anonymousContributors = r.integer("anonymousContributors").value_or(0);
    c.redirectedFrom = r.text("redirectedFrom");
    c.attribution = r.text("attribution");
    c.attributionUrl = r.text("attributionUrl");
    c.lang = r.text("lang").value_or("");
    // Without a usable site the card gets a default one, so code using `site` needs no test for
    // its presence.
    c.site = detail::tolerantRecord<VizuCardSite>(r, "site").value_or(VizuCardSite{});
    c.name = r.text("name").value_or("");
    c.entryType = r.rawEnum<VizuEntryType>("entryType").value_or(VizuEntryType::other);
    // Water falls back to `fresh`, so a card that is silent about it reads the same as one that
    // says so.
    c.water = r.rawEnum<VizuWater>("water").value_or(VizuWater::fresh);
    // These depths have no fallback, since 0 would read as a measured depth at the surface.
    c.haloclineDepthM = r.number("haloclineDepthM");
    c.entryDepthM = r.number("entryDepthM");
    c.visibilityNote = r.text("visibilityNote").value_or("");
    c.flowNote = r.text("flowNote").value_or("");
    c.maxDepthM = r.number("maxDepthM");
    // The two ends of the typical range are read separately and not compared, so one may be
    // absent, or the minimum may exceed the maximum.
    c.typicalDepthMinM = r.number("typicalDepthMinM");
    c.typicalDepthMaxM = r.number("typicalDepthMaxM");
    // An absent list and an empty one both end as an empty list, here and for the sumps and
    // sources.
    c.points = detail::tolerantRecordList<VizuCardPoint>(r, "points")
                   .value_or(std::vector<VizuCardPoint>{});
    c.sumps =
        detail::tolerantRecordList<VizuCardSump>(r, "sumps").value_or(std::vector<VizuCardSump>{});
    // The level stays absent when not stated, whereas the guide flag below turns a missing value
    // into false.
    c.requiredLevel = r.rawEnum<VizuRuleLevel>("requiredLevel");
    c.guideRequired = r.flag("guideRequired").value_or(false);
    c.seasonalNotes = r.text("seasonalNotes").value_or("");
    c.hazards = r.text("hazards").value_or("");
    c.sources = detail::tolerantRecordList<VizuCardSource>(r, "sources")
                    .value_or(std::vector<VizuCardSource>{});
    return c;
}

} // namespace ostrakel
