// Fuzz target: the cave plan reader over outside JSON, and the stability of a written plan.
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto first = ostrakel::fromJson(ostrakel::parseJson(text, {64, 1u << 20}),
                                              std::type_identity<ostrakel::VizuPlan>{});
        // One write and read settles what the form normalises (empty action lists, the fifth
        // rule); from then on a plan must survive unchanged.
        const auto second = ostrakel::fromJson(nlohmann::json(ostrakel::toJson(first)),
                                               std::type_identity<ostrakel::VizuPlan>{});
        const auto third = ostrakel::fromJson(nlohmann::json(ostrakel::toJson(second)),
                                              std::type_identity<ostrakel::VizuPlan>{});
        if (!(third == second)) {
            std::abort();
        }
    } catch (const ostrakel::JsonReadError&) {
    } catch (const ostrakel::DecodingError&) {
    } catch (const ostrakel::EncodingError&) {
    }
    return 0;
}
