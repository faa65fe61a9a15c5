// One sample of a dive profile for charts.
#include "ostrakel/model/profile_point.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Converts a ProfilePoint to and from JSON and hashes it. The three numbers are handled
// unconditionally, while the two tension lists may be absent, and both the JSON and the hash keep
// an absent list apart from an empty one.
constexpr std::string_view profilePointRecord = "ProfilePoint";

void hashTensions(std::size_t& seed, const std::optional<TensionList>& tensions) {
    // The presence flag and the size go in before the values, so the boundary between the two
    // lists counts. pN2 {0.8} with pHe {0.1} feeds 1, 1, 0.8, 1, 1, 0.1, while pN2 {0.8, 0.1} with
    // an empty pHe feeds 1, 2, 0.8, 0.1, 1, 0.
    hashCombine(seed, tensions ? 1u : 0u);
    if (tensions) {
        hashCombine(seed, tensions->size());
        for (double tension : *tensions) {
            hashCombine(seed, hashDouble(tension));
        }
    }
}

std::size_t hashPoint(const ProfilePoint& point) noexcept {
    std::size_t seed = 0;
    hashCombine(seed, hashDouble(point.timeMin));
    hashCombine(seed, hashDouble(point.depthM));
    hashCombine(seed, hashDouble(point.ceilingM));
    hashTensions(seed, point.pN2);
    hashTensions(seed, point.pHe);
    return seed;
}

} // namespace

nlohmann::json toJson(const ProfilePoint& point) {
    nlohmann::json json = nlohmann::json::object();
    detail::putNumber(json, "timeMin", point.timeMin, profilePointRecord);
    detail::putNumber(json, "depthM", point.depthM, profilePointRecord);
    detail::putNumber(json, "ceilingM", point.ceilingM, profilePointRecord);
    // An absent list gets no key, but an empty list still gets one, as the test is for presence
    // and not for size.
    if (point.pN2) {
        json["pN2"] = detail::numberListJson(*point.pN2, profilePointRecord, "pN2");
    }
    if (point.pHe) {
        json["pHe"] = detail::numberListJson(*point.pHe, profilePointRecord, "pHe");
    }
    return json;
}

ProfilePoint profilePointFromJson(const nlohmann::json& json) {
    detail::requireObject(json, profilePointRecord);
    const double timeMin = detail::requireNumber(json, profilePointRecord, "timeMin");
    const double depthM = detail::requireNumber(json, profilePointRecord, "depthM");
    const double ceilingM = detail::requireNumber(json, profilePointRecord, "ceilingM");
    // The two lists are read as constructor arguments, in no guaranteed order, so neither read may
    // depend on the other.
    return ProfilePoint(timeMin, depthM, ceilingM,
                        detail::optionalNumberList(json, profilePointRecord, "pN2"),
                        detail::optionalNumberList(json, profilePointRecord, "pHe"));
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::ProfilePoint>::operator()(const ostrakel::ProfilePoint& point) const noexcept {
    return ostrakel::hashPoint(point);
}
