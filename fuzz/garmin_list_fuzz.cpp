// Fuzz target: an activity-list reply read into dives and merged into an empty log. Never
// throws, never yields more dives than entries, and the merge leaves one entry per activity.
#include "ostrakel/divelog/dive_log_merge.hpp"
#include "ostrakel/divelog/garmin_dive.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    nlohmann::json list;
    try {
        list = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Error&) {
        return 0;
    }
    const auto dives = GarminParser::dives(list);
    if (!dives.empty() && (!list.is_array() || dives.size() > list.size())) {
        std::abort();
    }
    std::set<std::int64_t> ids;
    for (const auto& d : dives) {
        ids.insert(d.activityId);
        if (d.typeKey.find("diving") == std::string::npos) {
            std::abort();
        }
    }
    const auto merged = DiveLog::merge({}, dives, PlanSettings{});
    if (merged.entries.size() != std::min(ids.size(), DiveLog::maxEntries) ||
        merged.added != static_cast<int>(ids.size())) {
        std::abort();
    }
    (void)DiveLog::likelyDuplicates(merged.entries);
    return 0;
}
