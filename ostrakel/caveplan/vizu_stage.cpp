// Stage cylinders of a cave plan, stretches closed to stages, and the stage sizes on offer.
#include "ostrakel/caveplan/vizu_stage.hpp"

#include "ostrakel/text/units.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

using detail::RecordReader;
using detail::RecordWriter;

// Supplies the stage sizes offered by default and carries stages, closed stretches and sizes to
// and from JSON. The writers and readers pair up by key name, so a key renamed on one side must be
// renamed on the other. Readers demand the figures a record means nothing without and let the rest
// fall back.
std::vector<StageSize> StageSize::defaults(std::optional<UnitSystem> system) {
    // The metric fills as the figures a diver of the units fills to: 207 bar is no imperial
    // fill (3002 psi), the 3000 psi it stands for is.
    std::vector<StageSize> sizes{
        {5.7, 207},
        {7.0, 232},
        {11.1, 207},
        {12.0, 232},
    };
    // Only the fill is rounded, and it stays in bar whatever the units. In imperial units 207 bar
    // becomes 3000 psi, stored as about 206.84 bar, and 232 bar, about 3365 psi, becomes 3350 psi,
    // about 230.97 bar.
    for (StageSize& size : sizes) {
        size.fillBar = Units::roundDefault(size.fillBar, UnitQuantity::pressure, system);
    }
    return sizes;
}

nlohmann::ordered_json toJson(const VizuStage& s) {
    RecordWriter w("VizuStage");
    w.text("cylinderId", s.cylinderId);
    w.text("dropPointId", s.dropPointId);
    w.number("dropFraction", s.dropFraction);
    w.flag("breatheIn", s.breatheIn);
    w.flag("breatheOut", s.breatheOut);
    w.rawEnum("rule", s.rule);
    w.text("carrierId", s.carrierId);
    w.number("externalCacheDepthM", s.externalCacheDepthM);
    return std::move(w).take();
}

// A mistyped drop fraction falls back to absent, but a mistyped cache depth fails: read as absent,
// it would turn a cache waiting at the entry into a carried stage. A missing rule stays empty
// here, so that the plan's own rule can still apply later.
VizuStage fromJson(const nlohmann::json& json, std::type_identity<VizuStage>) {
    const RecordReader r(json, "VizuStage");
    return VizuStage{
        .cylinderId = r.requiredText("cylinderId"),
        .dropPointId = r.text("dropPointId"),
        .dropFraction = r.number("dropFraction"),
        .breatheIn = r.flag("breatheIn").value_or(true),
        .breatheOut = r.flag("breatheOut").value_or(true),
        .rule = r.rawEnum<StageRule>("rule"),
        .carrierId = r.text("carrierId"),
        .externalCacheDepthM = r.optionalNumber("externalCacheDepthM"),
    };
}

nlohmann::ordered_json toJson(const StageZone& z) {
    RecordWriter w("StageZone");
    w.number("fromM", z.fromM);
    w.number("toM", z.toM);
    w.rawEnum("kind", z.kind);
    return std::move(w).take();
}

// Both ends must be given, since the struct's zeros would pass for real positions at the entry;
// only the kind has a fallback.
StageZone fromJson(const nlohmann::json& json, std::type_identity<StageZone>) {
    const RecordReader r(json, "StageZone");
    return StageZone{
        .fromM = r.requiredNumber("fromM"),
        .toM = r.requiredNumber("toM"),
        .kind = r.rawEnum<StageZoneKind>("kind").value_or(StageZoneKind::noPass),
    };
}

nlohmann::ordered_json toJson(const StageSize& s) {
    RecordWriter w("StageSize");
    w.number("volumeL", s.volumeL);
    w.number("fillBar", s.fillBar);
    return std::move(w).take();
}

// The struct's zeros never stand in for a missing figure, as a size of 0 L or 0 bar would hold no
// gas.
StageSize fromJson(const nlohmann::json& json, std::type_identity<StageSize>) {
    const RecordReader r(json, "StageSize");
    return StageSize{
        .volumeL = r.requiredNumber("volumeL"),
        .fillBar = r.requiredNumber("fillBar"),
    };
}

} // namespace ostrakel
