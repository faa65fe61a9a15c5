// Fuzz target: stored dive site items. A site that reads writes again (when its numbers are
// finite) and reads back equal, kept texts of unknown kinds included.
#include "ostrakel/places/site_list_file.hpp"

#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DiveSite site;
    try {
        site = fromJson(parseJson(text, JsonLimits{32, 1u << 20}), std::type_identity<DiveSite>{});
    } catch (const Error&) {
        return 0;
    }
    nlohmann::ordered_json written;
    try {
        written = toJson(site);
    } catch (const EncodingError&) {
        return 0;
    }
    const auto again =
        fromJson(nlohmann::json::parse(written.dump()), std::type_identity<DiveSite>{});
    if (!(again == site)) {
        std::abort();
    }
    return 0;
}
