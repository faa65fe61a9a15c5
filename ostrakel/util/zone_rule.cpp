// The yearly rule of a zone's clock from its TZ string.
#include "ostrakel/util/zone_rule.hpp"

#include "ostrakel/util/civil_day.hpp"

#include <algorithm>
#include <array>

namespace ostrakel {

namespace {

// Turns a zone's TZ string into a ZoneRule and answers which offset holds at an instant and when
// the clock next changes. ZoneRule::parse drives one RuleReader, a cursor that only moves forward
// over the text, so its calls must follow the order of the string: name, offset, name, optional
// offset, then the two days. The reader holds a view, so the text must outlive it. offsetAt and
// nextChange keep no state: both ask changesAround for a sorted list of UTC changes, which it
// builds from ruleDay, and walk that list.
class RuleReader {
public:
    explicit RuleReader(std::string_view text) : text_(text) {}

    bool done() const { return at_ == text_.size(); }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    /// A zone abbreviation: three or more letters, or "<...>" of letters, digits, '+' and '-'.
    bool name() {
        const auto isAlpha = [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        };
        std::size_t count = 0;
        if (take('<')) {
            while (at_ < text_.size() && text_[at_] != '>') {
                const char c = text_[at_];
                if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-') {
                    return false;
                }
                ++at_;
                ++count;
            }
            // An unclosed bracket runs the loop to the end of the text, where this take fails.
            return take('>') && count >= 3;
        }
        while (at_ < text_.size() && isAlpha(text_[at_])) {
            ++at_;
            ++count;
        }
        return count >= 3;
    }

    // Stops after maxDigits and leaves further digits unread, so an overlong number fails at
    // whatever the caller expects next. The callers ask for three digits at most, which keeps the
    // int far from overflow.
    std::optional<int> number(int maxDigits, int maxValue) {
        int value = 0;
        int digits = 0;
        while (digits < maxDigits && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
            ++digits;
        }
        if (digits == 0 || value > maxValue) {
            return std::nullopt;
        }
        return value;
    }

    /// [+-]hh[:mm[:ss]] in seconds, the hours at most `maxHours`.
    std::optional<std::int32_t> clock(int maxHours) {
        // The sign covers the whole value, not just the hours: "-1:30" gives -(3600 + 1800) =
        // -5400.
        const bool negative = take('-');
        if (!negative) {
            (void)take('+');
        }
        const auto hours = number(3, maxHours);
        if (!hours) {
            return std::nullopt;
        }
        std::int32_t seconds = *hours * 3600;
        if (take(':')) {
            const auto minutes = number(2, 59);
            if (!minutes) {
                return std::nullopt;
            }
            seconds += *minutes * 60;
            if (take(':')) {
                const auto secs = number(2, 59);
                if (!secs) {
                    return std::nullopt;
                }
                seconds += *secs;
            }
        }
        return negative ? -seconds : seconds;
    }

    // A leading 'M' or 'J' picks the form, and a bare number is the zero-based one. Without
    // "/time" the Day keeps its default of 7200 seconds, 02:00.
    std::optional<ZoneRule::Day> day() {
        ZoneRule::Day out;
        using Kind = ZoneRule::Day::Kind;
        if (take('M')) {
            const auto month = number(2, 12);
            if (!month || *month < 1 || !take('.')) {
                return std::nullopt;
            }
            const auto week = number(1, 5);
            if (!week || *week < 1 || !take('.')) {
                return std::nullopt;
            }
            const auto weekday = number(1, 6);
            if (!weekday) {
                return std::nullopt;
            }
            out.kind = Kind::monthWeek;
            out.month = *month;
            out.week = *week;
            out.weekday = *weekday;
        } else if (take('J')) {
            const auto n = number(3, 365);
            if (!n || *n < 1) {
                return std::nullopt;
            }
            out.kind = Kind::julianNoLeap;
            out.number = *n;
        } else {
            const auto n = number(3, 365);
            if (!n) {
                return std::nullopt;
            }
            out.kind = Kind::zeroBased;
            out.number = *n;
        }
        if (take('/')) {
            const auto time = clock(167);
            if (!time) {
                return std::nullopt;
            }
            out.timeS = *time;
        }
        return out;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

/// Local midnight of the rule's day in `year`, as days from 1970-01-01.
std::int64_t ruleDay(const ZoneRule::Day& day, std::int64_t year) {
    using Kind = ZoneRule::Day::Kind;
    const std::int64_t jan1 = CivilDay::fromCivil(year, 1, 1);
    switch (day.kind) {
    case Kind::julianNoLeap:
        // Day 60 is 1 March in every year. In a leap year jan1 + 59 is 29 February, so days from
        // 60 on move one further.
        return jan1 + day.number - 1 + (CivilDay::leap(year) && day.number >= 60 ? 1 : 0);
    case Kind::zeroBased:
        // Day 365 of a common year comes out as 1 January of the next.
        return jan1 + day.number;
    case Kind::monthWeek: {
        const std::int64_t first = CivilDay::fromCivil(year, day.month, 1);
        // Adding 7 keeps the remainder from going negative. For M4.5.5 with 1 April a Wednesday,
        // (5 - 3 + 7) % 7 = 2 gives 3 April, and four weeks more give 1 May, which the loop below
        // takes back to 24 April.
        std::int64_t at =
            first + (day.weekday - CivilDay::weekday(first) + 7) % 7 + 7 * (day.week - 1);
        const std::int64_t end = first + CivilDay::daysIn(year, day.month);
        while (at >= end) {
            at -= 7;
        }
        return at;
    }
    }
    return jan1;
}

struct RuleChange {
    std::int64_t utcS;
    bool toSummer;
};

/// The changes of the years around `utcS`, in order; at one instant the end of one summer comes
/// before the start of the next, so a summer that lasts the whole year stays in force.
std::array<RuleChange, 8> changesAround(const ZoneRule& rule, std::int64_t utcS) {
    const std::int64_t year = CivilDay::toCivil(CivilDay::floorDiv(utcS, 86'400)).year;
    std::array<RuleChange, 8> out{};
    std::size_t n = 0;
    // The year before supplies the state in force when this year begins, and the later years make
    // sure a next change is in the list even late in December.
    for (std::int64_t y = year - 1; y <= year + 2; ++y) {
        // Each change is written in the clock it ends, so a start subtracts the standard offset
        // and an end the summer offset. An end at 24:00 with summer at +3 hours is 86400 - 10800 =
        // 75600, 21:00 UTC of that day.
        out[n++] = {ruleDay(rule.summerStarts, y) * 86'400 + rule.summerStarts.timeS -
                        rule.standardOffsetS,
                    true};
        out[n++] = {ruleDay(rule.summerEnds, y) * 86'400 + rule.summerEnds.timeS -
                        rule.summerOffsetS,
                    false};
    }
    // Sorting is needed because a southern rule ends one summer before it starts the next within a
    // year.
    std::sort(out.begin(), out.end(), [](const RuleChange& a, const RuleChange& b) {
        return a.utcS != b.utcS ? a.utcS < b.utcS : (!a.toSummer && b.toSummer);
    });
    return out;
}

} // namespace

std::optional<ZoneRule> ZoneRule::parse(std::string_view text) {
    RuleReader in(text);
    ZoneRule rule;
    if (!in.name()) {
        return std::nullopt;
    }
    const auto standard = in.clock(24);
    if (!standard) {
        return std::nullopt;
    }
    // The string counts hours west of UTC as positive, the field counts east: "EET-2" reads as
    // -7200 and is stored as 7200.
    rule.standardOffsetS = -*standard;
    if (in.done()) {
        return rule;
    }
    if (!in.name()) {
        return std::nullopt;
    }
    rule.hasSummer = true;
    rule.summerOffsetS = rule.standardOffsetS + 3600;
    // The summer offset may be left out, and then the hour ahead set above stands. At the end of
    // the text peek gives '\0', so clock fails and the string is refused.
    if (in.peek() != ',') {
        const auto summer = in.clock(24);
        if (!summer) {
            return std::nullopt;
        }
        rule.summerOffsetS = -*summer;
    }
    if (!in.take(',')) {
        return std::nullopt;
    }
    const auto starts = in.day();
    if (!starts || !in.take(',')) {
        return std::nullopt;
    }
    const auto ends = in.day();
    if (!ends || !in.done()) {
        return std::nullopt;
    }
    rule.summerStarts = *starts;
    rule.summerEnds = *ends;
    return rule;
}

std::int32_t ZoneRule::offsetAt(std::int64_t utcS) const {
    if (!hasSummer) {
        return standardOffsetS;
    }
    utcS = std::clamp(utcS, -ZoneRule::kFarS, ZoneRule::kFarS);
    bool summer = false;
    // The last change at or before `utcS` decides, so the instant of a change already has the new
    // offset.
    for (const RuleChange& change : changesAround(*this, utcS)) {
        if (change.utcS > utcS) {
            break;
        }
        summer = change.toSummer;
    }
    return summer ? summerOffsetS : standardOffsetS;
}

std::optional<std::int64_t> ZoneRule::nextChange(std::int64_t utcS, std::int64_t limitS) const {
    if (!hasSummer || utcS >= ZoneRule::kFarS) {
        return std::nullopt;
    }
    utcS = std::max(utcS, -ZoneRule::kFarS);
    for (const RuleChange& change : changesAround(*this, utcS)) {
        if (change.utcS > utcS) {
            // The list is in order, so if the first later change is not before the limit, no other
            // one is.
            return change.utcS < limitS ? std::optional<std::int64_t>(change.utcS) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace ostrakel
