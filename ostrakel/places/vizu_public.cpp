// Caves that the public map services know around a point: the two queries and their readers.
#include "ostrakel/places/vizu_public.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_names.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/vizu_find.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <set>

namespace ostrakel::VizuSites {

namespace {

// Builds an Overpass query and a Wikidata SPARQL query for a circle around a point and reads both
// replies into PlaceSuggestion lists. fetchResult runs the two requests at the same time, gives
// each reply to its reader and passes the lists to mergeSuggestions, which joins duplicates
// through VizuFind::merge and sorts by distance. Queries and readers depend on each other: the
// selected variables, the name separator and the requested centre points must stay what the
// readers look for. The functions share no mutable state.
constexpr std::string_view caveWords =
    "(?i)cenote|sinkhole|blue hole|cave|cueva|grotta|höhle|grotte|пещер|сенот|карст";
// Counted in graphemes and applied to the displayed name; aliases are worked out from the uncut
// name.
constexpr std::size_t maxName = 120;
constexpr std::array<std::string_view, 5> nameKeys{"name", "alt_name", "old_name", "loc_name",
                                                   "official_name"};
// Separated by spaces because the text is placed as it stands inside the VALUES clause of the
// SPARQL query.
constexpr std::string_view wikidataClasses = "wd:Q35509 wd:Q334743 wd:Q12807180 wd:Q7180402";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Accepts a listed key alone or followed by a colon and a suffix: "alt_name" and "alt_name:en"
// pass, "alt_name_1" does not. The size check keeps the look at the next character within the key.
bool isNameKey(std::string_view key) {
    if (startsWith(key, "name:")) {
        return true;
    }
    for (const auto name : nameKeys) {
        if (key == name ||
            (startsWith(key, name) && key.size() > name.size() && key[name.size()] == ':')) {
            return true;
        }
    }
    return false;
}

// Serves as a sort key. Code unit order differs from UTF-8 byte order beyond the basic plane:
// U+1F30A starts with the unit D83C and so sorts before U+FF21, while its UTF-8 bytes would sort
// after.
std::u16string utf16(std::string_view text) {
    const auto u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    return std::u16string(u.getBuffer(), static_cast<std::size_t>(u.length()));
}

// A capital Q followed by digits and nothing else: "Q12" passes, while "Q", "q12" and "Q1;Q2"
// fail.
bool itemId(std::string_view text) {
    return text.size() > 1 && text[0] == 'Q' &&
           text.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// Empty pieces are passed over, so a trailing slash does no harm: "entity/Q12/" gives "Q12". Text
// with no piece at all gives nothing.
std::optional<std::string> lastPathPiece(std::string_view text) {
    std::optional<std::string> last;
    for (auto& piece : detail::splitAll(text, '/')) {
        if (!piece.empty()) {
            last = std::move(piece);
        }
    }
    return last;
}

// Rounds to whole metres within 1000 to 100000: 2.3456 km becomes 2346, 250 km becomes 100000. The
// negated test sends NaN to the lower bound too.
int radiusMetres(double radiusKm) {
    if (!(radiusKm > 1)) {
        return 1000;
    }
    return static_cast<int>(
        roundedInt64(std::floor(std::min(radiusKm, 100.0) * 1000 + 0.5)).value_or(100000));
}

// Keeps digits and turns commas into points, dropping units and blanks, so "12,5 m" reads as 12.5.
// Text that does not parse moves on to "max_depth", but a parsed number outside 0.1 to 400 ends
// the search with nothing.
std::optional<double> depthOf(const std::map<std::string, std::string>& tags) {
    for (const char* key : {"depth", "max_depth"}) {
        const auto tag = tags.find(key);
        if (tag == tags.end()) {
            continue;
        }
        std::string kept;
        const auto u = icu::UnicodeString::fromUTF8(tag->second);
        for (std::int32_t i = 0; i < u.length();) {
            const UChar32 c = u.char32At(i);
            // Steps by one or two units, so a character stored as a surrogate pair is read once
            // and whole.
            i += U16_LENGTH(c);
            if (c == ',' || c == '.') {
                kept.push_back('.');
            } else if (c >= '0' && c <= '9') {
                kept.push_back(static_cast<char>(c));
            }
        }
        if (const auto d = parseDouble(kept)) {
            if (std::isfinite(*d) && *d >= 0.1 && *d <= 400) {
                return *d;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Looks on the element first and then in its "center" object, where Overpass puts the point for
// ways and relations. A value that is not a number counts as absent in both places.
std::optional<double> coordinate(const nlohmann::json& element, const char* key) {
    auto member = element.find(key);
    if (member == element.end() || !member->is_number()) {
        const auto center = element.find("center");
        if (center == element.end() || !center->is_object()) {
            return std::nullopt;
        }
        member = center->find(key);
        if (member == center->end() || !member->is_number()) {
            return std::nullopt;
        }
    }
    return member->get<double>();
}

} // namespace

std::vector<std::string> osmNames(const std::map<std::string, std::string>& tags) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : tags) {
        if (isNameKey(key)) {
            keys.push_back(key);
        }
    }
    // "name" goes first and the other keys follow in UTF-16 order. The second half of the return
    // keeps the comparison false for equal keys, as the sort requires.
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        if (a == "name" || b == "name") {
            return a == "name" && b != "name";
        }
        return utf16(a) < utf16(b);
    });
    std::vector<std::string> out;
    for (const auto& key : keys) {
        // One tag may hold several names: "A; B" gives "A" and "B". Blank pieces are dropped,
        // repeated names are kept.
        for (const auto& piece : detail::splitAll(tags.at(key), ';')) {
            auto t = detail::trimmedWhite(piece);
            if (!t.empty()) {
                out.push_back(std::move(t));
            }
        }
    }
    return out;
}

// The shared filter ends in ");", which closes each statement it is appended to. Latitude comes
// before longitude here, unlike in the Wikidata query. Diving spots are requested broadly and
// narrowed down in parseSuggestions.
std::string query(double latitude, double longitude, double radiusKm) {
    const std::string around = "(around:" + std::to_string(radiusMetres(radiusKm)) + "," +
                               QueryNumbers::fixed(latitude, 5) + "," +
                               QueryNumbers::fixed(longitude, 5) + ");";
    return "[out:json][timeout:25];(nwr[\"natural\"=\"cave_entrance\"]" + around +
           "nwr[\"natural\"=\"sinkhole\"]" + around + "nwr[\"water\"=\"cenote\"]" + around +
           "nwr[\"sport\"=\"scuba_diving\"]" + around + ");out center tags;";
}

// Asks for region and country labels both in the wanted language and in English, so the reader can
// fall back per field. Every plain selected variable has to appear in GROUP BY, because the names
// are aggregated; adding a column means changing both lists. Sorting by distance before the limit
// keeps the 60 nearest rows.
std::string wikidataQuery(double latitude, double longitude, double radiusKm,
                          std::string_view language) {
    std::string lang = detail::queryLanguage(language);
    if (lang.empty()) {
        lang = "en";
    }
    // Whole kilometres, cut rather than rounded: 7.9 gives "7", 250 gives "100", and 1 or less
    // gives "1", as does NaN.
    const std::string r =
        radiusKm > 1 ? std::to_string(truncatedInt64(std::min(radiusKm, 100.0)).value_or(100))
                     : std::string("1");
    const std::string lat = QueryNumbers::fixed(latitude, 5);
    const std::string lon = QueryNumbers::fixed(longitude, 5);
    // WKT writes a point as longitude, then latitude; swapping them would search around another
    // place.
    return "SELECT ?item ?itemLabel ?coord ?dist ?regionLabel ?regionEn ?countryLabel "
           "?countryEn (GROUP_CONCAT(DISTINCT ?n; separator=\"|\") AS ?names) WHERE {\n"
           "  SERVICE wikibase:around { ?item wdt:P625 ?coord . bd:serviceParam "
           "wikibase:center \"Point(" +
           lon + " " + lat + ")\"^^geo:wktLiteral . bd:serviceParam wikibase:radius \"" + r +
           "\" . bd:serviceParam wikibase:distance ?dist . }\n"
           "  VALUES ?cls { " +
           std::string(wikidataClasses) +
           " } ?item wdt:P31 ?cls .\n"
           "  OPTIONAL { ?item wdt:P131 ?region . OPTIONAL { ?region rdfs:label ?regionLabel . "
           "FILTER(LANG(?regionLabel) = \"" +
           lang +
           "\") } OPTIONAL { ?region rdfs:label ?regionEn . FILTER(LANG(?regionEn) = \"en\") } "
           "}\n"
           "  OPTIONAL { ?item wdt:P17 ?country . OPTIONAL { ?country rdfs:label ?countryLabel . "
           "FILTER(LANG(?countryLabel) = \"" +
           lang +
           "\") } OPTIONAL { ?country rdfs:label ?countryEn . FILTER(LANG(?countryEn) = \"en\") "
           "} }\n"
           "  OPTIONAL { ?item rdfs:label|skos:altLabel ?n }\n"
           "  SERVICE wikibase:label { bd:serviceParam wikibase:language \"" +
           lang +
           ",en,es,[AUTO_LANGUAGE]\" }\n"
           "} GROUP BY ?item ?itemLabel ?coord ?dist ?regionLabel ?regionEn ?countryLabel "
           "?countryEn ORDER BY ?dist LIMIT 60";
}

std::vector<PlaceSuggestion> parseSuggestions(std::string_view text, std::string_view language) {
    const auto json = PlaceJSON::object(text);
    const auto elements = json.find("elements");
    // A reply without an "elements" array is an error, while an empty array is a valid answer with
    // no caves. Unusable single elements further down are skipped without failing the rest.
    if (elements == json.end() || !elements->is_array()) {
        throw PlaceParseError();
    }
    const std::string lang = detail::queryLanguage(language);
    std::vector<PlaceSuggestion> out;
    std::set<std::string> seen;
    for (const auto& element : *elements) {
        if (!element.is_object()) {
            continue;
        }
        // Numeric values are kept as text so that later lookups deal with strings alone; values of
        // other kinds are left out.
        std::map<std::string, std::string> tags;
        if (const auto t = element.find("tags"); t != element.end() && t->is_object()) {
            for (const auto& [key, value] : t->items()) {
                if (value.is_string()) {
                    tags[key] = value.get<std::string>();
                } else if (value.is_number()) {
                    tags[key] = PlaceJSON::text(*t, key);
                }
            }
        }
        // Besides missing and out of range values, the exact point 0, 0 is dropped.
        const auto lat = coordinate(element, "lat");
        const auto lon = coordinate(element, "lon");
        if (!lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon) || std::fabs(*lat) > 90 ||
            std::fabs(*lon) > 180 || (*lat == 0 && *lon == 0)) {
            continue;
        }
        const auto type = element.find("type");
        const auto id = element.find("id");
        if (type == element.end() || !type->is_string() || id == element.end()) {
            continue;
        }
        // A numeric id is written out as digits. The type goes in front of it below, as in
        // "node/123", because OpenStreetMap numbers nodes, ways and relations separately.
        const std::string idText = id->is_string() ? id->get<std::string>() : id->dump();
        const auto tag = [&tags](const std::string& key) {
            const auto found = tags.find(key);
            return found == tags.end() ? std::optional<std::string>() : found->second;
        };
        std::string name =
            tag("name:" + lang)
                .value_or(tag("name").value_or(tag("name:en").value_or(std::string())));
        name = detail::trimmedWhite(name);
        if (name.empty()) {
            continue;
        }
        const auto natural = tag("natural");
        const auto water = tag("water");
        bool vizu = natural == "cave_entrance" || natural == "sinkhole" || water == "cenote";
        // A diving spot without a cave tag counts only if one of its names contains a cave word.
        // Joining the names with spaces lets a single search cover them.
        if (!vizu && tag("sport") == "scuba_diving") {
            std::string all;
            for (const auto& n : osmNames(tags)) {
                all += (all.empty() ? "" : " ") + n;
            }
            try {
                // A failed pattern search counts as no match, so one element cannot spoil the
                // whole reply.
                vizu = Patterns::find(caveWords, all);
            } catch (const std::exception&) {
                vizu = false;
            }
        }
        if (!vizu) {
            continue;
        }
        // Any "natural" value wins over "water": an element tagged only water=cenote is noted as
        // "natural:cenote", and one with neither tag as "natural:cave".
        const std::string kind = natural.value_or(water.value_or("cave"));
        PlaceRef ref{"osm", type->get<std::string>() + "/" + idText};
        // An id is recorded only after the checks above, so an unusable element does not block a
        // later usable one with the same id.
        if (!seen.insert(ref.id).second) {
            continue;
        }
        PlaceSuggestion s{ref, firstGraphemes(name, maxName), *lat, *lon};
        s.aliases = PlaceNames::aliasesOf(name, osmNames(tags));
        s.type = SiteType::vizu;
        const auto wikidata = tag("wikidata");
        // Only a single well-formed item id becomes the link that VizuFind::same compares; the raw
        // tag text still goes into the notes below.
        if (wikidata && itemId(*wikidata)) {
            s.wikidataId = wikidata;
        }
        s.maxDepthM = depthOf(tags);
        if (const auto description = tag("description")) {
            s.notes.push_back(*description);
        }
        s.notes.push_back("natural:" + kind);
        if (wikidata) {
            s.notes.push_back("wikidata:" + *wikidata);
        }
        out.push_back(std::move(s));
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return utf16(lowerCased(a.name)) < utf16(lowerCased(b.name));
    });
    return out;
}

std::vector<PlaceSuggestion> parseWikidataSuggestions(std::string_view text) {
    std::vector<PlaceSuggestion> out;
    std::set<std::string> seen;
    for (const auto& row : PlaceJSON::bindings(text)) {
        const auto item = PlaceJSON::value(row, "item");
        if (!item) {
            continue;
        }
        const auto qid = lastPathPiece(*item);
        // The item arrives as an address whose last piece is the id. An item with several regions
        // or countries can fill several rows, and the first usable one is kept.
        if (!qid || !itemId(*qid) || seen.count(*qid) != 0) {
            continue;
        }
        const auto coord = PlaceJSON::value(row, "coord");
        const auto point = coord ? PlaceJSON::point(*coord) : std::nullopt;
        if (!point) {
            continue;
        }
        const auto label = PlaceJSON::value(row, "itemLabel");
        // The label service answers with the id itself when it knows no label in the requested
        // languages, so such an item has no name to show.
        if (!label || *label == *qid) {
            continue;
        }
        // Marked only now, so that a row rejected above leaves the item open for a later row.
        seen.insert(*qid);
        std::vector<std::string> names;
        if (const auto n = PlaceJSON::value(row, "names")) {
            // Must be the same separator that GROUP_CONCAT uses in wikidataQuery.
            names = detail::splitAll(*n, '|');
        }
        PlaceSuggestion s{PlaceRef{"wikidata", *qid}, firstGraphemes(*label, maxName), point->first,
                          point->second};
        s.region = PlaceJSON::value(row, "regionLabel")
                       .value_or(PlaceJSON::value(row, "regionEn").value_or(std::string()));
        s.country = PlaceJSON::value(row, "countryLabel")
                        .value_or(PlaceJSON::value(row, "countryEn").value_or(std::string()));
        s.aliases = PlaceNames::aliasesOf(*label, names);
        s.type = SiteType::vizu;
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<std::pair<PlaceSuggestion, double>>
mergeSuggestions(const std::vector<PlaceSuggestion>& osm,
                 const std::vector<PlaceSuggestion>& wikidata, double latitude, double longitude) {
    std::vector<PlaceSuggestion> all = osm;
    all.insert(all.end(), wikidata.begin(), wikidata.end());
    std::vector<std::pair<PlaceSuggestion, double>> out;
    // The distance is measured after merging, from the surviving entry's position; a cave known to
    // both services is therefore placed where OpenStreetMap has it.
    for (auto& s : VizuFind::merge(all)) {
        const double km = Geo::distanceKm(latitude, longitude, s.latitude, s.longitude);
        out.emplace_back(std::move(s), km);
    }
    // Equal distances are ordered by name, which makes the result independent of the services'
    // order except for equal names.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) {
            return a.second < b.second;
        }
        return utf16(a.first.name) < utf16(b.first.name);
    });
    return out;
}

Fetched fetchResult(const PlaceServices& services, double latitude, double longitude,
                    double radiusKm, std::string_view language, const PlaceHttp& http,
                    const CancellationToken& cancel) {
    const std::string lang(language);
    const std::string wikiUrl =
        services.wikidataQuery + "?format=json&query=" +
        PlaceHttp::formEncode(wikidataQuery(latitude, longitude, radiusKm, lang));
    // Wikidata is asked on another thread while Overpass is asked on this one. http is captured by
    // reference, which holds because the future waits in its destructor before this function
    // returns.
    auto wikiTask = std::async(std::launch::async, [&http, wikiUrl, cancel] {
        return http.call<std::vector<PlaceSuggestion>>(
            "GET", wikiUrl, std::nullopt, "application/sparql-results+json",
            [](const std::string& body) { return parseWikidataSuggestions(body); }, cancel);
    });
    Fetched out;
    std::vector<PlaceSuggestion> osm;
    const std::string body = "data=" + PlaceHttp::formEncode(query(latitude, longitude, radiusKm));
    std::optional<VizuFind::Failure> overpassFailure;
    // Endpoints are tried in turn until one succeeds, even with an empty list of caves. Success
    // clears the failures before it; if all fail, only the last one is reported.
    for (const auto& endpoint : services.overpass) {
        auto result = http.call<std::vector<PlaceSuggestion>>(
            "POST", endpoint, body, "application/json",
            [&lang](const std::string& reply) { return parseSuggestions(reply, lang); }, cancel);
        if (const auto* found = result.value()) {
            osm = *found;
            overpassFailure.reset();
            break;
        }
        overpassFailure =
            VizuFind::Failure{"overpass", result.failure()->error, result.failure()->status};
    }
    if (overpassFailure) {
        out.failures.push_back(*overpassFailure);
    }
    // Waits for the other request. If one service failed, the caves of the other are still
    // returned beside the failure.
    const auto wiki = wikiTask.get();
    std::vector<PlaceSuggestion> wikiCaves;
    if (const auto* found = wiki.value()) {
        wikiCaves = *found;
    } else {
        out.failures.push_back(
            VizuFind::Failure{"wikidata", wiki.failure()->error, wiki.failure()->status});
    }
    out.caves = mergeSuggestions(osm, wikiCaves, latitude, longitude);
    return out;
}

} // namespace ostrakel::VizuSites
