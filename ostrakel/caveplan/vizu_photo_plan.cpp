// The photo-plan draft a cave plan keeps beside a line traced from a photo of a cave map.
#include "ostrakel/caveplan/vizu_photo_plan.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel::VizuPhotoPlan {

using detail::RecordReader;
using detail::RecordWriter;

// Converts a draft and its nested points and values to JSON and back, each level calling the one
// below. Reading uses the strict optional readers, so an error in a single value passes up through
// its point and fails the whole draft. The source reference is the exception and goes through the
// tolerant reader. Numbers that were never determined stay absent instead of turning into 0.
nlohmann::ordered_json toJson(const Value& v) {
    RecordWriter w("VizuPhotoPlan.Value");
    w.number("v", v.v);
    w.number("errM", v.errM);
    w.rawEnum("origin", v.origin);
    w.flag("confirmed", v.confirmed);
    return std::move(w).take();
}

Value fromJson(const nlohmann::json& json, std::type_identity<Value>) {
    const RecordReader r(json, "VizuPhotoPlan.Value");
    // A missing origin or confirmation reads as an unconfirmed photo value, the state that does
    // not count for planning. An incomplete record can therefore not pass for one the diver typed
    // or confirmed.
    return Value{
        .v = r.optionalNumber("v"),
        .errM = r.optionalNumber("errM"),
        .origin = r.optionalRawEnum<Origin>("origin").value_or(Origin::photo),
        .confirmed = r.optionalFlag("confirmed").value_or(false),
    };
}

nlohmann::ordered_json toJson(const PointDraft& p) {
    RecordWriter w("VizuPhotoPlan.PointDraft");
    w.text("pointId", p.pointId);
    w.record("depth", p.depth);
    w.record("distance", p.distance);
    return std::move(w).take();
}

PointDraft fromJson(const nlohmann::json& json, std::type_identity<PointDraft>) {
    const RecordReader r(json, "VizuPhotoPlan.PointDraft");
    // Only the id is required, since without it the entry could not be tied to a point of the
    // plan. A missing depth or distance becomes an empty Value, as for the entry, which has no
    // distance.
    return PointDraft{
        .pointId = r.requiredText("pointId"),
        .depth = detail::optionalRecord<Value>(r, "depth").value_or(Value{}),
        .distance = detail::optionalRecord<Value>(r, "distance").value_or(Value{}),
    };
}

nlohmann::ordered_json toJson(const Draft& d) {
    RecordWriter w("VizuPhotoPlan.Draft");
    w.rawEnum("capture", d.capture);
    w.number("rulerM", d.rulerM);
    w.number("mPerPx", d.mPerPx);
    w.number("errRel", d.errRel);
    w.recordList("points", d.points);
    // The version is written as stored, so a draft read with another version keeps it when saved
    // again.
    w.integer("version", d.version);
    w.record("source", d.source);
    return std::move(w).take();
}

Draft fromJson(const nlohmann::json& json, std::type_identity<Draft>) {
    const RecordReader r(json, "VizuPhotoPlan.Draft");
    // A draft without a version counts as version 1, the same value a new Draft starts with.
    // Missing points give an empty list, but the scale fields stay absent, so an unknown mPerPx
    // cannot be mistaken for a scale of 0.
    return Draft{
        .capture = r.optionalRawEnum<Capture>("capture").value_or(Capture::photo),
        .rulerM = r.optionalNumber("rulerM"),
        .mPerPx = r.optionalNumber("mPerPx"),
        .errRel = r.optionalNumber("errRel"),
        .points =
            detail::optionalRecordList<PointDraft>(r, "points").value_or(std::vector<PointDraft>{}),
        .version = r.optionalInteger("version").value_or(1),
        .source = detail::tolerantRecord<VizuAtlasMap::SourceRef>(r, "source"),
    };
}

} // namespace ostrakel::VizuPhotoPlan
