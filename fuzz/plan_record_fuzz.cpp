// Fuzz target: the plan record reader over outside text in both date forms, and what the
// writer makes of every record it reads.
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

std::optional<ostrakel::PlanInput> read(std::string_view text, ostrakel::DateCoding dates) {
    try {
        return ostrakel::planInputFromText(text, dates, 1u << 20);
    } catch (const ostrakel::JsonReadError&) {
    } catch (const ostrakel::DecodingError&) {
    }
    return std::nullopt;
}

void roundTrip(std::string_view text, ostrakel::DateCoding dates) {
    using namespace ostrakel;
    const auto first = read(text, dates);
    if (!first) {
        return;
    }
    nlohmann::json written;
    try {
        written = toJson(*first, dates);
    } catch (const EncodingError&) {
        return; // a value JSON cannot carry, refused as a whole
    }
    // Whatever the reader took, the writer's record reads again and writes again.
    const auto second = read(written.dump(), dates);
    if (!second) {
        std::abort();
    }
    const nlohmann::json again = toJson(*second, dates);
    // The own style is a function of the plan alone: it settles after one write.
    if (!first->androidRecord && (second->androidRecord || again != written)) {
        std::abort();
    }
    // The other style keeps its style and the plan's values.
    if (first->androidRecord &&
        (!second->androidRecord ||
         toJson(PlanRecordStyle::asNewRecord(*second), dates) !=
             toJson(PlanRecordStyle::asNewRecord(planInputFromJson(again, dates)), dates))) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip(text, ostrakel::DateCoding::sync);
    roundTrip(text, ostrakel::DateCoding::store);
    return 0;
}
