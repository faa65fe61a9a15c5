// When a cached tile is fresh, what to do when one is asked for, and which tiles make room.
#include "ostrakel/sites/tile_cache_policy.hpp"

#include "ostrakel/sites/osm_tiles.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace ostrakel {

namespace {

// Decides how long a map tile stays fresh, whether a request may use the stored copy, and which
// tiles to give up when the cache is too large; it also converts tile records to and from JSON.
// Nothing here touches files or the network: callers pass in headers, records and the current time
// and act on the result. freshUntil() yields the date that decide() later compares with the clock,
// and evictionPlan() orders the same records by last access.
std::string_view trimmed(std::string_view text, std::string_view blanks = " \t") {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Only the header's name is lowercased, so the wanted name must be passed in lower case already or
// it never matches.
std::optional<std::string> headerValue(const std::vector<HttpHeader>& headers,
                                       std::string_view lowerName) {
    for (const auto& header : headers) {
        if (lowerCased(header.name) == lowerName) {
            return header.value;
        }
    }
    return std::nullopt;
}

// Infinity and not-a-number are treated like unreadable text, which keeps them out of the date
// sums in freshUntil().
std::optional<double> finiteNumber(std::string_view text) {
    const auto value = parseDouble(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// The exact length and the digit test refuse signs and blanks, so "+6" is no day. The callers ask
// for at most 4 digits, far below the range of int.
std::optional<int> digits(std::string_view text, std::size_t count) {
    if (text.size() != count) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, which puts a leap day at its very end. 1970-01-01 becomes
    // year 1969, month 10: era 4, year of era 369, day of year 306, day of era 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first: January of year 0
    // becomes year -1, which must land in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = y - era * 400;
    const int mp = (m + 9) % 12;
    // Gives the days before the month, counted from March: April is month 1, and (153 + 2) / 5 =
    // 31.
    const auto doy = (153 * mp + 2) / 5 + d - 1;
    const auto doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

Date jsonDate(const nlohmann::json& json, const char* name) {
    const auto found = json.find(name);
    if (found == json.end() || !found->is_number()) {
        throw JsonReadError(std::string("tile record: \"") + name + "\" must be a number");
    }
    const double value = found->get<double>();
    if (!std::isfinite(value)) {
        throw JsonReadError(std::string("tile record: \"") + name + "\" is not finite");
    }
    return Date{value};
}

std::optional<std::string> jsonText(const nlohmann::json& json, const char* name) {
    const auto found = json.find(name);
    if (found == json.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw JsonReadError(std::string("tile record: \"") + name + "\" must be a string");
    }
    return found->get<std::string>();
}

std::int64_t saturatedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    // A sum can overflow only when both numbers have the same sign, so the sign of b tells which
    // end of the range was passed.
    if (__builtin_add_overflow(a, b, &out)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

} // namespace

nlohmann::json toJson(const TileMeta& meta) {
    // JSON has no form for infinity or not-a-number; the library would write null, which
    // jsonDate() refuses when the record is read back.
    for (const Date date : {meta.fetchedAt, meta.freshUntil, meta.lastAccess}) {
        if (!std::isfinite(date.secondsSince2001)) {
            throw Error("tile record: a date is not finite");
        }
    }
    nlohmann::json out{{"bytes", meta.bytes},
                       {"fetchedAt", meta.fetchedAt.secondsSince2001},
                       {"freshUntil", meta.freshUntil.secondsSince2001},
                       {"lastAccess", meta.lastAccess.secondsSince2001}};
    if (meta.etag) {
        out["etag"] = *meta.etag;
    }
    if (meta.lastModified) {
        out["lastModified"] = *meta.lastModified;
    }
    return out;
}

TileMeta tileMetaFromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw JsonReadError("tile record: not an object");
    }
    const auto bytes = json.find("bytes");
    // The order of the tests matters: the type comes first, then the unsigned upper bound, and
    // only then the signed read, which would misrepresent a value above the 64-bit signed maximum.
    // A number written as 12.0 is refused too, since it is not stored as an integer.
    if (bytes == json.end() || !bytes->is_number_integer() ||
        (bytes->is_number_unsigned() &&
         bytes->get<std::uint64_t>() >
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) ||
        bytes->get<std::int64_t>() < 0) {
        throw JsonReadError("tile record: \"bytes\" must be a whole number of at least 0");
    }
    TileMeta meta;
    meta.bytes = bytes->get<std::int64_t>();
    meta.fetchedAt = jsonDate(json, "fetchedAt");
    meta.freshUntil = jsonDate(json, "freshUntil");
    meta.lastAccess = jsonDate(json, "lastAccess");
    meta.etag = jsonText(json, "etag");
    meta.lastModified = jsonText(json, "lastModified");
    return meta;
}

// The base class takes its message at construction, before kind_ exists, so the lambda works on
// the parameters. A status given with a kind other than unavailable is stored as 0, so it cannot
// make two equal kinds compare as different.
TileCacheError::TileCacheError(Kind kind, std::int64_t status)
    : Error([&] {
          switch (kind) {
          case Kind::unavailable:
              return "tile unavailable (" + std::to_string(status) + ")";
          case Kind::invalidTile:
              return std::string("invalid tile");
          case Kind::notCached:
              return std::string("tile not cached");
          }
          return std::string("tile cache error");
      }()),
      kind_(kind), status_(kind == Kind::unavailable ? status : 0) {}

namespace TileCachePolicy {

Date freshUntil(const std::vector<HttpHeader>& headers, Date now) {
    std::optional<Date> serverLimit;
    if (const auto control = headerValue(headers, "cache-control")) {
        std::string_view rest = *control;
        for (;;) {
            const auto comma = rest.find(',');
            const std::string_view piece = trimmed(rest.substr(0, comma));
            const auto equals = piece.find('=');
            // A directive needs text on both sides of the equals sign; "no-cache" and "max-age="
            // are passed over.
            if (equals != std::string_view::npos && equals > 0 && equals + 1 < piece.size()) {
                const std::string_view name = piece.substr(0, equals);
                // Quotes are stripped along with spaces, so max-age="600" also reads as 600.
                const std::string_view value = trimmed(piece.substr(equals + 1), "\" ");
                if (lowerCased(name) == "max-age") {
                    if (const auto seconds = finiteNumber(value)) {
                        double age = 0;
                        if (const auto ageText = headerValue(headers, "age")) {
                            age = finiteNumber(trimmed(*ageText)).value_or(0);
                        }
                        // A max-age of 864000 with an Age of 86400 leaves 777600 seconds, or 9
                        // days. An Age beyond max-age leaves 0, not a date in the past; that still
                        // counts as a limit, so "Expires" is not consulted.
                        serverLimit = Date{now.secondsSince2001 + std::max(*seconds - age, 0.0)};
                    }
                }
            }
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    if (!serverLimit) {
        if (const auto expires = headerValue(headers, "expires")) {
            serverLimit = parseHTTPDate(*expires);
        }
    }
    const Date floor{now.secondsSince2001 + OSMTiles::minimumFreshness};
    // The server can only lengthen the time: max-age=0, or an "Expires" that is past or
    // unreadable, ends at the floor.
    return serverLimit && *serverLimit > floor ? *serverLimit : floor;
}

std::optional<Date> parseHTTPDate(std::string_view text) {
    static constexpr std::array<std::string_view, 7> days = {"Mon", "Tue", "Wed", "Thu",
                                                             "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Trimming must come first, because the checks below rely on fixed offsets and a total length
    // of 29.
    text = trimmed(text);
    // "Sun, 06 Nov 1994 08:49:37 GMT": every field at a fixed place.
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
        return std::nullopt;
    }
    // The weekday only has to be one of the seven names; the date is computed from the other
    // fields.
    if (std::find(days.begin(), days.end(), text.substr(0, 3)) == days.end()) {
        return std::nullopt;
    }
    const auto month = std::find(months.begin(), months.end(), text.substr(8, 3));
    const auto day = digits(text.substr(5, 2), 2);
    const auto year = digits(text.substr(12, 4), 4);
    const auto hour = digits(text.substr(17, 2), 2);
    const auto minute = digits(text.substr(20, 2), 2);
    const auto second = digits(text.substr(23, 2), 2);
    // Must precede the lines below, which use the month iterator as an index and dereference the
    // numbers.
    if (month == months.end() || !day || !year || !hour || !minute || !second) {
        return std::nullopt;
    }
    const int m = static_cast<int>(month - months.begin()) + 1;
    static constexpr std::array<int, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = lengths[static_cast<std::size_t>(m - 1)] + (m == 2 && isLeap(*year));
    // Second 60 is let through for leap seconds and gives the same instant as second 0 of the next
    // minute.
    if (*day < 1 || *day > length || *hour > 23 || *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    const std::int64_t epochDays = daysFromCivil(*year, m, *day);
    // For 06 Nov 1994 08:49:37 this is 9075 days * 86400 + 28800 + 2940 + 37 = 784111777.
    const double seconds =
        static_cast<double>(epochDays) * 86'400.0 + *hour * 3'600.0 + *minute * 60.0 + *second;
    return Date::fromSecondsSince1970(seconds);
}

Decision decide(const TileMeta* meta, bool fileExists, Date now) {
    if (meta == nullptr || !fileExists) {
        return Decision::download;
    }
    // At the very instant of freshUntil the tile is already due for revalidation.
    return now < meta->freshUntil ? Decision::useCached : Decision::revalidate;
}

std::vector<std::string> evictionPlan(const std::map<std::string, TileMeta, std::less<>>& index,
                                      std::int64_t capBytes, double targetFraction) {
    std::int64_t total = 0;
    for (const auto& [path, meta] : index) {
        total = saturatedAdd(total, meta.bytes);
    }
    if (total <= capBytes) {
        return {};
    }
    const std::int64_t target = clampedInt64(static_cast<double>(capBytes) * targetFraction,
                                             std::numeric_limits<std::int64_t>::min(),
                                             std::numeric_limits<std::int64_t>::max(), 0);
    // Pointers into the map spare copying the records while sorting; they stay valid because the
    // index is not changed here.
    std::vector<const std::pair<const std::string, TileMeta>*> order;
    order.reserve(index.size());
    for (const auto& entry : index) {
        order.push_back(&entry);
    }
    // The map iterates in path order, so a stable sort by date keeps ties by path.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return a->second.lastAccess < b->second.lastAccess;
    });
    std::vector<std::string> plan;
    for (const auto* entry : order) {
        // Tested before each tile, so the last one taken may carry the total below the target.
        // With a cap of 1000, a fraction of 0.8 and 1100 bytes in tiles of 200 or more, two tiles
        // of 200 go (900, then 700) and the rest stay.
        if (total <= target) {
            break;
        }
        plan.push_back(entry->first);
        total = saturatedAdd(total, -entry->second.bytes);
    }
    return plan;
}

} // namespace TileCachePolicy

} // namespace ostrakel
