// Site briefings from Wikipedia: the linked article, the geosearch, the summary, and the
// requests against a loopback stand-in of two Wikipedia editions.
#include "ostrakel/places/site_info.hpp"

#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ostrakel::tests::site_info_test_cpp {
namespace {

using tests::FakePlaceServices;

// Follows a dive site to its Wikipedia article: a link in the notes is tried first, then a search
// around the position, and the chosen title is turned into a summary. The parsers are tested on
// literal replies. The order and spelling of requests are tested through Scripted, which answers
// from a table and keeps a log of addresses. The last test sends real HTTP requests to a local
// server to check the user agent, the reply size limit and the isolated mode.
TEST(SiteInfo, LinkedArticleInTheNotes) {
    using Link = std::optional<std::pair<std::string, std::string>>;
    struct Case {
        const char* notes;
        Link link;
    };
    // The marker may be in any letter case and follow blanks, and the first marked line wins.
    // Without an edition the article is taken as English, and Talk is no edition, so it stays in
    // the title. A line ends at \n but not at \r\n, which is why the marker after first is not
    // read.
    const Case cases[] = {
        {"wikipedia:de:Blue Hole", Link{{"de", "Blue Hole"}}},
        {"Wikipedia: Blue Hole ", Link{{"en", "Blue Hole"}}},
        {"wikipedia:Talk:Blue Hole", Link{{"en", "Talk:Blue Hole"}}},
        {"note\n\t WIKIPEDIA:ru: Голубая дыра\nwikipedia:de:Other", Link{{"ru", "Голубая дыра"}}},
        {"first\r\nwikipedia:de:Inside a line", std::nullopt},
        {"wikipedia: en:Blue Hole", std::nullopt}, // " en" is no edition
        {"wikipedia:d/:x", std::nullopt},
        {"wikipedia::Empty", std::nullopt},
        {"osm:node:1\nwikidata:Q1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SiteInfo::linkedArticle(c.notes), c.link) << c.notes;
    }
    // Only the part before the hyphen names the edition.
    EXPECT_EQ(SiteInfo::edition("zh-Hant"), "zh");
    EXPECT_EQ(SiteInfo::edition("ru"), "ru");
}

TEST(SiteInfo, ReadsGeosearchAndSummaryReplies) {
    // The smallest distance wins, and of two equal ones the first listed: One and Two both lie at
    // 310. Entries lacking a title or a distance are passed over.
    EXPECT_EQ(SiteInfo::detail::parseGeosearch(
                  R"({"query":{"geosearch":[{"title":"Far","dist":820},{"title":"One","dist":310},
                  {"title":"Two","dist":310},{"title":"No distance"},{"dist":1}]}})"),
              (std::pair<std::string, double>{"One", 310}));
    // Empty input, wrong types and an empty list all read as no result instead of raising an
    // error.
    for (const char* bad : {"", "[]", R"({"query":[]})", R"({"query":{"geosearch":{}}})",
                            R"({"query":{"geosearch":[]}})", R"({"query":{"geosearch":[1]}})"}) {
        EXPECT_FALSE(SiteInfo::detail::parseGeosearch(bad)) << bad;
    }
    // With nothing but an extract in the reply, the title and address passed by the caller are
    // used.
    const auto plain = SiteInfo::detail::parseSummary(R"({"extract":"Text"})", "Blue Hole",
                                                      "https://en.example/wiki/Blue_Hole");
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain,
              (SiteInfo::Article{"Blue Hole", "Text", "https://en.example/wiki/Blue_Hole"}));
    // A title and a desktop page address in the reply replace the caller's values.
    const auto full = SiteInfo::detail::parseSummary(
        R"j({"extract":"T","title":"Blue Hole (Dahab)","content_urls":{
        "desktop" : {
            "page" : "https://p"
        }}
})j",
        "x", "y");
    EXPECT_EQ(full->title, "Blue Hole (Dahab)");
    EXPECT_EQ(full->url, "https://p");
    // The extract is required and must be a non-empty string.
    for (const char* bad : {R"({"extract":""})", R"({"extract":3})", "not json", "[]"}) {
        EXPECT_FALSE(SiteInfo::detail::parseSummary(bad, "x", "y")) << bad;
    }
}

/// Answers from a table by address and records every address asked for.
struct Scripted {
    std::map<std::string, PlaceHttpReply> replies;
    std::vector<std::string> asked;

    PlaceHttp http() {
        // The function keeps a pointer to this object, so the Scripted must stay in place for as
        // long as the PlaceHttp is used.
        return PlaceHttp([this](const std::string&, const std::string& url,
                                const std::optional<std::string>&,
                                const std::optional<std::string>&, const CancellationToken&) {
            // Logged before the lookup, so requests that end in 404 are in the list too.
            asked.push_back(url);
            const auto found = replies.find(url);
            return found == replies.end() ? PlaceHttpReply{404, ""} : found->second;
        });
    }
};

PlaceServices scriptedServices() {
    PlaceServices s;
    // The {lang} part is replaced by the edition, giving hosts such as de.wiki.test.
    s.wikipedia = "https://{lang}.wiki.test";
    return s;
}

TEST(SiteInfo, RadiusCoordinatesAndTitlesOnTheWire) {
    Scripted script;
    const auto http = script.http();
    const auto services = scriptedServices();
    // The radius is held between 10 and 10000: 5 goes out as 10, 20000 as 10000, and 1500
    // unchanged.
    for (const int radius : {1500, 5, 20000}) {
        (void)SiteInfo::nearestTitle(services, http, "en", 28.0, 34.5, radius);
    }
    EXPECT_EQ(script.asked,
              (std::vector<std::string>{
                  "https://en.wiki.test/w/api.php?action=query&list=geosearch&gscoord=28.0%7C34.5&"
                  "gsradius=1500&gslimit=5&format=json",
                  "https://en.wiki.test/w/api.php?action=query&list=geosearch&gscoord=28.0%7C34.5&"
                  "gsradius=10&gslimit=5&format=json",
                  "https://en.wiki.test/w/api.php?action=query&list=geosearch&gscoord=28.0%7C34.5&"
                  "gsradius=10000&gslimit=5&format=json"}));
    // Empties the log so that the next comparison sees the summary requests alone.
    script.asked.clear();
    (void)SiteInfo::summary(services, http, "de", "AC/DC Reef? #2");
    (void)SiteInfo::summary(services, http, "d.e", "x");
    // Spaces become underscores, while slash, question mark and hash are escaped so that the title
    // stays a single path segment. The call with d.e leaves no entry, because that is no valid
    // edition and nothing is sent.
    EXPECT_EQ(script.asked,
              (std::vector<std::string>{
                  "https://de.wiki.test/api/rest_v1/page/summary/AC%2FDC_Reef%3F_%232"}));
}

TEST(SiteInfo, FetchOrder) {
    const std::string dahab = "https://ru.wiki.test/w/api.php?action=query&list=geosearch&gscoord="
                              "28.5%7C34.5&gsradius=1500&gslimit=5&format=json";
    const std::string dahabEn = "https://en.wiki.test/w/api.php?action=query&list=geosearch&"
                                "gscoord=28.5%7C34.5&gsradius=1500&gslimit=5&format=json";
    const std::string german = "https://de.wiki.test/api/rest_v1/page/summary/Blue_Hole";
    const std::string geo = R"({"query":{"geosearch":[{"title":"Blue Hole","dist":310.5}]}})";
    struct Case {
        const char* what;
        const char* notes;
        const char* language;
        std::map<std::string, PlaceHttpReply> replies;
        // The exact addresses in the order they must be asked, so an extra or repeated request
        // fails the row.
        std::vector<std::string> asked;
        std::optional<std::string> url;
        std::optional<double> distance;
    };
    // In the second row the German summary and the Russian search both get 404, the English search
    // finds Blue Hole, and its 310.5 becomes the article's distance. An article reached by link
    // has no distance. With English as the language, the fallback would repeat the same search, so
    // it is asked once. The replies with 500 and 203 carry a usable body, yet only 200 counts.
    const Case cases[] = {
        {"the linked article alone",
         "wikipedia:de:Blue Hole",
         "ru",
         {{german, {200, R"({"extract":"Das Blue Hole"})"}}},
         {german},
         "https://de.wiki.test/wiki/Blue_Hole",
         std::nullopt},
        {"a missing link falls back to the geosearch, then English",
         "wikipedia:de:Blue Hole",
         "ru",
         {{dahabEn, {200, geo}},
          {"https://en.wiki.test/api/rest_v1/page/summary/Blue_Hole", {200, R"({"extract":"E"})"}}},
         {german, dahab, dahabEn, "https://en.wiki.test/api/rest_v1/page/summary/Blue_Hole"},
         "https://en.wiki.test/wiki/Blue_Hole",
         310.5},
        {"English asks once",
         "",
         "en",
         {{dahabEn, {500, geo}}},
         {dahabEn},
         std::nullopt,
         std::nullopt},
        {"a status other than 200 is nothing found",
         "",
         "zh-Hant",
         {{"https://zh.wiki.test/w/api.php?action=query&list=geosearch&gscoord=28.5%7C34.5&"
           "gsradius=1500&gslimit=5&format=json",
           {203, geo}}},
         {"https://zh.wiki.test/w/api.php?action=query&list=geosearch&gscoord=28.5%7C34.5&"
          "gsradius=1500&gslimit=5&format=json",
          dahabEn},
         std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh script for each row keeps the logs apart.
        Scripted script;
        script.replies = c.replies;
        DiveSite site;
        site.latitude = 28.5;
        site.longitude = 34.5;
        site.notes = c.notes;
        const auto article =
            SiteInfo::fetch(scriptedServices(), script.http(), site, c.language, 1500);
        EXPECT_EQ(script.asked, c.asked) << c.what;
        // These replies hold no page address, so the expected one is built from edition and title.
        EXPECT_EQ(article ? std::optional(article->url) : std::nullopt, c.url) << c.what;
        EXPECT_EQ(article ? article->distanceM : std::nullopt, c.distance) << c.what;
    }
}

TEST(SiteInfo, OverTheNetworkWithItsIdentity) {
    FakePlaceServices server;
    server.on("/de/api/rest_v1/page/summary/Blue_Hole", [](const FakePlaceServices::Request&) {
        return FakePlaceServices::Reply{200, R"({"extract":"Das Blue Hole","title":"Blue Hole"})"};
    });
    server.on("/en/w/api.php", [](const FakePlaceServices::Request&) {
        // One byte more than the limit given to the network client below.
        return FakePlaceServices::Reply{200, std::string(SiteInfo::maxReplyBytes + 1, ' ')};
    });
    PlaceServices services;
    // The edition becomes the first path segment here, matching the /de and /en routes registered
    // above.
    services.wikipedia = server.base() + "/{lang}";
    services.contactUrl = "https://example.org/trevanor";
    const auto http = PlaceHttp::network(std::make_shared<CurlHttpClient>(), services, false,
                                         SiteInfo::maxReplyBytes);
    DiveSite site;
    site.notes = "wikipedia:de:Blue Hole";
    const auto article = SiteInfo::fetch(services, http, site, "en", 1500);
    ASSERT_TRUE(article);
    EXPECT_EQ(article->extract, "Das Blue Hole");
    const auto requests = server.requests();
    // Stops the test before the first request is read from an empty list.
    ASSERT_FALSE(requests.empty());
    // The contact address from the services is carried in the user agent.
    EXPECT_EQ(requests[0].headers.at("user-agent"), "Trevanor/1.2 (+https://example.org/trevanor)");

    // An oversized reply reads as nothing found.
    site.notes.clear();
    site.latitude = 1;
    // With the notes cleared there is no link to follow, so the fetch turns to the English search
    // and meets the oversized reply.
    EXPECT_FALSE(SiteInfo::fetch(services, http, site, "en", 1500));

    // The third argument switches the network off: the link that was fetched above now gives
    // nothing, although the server still offers the article.
    const auto isolated = PlaceHttp::network(std::make_shared<CurlHttpClient>(), services, true);
    site.notes = "wikipedia:de:Blue Hole";
    EXPECT_FALSE(SiteInfo::fetch(services, isolated, site, "en", 1500));
}

} // namespace
} // namespace ostrakel::tests::site_info_test_cpp
