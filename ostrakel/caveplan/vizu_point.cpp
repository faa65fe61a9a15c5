// Points of the cave line and the jumps a diver draws between them.
#include "ostrakel/caveplan/vizu_point.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

using detail::RecordReader;
using detail::RecordWriter;

// The keys are written in a fixed order, and `fromJson` below must read the same names.
nlohmann::ordered_json toJson(const VizuPoint& p) {
    RecordWriter w("VizuPoint");
    w.text("id", p.id);
    w.text("name", p.name);
    w.number("distanceM", p.distanceM);
    w.number("depthM", p.depthM);
    w.rawEnum("kind", p.kind);
    w.number("inFactor", p.inFactor);
    w.number("outFactor", p.outFactor);
    w.text("note", p.note);
    w.number("speedMpm", p.speedMpm);
    // Written only when set, so that a reader can tell "not chosen" from an explicit false.
    if (p.dpv) {
        w.flag("dpv", *p.dpv);
    }
    w.number("x", p.x);
    w.number("y", p.y);
    w.text("sameAs", p.sameAs);
    // The two depth flags are written only when they differ from their defaults; `fromJson`
    // restores true and false for the missing keys.
    if (!p.depthKnown) {
        w.flag("depthKnown", false);
    }
    if (p.depthAssumed) {
        w.flag("depthAssumed", true);
    }
    return std::move(w).take();
}

// The unnamed tag parameter selects the overload, as functions cannot be overloaded by return type
// alone. Ranges are not checked here; `VizuPlan::validationError` does that.
VizuPoint fromJson(const nlohmann::json& json, std::type_identity<VizuPoint>) {
    const RecordReader r(json, "VizuPoint");
    auto id = r.text("id");
    // A new identifier is made only when "id" is absent, so reading the same record without one
    // twice gives two points that compare unequal.
    return VizuPoint{
        .id = id ? std::move(*id) : randomUuid(UuidCase::upper),
        .name = r.text("name").value_or(""),
        .distanceM = r.requiredNumber("distanceM"),
        .depthM = r.requiredNumber("depthM"),
        .kind = r.rawEnum<VizuPointKind>("kind").value_or(VizuPointKind::point),
        .inFactor = r.number("inFactor").value_or(1.0),
        .outFactor = r.number("outFactor").value_or(1.0),
        .note = r.text("note").value_or(""),
        .speedMpm = r.number("speedMpm"),
        .dpv = r.flag("dpv"),
        .x = r.number("x"),
        .y = r.number("y"),
        .sameAs = r.text("sameAs"),
        .depthKnown = r.flag("depthKnown").value_or(true),
        .depthAssumed = r.flag("depthAssumed").value_or(false),
    };
}

// Carries the end points as ids, not as positions in the list.
nlohmann::ordered_json toJson(const VizuJump& j) {
    RecordWriter w("VizuJump");
    w.text("id", j.id);
    w.text("fromPointId", j.fromPointId);
    w.text("toPointId", j.toPointId);
    w.number("lengthM", j.lengthM);
    return std::move(w).take();
}

// Requires the two end ids to be present but cannot tell whether such points exist; `jumpsValid`
// checks that against the whole plan.
VizuJump fromJson(const nlohmann::json& json, std::type_identity<VizuJump>) {
    const RecordReader r(json, "VizuJump");
    auto id = r.text("id");
    return VizuJump{
        .id = id ? std::move(*id) : randomUuid(UuidCase::upper),
        .fromPointId = r.requiredText("fromPointId"),
        .toPointId = r.requiredText("toPointId"),
        .lengthM = r.number("lengthM"),
    };
}

} // namespace ostrakel
