// Fuzz target: the cave profile reader over outside JSON, and the stability of a written profile.
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto first = ostrakel::fromJson(ostrakel::parseJson(text, {64, 1u << 20}),
                                              std::type_identity<ostrakel::VizuProfile>{});
        (void)first.validationError();
        const auto second = ostrakel::fromJson(nlohmann::json(ostrakel::toJson(first)),
                                               std::type_identity<ostrakel::VizuProfile>{});
        if (!(second == first)) {
            std::abort();
        }
    } catch (const ostrakel::JsonReadError&) {
    } catch (const ostrakel::DecodingError&) {
    } catch (const ostrakel::EncodingError&) {
    }
    return 0;
}
