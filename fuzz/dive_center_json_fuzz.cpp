// Fuzz target: stored dive centre items. A centre that reads writes again (when its position is
// a number) and reads back equal.
#include "ostrakel/places/dive_center.hpp"

#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DiveCenter center;
    try {
        center =
            fromJson(parseJson(text, JsonLimits{32, 1u << 20}), std::type_identity<DiveCenter>{});
    } catch (const Error&) {
        return 0;
    }
    nlohmann::ordered_json written;
    try {
        written = toJson(center);
    } catch (const EncodingError&) {
        return 0;
    }
    const auto again =
        fromJson(nlohmann::json::parse(written.dump()), std::type_identity<DiveCenter>{});
    // Negative zero and a zero compare equal; everything else must survive unchanged.
    if (!(again == center)) {
        std::abort();
    }
    return 0;
}
