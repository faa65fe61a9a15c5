// Gaps and conflicts of a trip that the trip screens point out, with the corrections they
// offer, and certification warnings for sites whose requirements the diver's cards lack.
#pragma once

#include "ostrakel/trips/trip.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct DiveLogEntry;
struct DiveSite;
struct DiverCertification;

/// Pure functions; none changes a trip. Callable on any thread.
namespace TripFix181 {

struct CertNeed {
    std::string need; ///< one requirement, trimmed
    bool ok = false;  ///< one of the cards covers it
    bool operator==(const CertNeed&) const = default;
};

/// Neither a name nor a destination after trimming.
bool nameMissing(std::string_view name, std::string_view destination);
std::string nameNeedText();
std::string zoneBadText();
/// Distinct linked dive ids (ignoring case) that the log still holds.
std::size_t existingDives(const Trip& trip, const std::vector<DiveLogEntry>& log);
/// The log entries the trip turned down, in log order.
std::vector<DiveLogEntry> excludedDives(const Trip& trip, const std::vector<DiveLogEntry>& log);
/// The arrival zone of the last outbound flight with a known arrival zone, else of the first
/// flight with one.
std::optional<std::pair<std::string, Flight>> zoneFromFlights(const Trip& trip);
/// The first flight departing earlier on the dive's local date and less than a day before it.
std::optional<Flight> plannedAfterFlight(const Trip& trip, const PlannedDive& dive,
                                         std::string_view device);
/// The start date (else `today`) at 09:00.
std::string plannedOffer(const Trip& trip, std::string_view today);
/// A start for a new planned dive within the stay: the first day at 09:00, from the trip's
/// start (else `today`) to its end (else its last flight's day), that comes after every flight
/// out has landed, follows no flight of the same day, and keeps every flight clear of the
/// no-fly time a dive of `runtimeMin` (60 min when unknown) would set. None when no day fits.
std::optional<std::string> plannedOfferInStay(const Trip& trip, std::string_view today,
                                              std::optional<double> runtimeMin,
                                              std::optional<bool> deco, std::string_view device);
/// For a trip without dates: the earliest readable check-in and the latest check-out.
std::optional<std::pair<std::string, std::string>> datesFromStays(const Trip& trip);

/// Rank 1 (open water) to 6 (instructor) of a level text, in several languages.
std::optional<int> certRank(std::string_view text);
/// Lower-case words of more than two characters that are not stop words.
std::vector<std::string> certWords(std::string_view text);
/// One entry per requirement of a site's certification text ("AOW / Nitrox").
std::vector<CertNeed> certCheck(std::string_view certification,
                                const std::vector<DiverCertification>& certs);
/// One text per unmet requirement of each site, in the current language.
std::vector<std::string> certWarnings(const std::vector<DiveSite>& sites,
                                      const std::vector<DiverCertification>& certs);

} // namespace TripFix181
} // namespace ostrakel
