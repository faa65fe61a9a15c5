// Training levels, rule presets and rebreather limits stored in a cave plan.
#include "ostrakel/caveplan/vizu_rules.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

// Writes rebreather limits as a JSON object and reads them back under the same five keys, each key
// falling back on its own.
nlohmann::ordered_json toJson(const VizuCcrLimits& l) {
    detail::RecordWriter w("VizuCcrLimits");
    w.number("scrubberMin", l.scrubberMin);
    w.number("scrubberShare", l.scrubberShare);
    w.number("o2Share", l.o2Share);
    w.number("diluentShare", l.diluentShare);
    w.flag("mixedTeam", l.mixedTeam);
    return std::move(w).take();
}

VizuCcrLimits fromJson(const nlohmann::json& json, std::type_identity<VizuCcrLimits>) {
    const detail::RecordReader r(json, "VizuCcrLimits");
    // The fallbacks come from a default-constructed value, so a default changed in the struct also
    // changes what reading yields. An object holding only "scrubberMin": 120 gives 120 minutes,
    // three shares of one third and no mixed team.
    const VizuCcrLimits d;
    return VizuCcrLimits{
        .scrubberMin = r.number("scrubberMin").value_or(d.scrubberMin),
        .scrubberShare = r.number("scrubberShare").value_or(d.scrubberShare),
        .o2Share = r.number("o2Share").value_or(d.o2Share),
        .diluentShare = r.number("diluentShare").value_or(d.diluentShare),
        .mixedTeam = r.flag("mixedTeam").value_or(d.mixedTeam),
    };
}

} // namespace ostrakel
