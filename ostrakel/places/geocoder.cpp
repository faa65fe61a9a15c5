// The geocoder: the place and country at a position, and the places a text names.
#include "ostrakel/places/geocoder.hpp"

#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_join.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

namespace ostrakel {
namespace {

// Asks a Nominatim service which place lies at a position and which places a text names. Each
// request is a URL whose answer is first looked for in the cache; only on a miss does the call
// pass the gate and go out over HTTP. Cached and fresh bodies run through the same parser. The
// cache holds raw bodies with their time in memory under a lock, and mirrors them to a JSON file
// when it was given one. A FileError from that file is absorbed, and the cache carries on from
// memory.
constexpr std::size_t maxText = 120;
// A box this many degrees wide around the map's centre biases a search towards it.
constexpr double nearBoxDegrees = 15;

std::string member(const nlohmann::json& object, std::string_view key) {
    // Trimmed before it is cut, so that leading blanks use up none of the allowed length.
    return firstGraphemes(detail::trimmedWhite(PlaceJSON::text(object, key)), maxText);
}

// The order of the keys is the order of preference. A text of blanks counts as empty, because
// member trims it.
std::string firstOf(const nlohmann::json& object, std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        if (auto text = member(object, key); !text.empty()) {
            return text;
        }
    }
    return {};
}

double clampedTo(double value, double limit) {
    return std::clamp(value, -limit, limit);
}

} // namespace

std::string ReversePlace::placeName() const {
    if (!locality.empty()) {
        return locality;
    }
    return subArea.empty() ? name : subArea;
}

std::string ReversePlace::region() const {
    std::vector<std::string> parts;
    // subArea stands in only for an empty locality, so the two never appear together. With both
    // empty the country stands alone, without a leading comma.
    for (const auto* part : {locality.empty() ? &subArea : &locality, &country}) {
        if (!part->empty()) {
            parts.push_back(*part);
        }
    }
    return joinText(parts, ", ");
}

namespace Nominatim {

// The coordinates are written with five decimals, and the URL also makes the cache key, so
// positions that round to the same text share one answer.
std::string reverseUrl(const PlaceServices& services, double latitude, double longitude,
                       std::string_view language) {
    return services.nominatim + "/reverse?lat=" + QueryNumbers::fixed(latitude, 5) +
           "&lon=" + QueryNumbers::fixed(longitude, 5) +
           "&format=jsonv2&addressdetails=1&zoom=14&accept-language=" +
           PlaceHttp::formEncode(language);
}

std::string searchUrl(const PlaceServices& services, std::string_view text,
                      std::string_view language, std::optional<Geocoder::Point> near) {
    std::string url = PublicSites::geocodeUrl(services, text, language);
    if (near && std::isfinite(near->first) && std::isfinite(near->second)) {
        // For a centre at 44, 178 the box spans 36.5 to 51.5 in latitude and 170.5 to 180 in
        // longitude: it is cut at the limit, not carried round to the other side.
        const double half = nearBoxDegrees / 2;
        const double west = clampedTo(near->second - half, 180);
        const double east = clampedTo(near->second + half, 180);
        const double south = clampedTo(near->first - half, 90);
        const double north = clampedTo(near->first + half, 90);
        // The order is west, north, east, south. With bounded=0 the box is a preference, so places
        // outside it can still be returned.
        url += "&viewbox=" + QueryNumbers::fixed(west, 4) + "," + QueryNumbers::fixed(north, 4) +
               "," + QueryNumbers::fixed(east, 4) + "," + QueryNumbers::fixed(south, 4) +
               "&bounded=0";
    }
    return url;
}

std::optional<ReversePlace> parseReverse(std::string_view text) {
    const auto json = PlaceJSON::object(text);
    // An error member is taken as "no place here" and gives an empty optional, while unusable
    // coordinates throw, which keeps such a body out of the cache.
    if (json.contains("error")) {
        return std::nullopt;
    }
    const auto latitude = parseDouble(PlaceJSON::text(json, "lat"));
    const auto longitude = parseDouble(PlaceJSON::text(json, "lon"));
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) ||
        std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180) {
        throw PlaceParseError();
    }
    ReversePlace place;
    place.latitude = *latitude;
    place.longitude = *longitude;
    place.name = member(json, "name");
    if (const auto address = json.find("address"); address != json.end() && address->is_object()) {
        place.locality = firstOf(*address, {"city", "town", "village", "hamlet"});
        place.subArea = firstOf(*address, {"county", "state_district"});
        place.country = member(*address, "country");
    }
    return place;
}

} // namespace Nominatim

GeocoderCache::GeocoderCache(std::optional<std::filesystem::path> file, std::int64_t maxAgeMs,
                             std::size_t maxEntries)
    : file_(std::move(file)), maxAgeMs_(maxAgeMs), maxEntries_(maxEntries) {
    if (!file_) {
        return;
    }
    try {
        if (const auto text = AtomicFile::read(*file_, maxFileBytes)) {
            entries_ = decode(*text, maxEntries_);
        }
    } catch (const FileError&) {
        // An unreadable cache only costs requests; the next answer replaces it.
    }
}

std::optional<std::string> GeocoderCache::find(const std::string& key, std::int64_t now) const {
    const std::lock_guard hold(lock_);
    const auto hit = entries_.find(key);
    // An entry exactly maxAgeMs_ old still counts. One dated later than `now`, as after the clock
    // was set back, does not.
    if (hit == entries_.end() || now - hit->second.atMs > maxAgeMs_ || now < hit->second.atMs) {
        return std::nullopt;
    }
    // The body is copied while the lock is held, since another thread may replace or evict the
    // entry right afterwards.
    return hit->second.body;
}

// The caller must hold lock_. The oldest entries go first, and the loop condition ensures that
// entries_ is not empty when the result of min_element is erased, even with a limit of 0.
void GeocoderCache::trim() {
    while (entries_.size() > maxEntries_) {
        entries_.erase(
            std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
                return a.second.atMs < b.second.atMs;
            }));
    }
}

void GeocoderCache::put(const std::string& key, std::string body, std::int64_t now) {
    // decode drops bodies above the same limit. Nothing is stored here, and an earlier entry under
    // the key stays.
    if (body.size() > maxBodyBytes) {
        return;
    }
    // The text is made under the lock but written after its release, so a slow disk does not hold
    // up lookups.
    std::string text;
    {
        const std::lock_guard hold(lock_);
        entries_[key] = Entry{std::move(body), now};
        trim();
        if (!file_) {
            return;
        }
        text = encode(entries_);
    }
    try {
        // Two writers may race; each file written is whole, and either is a good cache.
        AtomicFile::write(*file_, text);
    } catch (const FileError&) {
        // The answers stay in memory; the file keeps its former content.
    }
}

// Damage is handled at two levels: text that is not a version 1 object with an entry list gives an
// empty map, while a malformed entry is skipped and the others kept. If a key appears twice, the
// later entry wins.
std::map<std::string, GeocoderCache::Entry> GeocoderCache::decode(std::string_view text,
                                                                  std::size_t maxEntries) {
    std::map<std::string, Entry> out;
    nlohmann::json json;
    try {
        json = parseJson(text, JsonLimits{.maxDepth = 8, .maxBytes = maxFileBytes});
    } catch (const JsonReadError&) {
        return out;
    }
    // A missing version reads as null, which is also unequal to 1.
    if (!json.is_object() || json.value("version", nlohmann::json()) != 1) {
        return out;
    }
    const auto entries = json.find("entries");
    if (entries == json.end() || !entries->is_array()) {
        return out;
    }
    for (const auto& e : *entries) {
        // Counts accepted entries, so skipped ones take up no room.
        if (out.size() >= maxEntries) {
            break;
        }
        if (!e.is_object()) {
            continue;
        }
        const auto key = e.find("key");
        const auto at = e.find("atMs");
        const auto body = e.find("body");
        if (key == e.end() || !key->is_string() || at == e.end() || !at->is_number_integer() ||
            body == e.end() || !body->is_string()) {
            continue;
        }
        auto bodyText = body->get<std::string>();
        if (bodyText.size() > maxBodyBytes) {
            continue;
        }
        out[key->get<std::string>()] = Entry{std::move(bodyText), at->get<std::int64_t>()};
    }
    return out;
}

std::string GeocoderCache::encode(const std::map<std::string, Entry>& entries) {
    auto list = nlohmann::json::array();
    for (const auto& [key, entry] : entries) {
        list.push_back({{"key", key}, {"atMs", entry.atMs}, {"body", entry.body}});
    }
    const nlohmann::json json{{"version", 1}, {"entries", std::move(list)}};
    // Bytes that are not valid UTF-8 are replaced. The default handler would throw, and put
    // catches nothing but FileError, and that only around the write.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A missing cache or clock is filled in here, so ask can use both without testing them.
NominatimGeocoder::NominatimGeocoder(PlaceServices services, PlaceHttp http,
                                     PublicSites::Gate& gate, std::shared_ptr<GeocoderCache> cache,
                                     PublicSites::Gate::Clock now)
    : services_(std::move(services)), http_(std::move(http)), gate_(gate),
      cache_(cache ? std::move(cache) : std::make_shared<GeocoderCache>()),
      now_(now ? std::move(now) : PublicSites::Gate::Clock(PublicSites::nowMs)) {}

template <class T, class Parse>
PlaceResult<T> NominatimGeocoder::ask(const std::string& url, Parse parse,
                                      const CancellationToken& cancel) {
    // The key leaves out the service's address, so a moved service keeps its answers.
    const std::string key = url.substr(std::min(url.size(), services_.nominatim.size()));
    // Looked up ahead of the gate, so a hit neither waits nor sends anything.
    if (const auto body = cache_->find(key, now_())) {
        try {
            return PlaceResult<T>::ok(parse(*body));
        } catch (const std::exception&) {
            // A damaged entry is asked again.
        }
    }
    gate_.pass(cancel);
    // The token may have been cancelled during the wait; then nothing is sent and the caller gets
    // the offline error.
    if (cancel.isCancelled()) {
        return PlaceResult<T>::failed(PlaceError::offline);
    }
    std::string kept;
    auto result = http_.call<T>(
        "GET", url, std::nullopt, "application/json",
        [&](const std::string& body) {
            // Parsed before it is kept: if parse throws, `kept` stays empty, so only bodies that
            // could be read reach the cache.
            auto value = parse(body);
            kept = body;
            return value;
        },
        cancel);
    if (result.value()) {
        cache_->put(key, std::move(kept), now_());
    }
    return result;
}

PlaceResult<std::optional<ReversePlace>>
NominatimGeocoder::reverse(double latitude, double longitude, std::string_view language,
                           const CancellationToken& cancel) {
    // A position that cannot exist is answered as "no place", without a request or a cache entry.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
        std::fabs(longitude) > 180) {
        return PlaceResult<std::optional<ReversePlace>>::ok(std::nullopt);
    }
    return ask<std::optional<ReversePlace>>(
        Nominatim::reverseUrl(services_, latitude, longitude, language),
        [](const std::string& body) { return Nominatim::parseReverse(body); }, cancel);
}

PlaceResult<std::vector<PublicSites::Place>>
NominatimGeocoder::search(std::string_view text, std::string_view language,
                          std::optional<Point> near, const CancellationToken& cancel) {
    // The trimmed text goes into the URL, so blanks around a query do not lead to a second request
    // for the same words.
    const std::string query = detail::trimmedWhite(text);
    if (query.empty()) {
        return PlaceResult<std::vector<PublicSites::Place>>::ok({});
    }
    return ask<std::vector<PublicSites::Place>>(
        Nominatim::searchUrl(services_, query, language, near),
        [&query](const std::string& body) { return PublicSites::parseGeocodeStrict(body, query); },
        cancel);
}

} // namespace ostrakel
