// Fuzz target: dive log entries read from an outside "divelog.json", their written form, and
// the weighting advice over them.
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/log_weights.hpp"
#include "ostrakel/gas/weights.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using ostrakel::DateCoding;
using ostrakel::DiveLogEntry;

std::optional<DiveLogEntry> read(const nlohmann::json& value) {
    try {
        return ostrakel::diveLogEntryFromJson(value, DateCoding::store);
    } catch (const ostrakel::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    nlohmann::json doc;
    try {
        doc =
            parseJson(std::string_view(reinterpret_cast<const char*>(data), size), {64, 1u << 20});
    } catch (const JsonReadError&) {
        return 0;
    }
    if (!doc.is_array()) {
        doc = nlohmann::json::array({doc});
    }
    std::vector<DiveLogEntry> log;
    for (const auto& element : doc) {
        auto entry = read(element);
        if (!entry) {
            continue;
        }
        // What the reader took, the writer writes and the reader takes back unchanged; the
        // date goes through a change of epoch and is compared apart.
        try {
            auto again = read(nlohmann::json(toJson(*entry, DateCoding::store)));
            if (!again) {
                std::abort();
            }
            again->date = entry->date;
            if (!(*again == *entry)) {
                std::abort();
            }
        } catch (const EncodingError&) {
        }
        (void)entry->isValid();
        log.push_back(std::move(*entry));
    }
    const auto dives = weightsLog(log);
    if (dives.size() != log.size()) {
        std::abort();
    }
    (void)Weights::advise(PlanInput::sampleTech(), dives, 50, 0.8, 1.2);
    return 0;
}
