// The partner card calls of the account server: fetching the cards of a language and
// reporting that a card was shown or opened. No credentials travel with them.
#include "ostrakel/sync/promo_client.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/util/http_client.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace ostrakel::PromoClient {

namespace {

using Json = nlohmann::json;

/// The account server's own rule: an absolute address without user information, query or
/// fragment, in the clear only to this machine.
bool acceptedServer(std::string_view server) {
    const auto parsed = HttpUrl::parse(server);
    if (!parsed || parsed->hasUserInfo || parsed->hasQuery || parsed->hasFragment) {
        return false;
    }
    return parsed->origin.scheme == "https" || HttpUrl::isLoopbackHost(parsed->origin.host);
}

/// A link a card may open or load: https only, and no user information that could make the
/// address look like another site's.
std::string httpsLink(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return {};
    }
    const auto& text = it->get_ref<const std::string&>();
    // Written out in full: a reader that would mend "https:/host" might not mend it alike.
    if (!text.starts_with("https://")) {
        return {};
    }
    const auto parsed = HttpUrl::parse(text);
    if (!parsed || parsed->origin.scheme != "https" || parsed->hasUserInfo) {
        return {};
    }
    // The text goes out as the server wrote it; the parsed form serves only for the checks.
    return text;
}

// The value under a key is either one plain text, taken for whatever language is asked, or an
// object keyed by language. With `lang` "de", {"en": "Reef", "de": "Riff"} gives "Riff"; with "fr"
// it gives nothing, as no other language steps in. An empty string counts as found.
std::optional<std::string> localized(const Json& object, const char* key, std::string_view lang) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    if (it->is_object()) {
        const auto own = it->find(std::string(lang));
        if (own != it->end() && own->is_string()) {
            return own->get<std::string>();
        }
    }
    return std::nullopt;
}

bool isBlank(std::string_view text) {
    // `find_first_not_of` gives `npos` for an empty text as well, so an empty title is blank. A
    // line break is not in the set and counts as content.
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

/// Whether the UTF-8 text holds one of А to я, Ё or ё (U+0410 to U+044F, U+0401, U+0451):
/// two-byte sequences D0 81, D0 90 to D0 BF, D1 80 to D1 8F and D1 91.
bool hasCyrillicLetter(std::string_view text) {
    // Written as `i + 1 < size` because `size() - 1` would wrap around for an empty text. Stepping
    // byte by byte makes no false match in valid UTF-8, since D0 and D1 are never continuation
    // bytes.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Where `char` is signed, the byte D0 reads as -48 and would never equal 0xD0 without this
        // cast.
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((lead == 0xD0 && (next == 0x81 || (next >= 0x90 && next <= 0xBF))) ||
            (lead == 0xD1 && ((next >= 0x80 && next <= 0x8F) || next == 0x91))) {
            return true;
        }
    }
    return false;
}

// Reads one element leniently and answers with nothing instead of an error of its own, so an
// unusable element costs only itself and `cards` goes on with the next one.
std::optional<PromoCard> card(const Json& element, std::string_view lang) {
    if (!element.is_object()) {
        return std::nullopt;
    }
    const auto id = element.find("id");
    if (id == element.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    // The presence of the key decides, not what it holds: when "title_i18n" is there but lacks
    // `lang`, "title" is not consulted and the card is skipped.
    const char* titleKey = element.contains("title_i18n") ? "title_i18n" : "title";
    const auto title = localized(element, titleKey, lang);
    if (!title || isBlank(*title)) {
        return std::nullopt;
    }
    // The same choice as for the title, but a text that cannot be found becomes empty and the card
    // stays.
    const char* textKey = element.contains("text_i18n") ? "text_i18n" : "text";
    std::string text = localized(element, textKey, lang).value_or("");
    // Catches cards whose plain "title" or "text" is in Russian, since `localized` hands a plain
    // text to every language. The partner name is not tested, so a Cyrillic one does not drop the
    // card.
    if (lang != "ru" && (hasCyrillicLetter(*title) || hasCyrillicLetter(text))) {
        return std::nullopt;
    }
    PromoCard result;
    result.id = id->get<std::string>();
    result.partner = localized(element, "partner", lang).value_or("");
    result.title = *title;
    result.text = std::move(text);
    result.url = httpsLink(element, "url");
    result.image_url = httpsLink(element, "image_url");
    // Unlike in `promoCardFromJson`, a distance of the wrong type is ignored and the card is kept
    // without it.
    if (const auto distance = element.find("distance_km");
        distance != element.end() && distance->is_number()) {
        result.distance_km = distance->get<double>();
    }
    return result;
}

// Shared by `fetch` and `event`, so that the time limit, the reply size limit and the client
// headers stay the same for both.
HttpRequest requestTo(std::string url, std::string method) {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.timeout = timeout;
    request.maxReplyBytes = maxReplyBytes;
    request.setHeader("User-Agent", std::string(userAgent));
    SyncClient::markTrevanorClient(request);
    return request;
}

} // namespace

std::optional<std::string> requestURL(std::string_view server, std::string_view language,
                                      std::int64_t limit) {
    if (server.empty() || !acceptedServer(server)) {
        return std::nullopt;
    }
    std::string lang;
    // An empty language is allowed and leaves the parameter without a value, as in
    // "lang=&limit=20". Only a language that cannot be encoded stops the request.
    if (!language.empty()) {
        const auto encoded = HttpUrl::pathSegment(language);
        if (!encoded) {
            return std::nullopt;
        }
        lang = *encoded;
    }
    std::string url =
        std::string(server) + "/v1/promo?lang=" + lang + "&limit=" + std::to_string(limit);
    // The parts were judged one by one above; this checks the joined address as a whole.
    if (!HttpUrl::parse(url)) {
        return std::nullopt;
    }
    return url;
}

std::vector<PromoCard> fetch(HttpClient& http, std::string_view server, std::string_view language,
                             std::int64_t limit) {
    const auto url = requestURL(server, language, limit);
    if (!url) {
        return {};
    }
    // nlohmann's exceptions have their own base class, so they need a handler besides the one for
    // `Error`. Both end in an empty list, which the caller cannot tell from a server that has no
    // cards.
    try {
        const HttpReply reply = http.send(requestTo(*url, "GET"));
        if (reply.status != 200) {
            return {};
        }
        // The parser gets the same byte limit that `requestTo` sets for the reply.
        const Json body = parseJson(reply.body, JsonLimits{64, maxReplyBytes});
        if (!body.is_object()) {
            return {};
        }
        const auto items = body.find("items");
        if (items == body.end() || !items->is_array()) {
            return {};
        }
        return cards(*items, language);
    } catch (const Error&) {
        return {};
    } catch (const Json::exception&) {
        return {};
    }
}

std::vector<PromoCard> cards(const nlohmann::json& items, std::string_view lang) {
    std::vector<PromoCard> result;
    if (!items.is_array()) {
        return result;
    }
    // Skipped elements leave no gap: of three elements with an unusable second, the first and
    // third are returned. Two elements with the same "id" both stay.
    for (const auto& element : items) {
        if (auto made = card(element, lang)) {
            result.push_back(std::move(*made));
        }
    }
    return result;
}

void event(HttpClient& http, std::string_view server, std::string_view id, std::string_view kind,
           std::string_view platform) {
    if (server.empty() || !acceptedServer(server)) {
        return;
    }
    // The id has to remain a single path segment, so that a "/" inside it cannot lead to another
    // route.
    const auto segment = HttpUrl::pathSegment(id);
    if (!segment) {
        return;
    }
    std::string url = std::string(server) + "/v1/promo/" + *segment + "/event";
    if (!HttpUrl::parse(url)) {
        return;
    }
    try {
        HttpRequest request = requestTo(std::move(url), "POST");
        request.setHeader("Content-Type", "application/json");
        // `dump` throws when `kind` or `platform` is not valid UTF-8. The last handler below
        // swallows that, and nothing is sent.
        request.body = Json{{"kind", kind}, {"platform", platform}}.dump();
        (void)http.send(request);
    } catch (const Error&) {
    } catch (const Json::exception&) {
    }
}

} // namespace ostrakel::PromoClient
