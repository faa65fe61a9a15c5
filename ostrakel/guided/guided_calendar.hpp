// The Gregorian calendar in one named time zone: the start of a day, days and hours added,
// a "yyyy-MM-dd" day read and an instant written "yyyy-MM-dd HH:mm".
#pragma once

#include "ostrakel/util/date.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// One calendar; not shared between threads (make one per call or per thread). An unknown zone
/// identifier is taken as UTC.
class GuidedCalendar {
public:
    explicit GuidedCalendar(std::string_view zoneId);
    ~GuidedCalendar();
    GuidedCalendar(const GuidedCalendar& other);
    GuidedCalendar& operator=(const GuidedCalendar& other);

    const std::string& zone() const { return zone_; }

    /// 00:00 of the day `instant` falls on; the instant itself when it cannot be formed.
    Date startOfDay(Date instant) const;
    /// `days` calendar days later (the same wall-clock time); nothing when it cannot be formed.
    std::optional<Date> addingDays(Date instant, int days) const;
    std::optional<Date> addingHours(Date instant, int hours) const;
    /// The start of the day a "yyyy-MM-dd" text names; nothing for any other text or a day the
    /// calendar does not have ("2025-13-40").
    std::optional<Date> day(std::string_view text) const;
    /// "yyyy-MM-dd HH:mm" with Latin digits, whatever the interface language.
    std::string minuteText(Date instant) const;

private:
    struct Impl; ///< the ICU calendar, kept out of this header
    std::string zone_;
    std::unique_ptr<Impl> impl_;
};

} // namespace ostrakel
