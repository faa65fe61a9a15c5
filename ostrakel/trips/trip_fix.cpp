/*
 * Reads a trip beside the dive log and the diver's cards and answers what is missing, what
 * conflicts and what could be filled in. Times arrive as local text with a zone, and are turned
 * into milliseconds or day numbers before they are compared; text that does not parse yields an
 * empty answer or is passed over. The search for a planned dive start combines the flight test
 * here with the no-fly checks of TripSafety. The certification half splits a site's requirement
 * text and compares it with one description per card, first by rank and then by words. No function
 * keeps state between calls.
 */
#include "ostrakel/trips/trip_fix.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/trips/trip_safety.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/text_case.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <set>

namespace ostrakel::TripFix181 {
namespace {

using detail::trips::lowerId;
using detail::trips::trimmedUnicode;

// Compared with differences of instants, so it means 24 elapsed hours and not a calendar day.
constexpr std::int64_t dayMs = 86'400'000;

// Highest rank first: the first pattern found gives the rank.
constexpr std::array<std::pair<int, std::string_view>, 6> rankPatterns{{
    {6, "instructor|инструктор|ausbilder|instructeur|instructora?|教练|教練"},
    {5, "divemaster|dive master|дайвмастер|диве?мастер"},
    {4, "master (scuba )?diver|мастер скуба|мастер-дайвер"},
    {3, "rescue|спасател|rettungs|rescate"},
    {2, "advanced|\\baow\\b|продвинут|адвансд|fortgeschritten|avanzado"},
    {1, "open ?water|\\bowd?\\b|начальн|открытая вода|openwater"},
}};

// certWords drops these after lowering the text, so an entry must be in lower case to have an
// effect. They occur in requirements without naming a skill: "Nitrox certification" asks a card
// for "nitrox" alone.
constexpr std::array<std::string_view, 8> stopWords{"diver",      "certification", "certified",
                                                    "course",     "level",         "сертификация",
                                                    "сертификат", "дайвер"};

icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8Of(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

/// Tabs and space separators only; line breaks stay.
std::string trimmedSpaces(std::string_view text) {
    // ICU works in UTF-16 here, so positions below are code units while the tests look at whole
    // code points.
    const auto unicode = unicodeOf(text);
    const auto blank = [](UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; };
    std::int32_t begin = 0;
    std::int32_t end = unicode.length();
    while (begin < end && blank(unicode.char32At(begin))) {
        begin = unicode.moveIndex32(begin, 1);
    }
    // Stepping back by a whole code point keeps a character stored as a surrogate pair from being
    // cut in half.
    while (end > begin && blank(unicode.char32At(unicode.moveIndex32(end, -1)))) {
        end = unicode.moveIndex32(end, -1);
    }
    // The temporary substring only aliases the buffer of `unicode`, so it is turned into UTF-8
    // here, while that string still lives.
    return utf8Of(unicode.tempSubStringBetween(begin, end));
}

// Milliseconds since the epoch for a local time text read in `zone`, with `device` handed to the
// zone lookup as well. Text that does not parse gives no value, which callers treat as "unknown"
// and not as time zero.
std::optional<std::int64_t> instant(std::string_view local, std::string_view zone,
                                    std::string_view device) {
    const auto parsed = TripTime::parseLocal(local);
    if (!parsed) {
        return std::nullopt;
    }
    return TripTime::epochSeconds(*parsed, TripTime::resolve(zone, device)) * 1000;
}

// Joins level, agency name and agency into the one text that certRank and certWords read. Empty
// parts are skipped and the rest are parted by a space, so the last word of one cannot run into
// the first of the next.
std::string cardDescription(const DiverCertification& card) {
    std::string out;
    for (const std::string_view part :
         {std::string_view(card.level), std::string_view(card.agencyName), rawValue(card.agency)}) {
        if (part.empty()) {
            continue;
        }
        if (!out.empty()) {
            out += ' ';
        }
        out += part;
    }
    return out;
}

} // namespace

bool nameMissing(std::string_view name, std::string_view destination) {
    return trimmedUnicode(name).empty() && trimmedUnicode(destination).empty();
}

std::string nameNeedText() {
    return LogTripWebText::text("tripNameNeed");
}

std::string zoneBadText() {
    return LogTripWebText::text("zoneBad");
}

std::size_t existingDives(const Trip& trip, const std::vector<DiveLogEntry>& log) {
    std::set<std::string> inLog;
    for (const auto& entry : log) {
        inLog.insert(entry.id.lowercaseText());
    }
    // A set, so that a dive linked twice, say as "A1" and "a1", counts once.
    std::set<std::string> kept;
    for (const auto& id : trip.diveIds) {
        auto lower = lowerId(id);
        if (inLog.contains(lower)) {
            kept.insert(std::move(lower));
        }
    }
    return kept.size();
}

std::vector<DiveLogEntry> excludedDives(const Trip& trip, const std::vector<DiveLogEntry>& log) {
    std::set<std::string> excluded;
    for (const auto& id : trip.excludedDiveIds) {
        excluded.insert(lowerId(id));
    }
    std::vector<DiveLogEntry> out;
    // Walking the log and not the excluded ids gives the log's order, and passes over ids that no
    // longer have an entry.
    for (const auto& entry : log) {
        if (excluded.contains(entry.id.lowercaseText())) {
            out.push_back(entry);
        }
    }
    return out;
}

std::optional<std::pair<std::string, Flight>> zoneFromFlights(const Trip& trip) {
    const Flight* first = nullptr;
    const Flight* lastOutbound = nullptr;
    for (const auto& flight : trip.flights) {
        // A flight whose arrival zone is not recognised can be neither the outbound choice nor the
        // fallback.
        if (!TripTime::zoneOf(flight.arriveZone)) {
            continue;
        }
        if (first == nullptr) {
            first = &flight;
        }
        if (flight.kind == FlightKind::outbound) {
            // Overwritten on each match, so "last" means last in the trip's list, not latest by
            // time.
            lastOutbound = &flight;
        }
    }
    const Flight* chosen = lastOutbound != nullptr ? lastOutbound : first;
    if (chosen == nullptr) {
        return std::nullopt;
    }
    // The flight is copied into the result, so the answer does not depend on the trip staying
    // alive.
    return std::pair{chosen->arriveZone, *chosen};
}

std::optional<Flight> plannedAfterFlight(const Trip& trip, const PlannedDive& dive,
                                         std::string_view device) {
    const auto diveAt = instant(dive.at, trip.timeZone, device);
    if (!diveAt) {
        return std::nullopt;
    }
    // The first ten characters hold the date of a text such as plannedOffer builds, with "T09:00"
    // after the date.
    const std::string_view diveDay = std::string_view(dive.at).substr(0, 10);
    for (const auto& flight : trip.flights) {
        const auto departs = instant(flight.departLocal, flight.departZone, device);
        if (!departs) {
            continue;
        }
        // Positive when the flight leaves before the dive: departure at 06:00 and a dive at 09:00
        // in the same zone give 10,800,000. The bounds matter even for equal dates, because the
        // same date in two zones can lie more than a day apart or in reverse order.
        const std::int64_t d = *diveAt - *departs;
        if (d < 0 || d >= dayMs) {
            continue;
        }
        // Each date is read in its own zone. A flight at 22:00 the evening before a 09:00 dive is
        // only 11 hours back and passes the window, but is dropped here.
        if (std::string_view(flight.departLocal).substr(0, 10) != diveDay) {
            continue;
        }
        return flight;
    }
    return std::nullopt;
}

std::string plannedOffer(const Trip& trip, std::string_view today) {
    // The text is not parsed, so the offer is only as readable as the date it starts from;
    // plannedOfferInStay is the variant that checks it.
    return (trip.startDate.empty() ? std::string(today) : trip.startDate) + "T09:00";
}

// Tries the days in order and returns the first 09:00 start that passes each test. A failed test
// drops that day only.
std::optional<std::string> plannedOfferInStay(const Trip& trip, std::string_view today,
                                              std::optional<double> runtimeMin,
                                              std::optional<bool> deco, std::string_view device) {
    const auto first = TripTime::parseDate(trip.startDate.empty() ? today : trip.startDate);
    if (!first) {
        return std::nullopt;
    }
    const auto dayOf = [](const TripTime::Local& l) {
        return TripTime::daysFromCivil(l.year, l.month, l.day);
    };
    const std::int64_t from = dayOf(*first);
    // Starting at the first day means a trip without a readable end or flights still has one day
    // to try. A readable end before the start leaves none, and the answer is empty.
    std::int64_t to = from;
    if (const auto end = TripTime::parseDate(trip.endDate)) {
        to = dayOf(*end);
    } else {
        for (const auto& flight : trip.flights) {
            if (const auto departs = TripTime::parseLocal(flight.departLocal)) {
                to = std::max(to, dayOf(*departs));
            }
        }
    }
    // A dive before the last flight out has landed is no dive of this stay.
    std::optional<std::int64_t> landed;
    for (const auto& flight : trip.flights) {
        if (flight.kind == FlightKind::back) {
            continue;
        }
        auto at = flight.arriveAt(device);
        if (!at) {
            // With no known arrival the departure stands in as a lower bound, since a flight
            // cannot land before it leaves.
            at = flight.departAt(device);
        }
        if (at && (!landed || *at > *landed)) {
            landed = at;
        }
    }
    // The dives already planned are the same for each day tried, so they are assessed once. Those
    // that TripSafety cannot assess are left out.
    std::vector<TripSafety::TripDive> others;
    for (const auto& other : trip.plannedDives) {
        if (auto dive = TripSafety::planned(trip, other, std::nullopt, std::nullopt, device)) {
            others.push_back(std::move(*dive));
        }
    }
    // A stay is days long; the bound only keeps a far end date from costing a year of checks.
    constexpr std::int64_t maxDays = 366;
    for (std::int64_t day = from; day <= to && day - from < maxDays; ++day) {
        TripTime::Local local = TripTime::civilFromDays(day);
        local.hour = 9;
        PlannedDive dive;
        dive.at = TripTime::format(local);
        const auto at = TripTime::epoch(dive.at, trip.timeZone, device);
        if (!at || (landed && *at < *landed) || plannedAfterFlight(trip, dive, device)) {
            continue;
        }
        const auto offered = TripSafety::planned(trip, dive, runtimeMin, deco, device);
        if (!offered) {
            continue;
        }
        // The checks below judge only flights that leave after a dive's end; one leaving
        // while the dive lasts is ruled out here.
        const bool overlaps = std::any_of(trip.flights.begin(), trip.flights.end(),
                                          [&offered, device](const Flight& flight) {
                                              // The start counts as inside the dive and the end
                                              // does not. For a dive from 09:00 to 10:00, a
                                              // departure at 09:00 or 09:59 rules the day out,
                                              // while one at 10:00 is left to the checks below.
                                              const auto d = flight.departAt(device);
                                              return d && *d >= offered->start && *d < offered->end;
                                          });
        if (overlaps) {
            continue;
        }
        // A fresh copy for each day; adding to `others` itself would carry rejected candidates
        // over into the later days.
        auto dives = others;
        dives.push_back(*offered);
        const auto flights = TripSafety::checks(trip, dives, device);
        // The checks cover the whole trip, so a flight may be too early because of another planned
        // dive. Only flights limited by this candidate count against the day; otherwise an
        // existing conflict would block days that add nothing to it.
        const bool clear = std::none_of(flights.begin(), flights.end(), [&dive](const auto& c) {
            return c.tooEarly && std::any_of(c.limitingDiveIds.begin(), c.limitingDiveIds.end(),
                                             [&dive](const std::string& id) {
                                                 return detail::trips::sameId(id, dive.id);
                                             });
        });
        if (clear) {
            return dive.at;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> datesFromStays(const Trip& trip) {
    // One date is enough to leave the trip alone, so a date already entered is never paired with a
    // guessed one.
    if (!trip.startDate.empty() || !trip.endDate.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> ins;
    std::vector<std::string> outs;
    for (const auto& stay : trip.stays) {
        if (TripTime::parseDate(stay.checkIn)) {
            ins.push_back(stay.checkIn);
        }
        if (TripTime::parseDate(stay.checkOut)) {
            outs.push_back(stay.checkOut);
        }
    }
    if (ins.empty() && outs.empty()) {
        return std::nullopt;
    }
    // Text order equals date order for zero-padded year-month-day texts, so front and back are the
    // earliest and the latest.
    std::sort(ins.begin(), ins.end());
    std::sort(outs.begin(), outs.end());
    std::string start = ins.empty() ? outs.front() : ins.front();
    // Without a check-out the end repeats the start, not the latest check-in: check-ins on the 2nd
    // and the 5th give the 2nd for both. Without a check-in the start is the earliest check-out.
    std::string end = outs.empty() ? start : outs.back();
    return std::pair{std::move(start), std::move(end)};
}

// The patterns are in lower case, so the text is lowered first. "Advanced Open Water Diver"
// matches both rank 2 and rank 1 and gets 2, because the higher row is tried first; reordering the
// table would change results.
std::optional<int> certRank(std::string_view text) {
    const auto lower = lowerCased(text);
    for (const auto& [rank, pattern] : rankPatterns) {
        // The try sits inside the loop, so a timeout ends one pattern only and the lower ranks are
        // still tried.
        try {
            if (Patterns::find(pattern, lower)) {
                return rank;
            }
        } catch (const PatternTimeoutError&) {
            // A text the engine cannot settle within its limit gives no rank.
        }
    }
    return std::nullopt;
}

std::vector<std::string> certWords(std::string_view text) {
    const auto unicode = unicodeOf(lowerCased(text));
    std::vector<std::string> out;
    icu::UnicodeString piece;
    const auto flush = [&] {
        // Counts code points and not bytes, so the limit is the same for Cyrillic as for Latin
        // words. "Nitrox 32 diver" leaves "nitrox": "32" is too short and "diver" is a stop word.
        if (piece.countChar32() > 2) {
            auto word = utf8Of(piece);
            if (std::find(stopWords.begin(), stopWords.end(), word) == stopWords.end()) {
                out.push_back(std::move(word));
            }
        }
        piece.remove();
    };
    for (std::int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        if (u_isalpha(c) || u_charType(c) == U_DECIMAL_DIGIT_NUMBER ||
            u_charType(c) == U_LETTER_NUMBER || u_charType(c) == U_OTHER_NUMBER) {
            piece.append(c);
        } else {
            flush();
        }
        i += U16_LENGTH(c);
    }
    // The last word has no separator after it to trigger the flush in the loop.
    flush();
    return out;
}

// A requirement with a rank is met by any card of that rank or higher; one without is met by
// words. In "AOW / Nitrox" the first part has rank 2, so a rescue card (3) covers it, while the
// second needs a card that mentions "nitrox".
std::vector<CertNeed> certCheck(std::string_view certification,
                                const std::vector<DiverCertification>& certs) {
    std::vector<std::string> cards;
    cards.reserve(certs.size());
    for (const auto& card : certs) {
        cards.push_back(cardDescription(card));
    }
    std::vector<CertNeed> out;
    std::size_t begin = 0;
    while (begin <= certification.size()) {
        const auto end = certification.find_first_of(",;/+", begin);
        const auto piece = certification.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        // One past the size marks the end, since `begin` equal to the size is still a valid, empty
        // last piece, as after a trailing comma. "AOW / Nitrox" has 12 characters: `begin` goes 0,
        // 5, 13.
        begin = end == std::string_view::npos ? certification.size() + 1 : end + 1;
        auto need = trimmedSpaces(piece);
        if (need.empty()) {
            continue;
        }
        bool ok = false;
        if (const auto rank = certRank(need)) {
            ok = std::any_of(cards.begin(), cards.end(), [&](const std::string& card) {
                const auto has = certRank(card);
                return has && *has >= *rank;
            });
        } else {
            const auto words = certWords(need);
            // All the words must be on the same card; two cards cannot share them. The empty test
            // is needed because all_of accepts an empty list, and a requirement made only of stop
            // words or short words would then be met by any card.
            ok = !words.empty() &&
                 std::any_of(cards.begin(), cards.end(), [&](const std::string& card) {
                     const auto own = certWords(card);
                     return std::all_of(words.begin(), words.end(), [&](const std::string& w) {
                         return std::find(own.begin(), own.end(), w) != own.end();
                     });
                 });
        }
        out.push_back({std::move(need), ok});
    }
    return out;
}

std::vector<std::string> certWarnings(const std::vector<DiveSite>& sites,
                                      const std::vector<DiverCertification>& certs) {
    std::vector<std::string> out;
    // With no cards at all each requirement is unmet, and the texts use a separate key for that
    // case.
    const std::string_view key = certs.empty() ? "certNone" : "certNeed";
    for (const auto& site : sites) {
        if (site.certification.empty()) {
            continue;
        }
        const std::string name = site.name.empty() ? std::string("\u2014") : site.name;
        for (const auto& need : certCheck(site.certification, certs)) {
            if (!need.ok) {
                out.push_back(LogTripWebText::text(key, name, need.need));
            }
        }
    }
    return out;
}

} // namespace ostrakel::TripFix181
