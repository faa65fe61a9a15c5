// One reading of where a place is: position, source, meaning, time and accuracy.
#include "ostrakel/places/place_fix.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::ordered_json toJson(const PlaceFix& f) {
    detail::RecordWriter w("PlaceFix");
    w.text("source", f.source);
    w.text("meaning", f.meaning);
    w.number("latitude", f.latitude);
    w.number("longitude", f.longitude);
    w.integer("time", f.time);
    w.number("accuracyM", f.accuracyM);
    w.text("entryId", f.entryId);
    return std::move(w).take();
}

PlaceFix fromJson(const nlohmann::json& json, std::type_identity<PlaceFix>) {
    const detail::RecordReader r(json, "PlaceFix");
    return PlaceFix{
        .source = r.requiredText("source"),
        .meaning = r.requiredText("meaning"),
        .latitude = r.requiredNumber("latitude"),
        .longitude = r.requiredNumber("longitude"),
        .time = r.optionalInteger("time"),
        .accuracyM = r.optionalNumber("accuracyM"),
        .entryId = r.optionalText("entryId"),
    };
}

} // namespace ostrakel
