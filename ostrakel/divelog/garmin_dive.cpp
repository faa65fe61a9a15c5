// One dive activity of the Garmin Connect activity list, and the reader of list entries.
#include "ostrakel/divelog/garmin_dive.hpp"

#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ostrakel {

bool GarminDive::isCCR() const {
    return typeKey.find("ccr") != std::string::npos;
}

namespace GarminParser {

namespace {

std::optional<double> number(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<double>();
}

std::optional<std::string> string(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) {
        return false;
    }
    const char* first = text.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        if (first[i] < '0' || first[i] > '9') {
            return false;
        }
    }
    return std::from_chars(first, first + count, out).ec == std::errc{};
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::vector<Gas> gasesOf(const nlohmann::json& item) {
    std::vector<Gas> gases;
    const auto info = item.find("summarizedDiveInfo");
    if (info == item.end() || !info->is_object()) {
        return gases;
    }
    const auto list = info->find("summarizedDiveGases");
    if (list == info->end() || !list->is_array()) {
        return gases;
    }
    for (const auto& g : *list) {
        if (!g.is_object()) {
            return {};
        }
    }
    for (const auto& g : *list) {
        const Gas gas(number(g, "oxygenContent").value_or(21) / 100.0,
                      number(g, "heliumContent").value_or(0) / 100.0);
        bool known = false;
        for (const auto& seen : gases) {
            known = known || (seen.fO2 == gas.fO2 && seen.fHe == gas.fHe);
        }
        if (!known) {
            gases.push_back(gas);
        }
    }
    return gases;
}

} // namespace

std::optional<Date> gmtDate(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) ||
        !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s)) {
        return std::nullopt;
    }
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    if (d > monthDays[mo - 1] + (mo == 2 && leap(y) ? 1 : 0)) {
        return std::nullopt;
    }
    const auto days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    const auto seconds = days * 86400 + h * 3600 + mi * 60 + s;
    return Date::fromSecondsSince1970(static_cast<double>(seconds));
}

std::optional<GarminDive> dive(const nlohmann::json& item) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    const auto idIt = item.find("activityId");
    if (idIt == item.end() || !idIt->is_number()) {
        return std::nullopt;
    }
    // Whole ids are taken exactly; a double would round ids past 2^53.
    std::optional<std::int64_t> activityId;
    if (idIt->is_number_unsigned()) {
        if (idIt->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
            activityId = static_cast<std::int64_t>(idIt->get<std::uint64_t>());
        }
    } else if (idIt->is_number_integer()) {
        activityId = idIt->get<std::int64_t>();
    } else {
        activityId = truncatedInt64(idIt->get<double>());
    }
    if (!activityId) {
        return std::nullopt;
    }
    std::string typeKey;
    if (const auto type = item.find("activityType"); type != item.end() && type->is_object()) {
        typeKey = string(*type, "typeKey").value_or("");
    }
    if (typeKey.find("diving") == std::string::npos) {
        return std::nullopt;
    }
    std::optional<Date> start;
    if (const auto gmt = string(item, "startTimeGMT")) {
        start = gmtDate(*gmt);
    }
    if (!start) {
        if (const auto begin = number(item, "beginTimestamp")) {
            start = Date::fromMillisecondsSince1970(*begin);
        }
    }
    if (!start) {
        return std::nullopt;
    }
    GarminDive out;
    out.activityId = *activityId;
    out.typeKey = std::move(typeKey);
    out.start = *start;
    out.gases = gasesOf(item);
    out.name = string(item, "activityName").value_or("");
    out.durationSec = number(item, "duration").value_or(0);
    out.bottomTimeSec = number(item, "bottomTime");
    out.maxDepthM = number(item, "maxDepth").value_or(0) / 100.0;
    if (const auto avg = number(item, "avgDepth")) {
        out.avgDepthM = *avg / 100.0;
    }
    out.minTempC = number(item, "minTemperature");
    out.latitude = number(item, "startLatitude");
    out.longitude = number(item, "startLongitude");
    out.locationName = string(item, "locationName");
    if (const auto n = number(item, "diveNumber")) {
        // A number no int holds is no dive number.
        if (const auto whole = truncatedInt64(*n); whole &&
                                                   *whole >= std::numeric_limits<int>::min() &&
                                                   *whole <= std::numeric_limits<int>::max()) {
            out.diveNumber = static_cast<int>(*whole);
        }
    }
    return out;
}

std::vector<GarminDive> dives(const nlohmann::json& list) {
    std::vector<GarminDive> out;
    if (!list.is_array()) {
        return out;
    }
    for (const auto& item : list) {
        if (!item.is_object()) {
            return {};
        }
    }
    for (const auto& item : list) {
        if (auto d = dive(item)) {
            out.push_back(std::move(*d));
        }
    }
    return out;
}

} // namespace GarminParser

} // namespace ostrakel
