// A few lines about a dive site from Wikipedia: the article linked in its notes, else the
// nearest geotagged article in the interface language, then in English.
#include "ostrakel/places/site_info.hpp"

#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ostrakel::SiteInfo {

namespace {

// Finds a short Wikipedia text for a dive site. fetch first follows the article named in the
// notes; failing that, it asks nearestTitle for the closest article and passes the title to
// summary, once per language. Both build their address with editionBase and send it through get,
// which reduces every failure to an empty result, so a step that fails simply leads to the next.
// The readers in detail work on the reply body alone and need no network.
constexpr JsonLimits wikipediaLimits{32, maxReplyBytes};

// Compared by range and not with the C library, so the locale has no say and bytes beyond ASCII
// are refused.
bool asciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool asciiDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Two or three letters, then optionally "-" and one to eight letters or digits.
bool isLanguageCode(std::string_view code) {
    const auto dash = code.find('-');
    // Without a dash, substr up to npos yields the whole code. With one, everything after the
    // first dash is the variant, so "zh-Hans-CN" fails on its second dash.
    const auto primary = code.substr(0, dash);
    if (primary.size() < 2 || primary.size() > 3 ||
        !std::all_of(primary.begin(), primary.end(), asciiLetter)) {
        return false;
    }
    if (dash == std::string_view::npos) {
        return true;
    }
    const auto variant = code.substr(dash + 1);
    return !variant.empty() && variant.size() <= 8 &&
           std::all_of(variant.begin(), variant.end(),
                       [](char c) { return asciiLetter(c) || asciiDigit(c); });
}

/// The shortest text that reads back as the same number; a whole number keeps ".0".
std::string shortestDecimal(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string out(buffer, error == std::errc() ? end : buffer);
    // "e" spots an exponent and "n" spots "nan" and "inf", none of which may get a ".0" appended.
    // 27 becomes "27.0", while 27.81 and 1e-05 stay as they are.
    if (out.find_first_of(".en") == std::string::npos) {
        out += ".0";
    }
    return out;
}

// The listed marks stay as they are; "|" is not among them, so the coordinate pair goes out as
// "27.81%7C34.31".
std::string queryValue(std::string_view text) {
    return HttpUrl::percentEncoded(text, "-._~");
}

/// Spaces as "_", then the characters a path keeps; "/" is encoded so a title stays one segment.
std::string pathTitle(std::string_view title) {
    std::string spaced(title);
    std::replace(spaced.begin(), spaced.end(), ' ', '_');
    return HttpUrl::percentEncoded(spaced, "-._~!$&'()*+,;=:@");
}

// The pointer leads into `object` and is valid only as long as that lives unchanged. An absent
// member and one of another type both give null.
const std::string* textMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>()
                                                       : nullptr;
}

} // namespace

std::optional<std::pair<std::string, std::string>> linkedArticle(std::string_view notes) {
    std::size_t start = 0;
    // "<=" and not "<": at the end of the notes `start` becomes size + 1, which ends the loop,
    // while a start equal to the size is one last empty line.
    while (start <= notes.size()) {
        std::size_t end = start;
        while (end < notes.size() &&
               !(notes[end] == '\n' && (end == 0 || notes[end - 1] != '\r'))) {
            ++end;
        }
        const auto line = ostrakel::detail::trimmedSpaces(notes.substr(start, end - start));
        start = end + 1;
        // Ten is the length of "wikipedia:"; the check also keeps the two substr calls below
        // within the line.
        if (line.size() < 10) {
            continue;
        }
        std::string head(line.substr(0, 10));
        std::transform(head.begin(), head.end(), head.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        if (head != "wikipedia:") {
            continue;
        }
        const auto reference = line.substr(10);
        const auto colon = reference.find(':');
        // Only a colon among the first four characters can end a language. "de:Blue Hole" has it
        // at 2 and gives "de"; "Explorer: the wreck" has it at 8 and stays whole as an English
        // title.
        if (colon != std::string_view::npos && colon <= 3) {
            const auto language = reference.substr(0, colon);
            // Ends the whole search, so a later "wikipedia:" line is not tried. An empty title, by
            // contrast, is returned as found and turned down in summary.
            if (!isLanguageCode(language)) {
                return std::nullopt;
            }
            return std::pair{std::string(language), std::string(ostrakel::detail::trimmedSpaces(
                                                        reference.substr(colon + 1)))};
        }
        return std::pair{std::string("en"),
                         std::string(ostrakel::detail::trimmedSpaces(reference))};
    }
    return std::nullopt;
}

std::string edition(std::string_view language) {
    if (language.starts_with("zh")) {
        return "zh";
    }
    // "pt-BR" gives "pt"; a code without a dash is returned whole.
    return std::string(language.substr(0, language.find('-')));
}

std::optional<std::string> editionBase(const PlaceServices& services, std::string_view language) {
    // The code becomes part of the address, so it is checked before it is put in; only letters,
    // digits and one dash can get there.
    if (!isLanguageCode(language)) {
        return std::nullopt;
    }
    std::string base = services.wikipedia;
    // A configured address without the placeholder gives nothing, as the language asked for could
    // not be honoured. The 6 below is the length of "{lang}".
    const auto at = base.find("{lang}");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    base.replace(at, 6, language);
    return base;
}

std::optional<std::string> get(const PlaceHttp& http, const std::string& url,
                               const CancellationToken& cancel) {
    try {
        auto reply = http.send("GET", url, std::nullopt, "application/json", cancel);
        // A body over the limit is refused whole, not cut, since half a JSON text could not be
        // read.
        if (reply.status != 200 || reply.body.size() > maxReplyBytes) {
            return std::nullopt;
        }
        return std::move(reply.body);
    } catch (...) {
        return std::nullopt;
    }
}

namespace detail {

std::optional<std::pair<std::string, double>> parseGeosearch(std::string_view body) {
    try {
        const auto json = parseJson(body, wikipediaLimits);
        if (!json.is_object()) {
            return std::nullopt;
        }
        const auto query = json.find("query");
        if (query == json.end() || !query->is_object()) {
            return std::nullopt;
        }
        const auto places = query->find("geosearch");
        if (places == query->end() || !places->is_array()) {
            return std::nullopt;
        }
        std::optional<std::pair<std::string, double>> best;
        for (const auto& place : *places) {
            // An entry that is no object discards the whole reply, while an object lacking a title
            // or a numeric distance is only passed over.
            if (!place.is_object()) {
                return std::nullopt;
            }
            const auto* title = textMember(place, "title");
            const auto dist = place.find("dist");
            if (title == nullptr || dist == place.end() || !dist->is_number()) {
                continue;
            }
            const double d = dist->get<double>();
            // The reply's order is not relied on. The strict "<" keeps the earlier of two equally
            // near articles: from 820, 140.5 and 140.5 the second entry is returned.
            if (!best || d < best->second) {
                best = std::pair{*title, d};
            }
        }
        return best;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Article> parseSummary(std::string_view body, std::string_view requestedTitle,
                                    std::string_view pageUrl) {
    try {
        const auto json = parseJson(body, wikipediaLimits);
        if (!json.is_object()) {
            return std::nullopt;
        }
        const auto* extract = textMember(json, "extract");
        if (extract == nullptr || extract->empty()) {
            return std::nullopt;
        }
        Article article{
            .title = std::string(requestedTitle), .extract = *extract, .url = std::string(pageUrl)};
        if (const auto* title = textMember(json, "title")) {
            article.title = *title;
        }
        const auto urls = json.find("content_urls");
        if (urls != json.end() && urls->is_object()) {
            const auto desktop = urls->find("desktop");
            if (desktop != urls->end() && desktop->is_object()) {
                if (const auto* page = textMember(*desktop, "page")) {
                    article.url = *page;
                }
            }
        }
        return article;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace detail

std::optional<std::pair<std::string, double>>
nearestTitle(const PlaceServices& services, const PlaceHttp& http, std::string_view language,
             double latitude, double longitude, int radiusM, const CancellationToken& cancel) {
    const auto base = editionBase(services, language);
    // Infinite or undefined coordinates are stopped here, before they could be written into the
    // address as "inf" or "nan".
    if (!base || !std::isfinite(latitude) || !std::isfinite(longitude)) {
        return std::nullopt;
    }
    // The radius is forced into the accepted span, so 0 asks for 10 and 25000 for 10000. Several
    // results are requested because parseGeosearch picks the nearest itself.
    const std::string url =
        *base + "/w/api.php?action=query&list=geosearch&gscoord=" +
        queryValue(shortestDecimal(latitude) + "|" + shortestDecimal(longitude)) +
        "&gsradius=" + std::to_string(std::clamp(radiusM, 10, 10000)) + "&gslimit=5&format=json";
    const auto body = get(http, url, cancel);
    return body ? detail::parseGeosearch(*body) : std::nullopt;
}

std::optional<Article> summary(const PlaceServices& services, const PlaceHttp& http,
                               std::string_view language, std::string_view title,
                               const CancellationToken& cancel) {
    const auto base = editionBase(services, language);
    if (!base || title.empty()) {
        return std::nullopt;
    }
    // One encoded title serves both the request and the page address used when the reply names
    // none: "Blue Hole (Dahab)" becomes "Blue_Hole_(Dahab)".
    const std::string path = pathTitle(title);
    const auto body = get(http, *base + "/api/rest_v1/page/summary/" + path, cancel);
    if (!body) {
        return std::nullopt;
    }
    return detail::parseSummary(*body, title, *base + "/wiki/" + path);
}

std::optional<Article> fetch(const PlaceServices& services, const PlaceHttp& http,
                             const DiveSite& site, std::string_view language, int radiusM,
                             const CancellationToken& cancel) {
    // A link that leads to no article does not end the search; the position is tried next. An
    // article found through the notes carries no distance.
    if (const auto linked = linkedArticle(site.notes)) {
        if (auto article = summary(services, http, linked->first, linked->second, cancel)) {
            return article;
        }
    }
    // English is added only if it is not already first, which spares the same two requests a
    // second time. An interface language that is no proper code fails in editionBase and so leads
    // straight to English.
    std::vector<std::string> languages{edition(language)};
    if (languages.front() != "en") {
        languages.emplace_back("en");
    }
    for (const auto& lang : languages) {
        // Needed because get swallows the exception of a cancelled request: without this the loop
        // would move on to English after the user has given up.
        if (cancel.isCancelled()) {
            return std::nullopt;
        }
        const auto nearest =
            nearestTitle(services, http, lang, site.latitude, site.longitude, radiusM, cancel);
        if (!nearest) {
            continue;
        }
        // If the nearest title has no usable summary, the next nearest is not tried; the loop goes
        // on to the next language.
        if (auto article = summary(services, http, lang, nearest->first, cancel)) {
            article->distanceM = nearest->second;
            return article;
        }
    }
    return std::nullopt;
}

} // namespace ostrakel::SiteInfo
