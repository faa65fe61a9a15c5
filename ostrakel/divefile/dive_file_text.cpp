// Date-time, duration and number texts of dive files.
#include "ostrakel/divefile/dive_file_text.hpp"

#include "ostrakel/divefile/dive_file_text_internal.hpp"

#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/numeric.hpp"

#include <array>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

namespace ostrakel::DiveFileImport {

namespace {

std::string_view trimEnds(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

/// Reads exactly `count` ASCII digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

struct LocalForm {
    char separator;
    bool seconds;
    bool millis;
};

std::optional<Date> localDate(std::string_view text, const LocalForm& form) {
    const std::size_t length = form.seconds ? (form.millis ? 23 : 19) : 16;
    if (text.size() != length || text[4] != '-' || text[7] != '-' || text[10] != form.separator ||
        text[13] != ':' || (form.seconds && text[16] != ':') || (form.millis && text[19] != '.')) {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = form.seconds ? digits(text, 17, 2) : std::optional(0);
    const auto milli = form.millis ? digits(text, 20, 3) : std::optional(0);
    if (!year || !month || !day || !hour || !minute || !second || !milli) {
        return std::nullopt;
    }
    return detail::localDateTime({*year, *month, *day, *hour, *minute, *second, *milli});
}

} // namespace

std::string_view trimmed(std::string_view text) {
    return trimEnds(text, " \t\r\n");
}

std::optional<Date> date(std::string_view text) {
    const auto t = trimEnds(text, " \t");
    if (auto d = parseInternetDateTime(t, FractionalSeconds::refused)) {
        return d;
    }
    if (auto d = parseInternetDateTime(t, FractionalSeconds::allowed)) {
        return d;
    }
    static constexpr std::array<LocalForm, 4> forms{
        LocalForm{'T', true, false}, LocalForm{'T', false, false}, LocalForm{'T', true, true},
        LocalForm{' ', true, false}};
    for (const auto& form : forms) {
        if (auto d = localDate(t, form)) {
            return d;
        }
    }
    return std::nullopt;
}

bool hasZone(std::string_view text) {
    const auto t = trimEnds(text, " \t");
    const auto at = t.find_first_of("T ");
    if (at == std::string_view::npos) {
        return false;
    }
    const auto time = t.substr(at + 1);
    return time.ends_with('Z') || time.ends_with('z') || time.find('+') != std::string_view::npos ||
           time.find('-') != std::string_view::npos;
}

std::optional<double> number(std::string_view text) {
    const auto t = trimEnds(text, " \t");
    const auto word = t.substr(0, t.find(' '));
    const auto value = parseDouble(word);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    double out = *value;
    if (t.ends_with("ft")) {
        out *= 0.3048;
    } else if (t.ends_with('F')) {
        out = (out - 32) * 5 / 9;
    }
    return std::isfinite(out) ? std::optional(out) : std::nullopt;
}

std::optional<double> seconds(std::string_view text) {
    const bool minutes = text.find("min") != std::string_view::npos;
    std::string rest(text);
    for (const std::string_view unit : {std::string_view("min"), std::string_view("s")}) {
        for (auto at = rest.find(unit); at != std::string::npos; at = rest.find(unit, at)) {
            rest.erase(at, unit.size());
        }
    }
    std::vector<double> numbers;
    std::string_view left = trimmed(rest);
    while (!left.empty()) {
        const auto colon = left.find(':');
        const auto piece = left.substr(0, colon);
        if (const auto v = parseDouble(piece); v && std::isfinite(*v)) {
            numbers.push_back(*v);
        }
        if (colon == std::string_view::npos) {
            break;
        }
        left.remove_prefix(colon + 1);
    }
    double value = 0;
    switch (numbers.size()) {
    case 1:
        value = minutes ? numbers[0] * 60 : numbers[0];
        break;
    case 2:
        value = numbers[0] * 60 + numbers[1];
        break;
    case 3:
        value = numbers[0] * 3600 + numbers[1] * 60 + numbers[2];
        break;
    default:
        return std::nullopt;
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace ostrakel::DiveFileImport

namespace ostrakel {

std::optional<Date> detail::localDateTime(const LocalTime& t) {
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59 || t.millisecond < 0 ||
        t.millisecond > 999) {
        return std::nullopt;
    }
    static constexpr std::array<int, 12> monthDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    if (t.day > monthDays[static_cast<std::size_t>(t.month - 1)] ||
        (t.month == 2 && t.day == 29 && !leap)) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&tm);
    if (seconds == static_cast<std::time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11)) {
        return std::nullopt;
    }
    return Date::fromSecondsSince1970(static_cast<double>(seconds) + t.millisecond / 1000.0);
}

} // namespace ostrakel
