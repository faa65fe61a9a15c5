// The Gregorian calendar in one named time zone: the zone's rules from the system's zone files,
// the ICU calendar where the zone has no readable file.
#include "ostrakel/guided/guided_calendar.hpp"

#include "ostrakel/util/civil_day.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/zoneinfo.hpp"

#include <fmt/format.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cmath>

namespace ostrakel {

struct GuidedCalendar::Impl {
    std::shared_ptr<const TzifZone> file;
    std::unique_ptr<icu::Calendar> calendar;
};

namespace {

constexpr double kCalendarDayMs = 86'400'000.0;
/// Past ICU's range: the instants here are checked against it first.
constexpr std::int64_t kCalendarFar = std::int64_t{1} << 52;

std::int64_t flooredCount(double value) {
    return clampedInt64(std::floor(value), -kCalendarFar, kCalendarFar, 0);
}

/// The offset in milliseconds at an instant of ICU's range (whole milliseconds or not).
double zoneOffsetMs(const TzifZone& zone, UDate ms) {
    return zone.offsetAt(flooredCount(ms / 1000.0)) * 1000.0;
}

/// Milliseconds after local midnight, as the calendar's wall-clock comparisons take them.
double zoneWallMs(const TzifZone& zone, UDate ms) {
    const double local = ms + zoneOffsetMs(zone, ms);
    return local - std::floor(local / kCalendarDayMs) * kCalendarDayMs;
}

/// 00:00 of a local day (days from 1970-01-01): a midnight that occurs twice is its later
/// occurrence, one in a forward change is read with the offset before it, as the ICU calendar
/// reads them.
UDate zoneMidnight(const TzifZone& zone, std::int64_t day) {
    return static_cast<double>(zone.resolve(day * 86'400, TzifZone::Repeated::later).utcS) * 1000.0;
}

std::int64_t zoneLocalDay(const TzifZone& zone, UDate ms) {
    return flooredCount((ms + zoneOffsetMs(zone, ms)) / kCalendarDayMs);
}

std::unique_ptr<icu::Calendar> makeCalendar(std::string_view zoneId) {
    const auto id = icu::UnicodeString::fromUTF8(
        icu::StringPiece(zoneId.data(), static_cast<int32_t>(zoneId.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    if (!zone || *zone == icu::TimeZone::getUnknown()) {
        zone.reset(icu::TimeZone::createTimeZone("UTC"));
    }
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    calendar->setLenient(false);
    return calendar;
}

/// Milliseconds since 1970 as ICU keeps them; nothing for an instant it cannot hold.
std::optional<UDate> udate(Date instant) {
    const double ms = instant.secondsSince1970() * 1000.0;
    // ICU's range is about ±1.8e17 ms; beyond it the fields are meaningless.
    if (!std::isfinite(ms) || std::fabs(ms) > 1e17) {
        return std::nullopt;
    }
    return ms;
}

Date fromUDate(UDate ms) {
    return Date::fromMillisecondsSince1970(ms);
}

} // namespace

GuidedCalendar::GuidedCalendar(std::string_view zoneId)
    : zone_(zoneId), impl_(std::make_unique<Impl>(Impl{Zoneinfo::zone(zoneId), nullptr})) {
    if (!impl_->file) {
        impl_->calendar = makeCalendar(zoneId);
    }
}

GuidedCalendar::~GuidedCalendar() = default;

GuidedCalendar::GuidedCalendar(const GuidedCalendar& other) : GuidedCalendar(other.zone_) {}

GuidedCalendar& GuidedCalendar::operator=(const GuidedCalendar& other) {
    if (this != &other) {
        zone_ = other.zone_;
        impl_ = std::make_unique<Impl>(
            Impl{other.impl_->file, other.impl_->file ? nullptr : makeCalendar(zone_)});
    }
    return *this;
}

Date GuidedCalendar::startOfDay(Date instant) const {
    const auto ms = udate(instant);
    if (impl_->file && ms) {
        return fromUDate(zoneMidnight(*impl_->file, zoneLocalDay(*impl_->file, *ms)));
    }
    if (!impl_->calendar || !ms) {
        return instant;
    }
    UErrorCode status = U_ZERO_ERROR;
    impl_->calendar->setTime(*ms, status);
    impl_->calendar->set(UCAL_HOUR_OF_DAY, 0);
    impl_->calendar->set(UCAL_MINUTE, 0);
    impl_->calendar->set(UCAL_SECOND, 0);
    impl_->calendar->set(UCAL_MILLISECOND, 0);
    const UDate start = impl_->calendar->getTime(status);
    if (U_FAILURE(status)) {
        // A day that begins in a clock change has no 00:00; the lenient calendar finds its start.
        status = U_ZERO_ERROR;
        impl_->calendar->setLenient(true);
        impl_->calendar->setTime(*ms, status);
        impl_->calendar->set(UCAL_HOUR_OF_DAY, 0);
        impl_->calendar->set(UCAL_MINUTE, 0);
        impl_->calendar->set(UCAL_SECOND, 0);
        impl_->calendar->set(UCAL_MILLISECOND, 0);
        const UDate lenient = impl_->calendar->getTime(status);
        impl_->calendar->setLenient(false);
        return U_FAILURE(status) ? instant : fromUDate(lenient);
    }
    return fromUDate(start);
}

std::optional<Date> GuidedCalendar::addingDays(Date instant, int days) const {
    const auto ms = udate(instant);
    if (impl_->file && ms) {
        // Whole days of elapsed time, then back by the change of offset so the wall-clock time
        // stays; where that time does not exist on the new day, the later reading stands.
        const TzifZone& zone = *impl_->file;
        const double before = zoneOffsetMs(zone, *ms);
        const double wall = zoneWallMs(zone, *ms);
        double result = *ms + days * kCalendarDayMs;
        if (!udate(fromUDate(result))) {
            return std::nullopt;
        }
        if (zoneWallMs(zone, result) != wall) {
            const double after = zoneOffsetMs(zone, result);
            const double shift = std::fmod(before - after, kCalendarDayMs);
            if (shift != 0) {
                const double shifted = result + shift;
                if (zoneWallMs(zone, shifted) == wall || shift > 0) {
                    result = shifted;
                }
            }
        }
        return fromUDate(result);
    }
    if (!impl_->calendar || !ms) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    impl_->calendar->setTime(*ms, status);
    impl_->calendar->add(UCAL_DATE, days, status);
    const UDate result = impl_->calendar->getTime(status);
    return U_FAILURE(status) ? std::nullopt : std::optional<Date>(fromUDate(result));
}

std::optional<Date> GuidedCalendar::addingHours(Date instant, int hours) const {
    const auto ms = udate(instant);
    if (impl_->file && ms) {
        const double result = *ms + hours * 3'600'000.0;
        return udate(fromUDate(result)) ? std::optional<Date>(fromUDate(result)) : std::nullopt;
    }
    if (!impl_->calendar || !ms) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    impl_->calendar->setTime(*ms, status);
    impl_->calendar->add(UCAL_HOUR_OF_DAY, hours, status);
    const UDate result = impl_->calendar->getTime(status);
    return U_FAILURE(status) ? std::nullopt : std::optional<Date>(fromUDate(result));
}

std::optional<Date> GuidedCalendar::day(std::string_view text) const {
    if ((!impl_->file && !impl_->calendar) || text.size() != 10 || text[4] != '-' ||
        text[7] != '-') {
        return std::nullopt;
    }
    int fields[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (std::size_t i = 0; i < lengths[f]; ++i) {
            const char c = text[starts[f] + i];
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            fields[f] = fields[f] * 10 + (c - '0');
        }
    }
    if (fields[0] < 1 || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 ||
        fields[2] > CivilDay::daysIn(fields[0], fields[1])) {
        return std::nullopt;
    }
    if (impl_->file) {
        return fromUDate(
            zoneMidnight(*impl_->file, CivilDay::fromCivil(fields[0], fields[1], fields[2])));
    }
    // A real day whose midnight falls in a clock change still names its day: the lenient
    // calendar places it, and the start of the day is found from there.
    UErrorCode status = U_ZERO_ERROR;
    impl_->calendar->clear();
    impl_->calendar->setLenient(true);
    impl_->calendar->set(fields[0], fields[1] - 1, fields[2], 12, 0, 0);
    const UDate ms = impl_->calendar->getTime(status);
    impl_->calendar->setLenient(false);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return startOfDay(fromUDate(ms));
}

std::string GuidedCalendar::minuteText(Date instant) const {
    const auto ms = udate(instant);
    if (impl_->file && ms) {
        const std::int64_t minutes =
            flooredCount((*ms + zoneOffsetMs(*impl_->file, *ms)) / 60'000.0);
        const auto days = CivilDay::floorDiv(minutes, 1440);
        const auto civil = CivilDay::toCivil(days);
        const auto inDay = minutes - days * 1440;
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", civil.year, civil.month, civil.day,
                           inDay / 60, inDay % 60);
    }
    if (!impl_->calendar || !ms) {
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    impl_->calendar->setTime(*ms, status);
    const auto get = [this, &status](UCalendarDateFields field) {
        return impl_->calendar->get(field, status);
    };
    const int era = get(UCAL_ERA);
    int year = get(UCAL_YEAR);
    if (era == icu::GregorianCalendar::BC) {
        year = 1 - year;
    }
    const int month = get(UCAL_MONTH) + 1;
    const int dayOfMonth = get(UCAL_DATE);
    const int hour = get(UCAL_HOUR_OF_DAY);
    const int minute = get(UCAL_MINUTE);
    if (U_FAILURE(status)) {
        return {};
    }
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", year, month, dayOfMonth, hour, minute);
}

} // namespace ostrakel
