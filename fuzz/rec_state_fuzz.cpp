// Fuzz target: the recreational planner's "rec.json" reader, and the stability of what it
// writes.
// The reader lives in the application, which fuzz builds do not make; its source, which
// needs only the core, is compiled in here.
#include "trevanor/state/rec_state.cpp"

#include "ostrakel/util/json_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json json;
    try {
        json = ostrakel::parseJson(text, {64, 1u << 20});
    } catch (const ostrakel::JsonReadError&) {
        return 0;
    }
    try {
        const auto first = trevanor::recStateFromJson(json);
        const auto second = trevanor::recStateFromJson(trevanor::toJson(first));
        if (!(second == first)) {
            std::abort();
        }
    } catch (const ostrakel::DecodingError&) {
    } catch (const ostrakel::EncodingError&) {
    }
    return 0;
}
