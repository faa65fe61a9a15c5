// The stored JSON form of a dive profile, strict and as the plan comparison reads it.
#include "ostrakel/divelog/dive_profile_json.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

namespace {

// Converts dive profiles to and from JSON, with two readers that differ in what they accept.
// storedDiveProfile takes just the times, depths and tanks, caps the first two lists at maxSamples
// and drops tanks it cannot use, while diveProfileFromJson reads the whole record that toJson
// writes. Gas switches and events have their own writers and readers, built on the same record
// helpers. Dates go through a DateCoding, which has to be the same for writing and reading.
constexpr std::string_view diveProfileRecord = "DiveProfile";
constexpr std::size_t maxSamples = 2400;

std::vector<std::int64_t> series(const detail::Json& record, std::string_view key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_array()) {
        detail::failDecoding(diveProfileRecord, key, "a list of whole numbers is required");
    }
    // Checked before reserve, so an oversized list costs no allocation: 2400 samples pass, 2401
    // fail.
    if (found->size() > maxSamples) {
        detail::failDecoding(diveProfileRecord, key, "more samples than a profile holds");
    }
    std::vector<std::int64_t> out;
    out.reserve(found->size());
    for (const auto& element : *found) {
        // One element that gives no whole number fails the entire list, since skipping it would
        // shift later samples against the other series.
        const auto v = element.is_number() ? detail::jsonInteger(element) : std::nullopt;
        if (!v) {
            detail::failDecoding(diveProfileRecord, key, "a list of whole numbers is required");
        }
        out.push_back(*v);
    }
    return out;
}

} // namespace

DiveProfile storedDiveProfile(const nlohmann::json& record) {
    // Calling find on a non-object just returns end, so without this check an array or a string
    // would be reported as a missing "t".
    if (!record.is_object()) {
        detail::failDecoding(diveProfileRecord, "", "an object is required");
    }
    DiveProfile profile;
    profile.t = series(record, "t");
    profile.d = series(record, "d");
    // A missing or non-array "tanks" leaves the member at its default, whereas an array whose
    // tanks are all dropped gives an empty list.
    if (const auto tanks = record.find("tanks"); tanks != record.end() && tanks->is_array()) {
        std::vector<DiveTank> kept;
        for (const auto& element : *tanks) {
            // The tank reader throws for a non-object, which would fail the whole profile, so such
            // an element is skipped first.
            if (!element.is_object()) {
                continue;
            }
            auto tank = fromJson(element, std::type_identity<DiveTank>{});
            // The tank reader turns an unreadable series into an empty list. With three times and
            // no pressures the lengths differ, isValid fails and only this tank is lost.
            if (tank.isValid()) {
                kept.push_back(std::move(tank));
            }
        }
        profile.tanks = std::move(kept);
    }
    return profile;
}

namespace {

std::vector<std::int64_t> integerList(const detail::RecordReader& r, std::string_view key,
                                      const detail::Json& value) {
    return detail::listOf<std::int64_t>(r, key, value, [](const detail::Json& e) {
        const auto v = e.is_number() ? detail::jsonInteger(e) : std::nullopt;
        if (!v) {
            throw DecodingError("not a whole number");
        }
        return *v;
    });
}

std::optional<std::vector<std::int64_t>> optionalIntegerList(const detail::RecordReader& r,
                                                             std::string_view key) {
    // An absent list stays nullopt, while a present but empty one becomes an empty vector, so the
    // two remain distinct.
    const auto* v = r.present(key);
    if (v == nullptr) {
        return std::nullopt;
    }
    return integerList(r, key, *v);
}

Date dateAt(const detail::RecordReader& r, std::string_view key, DateCoding coding) {
    const auto& v = r.required(key);
    return detail::withPath(r.record(), key, std::nullopt, [&] { return decodeDate(v, coding); });
}

} // namespace

nlohmann::ordered_json toJson(const DiveGasSwitch& s) {
    detail::RecordWriter w("DiveGasSwitch");
    w.integer("t", s.t);
    w.integer("o2", s.o2);
    w.integer("he", s.he);
    return std::move(w).take();
}

DiveGasSwitch fromJson(const nlohmann::json& json, std::type_identity<DiveGasSwitch>) {
    const detail::RecordReader r(json, "DiveGasSwitch");
    // The braces fill the members by position, so this order has to follow the declaration of
    // DiveGasSwitch.
    return {r.requiredInteger("t"), r.requiredInteger("o2"), r.requiredInteger("he")};
}

nlohmann::ordered_json toJson(const DiveEvent& e) {
    detail::RecordWriter w("DiveEvent");
    w.integer("t", e.t);
    w.text("k", e.k);
    w.integer("v", e.v);
    return std::move(w).take();
}

DiveEvent fromJson(const nlohmann::json& json, std::type_identity<DiveEvent>) {
    const detail::RecordReader r(json, "DiveEvent");
    return {r.requiredInteger("t"), r.requiredText("k"), r.requiredInteger("v")};
}

nlohmann::ordered_json toJson(const DiveProfile& p, DateCoding coding) {
    detail::RecordWriter w(diveProfileRecord);
    w.text("id", p.id.text());
    w.value("start", encodeDate(p.start, coding));
    w.value("t", detail::OrderedJson(p.t));
    w.value("d", detail::OrderedJson(p.d));
    w.value("c", detail::OrderedJson(p.c));
    w.text("source", p.source);
    w.value("updatedAt", encodeDate(p.updatedAt, coding));
    w.recordList("tanks", p.tanks);
    // The key is left out when the series is not set, which optionalIntegerList reads back as
    // nullopt.
    if (p.sp) {
        w.value("sp", detail::OrderedJson(*p.sp));
    }
    if (p.po) {
        w.value("po", detail::OrderedJson(*p.po));
    }
    w.recordList("sw", p.sw);
    w.recordList("ev", p.ev);
    w.text("dc", p.dc);
    return std::move(w).take();
}

DiveProfile diveProfileFromJson(const nlohmann::json& json, DateCoding coding) {
    const detail::RecordReader r(json, diveProfileRecord);
    DiveProfile p;
    const auto id = Uuid::parse(r.requiredText("id"));
    // The parse result is dereferenced below, so a text that is no identifier has to end the
    // decoding here.
    if (!id) {
        r.fail("id", "not an identifier");
    }
    p.id = *id;
    p.start = dateAt(r, "start", coding);
    p.t = integerList(r, "t", r.required("t"));
    p.d = integerList(r, "d", r.required("d"));
    p.c = integerList(r, "c", r.required("c"));
    p.source = r.requiredText("source");
    p.updatedAt = dateAt(r, "updatedAt", coding);
    p.tanks = detail::optionalRecordList<DiveTank>(r, "tanks");
    p.sp = optionalIntegerList(r, "sp");
    p.po = optionalIntegerList(r, "po");
    p.sw = detail::optionalRecordList<DiveGasSwitch>(r, "sw");
    p.ev = detail::optionalRecordList<DiveEvent>(r, "ev");
    p.dc = r.optionalText("dc");
    return p;
}

} // namespace ostrakel
