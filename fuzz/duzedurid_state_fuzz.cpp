// Fuzz target: the guided planner state's text form ("duzedurid.json" content), its answers and
// summaries included, and the stability of what it writes back.
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ostrakel::DuzeduridState state;
    try {
        state = ostrakel::Duzedurid::decode(text);
    } catch (const ostrakel::JsonReadError&) {
        return 0;
    } catch (const ostrakel::DecodingError&) {
        return 0;
    }
    // A state that reads must write, and read back to itself.
    const auto written = ostrakel::Duzedurid::encode(state);
    const auto again = ostrakel::Duzedurid::decode(written);
    if (!(again == state) || ostrakel::Duzedurid::encode(again) != written) {
        std::abort();
    }
    return 0;
}
