// How a run of typed digits and separators reads over the parts of a date field's shown form.
#include "trevanor/widgets/date_run_internal.hpp"

#include <QDate>

namespace trevanor::detail {

namespace {

// Turns typed characters into values for the parts of a QDateTimeEdit without changing the field.
// readDateRun goes through the run once, gathering digits and closing each part against the digit
// count and range that roomOf gives for it. finishedDateRun takes that result once typing stops,
// accepts a last open part if it stands as a value, and lays the parts over an earlier date and
// time. Both look the ranges up in the field's display format, so it must not change between the
// two calls.
struct Room {
    int digits;
    int lowest;
    int highest;
};

/// What a part takes; none for a part in words or a day half.
std::optional<Room> roomOf(QDateTimeEdit::Section section, const QString& format) {
    switch (section) {
    case QDateTimeEdit::YearSection:
        return format.contains(QLatin1String("yyyy")) ? Room{4, 1, 9999} : Room{2, 0, 99};
    case QDateTimeEdit::MonthSection:
        if (format.contains(QLatin1String("MMM"))) {
            return std::nullopt;
        }
        return Room{2, 1, 12};
    case QDateTimeEdit::DaySection:
        if (format.contains(QLatin1String("ddd"))) {
            return std::nullopt;
        }
        return Room{2, 1, 31};
    case QDateTimeEdit::HourSection:
        return format.contains(QLatin1String("ap"), Qt::CaseInsensitive) ? Room{2, 1, 12}
                                                                         : Room{2, 0, 23};
    case QDateTimeEdit::MinuteSection:
    case QDateTimeEdit::SecondSection:
        return Room{2, 0, 59};
    case QDateTimeEdit::MSecSection:
        return Room{3, 0, 999};
    case QDateTimeEdit::AmPmSection:
    case QDateTimeEdit::NoSection:
    case QDateTimeEdit::TimeSections_Mask:
    case QDateTimeEdit::DateSections_Mask:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> typedValue(const DateRun& run, QDateTimeEdit::Section section) {
    // Finds closed parts only; digits still pending are not seen here.
    for (const auto& part : run.parts) {
        if (part.section == section) {
            return part.value;
        }
    }
    return std::nullopt;
}

/// A day its month never has (a 31st of April, a 30th of February), the year being known
/// only once typed in full.
bool dayFitsMonth(const DateRun& run, bool fullYear) {
    const auto day = typedValue(run, QDateTimeEdit::DaySection);
    const auto month = typedValue(run, QDateTimeEdit::MonthSection);
    // Either one alone rules nothing out: a typed 31 stands until the month closes, and a 4 then
    // makes the run bad, as April has 30 days. A closed month is within 1 to 12, so the QDate
    // below is valid.
    if (!day || !month) {
        return true;
    }
    // A two-digit year names no century and counts as not typed here. A 29th of February then
    // passes, and finishedDateRun settles it with the whole year.
    const auto year = fullYear ? typedValue(run, QDateTimeEdit::YearSection) : std::nullopt;
    // 2000 was a leap year: a 29th of February stands until its year is typed.
    return *day <= QDate(year.value_or(2000), *month, 1).daysInMonth();
}

} // namespace

DateRun readDateRun(const QDateTimeEdit& field, const QString& run, int from, int end) {
    DateRun read;
    const QString format = field.displayFormat();
    const bool fullYear = format.contains(QLatin1String("yyyy"));
    int at = from;
    // Ends the pending part. A value out of range marks the run bad and stays pending; otherwise
    // it is stored and `at` moves on to the next part.
    const auto close = [&](const Room& room) {
        const int value = read.pending.toInt();
        if (value < room.lowest || value > room.highest) {
            read.bad = true;
            return;
        }
        read.parts.push_back({read.pendingSection, value});
        read.pending.clear();
        read.pendingSection = QDateTimeEdit::NoSection;
        ++at;
        read.bad = !dayFitsMonth(read, fullYear);
    };
    for (const QChar c : run) {
        if (read.bad) {
            break;
        }
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit) {
            if (read.pending.isEmpty()) {
                // After a full part or before any: the separator the field shows anyway.
                continue;
            }
            // Digits become pending only after roomOf has given a room for their part, so this one
            // is there.
            const auto room = roomOf(read.pendingSection, format);
            if (room->digits == 4 && read.pending.size() < 4) {
                // A year is typed whole: "6" is no year 0006.
                read.bad = true;
                break;
            }
            close(*room);
            continue;
        }
        // The part is looked up at its first digit, and `at` moves only when a part closes. In
        // "05/06" on a day and month form, "05" fills the day, the slash is passed over and the
        // next 0 opens the month.
        if (read.pending.isEmpty()) {
            if (at >= end) {
                read.bad = true;
                break;
            }
            read.pendingSection = field.sectionAt(at);
        }
        const auto room = roomOf(read.pendingSection, format);
        if (!room) {
            read.unread = true;
            return read;
        }
        read.pending.append(c);
        // A part closes early when one more digit would take it past its range: a month "2" closes
        // since 20 is over 12, while "1" waits for a possible 10 to 12. A four-digit year never
        // does, as even 999 gives 9990.
        if (read.pending.size() >= room->digits || read.pending.toInt() * 10 > room->highest) {
            close(*room);
        }
    }
    return read;
}

std::optional<QDateTime> finishedDateRun(const QDateTimeEdit& field, const DateRun& run,
                                         const QDateTime& before) {
    if (run.bad || run.unread) {
        return std::nullopt;
    }
    std::vector<TypedPart> parts = run.parts;
    // Leaving the field ends an open part as a separator would: a lone "1" becomes month 1, while
    // "202" for a four-digit year gives no date.
    if (!run.pending.isEmpty()) {
        const auto room = roomOf(run.pendingSection, field.displayFormat());
        const int value = run.pending.toInt();
        if (!room || (room->digits == 4 && run.pending.size() < 4) || value < room->lowest ||
            value > room->highest) {
            return std::nullopt;
        }
        parts.push_back({run.pendingSection, value});
    }
    // Parts that were not typed keep their value from `before`.
    int year = before.date().year();
    int month = before.date().month();
    int day = before.date().day();
    int hour = before.time().hour();
    int minute = before.time().minute();
    int second = before.time().second();
    int msec = before.time().msec();
    const bool twelveHour =
        field.displayFormat().contains(QLatin1String("ap"), Qt::CaseInsensitive);
    for (const auto& part : parts) {
        switch (part.section) {
        // In a two-digit form, 31 typed over 2026 gives 2026 - 26 + 31 = 2031.
        case QDateTimeEdit::YearSection:
            // Two digits: the century shown stays.
            year = field.displayFormat().contains(QLatin1String("yyyy"))
                       ? part.value
                       : year - year % 100 + part.value;
            break;
        case QDateTimeEdit::MonthSection:
            month = part.value;
            break;
        case QDateTimeEdit::DaySection:
            day = part.value;
            break;
        // `hour` still holds the hour of `before` here. Over 15:00 a typed 3 gives 3 + 12 = 15 and
        // a typed 12 gives 0 + 12 = 12, noon; over 9:00 a typed 12 gives 0, midnight.
        case QDateTimeEdit::HourSection:
            // On a twelve-hour clock the half of the day shown stays.
            hour = twelveHour ? part.value % 12 + (hour >= 12 ? 12 : 0) : part.value;
            break;
        case QDateTimeEdit::MinuteSection:
            minute = part.value;
            break;
        case QDateTimeEdit::SecondSection:
            second = part.value;
            break;
        case QDateTimeEdit::MSecSection:
            msec = part.value;
            break;
        case QDateTimeEdit::AmPmSection:
        case QDateTimeEdit::NoSection:
        case QDateTimeEdit::TimeSections_Mask:
        case QDateTimeEdit::DateSections_Mask:
            return std::nullopt;
        }
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // Typed and kept parts meet here for the first time: month 4 typed alone over a 31st of
    // January makes a 31st of April, which is refused rather than moved to another day.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    // Changing a copy of `before` keeps its time zone or offset setting.
    QDateTime whole = before;
    whole.setDate(date);
    whole.setTime(time);
    // Only the finished date is held against the field's range, both ends included, so the order
    // in which the parts were typed does not matter.
    if (whole < field.minimumDateTime() || whole > field.maximumDateTime()) {
        return std::nullopt;
    }
    return whole;
}

} // namespace trevanor::detail
