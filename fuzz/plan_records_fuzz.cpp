// Fuzz target: the readers of a plan's element records over outside JSON, and the stability of
// what they write.
#include "ostrakel/model/dive_level.hpp"
#include "ostrakel/model/equipment_snapshot.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/previous_dive.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

/// Reads, writes and reads twice more: after the first write (which settles a fresh kit
/// identifier) a record must survive unchanged.
template <class Read> void roundTrip(const nlohmann::json& json, Read read) {
    try {
        const auto first = read(json);
        const auto second = read(ostrakel::toJson(first));
        const auto third = read(ostrakel::toJson(second));
        if (!(third == second)) {
            std::abort();
        }
    } catch (const ostrakel::DecodingError&) {
    } catch (const ostrakel::EncodingError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json json;
    try {
        json = ostrakel::parseJson(text, {64, 1u << 20});
    } catch (const ostrakel::JsonReadError&) {
        return 0;
    }
    roundTrip(json, ostrakel::planResultFromJson);
    roundTrip(json, ostrakel::equipmentSnapshotFromJson);
    roundTrip(json, ostrakel::equipmentKitFromJson);
    roundTrip(json, ostrakel::diveLevelFromJson);
    roundTrip(json, ostrakel::previousDiveFromJson);
    return 0;
}
