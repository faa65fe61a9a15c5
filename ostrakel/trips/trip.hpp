// The trip records: trips with their planned dives, flights, transfers and stays.
#pragma once

#include "ostrakel/store/record_coding.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

enum class FlightKind { outbound, back, connecting };
enum class TransferKind { taxi, shuttle, boat, carRental, ferry, other };

inline constexpr std::array<FlightKind, 3> allFlightKinds = {FlightKind::outbound, FlightKind::back,
                                                             FlightKind::connecting};
inline constexpr std::array<TransferKind, 6> allTransferKinds = {
    TransferKind::taxi,      TransferKind::shuttle, TransferKind::boat,
    TransferKind::carRental, TransferKind::ferry,   TransferKind::other};

std::string_view rawValue(FlightKind kind);
std::string_view rawValue(TransferKind kind);
/// Exactly the stored text, case-sensitive; none otherwise ("back" is not stored text).
std::optional<FlightKind> flightKindFrom(std::string_view text);
std::optional<TransferKind> transferKindFrom(std::string_view text);
/// Display text in the current language.
std::string label(FlightKind kind);
std::string label(TransferKind kind);

/// A new random identifier, lower-case 8-4-4-4-12.
std::string newTripID();
/// Now in epoch milliseconds, rounded down.
std::int64_t nowMs();

struct Flight {
    std::string id = newTripID();
    FlightKind kind = FlightKind::outbound;
    std::string airline;
    std::string number;
    std::string from;
    std::string to;
    std::string departLocal;
    std::string departZone;
    std::string arriveLocal;
    std::string arriveZone;
    std::string bookingRef;
    std::string seat;
    std::string notes;

    bool isValid() const;
    std::optional<std::int64_t> departAt(std::string_view deviceZone) const;
    std::optional<std::int64_t> arriveAt(std::string_view deviceZone) const;
    bool arrivesBeforeDeparture(std::string_view deviceZone) const;
    /// "number · FROM→TO", else the airline, else empty.
    std::string label() const;
    bool operator==(const Flight&) const = default;
};

struct Transfer {
    std::string id = newTripID();
    TransferKind kind = TransferKind::taxi;
    std::string from;
    std::string to;
    std::string atLocal;
    std::string zone;
    std::string provider;
    std::string contact;
    std::string bookingRef;
    std::optional<double> price;
    std::string currency;
    std::string notes;

    bool isValid() const;
    std::optional<std::int64_t> at(std::string_view deviceZone) const;
    bool operator==(const Transfer&) const = default;
};

struct Stay {
    std::string id = newTripID();
    std::string name;
    std::string address;
    std::string checkIn;
    std::string checkOut;
    std::string phone;
    std::string bookingRef;
    std::string notes;

    bool isValid() const;
    bool operator==(const Stay&) const = default;
};

struct PlannedDive {
    std::string id = newTripID();
    std::string planId;
    /// Local date-time in the trip's zone.
    std::string at;
    std::optional<std::string> siteId;
    std::string notes;

    bool isValid() const;
    bool operator==(const PlannedDive&) const = default;
};

struct Trip {
    std::string id = newTripID();
    std::string name;
    std::string destination;
    std::string startDate;
    std::string endDate;
    std::string timeZone;
    std::vector<std::string> siteIds;
    std::vector<std::string> centerIds;
    std::vector<std::string> atlasIds;
    std::vector<std::string> diveIds;
    std::vector<std::string> excludedDiveIds;
    std::vector<PlannedDive> plannedDives;
    std::vector<Flight> flights;
    std::vector<Transfer> transfers;
    std::vector<Stay> stays;
    std::string notes;
    std::int64_t createdAt = nowMs();
    std::int64_t updatedAt = createdAt;

    bool isValid() const;
    bool endsBeforeStart() const;
    bool hasDates() const;
    /// The dive is among `diveIds`, ignoring letter case.
    bool linksDive(std::string_view diveId) const;
    bool operator==(const Trip&) const = default;
};

namespace Trips {
/// Empty, or exactly three ASCII capitals.
bool iataOk(std::string_view text);
/// Trimmed of white space and line breaks, upper case.
std::string normalizeIata(std::string_view text);
} // namespace Trips

/// Tolerant reading: only a value that is not an object throws `DecodingError`; inside it
/// every damaged field takes its default and damaged list entries are dropped.
Flight flightFromJson(const nlohmann::json& json);
Transfer transferFromJson(const nlohmann::json& json);
Stay stayFromJson(const nlohmann::json& json);
PlannedDive plannedDiveFromJson(const nlohmann::json& json);
Trip tripFromJson(const nlohmann::json& json);
/// Throws `EncodingError` for a non-finite price.
nlohmann::json toJson(const Flight& flight);
nlohmann::json toJson(const Transfer& transfer);
nlohmann::json toJson(const Stay& stay);
nlohmann::json toJson(const PlannedDive& dive);
nlohmann::json toJson(const Trip& trip);

template <> struct RecordCoding<Trip> {
    static Trip decode(const nlohmann::json& json);
    static void encode(const Trip& trip, nlohmann::json& out);
};

} // namespace ostrakel
