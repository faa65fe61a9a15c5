// One community cave as the account server lists it in a search.
#include "ostrakel/caveplan/shared_vizu.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::ordered_json toJson(const SharedVizu& c) {
    detail::RecordWriter w("SharedVizu");
    w.text("id", c.id);
    w.text("name", c.name);
    w.text("siteId", c.siteId);
    w.text("siteName", c.siteName);
    w.number("latitude", c.latitude);
    w.number("longitude", c.longitude);
    w.integer("stations", c.stations);
    w.number("lengthM", c.lengthM);
    w.number("maxDepthM", c.maxDepthM);
    w.text("licence", c.licence);
    w.text("author", c.author);
    w.text("surveyDate", c.surveyDate);
    w.text("source", c.source);
    w.integer("updatedAt", c.updatedAt);
    w.flag("mine", c.mine);
    w.number("distanceKm", c.distanceKm);
    w.flag("hidden", c.hidden);
    w.record("provenance", c.provenance);
    return std::move(w).take();
}

SharedVizu fromJson(const nlohmann::json& json, std::type_identity<SharedVizu>) {
    const detail::RecordReader r(json, "SharedVizu");
    SharedVizu c{r.requiredText("id")};
    c.name = r.text("name").value_or("");
    c.siteId = r.text("siteId");
    c.siteName = r.text("siteName").value_or("");
    c.latitude = r.number("latitude");
    c.longitude = r.number("longitude");
    c.stations = r.integer("stations").value_or(0);
    c.lengthM = r.number("lengthM").value_or(0);
    c.maxDepthM = r.number("maxDepthM").value_or(0);
    c.licence = r.text("licence").value_or("");
    c.author = r.text("author").value_or("");
    c.surveyDate = r.text("surveyDate").value_or("");
    c.source = r.text("source").value_or("");
    c.updatedAt = r.integer("updatedAt").value_or(0);
    c.mine = r.flag("mine").value_or(false);
    c.distanceKm = r.number("distanceKm");
    c.hidden = r.flag("hidden").value_or(false);
    c.provenance = detail::tolerantRecord<VizuProvenance>(r, "provenance");
    return c;
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::SharedVizu>::operator()(const ostrakel::SharedVizu& c) const noexcept {
    using ostrakel::hashCombine;
    using ostrakel::hashDouble;
    using ostrakel::hashOptional;
    using ostrakel::hashOptionalDouble;
    const std::hash<std::string> text;
    std::size_t seed = 0;
    hashCombine(seed, text(c.id));
    hashCombine(seed, text(c.name));
    hashOptional(seed, c.siteId);
    hashCombine(seed, text(c.siteName));
    hashOptionalDouble(seed, c.latitude);
    hashOptionalDouble(seed, c.longitude);
    hashCombine(seed, std::hash<std::int64_t>{}(c.stations));
    hashCombine(seed, hashDouble(c.lengthM));
    hashCombine(seed, hashDouble(c.maxDepthM));
    hashCombine(seed, text(c.licence));
    hashCombine(seed, text(c.author));
    hashCombine(seed, text(c.surveyDate));
    hashCombine(seed, text(c.source));
    hashCombine(seed, std::hash<std::int64_t>{}(c.updatedAt));
    hashCombine(seed, c.mine ? 1u : 0u);
    hashOptionalDouble(seed, c.distanceKm);
    hashCombine(seed, c.hidden ? 1u : 0u);
    hashCombine(seed, c.provenance ? 1u : 0u);
    if (c.provenance) {
        hashCombine(seed, text(c.provenance->kind));
        hashOptionalDouble(seed, c.provenance->errM);
        hashOptionalDouble(seed, c.provenance->errRel);
    }
    return seed;
}
