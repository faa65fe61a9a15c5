// Trip records: tolerant JSON reading, validation, labels and instants.
#include "ostrakel/trips/trip.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>

namespace ostrakel {

namespace {

using detail::trips::utf16Units;

// Counts UTF-16 units rather than bytes, and the limit itself still passes: a limit of 12 takes 12
// units and refuses 13. An "é" stored as two UTF-8 bytes costs one unit, while most emoji cost
// two.
bool within(std::string_view text, std::size_t limit) {
    return utf16Units(text) <= limit;
}

// A missing key, a null or a value of another type all give empty text; the number 7 is not turned
// into "7". This lets the record readers below fill each text field without a check of their own.
std::string textOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return {};
    }
    return found->get<std::string>();
}

// A stored id is kept exactly as it stands, even when empty or in upper case. Otherwise a random
// one is made, so the same JSON without an id gives a different id on each reading until the
// record is saved.
std::string idOf(const nlohmann::json& object) {
    const auto found = object.find("id");
    if (found != object.end() && found->is_string()) {
        return found->get<std::string>();
    }
    return newTripID();
}

// All or nothing: one element that is not a string empties the whole list, so ["a", 7] gives no
// ids at all. This differs from entriesOf, which drops just the damaged element.
std::vector<std::string> idsOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        return {};
    }
    std::vector<std::string> out;
    out.reserve(found->size());
    for (const auto& element : *found) {
        if (!element.is_string()) {
            return {};
        }
        out.push_back(element.get<std::string>());
    }
    return out;
}

// Elements that are not objects are skipped before `read` sees them, because the record readers
// throw on such values and one bad entry would then lose the whole trip. [{...}, 5, null] gives
// one record, and the order of the rest is kept.
template <class R, class Read>
std::vector<R> entriesOf(const nlohmann::json& object, const char* key, Read read) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        return {};
    }
    std::vector<R> out;
    for (const auto& element : *found) {
        if (element.is_object()) {
            out.push_back(read(element));
        }
    }
    return out;
}

std::optional<std::int64_t> instantOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    if (found->is_number_integer()) {
        // nlohmann counts unsigned numbers as integers too, so they are split off here. A value
        // above INT64_MAX would turn negative in the signed conversion; it is reported as absent
        // instead, and the caller puts in its own default.
        if (found->is_number_unsigned()) {
            const auto value = found->get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(INT64_MAX)) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(value);
        }
        return found->get<std::int64_t>();
    }
    if (found->is_number_float()) {
        // A plain cast of a double outside the int64 range is undefined behaviour in C++, so
        // fractional or huge values go through the helper.
        return truncatedInt64(found->get<double>());
    }
    return std::nullopt;
}

// The text in `what` starts the message, so callers pass a subject with its article, such as "A
// flight". Each record reader calls this first, before it looks up any key.
void requireObject(const nlohmann::json& json, std::string_view what) {
    if (!json.is_object()) {
        std::string message(what);
        message += " is not a JSON object";
        throw DecodingError(message);
    }
}

// The count is tested first, so an oversized list is refused without measuring its ids. Empty and
// repeated ids pass; an id of 64 units is the longest allowed.
bool idsOk(const std::vector<std::string>& ids, std::size_t maxCount) {
    if (ids.size() > maxCount) {
        return false;
    }
    for (const auto& id : ids) {
        if (!within(id, 64)) {
            return false;
        }
    }
    return true;
}

// One invalid entry fails the whole list, and through Trip::isValid the whole trip.
// TripBook::upsert then refuses the edit, so a single bad flight blocks saving the trip it belongs
// to.
template <class R> bool entriesOk(const std::vector<R>& entries, std::size_t maxCount) {
    if (entries.size() > maxCount) {
        return false;
    }
    for (const auto& entry : entries) {
        if (!entry.isValid()) {
            return false;
        }
    }
    return true;
}

} // namespace

// These texts are what toJson writes and flightKindFrom looks for. `back` is stored as "return",
// which could not be an enumerator name because it is a C++ keyword. Changing a text makes stored
// records with the old one read as outbound.
std::string_view rawValue(FlightKind kind) {
    switch (kind) {
    case FlightKind::outbound:
        return "outbound";
    case FlightKind::back:
        return "return";
    case FlightKind::connecting:
        return "connecting";
    }
    // Reached only by a value outside the enumerators, for instance one made by a cast; it matches
    // the default kind of a Flight.
    return "outbound";
}

std::string_view rawValue(TransferKind kind) {
    switch (kind) {
    case TransferKind::taxi:
        return "taxi";
    case TransferKind::shuttle:
        return "shuttle";
    case TransferKind::boat:
        return "boat";
    case TransferKind::carRental:
        return "carRental";
    case TransferKind::ferry:
        return "ferry";
    case TransferKind::other:
        return "other";
    }
    return "taxi";
}

// Searches by way of rawValue, so the mapping is written down once and both directions agree. A
// new kind must also be added to allFlightKinds, or its text would be written but not recognised
// on reading.
std::optional<FlightKind> flightKindFrom(std::string_view text) {
    for (const FlightKind kind : allFlightKinds) {
        if (rawValue(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

// A kind left out of allTransferKinds would still be saved by toJson, yet come back as a taxi
// through the fallback in transferFromJson.
std::optional<TransferKind> transferKindFrom(std::string_view text) {
    for (const TransferKind kind : allTransferKinds) {
        if (rawValue(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

// The text number is the first label plus the enumerator's position, so `connecting` asks for
// flightOutbound + 2. The labels in TripText must stand in the same order as the enumerators;
// reordering one side alone shows the wrong words.
std::string label(FlightKind kind) {
    return I18n::text(TripText::flightOutbound + static_cast<int>(kind));
}

// Relies on the same matching order as the flight labels: `ferry` is the fifth enumerator and asks
// for transferTaxi + 4.
std::string label(TransferKind kind) {
    return I18n::text(TripText::transferTaxi + static_cast<int>(kind));
}

std::string newTripID() {
    return Uuid::random().lowercaseText();
}

// duration_cast cuts towards zero, which for times after 1970 is the same as rounding down: 1.9 ms
// becomes 1.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Checks lengths and formats field by field and leaves `id` out. An arrival before the departure
// does not make a flight invalid; arrivesBeforeDeparture answers that separately, as it needs the
// device's zone.
bool Flight::isValid() const {
    return within(airline, 160) && within(number, 12) && Trips::iataOk(from) && Trips::iataOk(to) &&
           TripTime::localOk(departLocal) && TripTime::localOk(arriveLocal) &&
           TripTime::zoneOk(departZone) && TripTime::zoneOk(arriveZone) && within(bookingRef, 40) &&
           within(seat, 10) && within(notes, 4000);
}

std::optional<std::int64_t> Flight::departAt(std::string_view deviceZone) const {
    return TripTime::epoch(departLocal, departZone, deviceZone);
}

std::optional<std::int64_t> Flight::arriveAt(std::string_view deviceZone) const {
    return TripTime::epoch(arriveLocal, arriveZone, deviceZone);
}

// Compares instants, not local texts, so a flight across zones is judged rightly: leaving at 23:00
// in UTC+9 and landing at 16:00 the same day in UTC-8 takes ten hours. Equal instants, or one that
// cannot be worked out, give false.
bool Flight::arrivesBeforeDeparture(std::string_view deviceZone) const {
    const auto depart = departAt(deviceZone);
    const auto arrive = arriveAt(deviceZone);
    return depart && arrive && *arrive < *depart;
}

std::string Flight::label() const {
    const std::string fromText = detail::trips::trimmedUnicode(from);
    const std::string toText = detail::trips::trimmedUnicode(to);
    std::string route;
    // One known end is enough for a route, and the arrow then shows which end is missing: number
    // "12" with only ZRH as origin gives "12 · ZRH→".
    if (!fromText.empty() || !toText.empty()) {
        route = fromText;
        route += "→";
        route += toText;
    }
    std::string out = detail::trips::trimmedUnicode(number);
    if (!route.empty()) {
        if (!out.empty()) {
            out += " · ";
        }
        out += route;
    }
    // The airline appears only when the number and both airports are blank after trimming.
    return out.empty() ? detail::trips::trimmedUnicode(airline) : out;
}

bool Transfer::isValid() const {
    // No price is valid, while a given one must lie from 0 to 10,000,000, both included. Refusing
    // NaN and infinity here also keeps a valid transfer from making toJson throw.
    const bool priceOk =
        !price || (std::isfinite(*price) && *price >= 0.0 && *price <= 10'000'000.0);
    return within(from, 160) && within(to, 160) && TripTime::localOk(atLocal) &&
           TripTime::zoneOk(zone) && within(provider, 160) && within(contact, 80) &&
           within(bookingRef, 40) && priceOk && within(currency, 8) && within(notes, 4000);
}

std::optional<std::int64_t> Transfer::at(std::string_view deviceZone) const {
    return TripTime::epoch(atLocal, zone, deviceZone);
}

// The two dates are checked one at a time for their form; their order is not compared.
bool Stay::isValid() const {
    return within(name, 160) && within(address, 160) && TripTime::dateOk(checkIn) &&
           TripTime::dateOk(checkOut) && within(phone, 80) && within(bookingRef, 40) &&
           within(notes, 4000);
}

// A dive without a site is valid, so the length is measured only when `siteId` holds a value.
bool PlannedDive::isValid() const {
    return within(planId, 64) && TripTime::localOk(at) && (!siteId || within(*siteId, 64)) &&
           within(notes, 4000);
}

// A trip with one date still open cannot be out of order. Equal dates give false as well, so a
// one-day trip is valid.
bool Trip::endsBeforeStart() const {
    if (startDate.empty() || endDate.empty()) {
        return false;
    }
    // Valid date texts are ASCII, where byte order is UTF-16 order; other texts compare by
    // their UTF-16 units through the same rule on the first differing unit.
    return detail::trips::utf16Less(endDate, startDate);
}

bool Trip::hasDates() const {
    return !startDate.empty() || !endDate.empty();
}

// Stored ids keep the letter case they were read with, so a plain == could miss a linked dive.
bool Trip::linksDive(std::string_view diveId) const {
    for (const auto& linked : diveIds) {
        if (detail::trips::sameId(linked, diveId)) {
            return true;
        }
    }
    return false;
}

// The rule that TripBook applies both on loading and before storing an edit. Reversed dates make
// the trip invalid. Each list has its own maximum, with far more room for excluded dives than for
// linked ones, and the nested records must all pass their own checks. The id and both time stamps
// are not examined.
bool Trip::isValid() const {
    return within(name, 120) && within(destination, 120) && TripTime::dateOk(startDate) &&
           TripTime::dateOk(endDate) && TripTime::zoneOk(timeZone) && !endsBeforeStart() &&
           within(notes, 4000) && idsOk(siteIds, 500) && idsOk(centerIds, 500) &&
           idsOk(atlasIds, 500) && idsOk(diveIds, 500) && idsOk(excludedDiveIds, 2000) &&
           entriesOk(plannedDives, 200) && entriesOk(flights, 50) && entriesOk(transfers, 100) &&
           entriesOk(stays, 30);
}

namespace Trips {

// Compares against plain ASCII letters, so the result does not depend on the locale. "ZRH" passes
// and "zrh" does not, so typed text needs normalizeIata first.
bool iataOk(std::string_view text) {
    if (text.empty()) {
        return true;
    }
    if (text.size() != 3) {
        return false;
    }
    for (const char c : text) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

std::string normalizeIata(std::string_view text) {
    return detail::trips::normalizeIata(text);
}

} // namespace Trips

// Reads without judging: over-long texts and malformed times are taken over as they stand, and
// isValid is the place that refuses them.
Flight flightFromJson(const nlohmann::json& json) {
    requireObject(json, "A flight");
    Flight f;
    f.id = idOf(json);
    // A missing kind arrives here as empty text, which matches no stored text, and so ends as
    // outbound just like an unknown word.
    f.kind = flightKindFrom(textOf(json, "kind")).value_or(FlightKind::outbound);
    f.airline = textOf(json, "airline");
    f.number = textOf(json, "number");
    f.from = textOf(json, "from");
    f.to = textOf(json, "to");
    f.departLocal = textOf(json, "departLocal");
    f.departZone = textOf(json, "departZone");
    f.arriveLocal = textOf(json, "arriveLocal");
    f.arriveZone = textOf(json, "arriveZone");
    f.bookingRef = textOf(json, "bookingRef");
    f.seat = textOf(json, "seat");
    f.notes = textOf(json, "notes");
    return f;
}

Transfer transferFromJson(const nlohmann::json& json) {
    requireObject(json, "A transfer");
    Transfer t;
    t.id = idOf(json);
    t.kind = transferKindFrom(textOf(json, "kind")).value_or(TransferKind::taxi);
    t.from = textOf(json, "from");
    t.to = textOf(json, "to");
    t.atLocal = textOf(json, "atLocal");
    t.zone = textOf(json, "zone");
    t.provider = textOf(json, "provider");
    t.contact = textOf(json, "contact");
    t.bookingRef = textOf(json, "bookingRef");
    // Any JSON number is taken, so 45 is read as 45.0. The text "45" leaves the price absent,
    // which is not the same as a price of zero.
    if (const auto found = json.find("price"); found != json.end() && found->is_number()) {
        t.price = found->get<double>();
    }
    t.currency = textOf(json, "currency");
    t.notes = textOf(json, "notes");
    return t;
}

Stay stayFromJson(const nlohmann::json& json) {
    requireObject(json, "A stay");
    Stay s;
    s.id = idOf(json);
    s.name = textOf(json, "name");
    s.address = textOf(json, "address");
    s.checkIn = textOf(json, "checkIn");
    s.checkOut = textOf(json, "checkOut");
    s.phone = textOf(json, "phone");
    s.bookingRef = textOf(json, "bookingRef");
    s.notes = textOf(json, "notes");
    return s;
}

PlannedDive plannedDiveFromJson(const nlohmann::json& json) {
    requireObject(json, "A planned dive");
    PlannedDive p;
    p.id = idOf(json);
    p.planId = textOf(json, "planId");
    p.at = textOf(json, "at");
    // Not read through textOf, since that would turn a missing site into an empty id and lose the
    // difference between the two.
    if (const auto found = json.find("siteId"); found != json.end() && found->is_string()) {
        p.siteId = found->get<std::string>();
    }
    p.notes = textOf(json, "notes");
    return p;
}

Trip tripFromJson(const nlohmann::json& json) {
    requireObject(json, "A trip");
    Trip t;
    t.id = idOf(json);
    t.name = textOf(json, "name");
    t.destination = textOf(json, "destination");
    t.startDate = textOf(json, "startDate");
    t.endDate = textOf(json, "endDate");
    t.timeZone = textOf(json, "timeZone");
    t.siteIds = idsOf(json, "siteIds");
    t.centerIds = idsOf(json, "centerIds");
    t.atlasIds = idsOf(json, "atlasIds");
    t.diveIds = idsOf(json, "diveIds");
    t.excludedDiveIds = idsOf(json, "excludedDiveIds");
    // The record type is named because it cannot be deduced from the reader argument. Each reader
    // makes a new id for an entry that has none.
    t.plannedDives = entriesOf<PlannedDive>(json, "plannedDives", plannedDiveFromJson);
    t.flights = entriesOf<Flight>(json, "flights", flightFromJson);
    t.transfers = entriesOf<Transfer>(json, "transfers", transferFromJson);
    t.stays = entriesOf<Stay>(json, "stays", stayFromJson);
    t.notes = textOf(json, "notes");
    // The clock is read once, so a trip with neither stamp gets two equal ones. A stamp that
    // instantOf cannot use is replaced in the same way.
    const std::int64_t now = nowMs();
    t.createdAt = instantOf(json, "createdAt").value_or(now);
    t.updatedAt = instantOf(json, "updatedAt").value_or(now);
    return t;
}

nlohmann::json toJson(const Flight& f) {
    // Each inner pair starts with a string, which is what makes nlohmann build an object here and
    // not an array. Empty texts are written too, so the keys do not vary between flights.
    return nlohmann::json{{"id", f.id},
                          {"kind", rawValue(f.kind)},
                          {"airline", f.airline},
                          {"number", f.number},
                          {"from", f.from},
                          {"to", f.to},
                          {"departLocal", f.departLocal},
                          {"departZone", f.departZone},
                          {"arriveLocal", f.arriveLocal},
                          {"arriveZone", f.arriveZone},
                          {"bookingRef", f.bookingRef},
                          {"seat", f.seat},
                          {"notes", f.notes}};
}

nlohmann::json toJson(const Transfer& t) {
    nlohmann::json out{{"id", t.id},
                       {"kind", rawValue(t.kind)},
                       {"from", t.from},
                       {"to", t.to},
                       {"atLocal", t.atLocal},
                       {"zone", t.zone},
                       {"provider", t.provider},
                       {"contact", t.contact},
                       {"bookingRef", t.bookingRef},
                       {"currency", t.currency},
                       {"notes", t.notes}};
    // Without a price the key is left out, and transferFromJson reads that back as no price.
    if (t.price) {
        // JSON has no NaN or infinity, and nlohmann would write null for them. That would be read
        // back as no price, so the value is refused instead of lost silently.
        if (!std::isfinite(*t.price)) {
            throw EncodingError("A transfer price is not a finite number");
        }
        out["price"] = *t.price;
    }
    return out;
}

nlohmann::json toJson(const Stay& s) {
    return nlohmann::json{{"id", s.id},
                          {"name", s.name},
                          {"address", s.address},
                          {"checkIn", s.checkIn},
                          {"checkOut", s.checkOut},
                          {"phone", s.phone},
                          {"bookingRef", s.bookingRef},
                          {"notes", s.notes}};
}

nlohmann::json toJson(const PlannedDive& p) {
    nlohmann::json out{{"id", p.id}, {"planId", p.planId}, {"at", p.at}, {"notes", p.notes}};
    // Left out when absent, to match plannedDiveFromJson, which keeps a missing site apart from an
    // empty id.
    if (p.siteId) {
        out["siteId"] = *p.siteId;
    }
    return out;
}

nlohmann::json toJson(const Trip& t) {
    // Starts from an explicit array because a default json value is null: without it a trip with
    // no flights would store null instead of []. The overload of toJson is picked by entry type,
    // and an EncodingError from one transfer stops the encoding of the whole trip.
    auto list = [](const auto& entries) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& entry : entries) {
            out.push_back(toJson(entry));
        }
        return out;
    };
    return nlohmann::json{{"id", t.id},
                          {"name", t.name},
                          {"destination", t.destination},
                          {"startDate", t.startDate},
                          {"endDate", t.endDate},
                          {"timeZone", t.timeZone},
                          {"siteIds", t.siteIds},
                          {"centerIds", t.centerIds},
                          {"atlasIds", t.atlasIds},
                          {"diveIds", t.diveIds},
                          {"excludedDiveIds", t.excludedDiveIds},
                          {"plannedDives", list(t.plannedDives)},
                          {"flights", list(t.flights)},
                          {"transfers", list(t.transfers)},
                          {"stays", list(t.stays)},
                          {"notes", t.notes},
                          {"createdAt", t.createdAt},
                          {"updatedAt", t.updatedAt}};
}

// Throws DecodingError only when the value is no object. Any object gives a Trip, possibly an
// invalid one, which is why TripBook hands isValid to its loader as well.
Trip RecordCoding<Trip>::decode(const nlohmann::json& json) {
    return tripFromJson(json);
}

// `out` is assigned only after toJson has finished, so it keeps its old content when encoding
// throws.
void RecordCoding<Trip>::encode(const Trip& trip, nlohmann::json& out) {
    out = toJson(trip);
}

} // namespace ostrakel
