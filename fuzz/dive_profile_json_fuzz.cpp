// Fuzz target: stored dive profiles read from an outside "diveprofiles.json".
#include "ostrakel/divelog/dive_profile_json.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    nlohmann::json doc;
    try {
        doc =
            parseJson(std::string_view(reinterpret_cast<const char*>(data), size), {64, 1u << 20});
    } catch (const JsonReadError&) {
        return 0;
    }
    if (!doc.is_array()) {
        doc = nlohmann::json::array({doc});
    }
    for (const auto& element : doc) {
        try {
            const auto profile = storedDiveProfile(element);
            // Readers downstream rely on the sample bound and on every kept tank holding together.
            if (profile.t.size() > 2400 || profile.d.size() > 2400) {
                std::abort();
            }
            for (const auto& tank : profile.tanks.value_or(std::vector<DiveTank>{})) {
                if (!tank.isValid()) {
                    std::abort();
                }
            }
        } catch (const DecodingError&) {
        }
        try {
            // The strict record: whatever reads must write again and read back the same.
            const auto profile = diveProfileFromJson(element, DateCoding::store);
            (void)profile.isValid();
            (void)profile.averageDepthM();
            const nlohmann::json again = toJson(profile, DateCoding::store);
            if (!(diveProfileFromJson(again, DateCoding::store) == profile)) {
                std::abort();
            }
        } catch (const DecodingError&) {
        } catch (const EncodingError&) {
        }
    }
    return 0;
}
