// Partner cards: request addresses, the tolerant card parser, https-only links and events.
#include "ostrakel/sync/promo_client.hpp"

#include "ostrakel/util/http_client.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/network_error.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::promo_client_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

/// Answers every request with `reply` (or throws), and keeps what was sent.
class ScriptedHttp final : public HttpClient {
public:
    // Has to be set before the first request, since calling an empty std::function throws.
    std::function<HttpReply(const HttpRequest&)> reply;
    std::vector<HttpRequest> sent;

    // The request is stored before the reply is made, so one that ends in an exception is still
    // counted and can be examined.
    HttpReply send(const HttpRequest& request) override {
        sent.push_back(request);
        return reply(request);
    }
};

HttpReply answer(int status, std::string body) {
    return HttpReply{status, std::move(body)};
}

// Keeps the order of the cards, so comparing the result checks both which cards were kept and
// their order.
std::vector<std::string> ids(const std::vector<PromoCard>& cards) {
    std::vector<std::string> result;
    for (const auto& c : cards) {
        result.push_back(c.id);
    }
    return result;
}

TEST(PromoClient, RequestAddresses) {
    EXPECT_EQ(PromoClient::requestURL("https://x.example", "de", 2),
              "https://x.example/v1/promo?lang=de&limit=2");
    EXPECT_EQ(PromoClient::requestURL("https://x.example/", "zh-Hant", 2),
              "https://x.example//v1/promo?lang=zh-Hant&limit=2");
    EXPECT_EQ(PromoClient::requestURL("http://127.0.0.1:8080", "en", 3),
              "http://127.0.0.1:8080/v1/promo?lang=en&limit=3");
    // A language can only ever be the value of its own parameter.
    EXPECT_EQ(PromoClient::requestURL("https://x.example", "en&limit=999#", 2),
              "https://x.example/v1/promo?lang=en%26limit%3D999%23&limit=2");
    for (const char* server : {"", "not an address", "ftp://x.example", "http://x.example",
                               "https://user@x.example", "https://x.example?q=1"}) {
        // An empty result means that no address could be built. User info and a query in the
        // server text are refused along with other schemes.
        EXPECT_FALSE(PromoClient::requestURL(server, "en", 2)) << server;
    }
}

// Whatever goes wrong, fetch returns an empty list and does not throw. Status 204 gives no cards
// even when the body holds a good one.
TEST(PromoClient, FetchGivesCardsOnlyFromAGoodReply) {
    ScriptedHttp http;
    const std::string good = R"({"items":[{"id":"a","title":"Reef trip"}]})";
    struct Case {
        const char* name;
        std::function<HttpReply(const HttpRequest&)> reply;
        std::size_t cards;
    };
    // The replies capture good by reference, which holds because both live until the end of the
    // test.
    const std::vector<Case> cases{
        {"good", [&](const HttpRequest&) { return answer(200, good); }, 1},
        {"no content", [&](const HttpRequest&) { return answer(204, good); }, 0},
        {"server error", [&](const HttpRequest&) { return answer(500, good); }, 0},
        {"array body", [](const HttpRequest&) { return answer(200, "[]"); }, 0},
        {"no items", [](const HttpRequest&) { return answer(200, R"({"cards":[]})"); }, 0},
        {"items not a list", [](const HttpRequest&) { return answer(200, R"({"items":{}})"); }, 0},
        {"not JSON", [](const HttpRequest&) { return answer(200, "<html>"); }, 0},
        {"transport failure",
         [](const HttpRequest&) -> HttpReply {
             // Thrown from inside send, so fetch itself has to catch it for this case to give zero
             // cards.
             throw NetworkError(NetworkError::Code::timedOut, "slow");
         },
         0},
    };
    for (const auto& c : cases) {
        http.reply = c.reply;
        EXPECT_EQ(PromoClient::fetch(http, "https://x.example", "en", 2).size(), c.cards) << c.name;
    }
    // This is the request of the transport failure case, kept because it was stored before the
    // throw. The reference points into the list, and a later request could move the list's
    // storage.
    const HttpRequest& request = http.sent.back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, "https://x.example/v1/promo?lang=en&limit=2");
    EXPECT_EQ(request.header("User-Agent"), "Trevanor/1.2");
    EXPECT_TRUE(request.header("X-Trevanor-Capabilities"));
    // Card requests must go out without an Authorization header.
    EXPECT_FALSE(request.header("Authorization"));
    EXPECT_EQ(request.timeout, std::chrono::milliseconds(10'000));

    // A server text that gives no address must end the fetch before anything is sent, so the count
    // has to stay the same.
    const auto before = http.sent.size();
    EXPECT_TRUE(PromoClient::fetch(http, "", "en", 2).empty());
    EXPECT_TRUE(PromoClient::fetch(http, "::", "en", 2).empty());
    EXPECT_EQ(http.sent.size(), before);
}

TEST(PromoClient, CardParserSkipsWhatCannotBeShown) {
    // A card needs an id and a title that is more than blanks; a wrong type elsewhere only empties
    // that field. So the card ok survives a numeric url and a text distance, both read as missing.
    // Skipping is per item: the bare 5 at the front does not stop the rest.
    const json items = json::parse(R"([
        5,
        {"title": "no id"},
        {"id": "", "title": "empty id"},
        {"id": "ok", "title": " Wreck week", "partner": {"en": "Blue Divers"}, "url": 7,
         "distance_km": "12"},
        {"id": "i18n-only-en", "title_i18n": {"en": "Only English"}, "title": "Plain"},
        {"id": "blank", "title": " \t "},
        {"id": "cyrillic-title", "title": "Пещеры"},
        {"id": "cyrillic-text", "title": "Caves", "text": "в Крыму"},
        {"id": "far", "title": "Far", "distance_km": 12.5, "image_url": "https://img.example/a.png"}
    ])");
    const auto english = PromoClient::cards(items, "en");
    EXPECT_EQ(ids(english), (std::vector<std::string>{"ok", "i18n-only-en", "far"}));
    // The leading space stays: blanks matter when deciding whether a title is empty, but the title
    // itself is not trimmed.
    EXPECT_EQ(english[0].title, " Wreck week");
    EXPECT_EQ(english[0].partner, "Blue Divers");
    EXPECT_EQ(english[0].text, "");
    EXPECT_EQ(english[0].url, "");
    EXPECT_FALSE(english[0].distance_km);
    EXPECT_EQ(english[2].distance_km, 12.5);
    EXPECT_EQ(english[2].image_url, "https://img.example/a.png");

    // The card i18n-only-en disappears because its translated titles have no German entry, and the
    // plain title beside them does not rescue it. The card ok stays, although its partner name is
    // given only in English.
    EXPECT_EQ(ids(PromoClient::cards(items, "de")), (std::vector<std::string>{"ok", "far"}));
    // Cards with Cyrillic in the title or the text are shown only for Russian, which is why they
    // are missing from the two lists above.
    EXPECT_EQ(ids(PromoClient::cards(items, "ru")),
              (std::vector<std::string>{"ok", "cyrillic-title", "cyrillic-text", "far"}));
    // An object in place of the list gives no cards instead of an error.
    EXPECT_EQ(PromoClient::cards(json::object(), "en").size(), 0u);
}

TEST(PromoClient, LinksAreTakenOnlyAsHttps) {
    struct Case {
        const char* url;
        bool kept;
    };
    const std::vector<Case> cases{
        {"https://partner.example/offer?x=1", true},
        {"http://partner.example/offer", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"trevanor://open", false},
        {"https://bank.example@evil.example/", false},
        {"//partner.example/offer", false},
        {"https:/partner.example/offer", false},
        {"HTTPS://partner.example/offer", false},
    };
    for (const auto& c : cases) {
        // The outer braces make a list of one object. The same address goes into both link fields,
        // as both follow the same rule.
        const json items =
            json::array({{{"id", "c"}, {"title", "T"}, {"url", c.url}, {"image_url", c.url}}});
        const auto made = PromoClient::cards(items, "en");
        // Must stop the test when it fails, because the next lines read the first card.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].url, c.kept ? c.url : "") << c.url;
        EXPECT_EQ(made[0].image_url, c.kept ? c.url : "") << c.url;
    }
}

TEST(PromoClient, EventsPostKindAndPlatformAndIgnoreFailures) {
    ScriptedHttp http;
    http.reply = [](const HttpRequest&) -> HttpReply {
        throw NetworkError(NetworkError::Code::cannotConnectToHost, "down");
    };
    // The identifier is escaped to stay a single piece of the path: the space becomes %20 and each
    // slash %2F, so the dots between them cannot climb to another address.
    PromoClient::event(http, "https://x.example", "card 1/../x", "view", "mac");
    ASSERT_EQ(http.sent.size(), 1u);
    // Use this reference only before the next event, because adding to the list may move the
    // stored requests.
    const HttpRequest& request = http.sent[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://x.example/v1/promo/card%201%2F..%2Fx/event");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // Compared as parsed JSON, so the order of keys and the spacing of the body do not matter.
    EXPECT_EQ(json::parse(*request.body), json({{"kind", "view"}, {"platform", "mac"}}));
    // A 500 reply is swallowed just like the transport failure above.
    http.reply = [](const HttpRequest&) { return answer(500, ""); };
    PromoClient::event(http, "https://x.example", "c", "click", "mac");
    EXPECT_EQ(http.sent.size(), 2u);
    // Unlike a slash, these have no escaped form that is a usable path piece: an empty one
    // vanishes and the dot forms mean the current or parent folder. Nothing may be sent for them,
    // so the count stays at 2.
    for (const char* id : {"", "..", "."}) {
        PromoClient::event(http, "https://x.example", id, "click", "mac");
    }
    PromoClient::event(http, "", "c", "click", "mac");
    EXPECT_EQ(http.sent.size(), 2u);
}

// This form is strict where the card list is tolerant: a missing title or a field of the wrong
// type throws. A null partner counts as missing and reads as empty text.
TEST(PromoCard, OwnJsonForm) {
    const PromoCard card =
        promoCardFromJson(json{{"id", "a"}, {"title", "T"}, {"partner", nullptr}});
    EXPECT_EQ(card, (PromoCard{"a", "", "T", "", "", "", std::nullopt}));
    EXPECT_THROW(promoCardFromJson(json{{"id", "a"}}), DecodingError);
    EXPECT_THROW(promoCardFromJson(json{{"id", "a"}, {"title", "T"}, {"url", 3}}), DecodingError);
    EXPECT_THROW(promoCardFromJson(json{{"id", "a"}, {"title", "T"}, {"distance_km", "3"}}),
                 DecodingError);
    PromoCard full{"b", "P", "T", "x", "https://u.example", "https://i.example", 3.5};
    EXPECT_EQ(promoCardFromJson(toJson(full)), full);
    // A missing distance is left out of the JSON instead of being written as null.
    EXPECT_FALSE(toJson(card).contains("distance_km"));
    // Cards that compare equal must have the same hash, or lookups in hashed containers would miss
    // them.
    EXPECT_EQ(std::hash<PromoCard>{}(promoCardFromJson(toJson(full))),
              std::hash<PromoCard>{}(full));
}

} // namespace

} // namespace ostrakel_tests::promo_client_test_cpp
