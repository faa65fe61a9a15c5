// The dive before a repetitive dive: its end tissues, oxygen totals and the surface interval.
#include "ostrakel/model/previous_dive.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Turns a PreviousDive into JSON and back, and hashes it. Writing, reading and hashing take the
// members in the same order, tissues first and then the three numbers, and leave the tissues to
// TissueState's own functions. The record name goes to the JSON helpers along with the member
// name.
constexpr std::string_view previousDiveRecord = "PreviousDive";

} // namespace

nlohmann::json toJson(const PreviousDive& previous) {
    nlohmann::json json = nlohmann::json::object();
    // toJson is an overloaded name, so the lambda picks the TissueState overload by its parameter
    // type.
    json["tissues"] = detail::nestedJson(previous.tissues, previousDiveRecord, "tissues",
                                         [](const TissueState& s) { return toJson(s); });
    detail::putNumber(json, "cns", previous.cns, previousDiveRecord);
    detail::putNumber(json, "otu", previous.otu, previousDiveRecord);
    detail::putNumber(json, "surfaceIntervalMin", previous.surfaceIntervalMin, previousDiveRecord);
    return json;
}

PreviousDive previousDiveFromJson(const nlohmann::json& json) {
    detail::requireObject(json, previousDiveRecord);
    auto tissues = detail::nestedValue(detail::requireMember(json, previousDiveRecord, "tissues"),
                                       previousDiveRecord, "tissues", tissueStateFromJson);
    // Each number is read into a local before the constructor call, because C++ leaves the
    // evaluation order of arguments open. With both "cns" and "otu" missing, the error is thus the
    // one for "cns".
    const double cns = detail::requireNumber(json, previousDiveRecord, "cns");
    const double otu = detail::requireNumber(json, previousDiveRecord, "otu");
    const double surfaceIntervalMin =
        detail::requireNumber(json, previousDiveRecord, "surfaceIntervalMin");
    return PreviousDive(std::move(tissues), cns, otu, surfaceIntervalMin);
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::PreviousDive>::operator()(
    const ostrakel::PreviousDive& previous) const noexcept {
    std::size_t seed = 0;
    // A new member belongs here only if equality compares it too, since equal dives must hash
    // alike.
    ostrakel::hashCombine(seed, std::hash<ostrakel::TissueState>{}(previous.tissues));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(previous.cns));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(previous.otu));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(previous.surfaceIntervalMin));
    return seed;
}
