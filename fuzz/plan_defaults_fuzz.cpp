// Fuzz target: the reader of "plandefaults.json" over outside text, and everything done with the
// record it gives: validity, environment, summary line, application to a plan, writing back.
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

std::optional<ostrakel::PlanDefaults> readDefaults(std::string_view text) {
    try {
        return ostrakel::planDefaultsFromJson(ostrakel::parseJson(text, {128, 1u << 20}));
    } catch (const ostrakel::JsonReadError&) {
    } catch (const ostrakel::DecodingError&) {
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto defaults = readDefaults(text);
    if (!defaults) {
        return 0;
    }
    // Out-of-range factors are mended while reading, never kept.
    if (!PlanDefaults::factorValid(defaults->sacBottomFactor) ||
        !PlanDefaults::factorValid(defaults->sacDecoFactor)) {
        std::abort();
    }
    (void)defaults->isValid();
    (void)defaults->environment();
    (void)defaults->homeLine(std::nullopt, std::nullopt);
    static const PlanInput sample = PlanInput::sampleTech();
    static const std::vector<EquipmentKit> kits = {EquipmentKit::captured(sample)};
    (void)defaults->applied(sample, kits);

    nlohmann::json written;
    try {
        written = toJson(*defaults);
    } catch (const EncodingError&) {
        return 0; // a value JSON cannot carry, refused as a whole
    }
    const auto again = readDefaults(written.dump());
    if (!again || !(*again == *defaults)) {
        std::abort();
    }
    return 0;
}
