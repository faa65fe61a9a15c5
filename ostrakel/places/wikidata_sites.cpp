// Dive sites, wrecks and reefs that Wikidata knows around a point, completed with labels,
// descriptions and Wikipedia articles from its entity service.
#include "ostrakel/places/wikidata_sites.hpp"

#include "ostrakel/places/dive_center.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/osm_dive_sites.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/site_info.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace ostrakel::PublicSites {

namespace {

// Finds dive sites around a point in two steps: a SPARQL query gives positions and basic texts,
// then an entity request fills in names, descriptions and articles. wikidata drives both: it
// builds the query, fetches it with at most one retry, parses the rows and hands the sites to
// enrichFromWikidata. A site's notes carry the link between the steps, as lines that start with
// "wikidata:" or "wikipedia:". Failed requests are not reported as errors: the first step then
// gives an empty list, the second leaves the sites as parsed.
constexpr JsonLimits wikidataLimits{32, wikidataMaxBytes};
constexpr std::size_t maxEntityIds = 50;
constexpr std::string_view middle = " \u00b7 ";

// The four extra marks are those RFC 3986 leaves unreserved, so separators inside a value, such as
// the "|" between ids, do not reach the address raw.
std::string queryEncoded(std::string_view text) {
    return HttpUrl::percentEncoded(text, "-._~");
}

// Accepts "Q" plus digits, 2 to 20 characters in all: "Q42" passes, while "Q", "q42" and "P31"
// fail. This keeps other text from the notes out of the entity request.
bool isItemId(std::string_view id) {
    return id.size() > 1 && id.size() <= 20 && id[0] == 'Q' &&
           id.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// The wanted language comes first, then the same fallback order as in the label service of the
// query. It may appear twice, as with "de", which only repeats a lookup.
std::vector<std::string> preferredLanguages(std::string_view language) {
    return {wikidataLanguage(language), "en", "tr", "de", "fr", "es", "it", "el"};
}

// Empty lines are dropped, so notes that are split here and joined again lose their blank lines.
std::vector<std::string> noteLines(std::string_view notes) {
    std::vector<std::string> out;
    for (auto& line : ostrakel::detail::splitAll(notes, '\n')) {
        if (!line.empty()) {
            out.push_back(std::move(line));
        }
    }
    return out;
}

// Takes the first line with the prefix; 9 is the length of "wikidata:". The rest is returned
// unchecked, which is why enrichFromWikidata tests it with isItemId before sending it.
std::optional<std::string> itemOf(std::string_view notes) {
    for (const auto& line : noteLines(notes)) {
        if (line.starts_with("wikidata:")) {
            return line.substr(9);
        }
    }
    return std::nullopt;
}

// Reads a language map of an entity, where each language code holds an object with a "value"
// string. A missing map or one of another shape gives nothing, so callers keep the text they have.
std::optional<std::string> pick(const nlohmann::json& entity, const char* key,
                                const std::vector<std::string>& languages) {
    const auto map = entity.find(key);
    if (map == entity.end() || !map->is_object()) {
        return std::nullopt;
    }
    const auto valueOf = [](const nlohmann::json& entry) -> std::optional<std::string> {
        if (!entry.is_object()) {
            return std::nullopt;
        }
        const auto v = entry.find("value");
        return v != entry.end() && v->is_string() ? std::optional(v->get<std::string>())
                                                  : std::nullopt;
    };
    for (const auto& lang : languages) {
        const auto entry = map->find(lang);
        if (entry != map->end()) {
            // An empty text in a preferred language does not end the search; the next language is
            // tried.
            if (auto v = valueOf(*entry); v && !v->empty()) {
                return v;
            }
        }
    }
    // With no preferred language present, the first string in the map's key order is taken,
    // whatever its language.
    for (const auto& [code, entry] : map->items()) {
        if (auto v = valueOf(entry)) {
            return v;
        }
    }
    return std::nullopt;
}

// Skipping empty parts lets callers pass an absent description or article as an empty string
// without leaving a blank line.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        if (line.empty()) {
            continue;
        }
        if (!out.empty()) {
            out.push_back('\n');
        }
        out += line;
    }
    return out;
}

// Turns every kind of failure into an empty result: a thrown error, cancellation, a status other
// than 200, or a body over the limit. Callers that must tell cancellation apart have to ask the
// token themselves.
std::optional<std::string> get200(const PlaceHttp& http, const std::string& url, const char* accept,
                                  const CancellationToken& cancel,
                                  std::optional<std::int64_t>* retryAfterS = nullptr) {
    try {
        auto reply = http.send("GET", url, std::nullopt, std::string(accept), cancel);
        // Only a 429 reply writes the wait time, so after other failures the caller's value stays
        // empty and its default delay applies.
        if (retryAfterS != nullptr && reply.status == 429) {
            *retryAfterS = reply.retryAfterS;
        }
        if (reply.status != 200 || reply.body.size() > wikidataMaxBytes) {
            return std::nullopt;
        }
        return std::move(reply.body);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

// The two Chinese script codes need their lower-case forms here; other languages go through the
// shared conversion.
std::string wikidataLanguage(std::string_view language) {
    if (language == "zh-Hant" || language == "zh-Hans") {
        return language == "zh-Hant" ? "zh-hant" : "zh-hans";
    }
    return ostrakel::detail::queryLanguage(language);
}

std::string wikidataSitesQuery(const PlaceServices& services, double latitude, double longitude,
                               double radiusKm, std::string_view language) {
    const std::string lang = wikidataLanguage(language);
    const std::string edition = SiteInfo::edition(lang);
    // The finite test comes first because clamping does not remove NaN, and casting NaN to int is
    // undefined. Fractions are cut: 12.9 km asks for 12, 250 for 100, and a non-finite radius for
    // 25.
    const double clamped = std::isfinite(radiusKm) ? std::clamp(radiusKm, 1.0, 100.0) : 25.0;
    const std::string r = std::to_string(static_cast<int>(std::trunc(clamped)));
    const std::string site = "https://" + edition + "." + services.wikipediaDomain + "/";
    const std::string english = "https://en." + services.wikipediaDomain + "/";
    // WKT points put longitude before latitude, and parseWikidata reads them back in that order.
    // UNION keeps repeats, so an item that matches two of the class branches comes back in several
    // rows; parseWikidata drops the extras, and the limit of 60 counts rows, not sites. ?wreck is
    // bound for each row, so the type needs no second request.
    return "SELECT ?item ?itemLabel ?itemDescription ?coord ?dist ?wreck ?article ?articleEn "
           "WHERE {\n"
           "  SERVICE wikibase:around { ?item wdt:P625 ?coord . bd:serviceParam "
           "wikibase:center \"Point(" +
           QueryNumbers::fixed(longitude, 5) + " " + QueryNumbers::fixed(latitude, 5) +
           ")\"^^geo:wktLiteral . bd:serviceParam wikibase:radius \"" + r +
           "\" . bd:serviceParam wikibase:distance ?dist . }\n"
           "  { ?item wdt:P31/wdt:P279* wd:Q852190 } UNION { ?item wdt:P31/wdt:P279* "
           "wd:Q26205080 } UNION { ?item wdt:P31/wdt:P279* wd:Q2141554 }\n"
           "  BIND(EXISTS { ?item wdt:P31/wdt:P279* wd:Q852190 } AS ?wreck)\n"
           "  OPTIONAL { ?article schema:about ?item ; schema:isPartOf <" +
           site +
           "> }\n"
           "  OPTIONAL { ?articleEn schema:about ?item ; schema:isPartOf <" +
           english +
           "> }\n"
           "  SERVICE wikibase:label { bd:serviceParam wikibase:language \"" +
           lang +
           ",en,tr,de,fr,es,it,el,[AUTO_LANGUAGE]\" }\n"
           "} ORDER BY ?dist LIMIT 60";
}

// Shortens an article address to language code and title: a host that starts with "de" and the
// path "/wiki/Blue_Hole" give "de:Blue Hole".
std::optional<std::string> articleReference(std::string_view url) {
    const auto parsed = HttpUrl::parse(url);
    if (!parsed || parsed->origin.host.empty()) {
        return std::nullopt;
    }
    std::string code;
    // The first non-empty label of the host is the language edition.
    for (const auto& piece : ostrakel::detail::splitAll(parsed->origin.host, '.')) {
        if (!piece.empty()) {
            code = piece;
            break;
        }
    }
    if (code.empty()) {
        return std::nullopt;
    }
    // The last path component: after the authority, up to a query or fragment.
    auto rest = url.substr(url.find("://") + 3);
    const auto slash = rest.find('/');
    std::string path =
        slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash));
    path = path.substr(0, path.find_first_of("?#"));
    // Trailing slashes go first, since the title is what follows the last slash and would
    // otherwise be empty.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    std::string title = path.substr(path.rfind('/') + 1);
    // Twice decoded: the address reader decodes once, the title once more.
    for (int round = 0; round < 2; ++round) {
        // A round that cannot decode leaves the title as it was. "A%2520B" becomes "A%20B" and
        // then "A B".
        if (auto decoded = ostrakel::detail::percentDecoded(title)) {
            title = std::move(*decoded);
        }
    }
    // Runs after decoding, so an underscore that was written as "%5F" also becomes a space.
    std::replace(title.begin(), title.end(), '_', ' ');
    return code + ":" + title;
}

// Turns result rows into sites, one for each item, in row order. Rows without an item or a usable
// position are skipped; text that cannot be read as results throws, and wikidata catches that.
std::vector<DiveSite> parseWikidata(std::string_view bytes, std::string_view region) {
    std::vector<DiveSite> out;
    std::set<std::string, std::less<>> taken;
    for (const auto& binding : PlaceJSON::bindings(bytes)) {
        const auto item = PlaceJSON::value(binding, "item");
        const auto coord = PlaceJSON::value(binding, "coord");
        if (!item || !coord) {
            continue;
        }
        std::string id;
        // The item arrives as an address, so its last non-empty piece is the id, such as "Q42".
        for (auto& piece : ostrakel::detail::splitAll(*item, '/')) {
            if (!piece.empty()) {
                id = std::move(piece);
            }
        }
        if (id.empty() || taken.contains(id)) {
            continue;
        }
        std::string point = *coord;
        // "Point(32.5 36.1)" becomes "32.5 36.1", that is longitude 32.5 and latitude 36.1.
        for (const std::string_view cut : {std::string_view{"Point("}, std::string_view{")"}}) {
            for (auto at = point.find(cut); at != std::string::npos; at = point.find(cut)) {
                point.erase(at, cut.size());
            }
        }
        std::vector<double> numbers;
        for (const auto& piece : ostrakel::detail::splitAll(point, ' ')) {
            if (const auto n = parseDouble(piece); n && std::isfinite(*n)) {
                numbers.push_back(*n);
            }
        }
        // Pieces that are not finite numbers were left out above, so a damaged coordinate fails
        // the count. Index 1 is the latitude, hence its limit of 90.
        if (numbers.size() != 2 || std::fabs(numbers[1]) > 90 || std::fabs(numbers[0]) > 180) {
            continue;
        }
        // The id is marked only once the position holds, so a later row of the same item can still
        // supply a good one.
        taken.insert(id);
        DiveSite site;
        // Derived from the item id alone, so a changed label or position does not alter the input
        // of the site's id.
        site.id = stableID("wikidata:" + id);
        // Keeps five decimals: 36.123456 becomes 36.12346.
        site.latitude = std::round(numbers[1] * 100000) / 100000;
        site.longitude = std::round(numbers[0] * 100000) / 100000;
        site.type =
            PlaceJSON::value(binding, "wreck") == "true" ? SiteType::wreck : SiteType::other;
        site.region = std::string(region);
        site.source = SiteSource::wikidata;
        const auto label = PlaceJSON::value(binding, "itemLabel");
        site.name = label && *label != id ? firstGraphemes(*label, 120)
                                          : SiteLabels::text(site.type) + std::string(middle) +
                                                Geo::format(site.latitude, site.longitude);
        std::optional<std::string> reference;
        // The article in the wanted language wins; the English one is used only when the row has
        // no other.
        if (const auto article = PlaceJSON::value(binding, "article")) {
            reference = articleReference(*article);
        } else if (const auto english = PlaceJSON::value(binding, "articleEn")) {
            reference = articleReference(*english);
        }
        // The prefixes are a format, not just text: itemOf finds the entity by "wikidata:", and
        // applyEntities looks for "wikipedia:" before it adds an article.
        site.notes = firstGraphemes(
            joinLines({PlaceJSON::value(binding, "itemDescription").value_or(std::string()),
                       reference ? "wikipedia:" + *reference : std::string(), "wikidata:" + id}),
            4000);
        out.push_back(std::move(site));
    }
    return out;
}

// Works on its own copy of the list and keeps its length and order. A site without an item line,
// or whose entity is absent, passes through unchanged.
std::vector<DiveSite> applyEntities(const nlohmann::json& entities, std::vector<DiveSite> sites,
                                    std::string_view language) {
    if (!entities.is_object()) {
        return sites;
    }
    const auto languages = preferredLanguages(language);
    for (auto& site : sites) {
        const auto id = itemOf(site.notes);
        if (!id) {
            continue;
        }
        const auto entity = entities.find(*id);
        if (entity == entities.end() || !entity->is_object()) {
            continue;
        }
        if (const auto label = pick(*entity, "labels", languages)) {
            if (site.name.starts_with(SiteLabels::text(site.type)) || site.name == *id) {
                site.name = firstGraphemes(*label, 120);
            }
        }
        auto lines = noteLines(site.notes);
        if (const auto description = pick(*entity, "descriptions", languages)) {
            // A description is added only when the notes hold nothing but key lines, so text that
            // is already there is neither doubled nor pushed down.
            const bool onlyKeys = std::all_of(lines.begin(), lines.end(), [](const auto& l) {
                return l.starts_with("wikidata:") || l.starts_with("wikipedia:");
            });
            if (onlyKeys && std::find(lines.begin(), lines.end(), *description) == lines.end()) {
                lines.insert(lines.begin(), *description);
            }
        }
        const bool hasArticle = std::any_of(
            lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("wikipedia:"); });
        const auto links = entity->find("sitelinks");
        if (!hasArticle && links != entity->end() && links->is_object()) {
            std::vector<std::string> keys;
            for (const auto& lang : languages) {
                // Site keys are the language code plus "wiki", such as "dewiki". Listing the
                // preferred ones first makes the search below try them before the rest.
                keys.push_back(lang + "wiki");
            }
            for (const auto& [key, value] : links->items()) {
                // Other language editions follow as a fallback; the name tests keep out sister
                // projects such as "commonswiki".
                if (key.ends_with("wiki") && key.find("commons") == std::string::npos &&
                    key.find("quote") == std::string::npos &&
                    key.find("voyage") == std::string::npos) {
                    keys.push_back(key);
                }
            }
            for (const auto& key : keys) {
                const auto link = links->find(key);
                if (link == links->end() || !link->is_object()) {
                    continue;
                }
                const auto title = link->find("title");
                if (title != link->end() && title->is_string()) {
                    // Removing the four letters of "wiki" leaves the language: "dewiki" with the
                    // title "Blue Hole" gives "wikipedia:de:Blue Hole", the same form that
                    // parseWikidata writes. The first usable link ends the search.
                    lines.push_back("wikipedia:" + key.substr(0, key.size() - 4) + ":" +
                                    title->get<std::string>());
                    break;
                }
            }
        }
        site.notes = firstGraphemes(joinLines(lines), 4000);
    }
    return sites;
}

// Adds to the sites what one entity request returns. No valid id, no answer or an answer of the
// wrong shape returns the sites as they came, because they are already usable without it.
std::vector<DiveSite> enrichFromWikidata(const PlaceServices& services, const PlaceHttp& http,
                                         std::vector<DiveSite> sites, std::string_view language,
                                         const CancellationToken& cancel) {
    std::string ids;
    std::size_t count = 0;
    for (const auto& site : sites) {
        const auto id = itemOf(site.notes);
        // One request carries at most 50 ids; sites beyond that stay in the list but keep the
        // texts from the query.
        if (!id || !isItemId(*id) || count == maxEntityIds) {
            continue;
        }
        // The separator goes before each id but the first, giving "Q1|Q2" with no trailing bar.
        ids += (count++ == 0 ? "" : "|") + *id;
    }
    if (count == 0) {
        return sites;
    }
    const std::string url =
        services.wikidataEntities + "?action=wbgetentities&ids=" + queryEncoded(ids) +
        "&props=" + queryEncoded("labels|descriptions|sitelinks") + "&format=json";
    const auto body = get200(http, url, "application/json", cancel);
    if (!body) {
        return sites;
    }
    try {
        const auto json = parseJson(*body, wikidataLimits);
        if (!json.is_object()) {
            return sites;
        }
        const auto entities = json.find("entities");
        if (entities == json.end() || !entities->is_object()) {
            return sites;
        }
        return applyEntities(*entities, std::move(sites), language);
    } catch (const Error&) {
        return sites;
    }
}

// Runs the whole search and waits between its two query attempts, so it blocks the caller. An
// empty list can mean no sites, a failed service or cancellation.
std::vector<DiveSite> wikidata(const PlaceServices& services, const PlaceHttp& http,
                               double latitude, double longitude, double radiusKm,
                               std::string_view language, std::string_view region,
                               const CancellationToken& cancel, const Gate::Sleep& sleep) {
    const std::string url =
        services.wikidataQuery + "?query=" +
        queryEncoded(wikidataSitesQuery(services, latitude, longitude, radiusKm, language)) +
        "&format=json";
    std::optional<std::int64_t> retryAfterS;
    auto body = get200(http, url, "application/sparql-results+json", cancel, &retryAfterS);
    if (!body) {
        // The wait is clamped before the multiplication, so a huge or negative value from the
        // server can neither overflow nor stall the search. A 429 that names 7 seconds waits 7000
        // ms if the maximum allows it; without a named time the default delay is used.
        const std::int64_t waitMs =
            retryAfterS ? std::clamp<std::int64_t>(*retryAfterS, 0, maxRetryAfterS) * 1000
                        : wikidataRetryMs;
        (sleep ? sleep : Gate::Sleep(sleepFor))(waitMs, cancel);
        // The token may have been cancelled during the wait, so it is checked before a second
        // request goes out.
        if (cancel.isCancelled()) {
            return {};
        }
        // This is the last attempt, so its wait time is not asked for.
        body = get200(http, url, "application/sparql-results+json", cancel);
    }
    if (!body) {
        return {};
    }
    std::vector<DiveSite> sites;
    try {
        // The body comes from outside and may be malformed even with status 200; a parse error
        // ends in an empty list instead of reaching the caller.
        sites = parseWikidata(*body, region);
    } catch (const std::exception&) {
        return {};
    }
    return enrichFromWikidata(services, http, std::move(sites), language, cancel);
}

} // namespace ostrakel::PublicSites
