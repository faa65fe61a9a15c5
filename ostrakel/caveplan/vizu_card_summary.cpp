// One row of a community cave card list, as the account server answers a card search.
#include "ostrakel/caveplan/vizu_card_summary.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

// Converts one search row to a JSON object and back, using the same keys in both directions.
// Writing passes the fields to a record writer in declaration order and takes the finished object.
// Reading demands the id, then fills the other fields one by one, with a default or an absent
// optional where a key cannot be used.
nlohmann::ordered_json toJson(const VizuCardSummary& s) {
    detail::RecordWriter w("VizuCardSummary");
    w.text("id", s.id);
    w.text("name", s.name);
    w.text("siteName", s.siteName);
    w.text("siteId", s.siteId);
    w.number("latitude", s.latitude);
    w.number("longitude", s.longitude);
    w.text("country", s.country);
    w.rawEnum("entryType", s.entryType);
    w.rawEnum("status", s.status);
    w.rawEnum("requiredLevel", s.requiredLevel);
    w.number("maxDepthM", s.maxDepthM);
    w.integer("points", s.points);
    w.text("lastConfirmed", s.lastConfirmed);
    w.integer("confirmations", s.confirmations);
    w.integer("version", s.version);
    w.integer("updatedAt", s.updatedAt);
    w.number("distanceKm", s.distanceKm);
    w.text("attribution", s.attribution);
    return std::move(w).take();
}

VizuCardSummary fromJson(const nlohmann::json& json, std::type_identity<VizuCardSummary>) {
    const detail::RecordReader r(json, "VizuCardSummary");
    // Sets only the id, leaving the other members at their defaults. A row without a text id
    // throws here, before another key is read.
    VizuCardSummary s{r.requiredText("id")};
    s.name = r.text("name").value_or("");
    s.siteName = r.text("siteName").value_or("");
    // Without value_or, a missing siteId stays absent and does not turn into an empty text.
    s.siteId = r.text("siteId");
    s.latitude = r.number("latitude").value_or(0);
    s.longitude = r.number("longitude").value_or(0);
    s.country = r.text("country");
    // An unknown entry type reads as other, so the row is still listed.
    s.entryType = r.rawEnum<VizuEntryType>("entryType").value_or(VizuEntryType::other);
    // Falling back to draft keeps an unreadable status from showing as verified.
    s.status = r.rawEnum<VizuCardStatus>("status").value_or(VizuCardStatus::draft);
    s.requiredLevel = r.rawEnum<VizuRuleLevel>("requiredLevel");
    s.maxDepthM = r.number("maxDepthM");
    s.points = r.integer("points").value_or(0);
    s.lastConfirmed = r.text("lastConfirmed");
    s.confirmations = r.integer("confirmations").value_or(0);
    s.version = r.integer("version").value_or(0);
    s.updatedAt = r.integer("updatedAt").value_or(0);
    s.distanceKm = r.number("distanceKm");
    s.attribution = r.text("attribution");
    return s;
}

} // namespace ostrakel
