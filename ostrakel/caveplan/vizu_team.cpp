// The dive team, scooter settings, slate options and rebreather bailout mode of a cave plan.
#include "ostrakel/caveplan/vizu_team.hpp"

#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <cmath>

namespace ostrakel {

namespace {

// Checks the figures of divers and scooters against fixed ranges, and writes and reads them and
// the slate options as JSON. Both range checks rest on this helper, whose limits are inclusive and
// which turns down NaN and infinity. Reading does not run the checks: a gas consumption of 3 is
// read as 3 and fails only when isValid is called.
bool teamWithin(double value, double lo, double hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

// Oxygen must be above zero while helium may be zero. The sum may pass 1 by a billionth, because
// fractions held as doubles can add up to slightly more than 1; 0.21 oxygen with 0.80 helium makes
// 1.01 and is refused.
bool soundCylinder(const TeamCylinder& c) {
    return std::isfinite(c.gas.fO2) && c.gas.fO2 > 0 && c.gas.fO2 <= 1 &&
           teamWithin(c.gas.fHe, 0, 1) && c.gas.fO2 + c.gas.fHe <= 1.000000001 &&
           teamWithin(c.volumeL, 0.1, 50) && teamWithin(c.startBar, 1, 400);
}

} // namespace

// The id needs 1 to 64 characters, while the name may be empty and run to 40. Lengths count
// graphemes, so an accented letter or an emoji counts as one however many bytes it takes. A diver
// without cylinders passes, and eight is the most allowed.
bool VizuDiver::isValid() const {
    if (id.empty() || !graphemesAtMost(id, 64) || !graphemesAtMost(name, 40) ||
        !teamWithin(sacLpm, 5, 60) || cylinders.size() > 8) {
        return false;
    }
    for (const auto& c : cylinders) {
        if (!soundCylinder(c)) {
            return false;
        }
    }
    // An absent duration passes; one that is given must lie in its range, so 5 minutes is too
    // short for the scrubber but just enough for the scooter.
    return (!scrubberMin || teamWithin(*scrubberMin, 10, 1000)) &&
           (!dpvBurnMin || teamWithin(*dpvBurnMin, 5, 1000));
}

// An empty result means the settings are valid. Otherwise the same general text comes back
// whichever figure is out of range, so a caller cannot tell from it which one to correct.
std::optional<std::string> VizuDpv::validationError() const {
    // Swim speed and diver count are optional and are tested only when present; a given count of 0
    // fails, whereas 0 spares is fine.
    const bool valid = teamWithin(speedMpm, 5, 150) && teamWithin(burnMin, 5, 1000) &&
                       teamWithin(batteryShare, 0.1, 0.5) && teamWithin(towSpeedMpm, 2, 150) &&
                       teamWithin(towSacFactor, 0.5, 4) && teamWithin(swimSacFactor, 0.5, 4) &&
                       (!swimSpeedMpm || teamWithin(*swimSpeedMpm, 1, 100)) && spares >= 0 &&
                       spares <= 6 && (!divers || (*divers >= 1 && *divers <= 6));
    if (valid) {
        return std::nullopt;
    }
    return I18n::text(VizuMaxText::errDpv);
}

using detail::RecordReader;
using detail::RecordWriter;

nlohmann::ordered_json toJson(const VizuDiver& d) {
    RecordWriter w("VizuDiver");
    w.text("id", d.id);
    w.text("name", d.name);
    w.rawEnum("mode", d.mode);
    w.number("sacLpm", d.sacLpm);
    w.recordList("cylinders", d.cylinders);
    w.number("scrubberMin", d.scrubberMin);
    w.number("dpvBurnMin", d.dpvBurnMin);
    return std::move(w).take();
}

VizuDiver fromJson(const nlohmann::json& json, std::type_identity<VizuDiver>) {
    const RecordReader r(json, "VizuDiver");
    // Left non-const so that the text can be moved out below. A diver without an id gets a fresh
    // random one, so reading the same JSON twice gives two different ids. The test is for
    // presence, not for content; an empty id is left to isValid to refuse.
    auto id = r.text("id");
    return VizuDiver{
        .id = id ? std::move(*id) : randomUuid(UuidCase::lower),
        .name = r.text("name").value_or(""),
        .mode = r.rawEnum<BreathingMode>("mode"),
        .sacLpm = r.number("sacLpm").value_or(20),
        .cylinders = detail::tolerantRecordList<TeamCylinder>(r, "cylinders")
                         .value_or(std::vector<TeamCylinder>{}),
        .scrubberMin = r.number("scrubberMin"),
        .dpvBurnMin = r.number("dpvBurnMin"),
    };
}

nlohmann::ordered_json toJson(const VizuDpv& d) {
    RecordWriter w("VizuDpv");
    w.number("speedMpm", d.speedMpm);
    w.number("burnMin", d.burnMin);
    w.number("batteryShare", d.batteryShare);
    w.number("towSpeedMpm", d.towSpeedMpm);
    w.number("towSacFactor", d.towSacFactor);
    w.number("swimSpeedMpm", d.swimSpeedMpm);
    w.number("swimSacFactor", d.swimSacFactor);
    w.integer("spares", d.spares);
    w.integer("divers", d.divers);
    return std::move(w).take();
}

VizuDpv fromJson(const nlohmann::json& json, std::type_identity<VizuDpv>) {
    const RecordReader r(json, "VizuDpv");
    // Swim speed and diver count take nothing from these defaults: when missing they stay empty,
    // which validationError accepts.
    const VizuDpv defaults;
    return VizuDpv{
        .speedMpm = r.number("speedMpm").value_or(defaults.speedMpm),
        .burnMin = r.number("burnMin").value_or(defaults.burnMin),
        .batteryShare = r.number("batteryShare").value_or(defaults.batteryShare),
        .towSpeedMpm = r.number("towSpeedMpm").value_or(defaults.towSpeedMpm),
        .towSacFactor = r.number("towSacFactor").value_or(defaults.towSacFactor),
        .swimSpeedMpm = r.number("swimSpeedMpm"),
        .swimSacFactor = r.number("swimSacFactor").value_or(defaults.swimSacFactor),
        .spares = r.integer("spares").value_or(defaults.spares),
        .divers = r.integer("divers"),
    };
}

nlohmann::ordered_json toJson(const VizuSlateOptions& o) {
    RecordWriter w("VizuSlateOptions");
    w.rawEnum("format", o.format);
    w.flag("emergency", o.emergency);
    return std::move(w).take();
}

// The fallbacks, A5 and the emergency part switched on, are written out here, so a default changed
// in the struct does not change what reading yields.
VizuSlateOptions fromJson(const nlohmann::json& json, std::type_identity<VizuSlateOptions>) {
    const RecordReader r(json, "VizuSlateOptions");
    return VizuSlateOptions{
        .format = r.rawEnum<VizuSlateFormat>("format").value_or(VizuSlateFormat::a5),
        .emergency = r.flag("emergency").value_or(true),
    };
}

} // namespace ostrakel
