// Public map services: stable identifiers of outside objects, the request gate, geocoding.
#include "ostrakel/places/public_sites.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_names.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/text/distance_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/sha256.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <map>
#include <stop_token>
#include <thread>

namespace ostrakel::PublicSites {

namespace {

// Asks the geocoder for places and turns its answer into Place values, along with the request
// spacing and stable identifiers this needs. A lookup goes through geocodeResult: first the
// process-wide cache, then the gate, then the HTTP call whose body parseGeocodeStrict reads
// element by element, and a successful list goes back into the cache. pickPlace then chooses one
// place from such a list. Cache and gate each have their own lock, and neither is held while a
// thread waits its turn or talks to the network.
constexpr std::int64_t cacheAgeMs = 600'000;
constexpr std::size_t cacheEntries = 32;
// Counted in graphemes, and applied to a cave's own name, not to names cut from the display text.
constexpr std::size_t maxName = 120;

// Compared with both the type and the address type of an element, and only within the classes
// "place" and "boundary".
constexpr std::array<std::string_view, 18> settlementTypes{
    "city",     "town",    "village",       "hamlet",  "municipality",  "administrative",
    "suburb",   "island",  "locality",      "county",  "state",         "region",
    "province", "quarter", "neighbourhood", "borough", "city_district", "isolated_dwelling"};
// The geocoder's own words for cave-like features.
constexpr std::array<std::string_view, 3> vizuTypes{"cave_entrance", "sinkhole", "cenote"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& set, std::string_view v) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

// The key is the language, a bar and the folded query; the value pairs the places with the time
// the caller gave for the lookup. Take the lock before touching entries.
struct Cache {
    std::mutex lock;
    std::map<std::string, std::pair<std::vector<Place>, std::int64_t>> entries;
};

Cache& cache() {
    // A function-local static is set up once on first use, even when several threads arrive
    // together.
    static Cache shared;
    return shared;
}

bool numericOnly(std::string_view text) {
    const auto u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    if (u.isEmpty()) {
        return false;
    }
    for (std::int32_t i = 0; i < u.length();) {
        const UChar32 c = u.char32At(i);
        // Advances by one or two UTF-16 units, so a character outside the basic plane is not read
        // a second time from its middle.
        i += U16_LENGTH(c);
        if (!u_isdigit(c)) {
            return false;
        }
    }
    return true;
}

std::string trimmedBlank(std::string_view text) {
    return detail::trimmedWhite(text);
}

// Gives nothing for an element that cannot be placed on the map; missing names, address or
// identifier only leave fields at their fallbacks.
std::optional<Place> placeOf(const nlohmann::json& element, std::string_view query) {
    if (!element.is_object()) {
        return std::nullopt;
    }
    const auto latitude = parseDouble(PlaceJSON::text(element, "lat"));
    const auto longitude = parseDouble(PlaceJSON::text(element, "lon"));
    // The finite tests are needed because NaN passes every range comparison. The pair 0, 0 is
    // refused as a position, while a single zero, such as 0, 10, is kept.
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) ||
        std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180 ||
        (*latitude == 0 && *longitude == 0)) {
        return std::nullopt;
    }
    const auto display = element.find("display_name");
    const std::string shown = display != element.end() && display->is_string()
                                  ? display->get<std::string>()
                                  : std::string(query);
    // The geocoder's jsonv2 format calls this field "category", its older json format "class";
    // both are read.
    std::string cls = PlaceJSON::text(element, "category");
    if (cls.empty()) {
        cls = PlaceJSON::text(element, "class");
    }
    const std::string type = PlaceJSON::text(element, "type");
    const std::string addressType = PlaceJSON::text(element, "addresstype");
    Place place;
    place.latitude = *latitude;
    place.longitude = *longitude;
    // What fits neither branch keeps the default kind, feature. A "place" of type "house" is a
    // feature, of type "village" a settlement.
    if ((cls == "place" || cls == "boundary") &&
        (among(settlementTypes, type) || among(settlementTypes, addressType))) {
        place.kind = Place::Kind::settlement;
    } else if (cls == "amenity" || cls == "tourism" || cls == "shop" || cls == "leisure" ||
               cls == "office") {
        place.kind = Place::Kind::poi;
    }
    const std::string osmType = PlaceJSON::text(element, "osm_type");
    const std::string osmId = PlaceJSON::text(element, "osm_id");
    // Both parts must be usable, otherwise the place stays without a ref. Node 123 gets the id
    // "node/123".
    if ((osmType == "node" || osmType == "way" || osmType == "relation") && numericOnly(osmId)) {
        place.ref = PlaceRef{"osm", osmType + "/" + osmId};
    }
    const bool vizuLike =
        (cls == "natural" && among(vizuTypes, type)) || (cls == "water" && type == "cenote");
    const std::string ownName = detail::trimmedWhite(PlaceJSON::text(element, "name"));
    // A cave with a name of its own keeps just that. Others take the first two comma-separated
    // parts of the display text: "Dahab, South Sinai, Egypt" becomes "Dahab, South Sinai".
    if (vizuLike && !ownName.empty()) {
        place.name = firstGraphemes(ownName, maxName);
    } else {
        const auto pieces = detail::splitAll(shown, ',');
        std::string firstTwo = pieces[0];
        if (pieces.size() > 1) {
            firstTwo += "," + pieces[1];
        }
        place.name = trimmedBlank(firstTwo);
    }
    const auto address = element.find("address");
    if (address != element.end() && address->is_object()) {
        // The order is the preference: the first of these that is not blank becomes the region, so
        // a county counts only when the three before it are missing or blank.
        for (const char* key : {"state", "region", "province", "county"}) {
            const auto v = address->find(key);
            if (v != address->end() && v->is_string()) {
                auto t = detail::trimmedWhite(v->get<std::string>());
                if (!t.empty()) {
                    place.region = std::move(t);
                    break;
                }
            }
        }
        const auto c = address->find("country");
        if (c != address->end() && c->is_string()) {
            place.country = detail::trimmedWhite(c->get<std::string>());
        }
    }
    // A cave-like element without a ref is not marked, so isVizu implies that ref is set.
    place.isVizu = vizuLike && place.ref.has_value();
    return place;
}

} // namespace

std::string normalizedName(std::string_view text) {
    return PlaceNames::folded(text);
}

// The key is hashed without trimming or case folding, so another spelling gives another
// identifier. Changing the hash or the bits set below would break the match with identifiers made
// earlier.
Uuid stableID(std::string_view key) {
    const Sha256Digest digest = sha256(key);
    Uuid::Bytes bytes{};
    std::copy_n(digest.begin(), bytes.size(), bytes.begin());
    // Keeps the low half of the byte and sets the high half to version 5: A7 becomes 57. The next
    // line sets the top two bits to the RFC variant: FF becomes BF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void sleepFor(std::int64_t ms, const CancellationToken& cancel) {
    if (ms <= 0) {
        return;
    }
    std::mutex m;
    std::condition_variable_any wake;
    // The mutex is local and guards no shared data; the condition variable just needs a lock to
    // wait on.
    std::unique_lock hold(m);
    // Declared after wake, so it is unregistered before wake is destroyed.
    std::stop_callback stop(cancel.stopToken(), [&] { wake.notify_all(); });
    // The predicate is tested before waiting too, so a token that is already cancelled returns at
    // once, and a spurious wake-up does not end the wait.
    wake.wait_for(hold, std::chrono::milliseconds(ms), [&] { return cancel.isCancelled(); });
}

// An empty clock or sleep is replaced by the real one; passing both lets a caller run the gate
// without real waiting.
Gate::Gate(std::int64_t minIntervalMs, Clock clock, Sleep sleep)
    : minIntervalMs_(minIntervalMs), clock_(clock ? std::move(clock) : Clock(nowMs)),
      sleep_(sleep ? std::move(sleep) : Sleep(sleepFor)) {}

void Gate::pass(const CancellationToken& cancel) {
    std::int64_t wait = 0;
    {
        const std::lock_guard hold(lock_);
        const std::int64_t now = clock_();
        // The slot is reserved under the lock before any waiting. With 1100 ms spacing, calls at
        // 0, 100 and 200 get the slots 0, 1100 and 2200 and wait 0, 1000 and 2000 ms.
        const std::int64_t slot = last_ ? std::max(now, *last_ + minIntervalMs_) : now;
        // The slot stays taken even if its caller is cancelled while waiting.
        last_ = slot;
        wait = slot - now;
    }
    if (wait >= 1) {
        // Sleeps outside the lock so that other threads can reserve their slots meanwhile. A
        // cancelled wait returns like a finished one, so the caller has to look at the token
        // itself.
        sleep_(wait, cancel);
    }
}

Gate& nominatimGate() {
    static Gate gate(1100);
    return gate;
}

std::string geocodeUrl(const PlaceServices& services, std::string_view query,
                       std::string_view language) {
    // addressdetails=1 asks for the address object from which placeOf reads region and country.
    return services.nominatim + "/search?q=" + PlaceHttp::formEncode(query) +
           "&format=jsonv2&addressdetails=1&limit=5&accept-language=" +
           PlaceHttp::formEncode(language);
}

// Letting the exception out keeps a body that is not an array apart from an array without usable
// places. The query serves only as the name when an element has no display text.
std::vector<Place> parseGeocodeStrict(std::string_view text, std::string_view query) {
    const auto json = PlaceJSON::array(text);
    std::vector<Place> out;
    for (const auto& element : json) {
        if (auto place = placeOf(element, query)) {
            out.push_back(std::move(*place));
        }
    }
    return out;
}

std::vector<Place> parseGeocode(std::string_view bytes, std::string_view query) {
    try {
        return parseGeocodeStrict(detail::validUtf8(bytes), query);
    } catch (...) {
        return {};
    }
}

PlaceResult<std::vector<Place>> geocodeResult(const PlaceServices& services, std::string_view query,
                                              std::string_view language, const PlaceHttp& http,
                                              Gate& gate, std::int64_t now,
                                              const CancellationToken& cancel) {
    // Trimming and lower-casing let " Dahab " and "dahab" share the entry "en|dahab"; the language
    // is part of the key because the names come back translated.
    const std::string key = std::string(language) + "|" + lowerCased(detail::trimmedWhite(query));
    auto& shared = cache();
    {
        const std::lock_guard hold(shared.lock);
        const auto hit = shared.entries.find(key);
        // An entry exactly 600000 ms old still counts. An older one stays in the map until a new
        // answer replaces it or it is evicted.
        if (hit != shared.entries.end() && now - hit->second.second <= cacheAgeMs) {
            return PlaceResult<std::vector<Place>>::ok(hit->second.first);
        }
    }
    gate.pass(cancel);
    const std::string q(query);
    // The reader captures q by reference, which holds because q outlives the call.
    auto result = http.call<std::vector<Place>>(
        "GET", geocodeUrl(services, query, language), std::nullopt, "application/json",
        [&q](const std::string& body) { return parseGeocodeStrict(body, q); }, cancel);
    // A failure has no value and is not stored, so the next call asks again; a successful empty
    // list is stored like any other.
    if (const auto* places = result.value()) {
        const std::lock_guard hold(shared.lock);
        shared.entries[key] = {*places, now};
        // Each call adds at most one entry, so removing one restores the limit. The oldest stamp
        // goes, not the least used entry, as hits do not renew the stamp.
        if (shared.entries.size() > cacheEntries) {
            const auto oldest = std::min_element(
                shared.entries.begin(), shared.entries.end(),
                [](const auto& a, const auto& b) { return a.second.second < b.second.second; });
            shared.entries.erase(oldest);
        }
    }
    return result;
}

void clearGeocodeCache() {
    auto& shared = cache();
    const std::lock_guard hold(shared.lock);
    shared.entries.clear();
}

std::optional<Place> pickPlace(const std::vector<Place>& places, double latitude, double longitude,
                               double localKm) {
    if (places.empty()) {
        return std::nullopt;
    }
    // Starts at the last kind in rank, so the minimum below works through the enum's numbers:
    // settlement 0 before feature 1 before poi 2. Reordering Kind would change which place is
    // chosen.
    Place::Kind best = Place::Kind::poi;
    for (const auto& p : places) {
        best = std::min(best, p.kind);
    }
    const Place* first = nullptr;
    const Place* nearest = nullptr;
    double nearestKm = 0;
    for (const auto& p : places) {
        if (p.kind != best) {
            continue;
        }
        first = first ? first : &p;
        const double km = Geo::distanceKm(latitude, longitude, p.latitude, p.longitude);
        // The limit is inclusive, and on equal distances the earlier place stays. With settlements
        // at 40 and 12 km, a localKm of 25 picks the second; a localKm of 10 leaves nearest unset.
        if (km <= localKm && (!nearest || km < nearestKm)) {
            nearest = &p;
            nearestKm = km;
        }
    }
    // The list is not empty and best comes from one of its places, so first is set here.
    return nearest ? *nearest : *first;
}

std::string distanceLabel(double km) {
    return DistanceText::shortLabel(km);
}

} // namespace ostrakel::PublicSites
