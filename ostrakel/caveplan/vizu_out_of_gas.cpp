// Settings of the buddy out-of-gas scenario and of the rebreather bailout check.
#include "ostrakel/caveplan/vizu_out_of_gas.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

using detail::RecordReader;
using detail::RecordWriter;

// Stores both groups of settings as flat records under fixed keys and reads them back field by
// field. Each reader builds a default object first and falls back to its values, so the numbers in
// the struct declarations are the only defaults, and changing one there also changes how records
// lacking that key are read. Keys must match between each writer and its reader, because a
// misspelt one would quietly yield the default.
nlohmann::ordered_json toJson(const VizuOutOfGas& s) {
    RecordWriter w("VizuOutOfGas");
    w.flag("enabled", s.enabled);
    w.number("pairFactor", s.pairFactor);
    w.number("problemMin", s.problemMin);
    w.number("speedFactor", s.speedFactor);
    w.flag("oneStageForTwo", s.oneStageForTwo);
    w.number("floorBar", s.floorBar);
    return std::move(w).take();
}

VizuOutOfGas fromJson(const nlohmann::json& json, std::type_identity<VizuOutOfGas>) {
    const RecordReader r(json, "VizuOutOfGas");
    const VizuOutOfGas d;
    return VizuOutOfGas{
        .enabled = r.flag("enabled").value_or(d.enabled),
        .pairFactor = r.number("pairFactor").value_or(d.pairFactor),
        .problemMin = r.number("problemMin").value_or(d.problemMin),
        .speedFactor = r.number("speedFactor").value_or(d.speedFactor),
        .oneStageForTwo = r.flag("oneStageForTwo").value_or(d.oneStageForTwo),
        .floorBar = r.number("floorBar").value_or(d.floorBar),
    };
}

nlohmann::ordered_json toJson(const VizuBailout& s) {
    RecordWriter w("VizuBailout");
    w.number("stressRmv", s.stressRmv);
    w.number("stressMin", s.stressMin);
    w.number("swimRmv", s.swimRmv);
    w.number("margin", s.margin);
    w.flag("team", s.team);
    // The stored mode is written, not the result of effectiveMode, so an undecided mode stays
    // undecided after saving.
    w.rawEnum("mode", s.mode);
    return std::move(w).take();
}

VizuBailout fromJson(const nlohmann::json& json, std::type_identity<VizuBailout>) {
    const RecordReader r(json, "VizuBailout");
    const VizuBailout d;
    // swimRmv and mode take no fallback, because their absence has a meaning. With team on and no
    // mode, effectiveMode gives team; filling in self here would override that switch.
    return VizuBailout{
        .stressRmv = r.number("stressRmv").value_or(d.stressRmv),
        .stressMin = r.number("stressMin").value_or(d.stressMin),
        .swimRmv = r.number("swimRmv"),
        .margin = r.number("margin").value_or(d.margin),
        .team = r.flag("team").value_or(d.team),
        .mode = r.rawEnum<VizuBailoutMode>("mode"),
    };
}

} // namespace ostrakel
