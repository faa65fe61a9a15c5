// One dive activity of the Garmin Connect activity list, and the reader of list entries.
#pragma once

#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/date.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// Seconds, metres, degrees Celsius, degrees of latitude and longitude.
struct GarminDive {
    std::int64_t activityId = 0;
    std::string name{};
    Date start{};
    double durationSec = 0;
    std::optional<double> bottomTimeSec{};
    double maxDepthM = 0;
    std::optional<double> avgDepthM{};
    std::optional<double> minTempC{};
    std::optional<double> latitude{};
    std::optional<double> longitude{};
    std::optional<std::string> locationName{};
    std::optional<int> diveNumber{};
    std::string typeKey{};
    std::vector<Gas> gases{};

    /// A closed-circuit rebreather dive: the type key holds "ccr".
    bool isCCR() const;

    friend bool operator==(const GarminDive&, const GarminDive&) = default;
};

namespace GarminParser {

/// The dives of an activity list in list order. Anything but an array of objects gives none;
/// entries that are not usable dives are left out. Never throws.
std::vector<GarminDive> dives(const nlohmann::json& list);

/// One list entry; nothing without a numeric "activityId", a "diving" type key or a start.
std::optional<GarminDive> dive(const nlohmann::json& item);

/// "yyyy-MM-dd HH:mm:ss" read as UTC; nothing for any other text or an impossible date.
std::optional<Date> gmtDate(std::string_view text);

} // namespace GarminParser

} // namespace ostrakel
