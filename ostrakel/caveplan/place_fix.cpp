// One reading of where a place is: position, source, meaning, time and accuracy.
#include "ostrakel/caveplan/place_fix.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <cmath>

namespace ostrakel {

bool PlaceFix::isPoint(std::optional<double> latitude, std::optional<double> longitude) {
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude)) {
        return false;
    }
    if (std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180) {
        return false;
    }
    return !(*latitude == 0 && *longitude == 0);
}

bool PlaceFix::isValid() const {
    if (!isPoint(latitude, longitude)) {
        return false;
    }
    if (accuracyM && (!std::isfinite(*accuracyM) || *accuracyM < 0 || *accuracyM > 100000)) {
        return false;
    }
    return graphemesAtMost(source, 16) && graphemesAtMost(meaning, 16);
}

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
