// The short result of a guided plan and its stored form.
#include "ostrakel/guided/plan_summary.hpp"

#include "ostrakel/guided/guided_json_internal.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

using detail::Json;
using detail::RecordReader;

// Writes the summary structs to JSON, reads them back and hashes them. Each fromJson wraps its
// object in a RecordReader, demands the core figures and lets later keys fall back to defaults, so
// the keys and defaults on both sides must stay in step. PlanSummary holds the other records:
// listJson and listOrEmpty carry its gas and team lists, and the bailout goes through its own pair
// of functions. The hash operators at the end follow the same nesting and mix the fields one by
// one into a running seed.
constexpr std::string_view gasRecord = "PlanCylinderGas";
constexpr std::string_view bailoutRecord = "BailoutSummary";
constexpr std::string_view memberRecord = "MemberLine";
constexpr std::string_view summaryRecord = "PlanSummary";

template <class T> Json listJson(const std::vector<T>& values) {
    // Starts as an array because a default Json value is null: without this an empty vector would
    // be written as null instead of [].
    Json list = Json::array();
    for (const auto& value : values) {
        list.push_back(toJson(value));
    }
    return list;
}

// A missing key gives an empty vector, which lets a writer leave out an empty list, as PlanSummary
// does with its team.
template <class T> std::vector<T> listOrEmpty(const RecordReader& r, std::string_view key) {
    return detail::optionalRecordList<T>(r, key).value_or(std::vector<T>{});
}

} // namespace

Json toJson(const PlanCylinderGas& line) {
    Json o = Json::object();
    o["id"] = line.id;
    detail::putNumber(o, "needed", line.needed, gasRecord);
    detail::putNumber(o, "endPressure", line.endPressure, gasRecord);
    detail::putNumber(o, "turnPressure", line.turnPressure, gasRecord);
    // A count of 1 is left out and the reader puts 1 back for the missing key. The two defaults
    // must change together, or stored lines would come back with another count. A group of 3 is
    // written as "count": 3.
    if (line.count != 1) {
        o["count"] = line.count;
    }
    return o;
}

// The unnamed type_identity parameter carries no data. It picks the overload, since the fromJson
// functions take the same JSON and differ otherwise in their return type alone.
PlanCylinderGas fromJson(const Json& json, std::type_identity<PlanCylinderGas>) {
    const RecordReader r(json, gasRecord);
    // The braces fill the struct by position. Swapping needed and endPressure in the header would
    // still compile, as both are doubles, and would exchange litres and bar here.
    PlanCylinderGas line{r.requiredText("id"), detail::requiredFinite(r, "needed"),
                         detail::requiredFinite(r, "endPressure")};
    line.turnPressure = detail::finiteNumber(r, "turnPressure");
    line.count = r.optionalInteger("count").value_or(1);
    return line;
}

Json toJson(const BailoutSummary& bailout) {
    Json o = Json::object();
    detail::putNumber(o, "runtime", bailout.runtime, bailoutRecord);
    detail::putNumber(o, "tts", bailout.tts, bailoutRecord);
    // Written even when empty, as [], while the error key appears only when there is an error.
    o["gas"] = listJson(bailout.gas);
    if (bailout.error) {
        o["error"] = *bailout.error;
    }
    return o;
}

BailoutSummary fromJson(const Json& json, std::type_identity<BailoutSummary>) {
    const RecordReader r(json, bailoutRecord);
    BailoutSummary bailout{detail::requiredFinite(r, "runtime"), detail::requiredFinite(r, "tts")};
    bailout.gas = listOrEmpty<PlanCylinderGas>(r, "gas");
    bailout.error = r.optionalText("error");
    return bailout;
}

Json toJson(const MemberLine& line) {
    Json o = Json::object();
    o["name"] = line.name;
    detail::putNumber(o, "sac", line.sac, memberRecord);
    // This key is assigned whether or not there is a value, unlike the optional fields of
    // PlanSummary, which are left out when unset.
    o["bar"] = detail::nullable(line.bar, memberRecord, "bar");
    o["first"] = line.first;
    o["sufficient"] = line.sufficient;
    return o;
}

MemberLine fromJson(const Json& json, std::type_identity<MemberLine>) {
    const RecordReader r(json, memberRecord);
    MemberLine line{r.requiredText("name"), detail::requiredFinite(r, "sac")};
    line.bar = detail::finiteNumber(r, "bar");
    // Both defaults repeat the struct's initialisers: a line without these keys is not the first
    // diver and counts as having enough gas.
    line.first = r.optionalFlag("first").value_or(false);
    line.sufficient = r.optionalFlag("sufficient").value_or(true);
    return line;
}

Json toJson(const PlanSummary& s) {
    Json o = Json::object();
    detail::putNumber(o, "runtime", s.runtime, summaryRecord);
    detail::putNumber(o, "tts", s.tts, summaryRecord);
    detail::putNumber(o, "cns", s.cns, summaryRecord);
    detail::putNumber(o, "otu", s.otu, summaryRecord);
    o["gas"] = listJson(s.gas);
    if (s.ndl) {
        o["ndl"] = *s.ndl;
    }
    // An empty list is not written and reads back as an empty vector, so the summary still
    // compares equal after a round trip.
    if (!s.warnings.empty()) {
        o["warnings"] = s.warnings;
    }
    if (s.bailout) {
        o["bailout"] = toJson(*s.bailout);
    }
    if (!s.team.empty()) {
        o["team"] = listJson(s.team);
    }
    if (s.sacRule) {
        o["sacRule"] = *s.sacRule;
    }
    if (s.noStopLimit) {
        o["noStopLimit"] = *s.noStopLimit;
    }
    return o;
}

// Compares the prefix because a code may carry arguments: "Unreadable" and "Unreadable(x)" both
// match. One such code among several is enough, and a summary without warnings gives false.
bool notPlanned(const PlanSummary& summary) {
    return std::ranges::any_of(
        summary.warnings, [](const std::string& code) { return code.starts_with("Unreadable"); });
}

PlanSummary fromJson(const Json& json, std::type_identity<PlanSummary>) {
    const RecordReader r(json, summaryRecord);
    // Four doubles filled by position, in the order the struct declares them.
    PlanSummary s{detail::requiredFinite(r, "runtime"), detail::requiredFinite(r, "tts"),
                  detail::requiredFinite(r, "cns"), detail::requiredFinite(r, "otu")};
    s.gas = listOrEmpty<PlanCylinderGas>(r, "gas");
    s.ndl = r.optionalInteger("ndl");
    // The entries are bare strings, not records, so listOrEmpty does not fit. An entry such as 5
    // raises DecodingError instead of being skipped.
    if (const Json* warnings = r.present("warnings")) {
        s.warnings = detail::listOf<std::string>(r, "warnings", *warnings, [](const Json& e) {
            if (!e.is_string()) {
                throw DecodingError("not a text");
            }
            return e.get<std::string>();
        });
    }
    s.bailout = detail::optionalRecord<BailoutSummary>(r, "bailout");
    s.team = listOrEmpty<MemberLine>(r, "team");
    s.sacRule = r.optionalInteger("sacRule");
    s.noStopLimit = r.optionalInteger("noStopLimit");
    return s;
}

} // namespace ostrakel

using ostrakel::hashCombine;
using ostrakel::hashDouble;
using ostrakel::hashOptional;
using ostrakel::hashOptionalDouble;

// Takes in the same five fields that the defaulted == compares. A field added to the struct
// belongs here as well, or lines differing in it alone would share a hash.
std::size_t std::hash<ostrakel::PlanCylinderGas>::operator()(
    const ostrakel::PlanCylinderGas& l) const noexcept {
    std::size_t seed = std::hash<std::string>{}(l.id);
    hashCombine(seed, hashDouble(l.needed));
    hashCombine(seed, hashDouble(l.endPressure));
    hashOptionalDouble(seed, l.turnPressure);
    hashCombine(seed, std::hash<std::int64_t>{}(l.count));
    return seed;
}

std::size_t
std::hash<ostrakel::BailoutSummary>::operator()(const ostrakel::BailoutSummary& b) const noexcept {
    std::size_t seed = hashDouble(b.runtime);
    hashCombine(seed, hashDouble(b.tts));
    // The length goes in ahead of the lines, so an empty list leaves its own mark in the seed.
    hashCombine(seed, b.gas.size());
    for (const auto& line : b.gas) {
        hashCombine(seed, std::hash<ostrakel::PlanCylinderGas>{}(line));
    }
    hashOptional(seed, b.error);
    return seed;
}

std::size_t
std::hash<ostrakel::MemberLine>::operator()(const ostrakel::MemberLine& l) const noexcept {
    std::size_t seed = std::hash<std::string>{}(l.name);
    hashCombine(seed, hashDouble(l.sac));
    hashOptionalDouble(seed, l.bar);
    // The flags are mixed in as two separate values: first without sufficient gives 1 then 0, the
    // reverse 0 then 1.
    hashCombine(seed, l.first ? 1u : 0u);
    hashCombine(seed, l.sufficient ? 1u : 0u);
    return seed;
}

std::size_t
std::hash<ostrakel::PlanSummary>::operator()(const ostrakel::PlanSummary& s) const noexcept {
    std::size_t seed = hashDouble(s.runtime);
    hashCombine(seed, hashDouble(s.tts));
    hashCombine(seed, hashDouble(s.cns));
    hashCombine(seed, hashDouble(s.otu));
    hashCombine(seed, s.gas.size());
    for (const auto& line : s.gas) {
        hashCombine(seed, std::hash<ostrakel::PlanCylinderGas>{}(line));
    }
    hashOptional(seed, s.ndl);
    // The size marks where this list ends and the next field begins, as the number of codes
    // varies.
    hashCombine(seed, s.warnings.size());
    for (const auto& code : s.warnings) {
        hashCombine(seed, std::hash<std::string>{}(code));
    }
    hashOptional(seed, s.bailout);
    hashCombine(seed, s.team.size());
    for (const auto& line : s.team) {
        hashCombine(seed, std::hash<ostrakel::MemberLine>{}(line));
    }
    hashOptional(seed, s.sacRule);
    hashOptional(seed, s.noStopLimit);
    return seed;
}
