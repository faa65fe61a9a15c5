// Trip time texts and instants through integer civil arithmetic and zone offsets: the system's
// zone files first, the ICU data where a zone has no readable file.
#include "ostrakel/trips/trip_time.hpp"

#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/zoneinfo.hpp"

#include <nlohmann/json.hpp>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace ostrakel {

namespace {

// Converts between civil date texts and epoch instants in a zone, and looks up airports in a table
// that is read once. parseFixed() makes a Local of a text, epochSeconds() turns it into an instant
// with the help of offsetSeconds(), and brokenDown() goes the other way. Zone names given by
// callers pass through resolve(), which ends at UTC if need be. floorDiv() rounds down rather than
// toward zero, so moments before 1970 fall into the right second and day: floorDiv(-1, 1000) is
// -1. The airport functions share table() and compare through normalizeIata().
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

/// Making a zone reads the library's resource data each time; a thread keeps the zones it met
/// (none for an unknown name), a bounded number of them.
const icu::TimeZone* icuZone(std::string_view id) {
    // The cache owns the zones, so a returned pointer is for this thread only and for use before
    // the next call, which may empty the cache.
    thread_local std::map<std::string, std::unique_ptr<icu::TimeZone>, std::less<>> zones;
    if (const auto found = zones.find(id); found != zones.end()) {
        return found->second.get();
    }
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(text));
    // ICU answers an unknown name with its "unknown" zone instead of null; that is turned into
    // null here, and the null is cached as well.
    if (zone && *zone == icu::TimeZone::getUnknown()) {
        zone.reset();
    }
    // Emptied before the new zone goes in, so the pointer returned below stays good.
    if (zones.size() >= 256) {
        zones.clear();
    }
    return zones.insert_or_assign(std::string(id), std::move(zone)).first->second.get();
}

std::optional<TripTime::Local> parseFixed(std::string_view text, bool withTime) {
    using TripTime::digits;
    const std::size_t size = withTime ? 16 : 10;
    // The size test has to come first, since the fixed positions are read without further checks.
    // The accepted shapes are 2024-05-10 and 2024-05-10T14:30.
    if (text.size() != size || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    if (withTime && (text[10] != 'T' || text[13] != ':')) {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 7);
    const auto day = digits(text, 8, 10);
    // The month is checked before daysIn() is asked for its length. 2024-02-29 passes, 2023-02-29
    // does not.
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 ||
        *day > TripTime::daysIn(*year, *month)) {
        return std::nullopt;
    }
    // A date alone stands for 00:00, which is what dayStart() builds on.
    TripTime::Local local{*year, *month, *day, 0, 0};
    if (withTime) {
        const auto hour = digits(text, 11, 13);
        const auto minute = digits(text, 14, 16);
        // digits() yields no negative values, so the upper bounds are enough; 24:00 is refused.
        if (!hour || !minute || *hour > 23 || *minute > 59) {
            return std::nullopt;
        }
        local.hour = *hour;
        local.minute = *minute;
    }
    return local;
}

TripTime::Local brokenDown(std::int64_t ms, const TripZone& zone) {
    const std::int64_t s = floorDiv(ms, 1000);
    const std::int64_t shifted = s + TripTime::offsetSeconds(zone, s);
    // Rounding down keeps rest within 0 to 86,399. In UTC, -1 ms gives second -1, day -1 and rest
    // 86,399, which is 1969-12-31 23:59.
    const std::int64_t days = floorDiv(shifted, 86'400);
    const std::int64_t rest = shifted - days * 86'400;
    TripTime::Local local = TripTime::civilFromDays(days);
    local.hour = rest / 3600;
    local.minute = (rest % 3600) / 60;
    return local;
}

} // namespace

namespace TripTime {

// Reads the half-open range from..to. Signs and blanks are refused, and an empty range counts as
// 0.
std::optional<std::int64_t> digits(std::string_view bytes, std::size_t from, std::size_t to) {
    if (to > bytes.size() || from > to) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (bytes[i] - '0');
    }
    return value;
}

std::int64_t daysIn(std::int64_t year, std::int64_t month) {
    static constexpr std::int64_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        // Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    // The clamp keeps the index inside the table for a month out of range.
    return lengths[std::clamp<std::int64_t>(month, 1, 12) - 1];
}

std::optional<Local> parseLocal(std::string_view text) {
    return parseFixed(text, true);
}
std::optional<Local> parseDate(std::string_view text) {
    return parseFixed(text, false);
}
bool localOk(std::string_view text) {
    // An empty text passes as a field left open, although parseLocal() itself refuses it; dateOk()
    // and zoneOk() do the same.
    return text.empty() || parseLocal(text).has_value();
}
bool dateOk(std::string_view text) {
    return text.empty() || parseDate(text).has_value();
}
bool zoneOk(std::string_view text) {
    return text.empty() || zoneOf(text).has_value();
}

std::optional<TripZone> zoneOf(std::string_view text) {
    if (text.empty() || detail::trips::utf16Units(text) > 64) {
        return std::nullopt;
    }
    // Names need a slash, as in Europe/Berlin, with UTC as the one exception, so short names such
    // as EST are refused even though ICU knows them.
    if (text.find('/') == std::string_view::npos && text != "UTC") {
        return std::nullopt;
    }
    // One source knowing the zone is enough, as offsetSeconds() can work from either.
    if (!Zoneinfo::zone(text) && !icuZone(text)) {
        return std::nullopt;
    }
    return TripZone{std::string(text)};
}

TripZone resolve(std::string_view zone, std::string_view fallback) {
    if (auto found = zoneOf(zone)) {
        return *found;
    }
    if (auto found = zoneOf(fallback)) {
        return *found;
    }
    return TripZone{"UTC"};
}

std::int64_t offsetSeconds(const TripZone& zone, std::int64_t epochSeconds) {
    // The library's own data lags the rules a country changes; the system's files follow them.
    if (const auto file = Zoneinfo::zone(zone.id)) {
        return file->offsetAt(epochSeconds);
    }
    const icu::TimeZone* tz = icuZone(zone.id);
    if (!tz) {
        // A zone that neither source knows, or that ICU fails on, counts as UTC.
        return 0;
    }
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes milliseconds, and false says the instant is UTC rather than local time. The
    // standard offset and the daylight saving part come back separately in milliseconds and are
    // summed.
    tz->getOffset(static_cast<UDate>(epochSeconds) * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) {
        return 0;
    }
    return (static_cast<std::int64_t>(raw) + dst) / 1000;
}

std::int64_t epochSeconds(const Local& local, const TripZone& zone) {
    // The local time is first read as if it were UTC. The true instant differs from that by the
    // zone's offset, which itself depends on the instant, so the offsets a day earlier and a day
    // later serve as candidates around a possible change.
    const std::int64_t asUtc = daysFromCivil(local.year, local.month, local.day) * 86'400 +
                               local.hour * 3600 + local.minute * 60;
    const std::int64_t before = offsetSeconds(zone, asUtc - 86'400);
    const std::int64_t after = offsetSeconds(zone, asUtc + 86'400);
    // A candidate is right when the zone really has that offset at the resulting instant. An hour
    // that occurs twice gets its first pass: 2024-10-27 02:30 in Berlin tries +2 h, and 00:30 UTC
    // still has +2 h.
    if (offsetSeconds(zone, asUtc - before) == before) {
        return asUtc - before;
    }
    // Needed when the change lies between the earlier sample and the local time: for 2024-03-31
    // 12:00 in Berlin the day before gives +1 h, which fails, and +2 h holds at 10:00 UTC.
    if (offsetSeconds(zone, asUtc - after) == after) {
        return asUtc - after;
    }
    // Neither offset fits a local time the clocks skip. The offset before the change moves it
    // forward: 2024-03-31 02:30 in Berlin becomes 01:30 UTC, which the clock there shows as 03:30.
    return asUtc - before;
}

std::optional<std::int64_t> epoch(std::string_view local, std::string_view zone,
                                  std::string_view fallback) {
    const auto parsed = parseLocal(local);
    if (!parsed) {
        return std::nullopt;
    }
    // Only an unreadable time text gives none; an unusable zone is replaced by resolve().
    return epochSeconds(*parsed, resolve(zone, fallback)) * 1000;
}

std::optional<std::int64_t> dayStart(std::string_view date, std::string_view zone,
                                     std::string_view fallback) {
    const auto parsed = parseDate(date);
    if (!parsed) {
        return std::nullopt;
    }
    // Where the clocks skip midnight, epochSeconds() moves the start forward by the skipped span,
    // so the day begins at 01:00 after a one-hour jump.
    return epochSeconds(*parsed, resolve(zone, fallback)) * 1000;
}

std::string local(std::int64_t ms, std::string_view zone, std::string_view fallback) {
    return format(brokenDown(ms, resolve(zone, fallback)));
}

std::string dateString(std::int64_t ms, std::string_view zone, std::string_view fallback) {
    // The first ten characters are the date for years 0 to 9999, which pad() fills to four digits.
    return local(ms, zone, fallback).substr(0, 10);
}

std::string shortText(std::int64_t ms, std::string_view zone, std::string_view fallback,
                      std::string_view language, bool withDate) {
    const Local l = brokenDown(ms, resolve(zone, fallback));
    std::string time = pad(l.hour, 2);
    time += ':';
    time += pad(l.minute, 2);
    if (!withDate) {
        return time;
    }
    std::string out;
    // Any tag beginning with zh matches, while English must be exactly "en". The three forms are
    // 5月10日 14:30, day with month name and time, and 10.05 14:30 for the other languages.
    if (language.starts_with("zh")) {
        out = std::to_string(l.month);
        out += "月";
        out += std::to_string(l.day);
        out += "日 ";
    } else if (language == "en") {
        out = pad(l.day, 2);
        out += ' ';
        out += enMonths[static_cast<std::size_t>(std::clamp<std::int64_t>(l.month, 1, 12) - 1)];
        out += ' ';
    } else {
        out = pad(l.day, 2);
        out += '.';
        out += pad(l.month, 2);
        out += ' ';
    }
    out += time;
    return out;
}

bool sameLocalDay(std::int64_t a, std::int64_t b, std::string_view zone,
                  std::string_view fallback) {
    // Both instants are read in one zone, since the day depends on it: 23:00 UTC and 01:00 UTC the
    // next day share a day in Berlin.
    const TripZone resolved = resolve(zone, fallback);
    const Local la = brokenDown(a, resolved);
    const Local lb = brokenDown(b, resolved);
    return la.year == lb.year && la.month == lb.month && la.day == lb.day;
}

std::int64_t ceilMinute(std::int64_t ms) {
    // A full minute stays as it is, anything beyond moves up: 60,000 stays 60,000 and 60,001
    // becomes 120,000.
    return floorDiv(ms + 59'999, 60'000) * 60'000;
}

std::optional<std::int64_t> ms(double secondsSince1970) {
    if (!std::isfinite(secondsSince1970)) {
        return std::nullopt;
    }
    return roundedInt64(secondsSince1970 * 1000.0);
}

std::string deviceZone() {
    // ICU hands over ownership of the detected zone, so the pointer is held here to free it.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone) {
        return "UTC";
    }
    icu::UnicodeString id;
    zone->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

std::string pad(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    // Longer numbers are not cut, and negative ones are left without padding.
    if (value >= 0 && static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

std::string format(const Local& l) {
    std::string out = pad(l.year, 4);
    out += '-';
    out += pad(l.month, 2);
    out += '-';
    out += pad(l.day, 2);
    out += 'T';
    out += pad(l.hour, 2);
    out += ':';
    out += pad(l.minute, 2);
    return out;
}

std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    // An era is 400 years, or 146,097 days, after which the calendar repeats. The shift by 399
    // makes the division round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = month > 2 ? month - 3 : month + 9;
    // The fraction gives the days before a month counted from March: April, mp 1, gives 155 / 5 =
    // 31, and May, mp 2, gives 308 / 5 = 61.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719,468 is the day count from 0000-03-01 to 1970-01-01. For that last date era is 4 and doe
    // 135,080, so 584,388 + 135,080 - 719,468 = 0.
    return era * 146'097 + doe - 719'468;
}

Local civilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: doe 146,096 gives 145,999 / 365 = 399, where 146,000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of daysFromCivil(): day 30 gives 152 / 153 = 0, March, and day 31
    // gives 157 / 153 = 1, April.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the civil year that follows the March-based one.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return Local{year, month, day, 0, 0};
}

} // namespace TripTime

namespace Airports {
namespace {

struct Entry {
    std::string zone;
    std::string city;
    /// The city's Russian name, the entry's third text; empty where it has none.
    std::string russianCity;
};

using Table = std::map<std::string, Entry, std::less<>>;

const Table& table() {
    // Initialised on first use, once even with several threads calling. A failed read leaves the
    // table empty for the rest of the run.
    static const Table loaded = [] {
        Table out;
        try {
            const auto bytes = ResourceBundle::shared().readBytes("airports", "json");
            if (!bytes) {
                return out;
            }
            const auto json = nlohmann::json::parse(*bytes);
            if (!json.is_object()) {
                return out;
            }
            for (const auto& [code, value] : json.items()) {
                // An entry of the wrong type discards the whole table, whereas an array of fewer
                // than two texts is merely left out.
                if (!value.is_array()) {
                    return Table{};
                }
                for (const auto& element : value) {
                    if (!element.is_string()) {
                        return Table{};
                    }
                }
                if (value.size() >= 2) {
                    out.emplace(code,
                                Entry{value[0].get<std::string>(), value[1].get<std::string>(),
                                      value.size() >= 3 ? value[2].get<std::string>() : ""});
                }
            }
        } catch (const std::exception&) {
            // Malformed JSON makes parse() throw; callers then see an empty table instead of the
            // exception.
            return Table{};
        }
        return out;
    }();
    return loaded;
}

} // namespace

std::optional<std::string> zone(std::string_view code) {
    // The typed code is trimmed and upper-cased before the search, so it can match only keys
    // stored in upper case.
    const auto found = table().find(detail::trips::normalizeIata(code));
    if (found == table().end()) {
        return std::nullopt;
    }
    return found->second.zone;
}

std::optional<std::string> city(std::string_view code) {
    const auto found = table().find(detail::trips::normalizeIata(code));
    if (found == table().end()) {
        return std::nullopt;
    }
    return found->second.city;
}

std::optional<std::string> cityIn(std::string_view code, std::string_view language) {
    const auto found = table().find(detail::trips::normalizeIata(code));
    if (found == table().end()) {
        return std::nullopt;
    }
    if (language == "ru" && !found->second.russianCity.empty()) {
        return found->second.russianCity;
    }
    return found->second.city;
}

std::size_t count() {
    return table().size();
}

std::vector<std::string> codes() {
    std::vector<std::string> out;
    out.reserve(table().size());
    for (const auto& entry : table()) {
        out.push_back(entry.first);
    }
    return out;
}

std::optional<std::string> find(std::string_view typed) {
    // Three attempts follow in order: the whole text as a code, a single code among its words,
    // then the whole text as a city name. "Munich (MUC)" is settled by the second if the table
    // holds MUC.
    const std::string whole = detail::trips::normalizeIata(typed);
    if (table().contains(whole)) {
        return whole;
    }
    const auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::optional<std::string> named;
    const auto name = [&named](const std::string& code) {
        // named has three states: none so far, one code, or an empty text once two different codes
        // were met. The empty text differs from every real code, so the ambiguity lasts; the same
        // code met again changes nothing.
        if (named && *named != code) {
            named = std::string{};
            return;
        }
        named = code;
    };
    // Words of plain letters; any other byte, a blank, a bracket or a letter of another
    // script, ends one, so no code is read out of a longer word.
    std::size_t at = 0;
    while (at < whole.size()) {
        if (!isLetter(whole[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < whole.size() && isLetter(whole[end])) {
            ++end;
        }
        // A neighbouring byte of 0x80 or more is taken as part of the same word, so FRA is not
        // read out of "FRAÜ".
        const bool wordEnds =
            end == whole.size() || (static_cast<unsigned char>(whole[end]) < 0x80);
        const bool wordStarts = at == 0 || (static_cast<unsigned char>(whole[at - 1]) < 0x80);
        if (end - at == 3 && wordEnds && wordStarts) {
            const std::string word = whole.substr(at, 3);
            if (table().contains(word)) {
                name(word);
            }
        }
        at = end;
    }
    if (named) {
        // Two different codes in the text give none, without falling back to the city names.
        return named->empty() ? std::nullopt : named;
    }
    for (const auto& [code, entry] : table()) {
        // A code whose two names both match is reported twice, which name() tolerates. A city with
        // several airports ends up ambiguous and gives none; serving() lists them.
        for (const std::string* city : {&entry.city, &entry.russianCity}) {
            if (!city->empty() && detail::trips::normalizeIata(*city) == whole) {
                name(code);
            }
        }
    }
    return named && !named->empty() ? named : std::nullopt;
}

std::vector<std::string> serving(std::string_view typed) {
    const std::string whole = detail::trips::normalizeIata(typed);
    std::vector<std::string> out;
    if (whole.empty()) {
        return out;
    }
    for (const auto& [code, entry] : table()) {
        for (const std::string* city : {&entry.city, &entry.russianCity}) {
            if (!city->empty() && detail::trips::normalizeIata(*city) == whole) {
                out.push_back(code);
                // Keeps a code from being listed twice when both of its names match.
                break;
            }
        }
    }
    return out;
}

} // namespace Airports

} // namespace ostrakel
