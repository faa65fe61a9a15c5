// The diver's choices for a route planned over a surveyed network.
#include "ostrakel/cave/network/vizu_route_plan_options.hpp"

#include "ostrakel/cave/network/vizu_route_plan_json_internal.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel::VizuRoutePlans {

namespace {

bool within(double value, double lo, double hi) {
    return value >= lo && value <= hi;
}

} // namespace

bool valid(const Options& o) {
    return within(o.maxJumpM, 1, 200) && o.divers >= 1 && o.divers <= 8 &&
           within(o.stageVolumeL, 1, 30) && within(o.stageFillBar, 50, 300) &&
           within(o.tolM, 0.1, 500) && o.maxStagesPerDiver >= 1 && o.maxStagesPerDiver <= 6 &&
           o.rejected.size() <= 200 && o.accepted.size() <= 500;
}

nlohmann::ordered_json toJson(const Options& o) {
    ostrakel::detail::RecordWriter w("VizuRoutePlans.Options");
    w.number("maxJumpM", o.maxJumpM);
    w.integer("divers", o.divers);
    w.rawEnum("stageRule", o.stageRule);
    w.rawEnum("turnRule", o.turnRule);
    w.rawEnum("primaries", o.primaries);
    w.number("stageVolumeL", o.stageVolumeL);
    w.number("stageFillBar", o.stageFillBar);
    w.flag("proposeStages", o.proposeStages);
    w.textList("rejected", o.rejected);
    w.textList("accepted", o.accepted);
    w.number("tolM", o.tolM);
    w.integer("maxStagesPerDiver", o.maxStagesPerDiver);
    return std::move(w).take();
}

Options fromJson(const nlohmann::json& json, std::type_identity<Options>) {
    const ostrakel::detail::RecordReader r(json, "VizuRoutePlans.Options");
    Options o;
    using ostrakel::detail::strict;
    strict(r, "maxJumpM", o.maxJumpM);
    strict(r, "divers", o.divers);
    strict(r, "stageRule", o.stageRule);
    strict(r, "turnRule", o.turnRule);
    strict(r, "primaries", o.primaries);
    strict(r, "stageVolumeL", o.stageVolumeL);
    strict(r, "stageFillBar", o.stageFillBar);
    strict(r, "proposeStages", o.proposeStages);
    strict(r, "rejected", o.rejected);
    strict(r, "accepted", o.accepted);
    strict(r, "tolM", o.tolM);
    strict(r, "maxStagesPerDiver", o.maxStagesPerDiver);
    return o;
}

} // namespace ostrakel::VizuRoutePlans

std::size_t std::hash<ostrakel::VizuRoutePlans::Options>::operator()(
    const ostrakel::VizuRoutePlans::Options& o) const noexcept {
    using ostrakel::hashCombine;
    using ostrakel::hashDouble;
    std::size_t seed = 0;
    hashCombine(seed, hashDouble(o.maxJumpM));
    hashCombine(seed, std::hash<std::int64_t>{}(o.divers));
    hashCombine(seed, static_cast<std::size_t>(o.stageRule));
    hashCombine(seed, static_cast<std::size_t>(o.turnRule));
    hashCombine(seed, static_cast<std::size_t>(o.primaries));
    hashCombine(seed, hashDouble(o.stageVolumeL));
    hashCombine(seed, hashDouble(o.stageFillBar));
    hashCombine(seed, o.proposeStages ? 1u : 0u);
    for (const auto* list : {&o.rejected, &o.accepted}) {
        hashCombine(seed, list->size());
        for (const auto& s : *list) {
            hashCombine(seed, std::hash<std::string>{}(s));
        }
    }
    hashCombine(seed, hashDouble(o.tolM));
    hashCombine(seed, std::hash<std::int64_t>{}(o.maxStagesPerDiver));
    return seed;
}
