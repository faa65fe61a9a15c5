// Packing the after-dive summary for a watch and the figures its display shows.
#include "ostrakel/trips/after_dive_watch.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace ostrakel::AfterDiveWatch {

// The JSON is made before the message, so a snapshot that will not encode gives nothing at all
// instead of a message without its payload. `snapshot` and `units` below read two of the four
// entries back by the same keys.
std::optional<Message> message(const AfterDiveSnapshot& snapshot, Date sent) {
    std::string json;
    try {
        json = toJson(snapshot).dump();
    } catch (const EncodingError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt; // a text that is not UTF-8
    }
    Message out;
    out.emplace(versionKey, version);
    out.emplace(sentKey, sent.secondsSince1970());
    // Stored as bytes, not text: `snapshot` accepts only the byte vector alternative and answers
    // nothing for a string.
    out.emplace(snapshotKey, std::vector<std::uint8_t>(json.begin(), json.end()));
    out.emplace(unitsKey, Units::isImperial() ? "imperial" : "metric");
    return out;
}

std::optional<AfterDiveSnapshot> snapshot(const Message& message) {
    const auto it = message.find(snapshotKey);
    if (it == message.end()) {
        return std::nullopt;
    }
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&it->second);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    try {
        // The view borrows the message's own bytes, which stay alive through the parse.
        // `snapshotLimits` bounds the parse because the bytes come from outside.
        const auto json =
            parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                      snapshotLimits);
        return afterDiveSnapshotFromJson(json);
    } catch (const JsonReadError&) {
        return std::nullopt;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

std::optional<UnitSystem> units(const Message& message) {
    const auto it = message.find(unitsKey);
    if (it == message.end()) {
        return std::nullopt;
    }
    const auto* text = std::get_if<std::string>(&it->second);
    if (text == nullptr) {
        return std::nullopt;
    }
    if (*text == "metric") {
        return UnitSystem::metric;
    }
    if (*text == "imperial") {
        return UnitSystem::imperial;
    }
    return std::nullopt;
}

std::string fallbackLanguage(std::span<const std::string> preferred) {
    if (preferred.empty()) {
        return "en";
    }
    std::string_view best;
    for (const auto& language : I18n::languages) {
        // The longest match wins whatever the table's order: with both "pt" and "pt-BR" listed,
        // "pt-BR" gives the latter. Only the first preference counts; later ones are not tried.
        if (preferred.front().starts_with(language.code) && language.code.size() > best.size()) {
            best = language.code;
        }
    }
    return best.empty() ? "en" : std::string(best);
}

std::vector<Date> timelineDates(Date now, const std::optional<AfterDiveSnapshot>& snapshot,
                                std::int64_t hours, const ZoneCalendar& calendar) {
    if (!snapshot) {
        return {now};
    }
    const Date base = calendar.minuteStart(now).value_or(now);
    const std::int64_t span = std::min(hours, maxTimelineHours);
    const double end = now.secondsSince2001 + static_cast<double>(span) * 3600;
    std::vector<Date> out;
    // Both ends are included. For one hour from 10:15:30 the base is 10:15:00 and k runs from 0 to
    // 60, giving 10:15 to 11:15, so the first moment may lie just before `now`. Negative `hours`
    // give no minutes.
    for (std::int64_t k = 0; k <= span * 60; ++k) {
        const Date moment{base.secondsSince2001 + static_cast<double>(k) * 60};
        if (moment.secondsSince2001 >= now.secondsSince2001 - 60 &&
            moment.secondsSince2001 <= end + 60) {
            out.push_back(moment);
        }
    }
    // Not bound by `end`: a wait that finishes after the timeline still adds its moment, whereas
    // midnight is added only up to a minute past the end.
    if (snapshot->noFly && snapshot->noFly->until > now) {
        out.push_back(snapshot->noFly->until);
    }
    if (const auto midnight = calendar.nextMidnight(now);
        midnight && midnight->secondsSince2001 <= end + 60) {
        out.push_back(*midnight);
    }
    // `unique` drops only neighbours that are equal, so the sort must come first. Midnight often
    // repeats a minute already in the list.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.empty()) {
        out.push_back(now);
    }
    return out;
}

double flyProgress(const NoFly::Status& status, Date at) {
    const double wait = status.until.secondsSince2001 - status.lastEnd.secondsSince2001;
    // Written as a negation so that a NaN wait also counts as no wait and never reaches the
    // division.
    if (!(wait > 0)) {
        return 1;
    }
    // For a wait of 18 hours, 4.5 hours after the last dive's end gives 0.25. Moments before that
    // end are held at 0, those after `until` at 1.
    const double part = (at.secondsSince2001 - status.lastEnd.secondsSince2001) / wait;
    if (!(part > 0)) {
        return 0;
    }
    return std::min(part, 1.0);
}

std::optional<Remaining> compactRemaining(Date from, Date to) {
    const double seconds = to.secondsSince2001 - from.secondsSince2001;
    if (!(seconds > 0)) {
        return std::nullopt;
    }
    // Minutes are rounded up first, then hours: 61 seconds show as 2 minutes, 3600 as 60 minutes,
    // and 3601 become 61 minutes and so 2 hours.
    const double minutes = std::ceil(seconds / 60);
    if (minutes > 60) {
        return Remaining{Remaining::Unit::hours,
                         clampedInt64(std::ceil(minutes / 60), 0, INT64_MAX, 0)};
    }
    return Remaining{Remaining::Unit::minutes,
                     std::max<std::int64_t>(clampedInt64(minutes, 0, 60, 0), 1)};
}

std::string openOnPhone() {
    return I18n::text(openOnPhoneText);
}

std::string fromPhone(std::string_view text) {
    return I18n::text(fromPhoneText, text);
}

} // namespace ostrakel::AfterDiveWatch
