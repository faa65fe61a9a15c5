// A surveyed cave: stations joined by legs, with features, sharing terms and time stamps.
#include "ostrakel/cave/survey/vizu_profile.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json.hpp>

#include <chrono>

namespace ostrakel {

// A fresh random id in lower case on every call. fromJson uses it for a profile whose record holds
// no id.
std::string vizuUUID() {
    return randomUuid(UuidCase::lower);
}

// The wall clock in milliseconds since the epoch, so it can jump when the system time is set and
// does not suit measuring durations.
std::int64_t vizuNowMs() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double seconds = std::chrono::duration<double>(now).count();
    // The time is taken as fractional seconds and rounded, not cut: 12.3456 s becomes 12345.6 and
    // then 12346. If no integer can be given the result is 0, the same value fromJson uses for a
    // missing time stamp.
    return roundedInt64(seconds * 1000.0).value_or(0);
}

// A multiplier that grows with the strength of the flow: 10 becomes 12.5 in weak, 15 in medium and
// 20 in strong flow.
double factor(VizuFlowStrength strength) {
    switch (strength) {
    case VizuFlowStrength::weak:
        return 1.25;
    case VizuFlowStrength::medium:
        return 1.5;
    case VizuFlowStrength::strong:
        return 2.0;
    }
    // Reached only by a value outside the three cases, which then changes nothing. With no default
    // label in the switch, a compiler can warn when a new strength has no case.
    return 1.0;
}

// A linear search by exact id, giving null for no id as well as for an id no station has; with
// duplicate ids the first station wins. The pointer leads into `stations`, so it must not be kept
// past a change to that vector or the life of the profile.
const VizuStation* VizuProfile::station(const std::optional<std::string>& stationId) const {
    if (!stationId) {
        return nullptr;
    }
    for (const auto& s : stations) {
        if (s.id == *stationId) {
            return &s;
        }
    }
    return nullptr;
}

// ---- JSON -------------------------------------------------------------------------------

namespace {

using detail::Json;
using detail::OrderedJson;
using detail::RecordReader;
using detail::RecordWriter;

/// A list of records under `key`: missing or null is empty; anything else must read whole.
/// One unreadable element fails the enclosing profile, which the store then holds unchanged.
template <class T, class F>
std::vector<T> strictList(const RecordReader& r, std::string_view key, F&& readElement) {
    const Json* v = r.present(key);
    if (v == nullptr) {
        return {};
    }
    return detail::listOf<T>(r, key, *v, readElement);
}

// The keys here must match those of readFeature, which insists on `kind` and puts up with the
// absence of the rest.
OrderedJson featureJson(const VizuFeature& f) {
    RecordWriter w("VizuFeature");
    w.rawEnum("kind", f.kind);
    w.text("name", f.name);
    w.rawEnum("flow", f.flow);
    w.rawEnum("strength", f.strength);
    w.number("depthM", f.depthM);
    w.text("note", f.note);
    w.text("towardId", f.towardId);
    return std::move(w).take();
}

OrderedJson featureList(const std::vector<VizuFeature>& features) {
    // Starting from an explicit array makes an empty list come out as [] and not as null, which is
    // what a default-constructed JSON value would be.
    OrderedJson list = OrderedJson::array();
    for (const auto& f : features) {
        list.push_back(featureJson(f));
    }
    return list;
}

VizuFeature readFeature(const Json& json) {
    const RecordReader r(json, "VizuFeature");
    // The kind is read ahead of the other fields because it has no sensible default. The
    // dereference in the initialiser below relies on `fail` not returning.
    const auto kind = r.rawEnum<VizuFeatureKind>("kind");
    if (!kind) {
        r.fail("kind", "missing or not a feature kind");
    }
    return VizuFeature{
        .kind = *kind,
        .name = r.text("name").value_or(""),
        .flow = r.rawEnum<VizuFlowDir>("flow"),
        .strength = r.rawEnum<VizuFlowStrength>("strength"),
        .depthM = r.number("depthM"),
        .note = r.text("note").value_or(""),
        .towardId = r.optionalText("towardId"),
    };
}

// Shared by stations and legs. A missing list is empty, while one bad feature fails its station or
// leg and, through that, the whole profile.
std::vector<VizuFeature> readFeatures(const RecordReader& r) {
    return strictList<VizuFeature>(r, "features", readFeature);
}

OrderedJson stationJson(const VizuStation& s) {
    RecordWriter w("VizuStation");
    w.text("id", s.id);
    w.text("name", s.name);
    w.number("depthM", s.depthM);
    w.number("distanceM", s.distanceM);
    w.number("x", s.x);
    w.number("y", s.y);
    w.number("z", s.z);
    w.flag("entrance", s.entrance);
    w.value("features", featureList(s.features));
    w.text("note", s.note);
    // Written only when false, since readStation takes a missing flag as true. `depthM` is written
    // either way, so for an unknown depth this flag is all that tells its 0 from a real depth of 0
    // at the surface.
    if (!s.depthKnown) {
        w.flag("depthKnown", false);
    }
    return std::move(w).take();
}

// Only the id is required. Without `depthM` and `depthKnown` the station reads as being at a known
// depth of 0, not an unknown one, which matters to VizuDryDepths::isDry.
VizuStation readStation(const Json& json) {
    const RecordReader r(json, "VizuStation");
    return VizuStation{
        .id = r.requiredText("id"),
        .name = r.text("name").value_or(""),
        .depthM = r.number("depthM").value_or(0.0),
        .distanceM = r.number("distanceM"),
        .x = r.number("x"),
        .y = r.number("y"),
        .z = r.number("z"),
        .entrance = r.flag("entrance").value_or(false),
        .features = readFeatures(r),
        .note = r.text("note").value_or(""),
        .depthKnown = r.flag("depthKnown").value_or(true),
    };
}

OrderedJson legJson(const VizuLeg& leg) {
    RecordWriter w("VizuLeg");
    w.text("from", leg.from);
    w.text("to", leg.to);
    w.number("lengthM", leg.lengthM);
    w.text("line", leg.line);
    w.rawEnum("kind", leg.kind);
    w.rawEnum("side", leg.side);
    w.value("features", featureList(leg.features));
    // The usual state of a leg, laid, not proposed and underground, is left out to keep records
    // short. Omitting `laid` relies on it being the default of VizuLeg::status, because readLeg
    // leaves that member alone when the key is missing.
    if (leg.status != VizuLineStatus::laid) {
        w.rawEnum("status", leg.status);
    }
    if (leg.proposed) {
        w.flag("proposed", true);
    }
    if (leg.surface) {
        w.flag("surface", true);
    }
    return std::move(w).take();
}

// Both ends and the length are required, as a leg means nothing without them. Whether `from` and
// `to` name stations of the profile is not checked here; VizuProfile::station gives null for an id
// that does not.
VizuLeg readLeg(const Json& json) {
    const RecordReader r(json, "VizuLeg");
    VizuLeg leg{
        .from = r.requiredText("from"),
        .to = r.requiredText("to"),
        .lengthM = r.requiredNumber("lengthM"),
        .line = r.text("line").value_or(""),
        .kind = r.rawEnum<VizuLegKind>("kind").value_or(VizuLegKind::line),
        .side = r.rawEnum<VizuSide>("side"),
        .features = readFeatures(r),
    };
    // A null status or flag is not a missing one here: the leg cannot be read.
    if (r.has("status")) {
        leg.status = r.requiredRawEnum<VizuLineStatus>("status");
    }
    if (r.has("proposed")) {
        leg.proposed = r.requiredFlag("proposed");
    }
    // Anything but true reads as underground, which counts the leg as swum: the safe side.
    leg.surface = r.flag("surface").value_or(false);
    return leg;
}

} // namespace

// The ordered JSON type keeps keys in the order of insertion, so the order of these calls is the
// order in the result. A new field has to be added here, in fromJson and in the profile's hash
// together.
nlohmann::ordered_json toJson(const VizuProfile& p) {
    RecordWriter w("VizuProfile");
    w.text("id", p.id);
    w.integer("version", p.version);
    w.text("siteId", p.siteId);
    w.text("siteName", p.siteName);
    w.number("latitude", p.latitude);
    w.number("longitude", p.longitude);
    w.text("name", p.name);
    OrderedJson stations = OrderedJson::array();
    for (const auto& s : p.stations) {
        stations.push_back(stationJson(s));
    }
    // The list is moved into the record to spare a copy of every station, so `stations` must not
    // be used after this.
    w.value("stations", std::move(stations));
    OrderedJson legs = OrderedJson::array();
    for (const auto& leg : p.legs) {
        legs.push_back(legJson(leg));
    }
    w.value("legs", std::move(legs));
    w.rawEnum("source", p.source);
    w.text("fileName", p.fileName);
    w.text("licence", p.licence);
    w.text("author", p.author);
    w.text("surveyDate", p.surveyDate);
    w.rawEnum("visibility", p.visibility);
    w.flag("licenceConfirmed", p.licenceConfirmed);
    w.text("sharedId", p.sharedId);
    w.text("notes", p.notes);
    w.integer("createdAt", p.createdAt);
    w.integer("updatedAt", p.updatedAt);
    w.record("provenance", p.provenance);
    return std::move(w).take();
}

// The unnamed tag argument carries no data; it picks this overload by the type wanted, which the
// JSON argument alone cannot tell. Plain fields fall back to defaults, while lists are strict, so
// one bad station or leg fails the read.
VizuProfile fromJson(const nlohmann::json& json, std::type_identity<VizuProfile>) {
    const RecordReader r(json, "VizuProfile");
    VizuProfile p{
        .id = r.text("id").value_or(""),
        .version = r.integer("version").value_or(1),
        .siteId = r.text("siteId"),
        .siteName = r.text("siteName").value_or(""),
        .latitude = r.number("latitude"),
        .longitude = r.number("longitude"),
        .name = r.text("name").value_or(""),
        .stations = strictList<VizuStation>(r, "stations", readStation),
        .legs = strictList<VizuLeg>(r, "legs", readLeg),
        .source = r.rawEnum<VizuProfileSource>("source").value_or(VizuProfileSource::manual),
        .fileName = r.text("fileName").value_or(""),
        .licence = r.text("licence").value_or(""),
        .author = r.text("author").value_or(""),
        .surveyDate = r.text("surveyDate").value_or(""),
        .visibility = r.rawEnum<VizuVisibility>("visibility").value_or(VizuVisibility::mine),
        .licenceConfirmed = r.flag("licenceConfirmed").value_or(false),
        .sharedId = r.text("sharedId"),
        .notes = r.text("notes").value_or(""),
        .createdAt = r.integer("createdAt").value_or(0),
        .updatedAt = r.integer("updatedAt").value_or(0),
        .provenance = detail::optionalRecord<VizuProvenance>(r, "provenance"),
    };
    // The new id exists only in the returned profile. Reading the same record twice gives two
    // different ids, and so unequal profiles, until one of them is stored.
    if (!r.text("id")) {
        p.id = vizuUUID();
    }
    return p;
}

VizuProfile RecordCoding<VizuProfile>::decode(const nlohmann::json& value) {
    return fromJson(value, std::type_identity<VizuProfile>{});
}

// Assigning to the plain JSON type converts the ordered result, and its objects sort their keys,
// so the field order of toJson does not survive here.
void RecordCoding<VizuProfile>::encode(const VizuProfile& profile, nlohmann::json& out) {
    out = toJson(profile);
}

} // namespace ostrakel

// ---- hashing ----------------------------------------------------------------------------

namespace {

using ostrakel::hashCombine;
using ostrakel::hashDouble;
using ostrakel::hashOptional;
using ostrakel::hashOptionalDouble;

// Standard hashes are only promised to agree within one run of the program, so no value built from
// this should be stored or sent elsewhere.
std::size_t hashText(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

// Hashes the enumerator's raw value as text, so renumbering or reordering the enumerators leaves
// the hash input as it was.
template <class E> std::size_t hashEnum(E value) {
    return hashText(ostrakel::rawValue(value));
}

// The presence mark goes in first, so an empty value still adds something. For two neighbouring
// optionals, empty then set feeds 0, 1, h, while set then empty feeds 1, h, 0.
template <class E> void hashOptionalEnum(std::size_t& seed, const std::optional<E>& value) {
    hashCombine(seed, value ? 1u : 0u);
    if (value) {
        hashCombine(seed, hashEnum(*value));
    }
}

void hashOptionalText(std::size_t& seed, const std::optional<std::string>& value) {
    hashOptional(seed, value);
}

} // namespace

// Equal features must hash equally, so only fields that take part in equality belong here. As the
// operator is noexcept, an exception from any helper would end the program.
std::size_t
std::hash<ostrakel::VizuFeature>::operator()(const ostrakel::VizuFeature& f) const noexcept {
    std::size_t seed = 0;
    hashCombine(seed, hashEnum(f.kind));
    hashCombine(seed, hashText(f.name));
    hashOptionalEnum(seed, f.flow);
    hashOptionalEnum(seed, f.strength);
    hashOptionalDouble(seed, f.depthM);
    hashCombine(seed, hashText(f.note));
    hashOptionalText(seed, f.towardId);
    return seed;
}

std::size_t
std::hash<ostrakel::VizuStation>::operator()(const ostrakel::VizuStation& s) const noexcept {
    std::size_t seed = 0;
    hashCombine(seed, hashText(s.id));
    hashCombine(seed, hashText(s.name));
    hashCombine(seed, hashDouble(s.depthM));
    hashOptionalDouble(seed, s.distanceM);
    hashOptionalDouble(seed, s.x);
    hashOptionalDouble(seed, s.y);
    hashOptionalDouble(seed, s.z);
    hashCombine(seed, s.entrance ? 1u : 0u);
    hashList(seed, s.features);
    hashCombine(seed, hashText(s.note));
    // Keeps a station of unknown depth, whose `depthM` may be 0, from feeding the same values as
    // one known to be at 0.
    hashCombine(seed, s.depthKnown ? 1u : 0u);
    return seed;
}

// Status and the two flags go in even at their defaults, unlike in legJson, which leaves those
// out. `from` goes in before `to`, so a leg and its reverse feed their ends in opposite order.
std::size_t std::hash<ostrakel::VizuLeg>::operator()(const ostrakel::VizuLeg& leg) const noexcept {
    std::size_t seed = 0;
    hashCombine(seed, hashText(leg.from));
    hashCombine(seed, hashText(leg.to));
    hashCombine(seed, hashDouble(leg.lengthM));
    hashCombine(seed, hashText(leg.line));
    hashCombine(seed, hashEnum(leg.kind));
    hashOptionalEnum(seed, leg.side);
    hashList(seed, leg.features);
    hashCombine(seed, hashEnum(leg.status));
    hashCombine(seed, leg.proposed ? 1u : 0u);
    hashCombine(seed, leg.surface ? 1u : 0u);
    return seed;
}

// Covers identity and time stamps as well as the survey itself, so a new `updatedAt` alone changes
// the input. Each call walks all stations, legs and their features, which is worth remembering
// before hashing large surveys often.
std::size_t
std::hash<ostrakel::VizuProfile>::operator()(const ostrakel::VizuProfile& p) const noexcept {
    std::size_t seed = 0;
    hashCombine(seed, hashText(p.id));
    hashCombine(seed, std::hash<std::int64_t>{}(p.version));
    hashOptionalText(seed, p.siteId);
    hashCombine(seed, hashText(p.siteName));
    hashOptionalDouble(seed, p.latitude);
    hashOptionalDouble(seed, p.longitude);
    hashCombine(seed, hashText(p.name));
    hashList(seed, p.stations);
    hashList(seed, p.legs);
    hashCombine(seed, hashEnum(p.source));
    hashCombine(seed, hashText(p.fileName));
    hashCombine(seed, hashText(p.licence));
    hashCombine(seed, hashText(p.author));
    hashCombine(seed, hashText(p.surveyDate));
    hashCombine(seed, hashEnum(p.visibility));
    hashCombine(seed, p.licenceConfirmed ? 1u : 0u);
    hashOptionalText(seed, p.sharedId);
    hashCombine(seed, hashText(p.notes));
    hashCombine(seed, std::hash<std::int64_t>{}(p.createdAt));
    hashCombine(seed, std::hash<std::int64_t>{}(p.updatedAt));
    // The provenance is hashed field by field here, after a presence mark, so a field added to
    // VizuProvenance has to be added to this block too.
    hashCombine(seed, p.provenance ? 1u : 0u);
    if (p.provenance) {
        hashCombine(seed, hashText(p.provenance->kind));
        hashOptionalDouble(seed, p.provenance->errM);
        hashOptionalDouble(seed, p.provenance->errRel);
    }
    return seed;
}
