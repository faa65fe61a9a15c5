// Fuzz target: the stored forms of route-plan options, questions, procedure steps and cylinder
// summaries; a record that reads writes back and reads back the same.
#include "ostrakel/cave/network/vizu_route_plan_options.hpp"
#include "ostrakel/cave/network/vizu_route_plan_procedure.hpp"
#include "ostrakel/cave/network/vizu_route_plan_records.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <class T> void roundTrip(const nlohmann::json& json) {
    T value;
    try {
        value = fromJson(json, std::type_identity<T>{});
    } catch (const ostrakel::DecodingError&) {
        return;
    }
    nlohmann::json written;
    try {
        written = nlohmann::json::parse(toJson(value).dump());
    } catch (const ostrakel::EncodingError&) {
        return; // a number JSON cannot hold is refused, never written
    }
    if (!(fromJson(written, std::type_identity<T>{}) == value)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    namespace RP = ostrakel::VizuRoutePlans;
    roundTrip<RP::Options>(json);
    roundTrip<RP::Question>(json);
    roundTrip<RP::Step>(json);
    roundTrip<RP::Cylinders>(json);
    roundTrip<RP::GasRow>(json);
    return 0;
}
