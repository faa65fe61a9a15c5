// JSON and text forms of dates: the data folder's form, the account server's form and the
// internet date-time text.
#include "ostrakel/util/date_coding.hpp"

#include "ostrakel/util/civil_day.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace ostrakel {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

using CivilDay::floorDiv;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `count` ASCII digits at `pos`.
std::optional<int> digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!isDigit(text[i])) {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

[[noreturn]] void throwDate() {
    throw DecodingError("date");
}

Date decodeSyncDate(const nlohmann::json& json) {
    if (json.is_number_unsigned()) {
        // Counts beyond the signed 64-bit range are read as fractional counts would be.
        return Date::fromMillisecondsSince1970(static_cast<double>(json.get<std::uint64_t>()));
    }
    if (json.is_number_integer()) {
        return Date::fromMillisecondsSince1970(static_cast<double>(json.get<std::int64_t>()));
    }
    if (json.is_number_float()) {
        const double count = json.get<double>();
        if (!std::isfinite(count)) {
            throwDate();
        }
        return Date::fromMillisecondsSince1970(count);
    }
    if (json.is_string()) {
        if (auto date = parseInternetDateTime(json.get_ref<const std::string&>(),
                                              FractionalSeconds::refused)) {
            return *date;
        }
    }
    throwDate();
}

} // namespace

nlohmann::json encodeDate(Date date, DateCoding coding) {
    switch (coding) {
    case DateCoding::store:
        if (!std::isfinite(date.secondsSince2001)) {
            throw EncodingError("a date that is not a finite number cannot be written");
        }
        return date.secondsSince2001;
    case DateCoding::sync:
        if (auto milliseconds = date.roundedMillisecondsSince1970()) {
            return *milliseconds;
        }
        throw EncodingError("a date outside the 64-bit millisecond range cannot be written");
    }
    throw EncodingError("unknown date coding");
}

Date decodeDate(const nlohmann::json& json, DateCoding coding) {
    switch (coding) {
    case DateCoding::store:
        if (json.is_number()) {
            const double seconds = json.get<double>();
            if (std::isfinite(seconds)) {
                return Date{seconds};
            }
        }
        throwDate();
    case DateCoding::sync:
        return decodeSyncDate(json);
    }
    throwDate();
}

std::optional<Date> parseInternetDateTime(std::string_view text, FractionalSeconds fraction) {
    // YYYY-MM-DDTHH:MM:SS is 19 characters; the zone adds at least one.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    const auto second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12 ||
        *day < 1 || *day > CivilDay::daysIn(*year, *month) || *hour > 23 || *minute > 59 ||
        *second > 59) {
        return std::nullopt;
    }
    std::size_t pos = 19;
    double fractionSeconds = 0;
    if (text[pos] == '.') {
        if (fraction == FractionalSeconds::refused) {
            return std::nullopt;
        }
        const std::size_t start = pos + 1;
        pos = start;
        while (pos < text.size() && isDigit(text[pos])) {
            ++pos;
        }
        if (pos == start) {
            return std::nullopt;
        }
        const std::string digits = "0" + std::string(text.substr(start - 1, pos - start + 1));
        std::from_chars(digits.data(), digits.data() + digits.size(), fractionSeconds);
    }
    std::int64_t offsetSeconds = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        const auto offsetHours = digitsAt(text, pos + 1, 2);
        const auto offsetMinutes = digitsAt(text, pos + 4, 2);
        if (!offsetHours || !offsetMinutes || text[pos + 3] != ':' || *offsetHours > 23 ||
            *offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = sign * (*offsetHours * 3600 + *offsetMinutes * 60);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    const std::int64_t seconds = CivilDay::fromCivil(*year, *month, *day) * kSecondsPerDay +
                                 *hour * 3600 + *minute * 60 + *second - offsetSeconds;
    return Date::fromSecondsSince1970(static_cast<double>(seconds) + fractionSeconds);
}

std::string formatInternetDateTime(Date date, InternetDatePrecision precision) {
    const auto milliseconds = date.roundedMillisecondsSince1970();
    if (!milliseconds) {
        throw EncodingError("a date that is not finite or out of range cannot be written as text");
    }
    const std::int64_t seconds = floorDiv(*milliseconds, 1000);
    const std::int64_t millisecondPart = *milliseconds - seconds * 1000;
    const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
    const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
    const CivilDay::Ymd civil = CivilDay::toCivil(days);
    std::string text =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", civil.year, civil.month, civil.day,
                    secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    switch (precision) {
    case InternetDatePrecision::seconds:
        break;
    case InternetDatePrecision::milliseconds:
        text += fmt::format(".{:03}", millisecondPart);
        break;
    }
    text += 'Z';
    return text;
}

} // namespace ostrakel
