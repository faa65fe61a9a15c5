// Fuzz target: the bounded JSON reader that every resource and outside file goes through.
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto value = ostrakel::parseJson(text, {32, 1u << 20});
        (void)value.dump();
    } catch (const ostrakel::JsonReadError&) {
    }
    return 0;
}
