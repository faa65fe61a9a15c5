// Reading the stored form of a dive profile.
#include "ostrakel/divelog/dive_profile_json.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

namespace {

constexpr std::string_view recordName = "DiveProfile";
constexpr std::size_t maxSamples = 2400;

std::vector<std::int64_t> series(const detail::Json& record, std::string_view key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_array()) {
        detail::failDecoding(recordName, key, "a list of whole numbers is required");
    }
    if (found->size() > maxSamples) {
        detail::failDecoding(recordName, key, "more samples than a profile holds");
    }
    std::vector<std::int64_t> out;
    out.reserve(found->size());
    for (const auto& element : *found) {
        const auto v = element.is_number() ? detail::jsonInteger(element) : std::nullopt;
        if (!v) {
            detail::failDecoding(recordName, key, "a list of whole numbers is required");
        }
        out.push_back(*v);
    }
    return out;
}

} // namespace

DiveProfile storedDiveProfile(const nlohmann::json& record) {
    if (!record.is_object()) {
        detail::failDecoding(recordName, "", "an object is required");
    }
    DiveProfile profile;
    profile.t = series(record, "t");
    profile.d = series(record, "d");
    if (const auto tanks = record.find("tanks"); tanks != record.end() && tanks->is_array()) {
        for (const auto& element : *tanks) {
            if (!element.is_object()) {
                continue;
            }
            auto tank = fromJson(element, std::type_identity<DiveTank>{});
            if (tank.isValid()) {
                profile.tanks.push_back(std::move(tank));
            }
        }
    }
    return profile;
}

} // namespace ostrakel
